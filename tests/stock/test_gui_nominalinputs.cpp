// The nominal search and the quick count read what is typed with the one
// value parser: prefixes and units in either spelling, no letter dropped,
// a refusal shown with the parser's message and the text kept.

#include "catalogue/SiValueEdit.h"
#include "core/KVMessageService.h"
#include "stock/frmChangeCount.h"
#include "stock/frmNominalSearch.h"
#include "tests/books/BookTestSupport.h"
#include "widgets/frmButtonRow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace KVBookTest;

// Data-driven tests of the nominal search dialog and the quick count dialog, each fed typed text
// and checked for a value or a refusal.
class TestGuiNominalInputs : public QObject
{
    Q_OBJECT

private slots:
    // The Russian locale matches the refusal texts that the rows expect.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
    }

    // Each row holds the dialog's unit (empty means no unit), the typed text, the expected value
    // in that unit, and the start of the refusal (empty means it must be accepted). For example,
    // "100n" in мкФ is 100 nano, which is 0.1 micro, and "5 м" in мм is 5000.
    void nominalSearch_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("refusal");

        QTest::newRow("4k7") << QString() << QStringLiteral("4k7") << 4700.0 << QString();
        QTest::newRow("4k7 in Ом") << QStringLiteral("Ом") << QStringLiteral("4k7") << 4700.0 << QString();
        QTest::newRow("4.7 kOhm in Ом") << QStringLiteral("Ом") << QStringLiteral("4.7 kOhm") << 4700.0 << QString();
        QTest::newRow("10 uF in мкФ") << QStringLiteral("мкФ") << QStringLiteral("10 uF") << 10.0 << QString();
        QTest::newRow("100n in мкФ") << QStringLiteral("мкФ") << QStringLiteral("100n") << 0.1 << QString();
        QTest::newRow("5 м in мм") << QStringLiteral("мм") << QStringLiteral("5 м") << 5000.0 << QString();
        QTest::newRow("3 V in В") << QStringLiteral("В") << QStringLiteral("3 V") << 3.0 << QString();
        // A trailing "x" is named in the refusal instead of being dropped and read as 4700.
        QTest::newRow("letter kept") << QStringLiteral("Ом") << QStringLiteral("4k7x") << 0.0
                                     << QStringLiteral("Значение: Неизвестная приставка или единица «x»");
        // uF is not a resistance, so it is refused in Ом.
        QTest::newRow("other quantity") << QStringLiteral("Ом") << QStringLiteral("10 uF") << 0.0
                                        << QStringLiteral("Значение: Единица «uF» в значении «10 uF» не подходит");
    }

    void nominalSearch()
    {
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, refusal);
        TBookFixture f(KVConnTest::NewDatabase());
        TfrmNominalSearch dialog(f.Host);
        // With no unit, zeros are passed alongside the empty unit text.
        dialog.SetUnit(unit.isEmpty() ? 0 : 1011, unit.isEmpty() ? 0 : 1, unit);
        dialog.ValueEdit()->setText(typed);
        // The dialog is shown before accept() so that its own check runs. A refusal leaves it
        // visible with the text as typed.
        dialog.show();
        dialog.accept();
        if (refusal.isEmpty()) {
            QCOMPARE(f.C.Messages.Messages().size(), 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.Value1(), value);
            return;
        }
        QCOMPARE(f.C.Messages.Messages().size(), 1);
        // Only the start of the message is compared. On failure, the full text is printed.
        QVERIFY2(f.C.Messages.Messages().constFirst().Text.startsWith(refusal),
                 qPrintable(f.C.Messages.Messages().constFirst().Text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.ValueEdit()->text(), typed);
    }

    // The quick count reads a count in its unit the same way.
    void quickCount_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("ok");
        // "2k" pieces is 2000, and "1,5 m" with a decimal comma is 1500 in мм.
        QTest::newRow("2k pieces") << QStringLiteral("шт") << QStringLiteral("2k") << 2000.0 << true;
        QTest::newRow("1,5 m in мм") << QStringLiteral("мм") << QStringLiteral("1,5 m") << 1500.0 << true;
        // The count starts at 7, so an expected 7 shows that a refusal left the count untouched.
        QTest::newRow("letters refused") << QStringLiteral("шт") << QStringLiteral("12abc") << 7.0 << false;
    }

    void quickCount()
    {
        QFETCH(QString, unit);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(bool, ok);
        TKVScriptedMessages messages;
        double count = 7;
        // The dialog writes the accepted value through the pointer into count.
        TfrmChangeCount dialog(messages, &count, QStringLiteral("Количество"), unit);
        dialog.ValueEdit()->setText(typed);
        dialog.show();
        dialog.Buttons()->AcceptButton()->click();
        QCOMPARE(count, value);
        QCOMPARE(messages.Messages().size(), ok ? 0 : 1);
        if (!ok) {
            // The refusal is prefixed with the dialog's caption and ": ", much as the search uses
            // "Значение: ".
            QVERIFY(messages.Messages().constFirst().Text.startsWith(QStringLiteral("Количество: ")));
            QCOMPARE(dialog.ValueEdit()->text(), typed);
        }
    }
};

QTEST_MAIN(TestGuiNominalInputs)
#include "test_gui_nominalinputs.moc"
