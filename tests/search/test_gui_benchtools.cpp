/*
 * Drives the unit converter and colour-code windows through their accessors and child widgets,
 * checking table texts, result labels, error labels, the copy button and the clipboard. The
 * windows are built either inside a shown main window or on a standalone book host over a bare
 * data module. initTestCase prepares the embedded engine and the Russian locale once; the expected
 * texts depend on that locale's decimal comma. The stock-search test answers the modal
 * nominal-search dialog from a polling timer that is set up before the click that opens the
 * dialog.
 */
#include "app/MainBookHost.h"
#include "app/frmMain.h"
#include "search/frmColorCode.h"
#include "search/frmConvertUnits.h"
#include "catalogue/SiValueEdit.h"
#include "stock/frmNominalSearch.h"
#include "tests/books/BookTestSupport.h"
#include "tests/catalogue/CatalogueTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace KVBookTest;
using KVCatalogueTest::NewDemoDatabase;

namespace {

QString S(const char *AText)
{
    return QString::fromUtf8(AText);
}

// A missing entry fails the test. QVERIFY2 returns only from this helper, so the caller goes on
// running after the failure.
void Choose(QComboBox *ABox, const QString &AText)
{
    const int index = ABox->findText(AText);
    QVERIFY2(index >= 0, qPrintable(AText));
    ABox->setCurrentIndex(index);
}

int RowOf(QTableWidget *ATable, const QString &AUnit)
{
    // Unit names are read from column 0, and every row must have an item there. Returns -1 when no
    // row matches.
    for (int row = 0; row < ATable->rowCount(); ++row) {
        if (ATable->item(row, 0)->text() == AUnit)
            return row;
    }
    return -1;
}

void SetBands(TfrmColorCode &AWindow, const QStringList &AColors)
{
    // Chooses the band count first, then one colour per band in order.
    Choose(AWindow.BandCountBox(), QString::number(AColors.size()));
    for (int i = 0; i < AColors.size(); ++i)
        Choose(AWindow.BandBox(i), AColors.at(i));
}

// Answers the nominal search dialog, once it is up, by AAnswer.
void AnswerNominalSearch(const std::function<void(TfrmNominalSearch &)> &AAnswer)
{
    // Polls every 20 ms. The timer has no parent, so it deletes itself through deleteLater once
    // the dialog is found. It stops before calling AAnswer, so the answer runs only once. The
    // lambda keeps its own copy of AAnswer.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, AAnswer] {
        if (auto *dialog = qobject_cast<TfrmNominalSearch *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            AAnswer(*dialog);
        }
    });
    timer->start();
}

} // namespace

// The bench tools of the main window's tools menu: the converter of
// quantities and the colour and SMD codes, as windows of the workspace.
class TestGuiBenchTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Both commands work without a database and open one window each.
    void commandsOpenOneWindowEach()
    {
        UseQuietProgramFolder();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        main.show();
        // Each command is triggered twice, and only two sub-windows are expected, so a second
        // trigger must not open another window.
        for (const char *name : {"actConvertUnits", "actColorCode"}) {
            QAction *command = main.Command(QLatin1String(name));
            QVERIFY2(command->isEnabled(), name);
            command->trigger();
            command->trigger();
        }
        QCOMPARE(main.MdiArea()->subWindowList().size(), 2);
        QVERIFY(main.findChild<TfrmConvertUnits *>());
        QVERIFY(main.findChild<TfrmColorCode *>());
        QCOMPARE(main.findChild<TfrmColorCode *>()->windowTitle(), S("Цветовая маркировка"));
        QCOMPARE(main.findChild<TfrmConvertUnits *>()->windowTitle(), S("Преобразование величин"));
    }

    void converterConvertsAsTyped()
    {
        TKVScriptedMessages messages;
        TdmMain dm(&messages);
        TKVStandaloneBookHost host(dm);
        TfrmConvertUnits window(host);
        Choose(window.QuantityBox(), S("Сопротивление"));
        Choose(window.UnitBox(), S("кОм"));
        window.ValueEdit()->setText(S("4k7"));
        QTableWidget *table = window.Table();
        // The expected numbers use the locale's decimal comma, for example 4700 Ом shown as 0,0047
        // in МОм.
        QCOMPARE(table->item(RowOf(table, S("Ом")), 1)->text(), S("4700"));
        QCOMPARE(table->item(RowOf(table, S("МОм")), 1)->text(), S("0,0047"));
        QVERIFY(window.ErrorLabel()->text().isEmpty());
        table->setCurrentCell(RowOf(table, S("Ом")), 1);
        QVERIFY(window.CopyButton()->isEnabled());
        // Copying takes the value of the selected row together with its unit.
        QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), S("4700 Ом"));

        Choose(window.QuantityBox(), S("Мощность"));
        // 30 dBm is 10^(30/10) mW = 1000 mW, so the Вт row shows 1.
        Choose(window.UnitBox(), S("дБм (от 1 мВт)"));
        window.ValueEdit()->setText(S("30"));
        QCOMPARE(table->item(RowOf(table, S("Вт")), 1)->text(), S("1"));

        // Refused texts are told and kept; the table shows nothing.
        for (const char *bad : {"abc", "inf", "nan", "1e400"}) {
            // Each refused text must stay in the edit and show an error that starts with
            // "Значение: ". The whole table must be empty, and both buttons must be disabled.
            // 1e400 overflows a double and is reported as out of range.
            window.ValueEdit()->setText(QLatin1String(bad));
            QVERIFY2(window.ErrorLabel()->text().startsWith(S("Значение: ")), bad);
            QCOMPARE(window.ValueEdit()->text(), QLatin1String(bad));
            QCOMPARE(table->item(RowOf(table, S("Вт")), 1)->text(), QString());
            QVERIFY(!window.CopyButton()->isEnabled());
            QVERIFY(!window.SearchButton()->isEnabled());
        }
        QCOMPARE(window.ErrorLabel()->text(), S("Значение: Значение «1e400» вне допустимого диапазона"));
    }

    void colorCodesBothWays()
    {
        TKVScriptedMessages messages;
        TdmMain dm(&messages);
        TKVStandaloneBookHost host(dm);
        TfrmColorCode window(host);

        // Four bands give the value with its tolerance and a note of its series, but the copy
        // button copies the value alone.
        SetBands(window, {S("желтый"), S("фиолетовый"), S("красный"), S("золотой")});
        QVERIFY2(window.BandResult()->text().startsWith(S("4,7 кОм ±5 %\nНоминал ряда E3.")),
                 qPrintable(window.BandResult()->text()));
        QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), S("4,7 кОм"));
        // A typed value sets the bands of the count chosen.
        Choose(window.BandCountBox(), S("5"));
        Choose(window.ToleranceBox(), S("±1 %"));
        window.BandValueEdit()->setText(S("10k"));
        const QStringList expected{S("коричневый"), S("черный"), S("черный"), S("красный"), S("коричневый")};
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(window.BandBox(i)->currentText(), expected.at(i));
        QVERIFY(window.BandResult()->text().startsWith(S("10 кОм ±1 %")));
        // A value the bands cannot write is told; the bands stay.
        window.BandValueEdit()->setText(S("4,7531k"));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("BandError"))->text(),
                 S("Сопротивление 4,753 кОм не записать тремя значащими цифрами; ближайший номинал ряда E192: 4,75 кОм."));
        QCOMPARE(window.BandValueEdit()->text(), S("4,7531k"));
        QCOMPARE(window.BandBox(0)->currentText(), S("коричневый"));

        // Page 1 holds the SMD codes and page 2 the capacitor codes. The copy button follows the
        // result of the current page, so it is disabled after an unreadable code and on a page
        // that has no result yet.
        window.Pages()->setCurrentIndex(1);
        window.SmdCodeEdit()->setText(S("68X"));
        QVERIFY2(window.SmdResult()->text().startsWith(S("49,9 Ом — код EIA-96")), qPrintable(window.SmdResult()->text()));
        QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), S("49,9 Ом"));
        window.SmdValueEdit()->setText(S("4k7"));
        // 4700 is not an E96 value, so the EIA-96 line says it cannot be written.
        QVERIFY2(window.SmdCodes()->text().startsWith(S("Трехзначный код: 472\nЧетырехзначный код: 4701\nEIA-96: не записывается")),
                 qPrintable(window.SmdCodes()->text()));
        window.SmdCodeEdit()->setText(S("4x7"));
        QVERIFY2(window.SmdResult()->text().startsWith(S("Код «4x7» не распознан")), qPrintable(window.SmdResult()->text()));
        QCOMPARE(window.SmdCodeEdit()->text(), S("4x7"));
        QVERIFY(!window.CopyButton()->isEnabled());

        window.Pages()->setCurrentIndex(2);
        QVERIFY(!window.CopyButton()->isEnabled());
        window.CapCodeEdit()->setText(S("104"));
        QVERIFY2(window.CapResult()->text().startsWith(S("100 нФ = 100000 пФ = 0,1 мкФ")),
                 qPrintable(window.CapResult()->text()));
        QTest::mouseClick(window.CopyButton(), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), S("100 нФ"));
        window.CapValueEdit()->setText(S("4,7n"));
        QCOMPARE(window.CapCodes()->text(), S("Код: 472 (4,7 нФ)"));
        window.CapValueEdit()->setText(S("nan"));
        QCOMPARE(window.CapCodes()->text(), S("Емкость: Не удалось прочитать число в значении «nan»"));
    }

    // "Найти в наличии" opens the nominal search on the value, in the
    // database's unit that writes it, and its "Поиск" the stock list.
    void searchOpensTheNominalSearchOfTheStock()
    {
        UseQuietProgramFolder();
        const QString file = NewDemoDatabase();
        TKVScriptedMessages messages;
        TfrmMain main(&messages);
        main.resize(1200, 800);
        main.show();
        QVERIFY(main.ConnectToFile(file));
        // Opens the converter through the main window's host, so its search works against the
        // connected database.
        auto *window = qobject_cast<TfrmConvertUnits *>(KVOpenConvertUnits(KVMainBookHost(main)));
        QVERIFY(window);
        Choose(window->QuantityBox(), S("Сопротивление"));
        Choose(window->UnitBox(), S("Ом"));
        window->ValueEdit()->setText(S("4700"));
        window->Table()->setCurrentCell(RowOf(window->Table(), S("Ом")), 1);
        const int before = int(main.MdiArea()->subWindowList().size());
        QString value, unit;
        AnswerNominalSearch([&](TfrmNominalSearch &ADialog) {
            value = ADialog.ValueEdit()->text();
            unit = ADialog.UnitEdit()->text();
            ADialog.accept();
        });
        QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
        // The dialog receives 4700 Ом as 4,7 in кОм, the database's unit for that value. Accepting
        // the dialog opens exactly one more sub-window.
        QCOMPARE(value, S("4,7"));
        QCOMPARE(unit, S("кОм"));
        QCOMPARE(int(main.MdiArea()->subWindowList().size()), before + 1);

        // Without a database the user is told so.
        QVERIFY(main.DisconnectDB());
        auto *codes = qobject_cast<TfrmColorCode *>(KVOpenColorCode(KVMainBookHost(main)));
        messages.Clear();
        QTest::mouseClick(codes->SearchButton(), Qt::LeftButton);
        QCOMPARE(messages.Last().Text, S("Нет подключения к базе данных: поиск в наличии недоступен."));
    }
};

// Uses the full QApplication, because these slots create and show widgets.
QTEST_MAIN(TestGuiBenchTools)
#include "test_gui_benchtools.moc"
