// Enter in the program's dialogs: on a focused button it presses that
// button, anywhere else the accepting (default) one. Over every dialog that
// carries one of the shared button rows, the message dialog and the
// database information window, with real keys on an active window.

#include "app/frmAliasEdit.h"
#include "app/frmConnect.h"
#include "app/frmDBInfo.h"
#include "app/frmTDBAConnect.h"
#include "books/frmMaker.h"
#include "core/OpenDataMode.h"
#include "tests/books/BookTestSupport.h"
#include "widgets/frmHelp.h"
#include "widgets/frmInputText.h"
#include "widgets/frmListItemSelect.h"
#include "widgets/frmMessage.h"
#include "widgets/frmOpenDataMode.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace KVBookTest;

class TestButtonRows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TBookFixture> FBook;

    // Builds the dialog a data row names; an unknown name stops the run through qFatal, and the
    // return after it is never reached.
    std::unique_ptr<QDialog> MakeDialog(const QString &AKind)
    {
        TKVMessageService &messages = FBook->C.Messages;
        if (AKind == QLatin1String("connect"))
            return std::make_unique<TfrmConnect>(QList<TKVDataBaseAlias>(), QStringLiteral("/tmp/x.fdb"), messages);
        if (AKind == QLatin1String("thematic"))
            return std::make_unique<TfrmTDBAConnect>(KVTest::TempDir().filePath(QStringLiteral("none")), QString());
        if (AKind == QLatin1String("alias"))
            return std::make_unique<TfrmAliasEdit>(QStringLiteral("Имя"), QStringLiteral("/tmp/x.fdb"), messages);
        if (AKind == QLatin1String("open data mode")) {
            auto dialog = std::make_unique<TfrmOpenDataMode>();
            dialog->InitODMList({odmtMaker, odmtElementTypesOnMaker});
            return dialog;
        }
        if (AKind == QLatin1String("input text"))
            return std::make_unique<TfrmInputText>(QStringLiteral("Название"), QStringLiteral("текст"), 20, false);
        if (AKind == QLatin1String("list select"))
            return std::make_unique<TfrmListItemSelect>(QStringLiteral("Список"),
                                                        QStringList{QStringLiteral("один"), QStringLiteral("два")}, 0,
                                                        true);
        if (AKind == QLatin1String("message"))
            return std::make_unique<TfrmMessage>(QStringLiteral("Сохранить изменения?"), mtConfirmation,
                                                 TKVButtons(mbYes) | mbNo | mbCancel);
        if (AKind == QLatin1String("database information"))
            return std::make_unique<TfrmDBInfo>(*FBook->C.Dm);
        // "Выбрать" is enabled while a row is selected.
        if (AKind == QLatin1String("select maker"))
            return std::make_unique<TfrmSelectMaker>(FBook->Host, 1011, 1);
        qFatal("unknown dialog %s", qPrintable(AKind));
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        UseRussianLocale();
        // The locale is set first, then one makers database serves every case.
        FBook = std::make_unique<TBookFixture>(NewMakersDatabase());
    }

    // A help window opened by one case stays out of the next.
    void cleanup()
    {
        if (KVHelpWindow())
            KVHelpWindow()->close();
    }

    void cleanupTestCase()
    {
        // The help window is deleted, not just closed, before the fixture is released.
        if (KVHelpWindow())
            delete KVHelpWindow();
        FBook.reset();
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("dialogKind");
        QTest::addColumn<QStringList>("focus"); // object names, given the focus in turn
        QTest::addColumn<QString>("pressed");   // the button Enter presses

        const QStringList rowDialogs = {QStringLiteral("connect"),        QStringLiteral("thematic"),
                                        QStringLiteral("alias"),          QStringLiteral("open data mode"),
                                        QStringLiteral("input text"),     QStringLiteral("list select"),
                                        QStringLiteral("select maker")};
        const QString accept = QStringLiteral("AcceptButton");
        const QString cancel = QStringLiteral("CancelButton");
        // Each button-row dialog gets two rows: Enter on a focused Отмена presses Отмена, and on
        // the focused accepting button presses that button.
        for (const QString &kind : rowDialogs) {
            const QByteArray name = kind.toUtf8();
            QTest::newRow((name + ": Отмена").constData()) << kind << QStringList{cancel} << cancel;
            QTest::newRow((name + ": accepting button").constData()) << kind << QStringList{accept} << accept;
        }
        const QString help = QStringLiteral("HelpButton");
        QTest::newRow("connect: help") << QStringLiteral("connect") << QStringList{help} << help;
        QTest::newRow("alias: help") << QStringLiteral("alias") << QStringList{help} << help;

        // Elsewhere Enter presses the accepting button, also after the focus
        // has passed over "Отмена".
        QTest::newRow("connect: file field") << QStringLiteral("connect") << QStringList{QStringLiteral("DataBaseEdit")}
                                             << accept;
        // The focus passes over Отмена before reaching a field; Enter must go to the accepting
        // button, not to the last focused button.
        QTest::newRow("connect: file field after Отмена")
            << QStringLiteral("connect") << QStringList{cancel, QStringLiteral("DataBaseEdit")} << accept;
        QTest::newRow("alias: name after Отмена")
            << QStringLiteral("alias") << QStringList{cancel, QStringLiteral("NameEdit")} << accept;
        QTest::newRow("input text: text") << QStringLiteral("input text") << QStringList{QStringLiteral("TextEdit")}
                                          << accept;
        QTest::newRow("list select: list after Отмена")
            << QStringLiteral("list select") << QStringList{cancel, QStringLiteral("ItemListBox")} << accept;
        QTest::newRow("open data mode: list after Отмена")
            << QStringLiteral("open data mode") << QStringList{cancel, QStringLiteral("ODMListView")} << accept;

        // The message dialog: "Д&а" (mbYes) is the default, "&Нет" (mbNo), "&Отмена" (mbCancel).
        const auto messageButton = [](TKVButton AButton) { return QStringLiteral("Button%1").arg(int(AButton)); };
        // A message button is named "Button" plus the numeric answer, so the name also gives the
        // answer to expect.
        QTest::newRow("message: Нет") << QStringLiteral("message") << QStringList{messageButton(mbNo)}
                                      << messageButton(mbNo);
        QTest::newRow("message: Отмена") << QStringLiteral("message") << QStringList{messageButton(mbCancel)}
                                         << messageButton(mbCancel);
        QTest::newRow("message: Да") << QStringLiteral("message") << QStringList{messageButton(mbYes)}
                                     << messageButton(mbYes);

        QTest::newRow("database information: copy")
            << QStringLiteral("database information") << QStringList{QStringLiteral("CopyButton")}
            << QStringLiteral("CopyButton");
        // In the information window Enter on the focused list presses OkButton.
        QTest::newRow("database information: list")
            << QStringLiteral("database information") << QStringList{QStringLiteral("GeneralList")}
            << QStringLiteral("OkButton");
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, dialogKind);
        QFETCH(QStringList, focus);
        QFETCH(QString, pressed);

        std::unique_ptr<QDialog> dialog = MakeDialog(dialogKind);
        QStringList clicked;
        // Every push button logs its name when clicked, so the test sees exactly which buttons one
        // Enter pressed.
        const auto buttons = dialog->findChildren<QPushButton *>();
        for (QPushButton *button : buttons)
            connect(button, &QPushButton::clicked, this, [&clicked, button] { clicked << button->objectName(); });
        // Real key events need an active window: shown, activated and waited for.
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));

        QWidget *target = nullptr;
        // The focus is moved in the listed order with a Tab reason, and each widget must exist, be
        // visible and really take it; the last one receives Enter.
        for (const QString &name : focus) {
            target = dialog->findChild<QWidget *>(name);
            QVERIFY2(target, qPrintable(name));
            QVERIFY2(target->isVisible(), qPrintable(name));
            target->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), target);
        }
        QTest::keyClick(target, Qt::Key_Return);
        // Exactly one click, on the expected button.
        QCOMPARE(clicked, QStringList{pressed});

        // A message button is named after the answer it gives.
        if (auto *message = qobject_cast<TfrmMessage *>(dialog.get()))
            QCOMPARE(message->Answer(), pressed.mid(int(qstrlen("Button"))).toInt());
        // Cancel must close the dialog as rejected.
        if (pressed == QLatin1String("CancelButton")) {
            QVERIFY(!dialog->isVisible());
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
        }
        // A dialog still visible after the press is rejected before it is destroyed.
        if (dialog->isVisible())
            dialog->reject();
    }
};

QTEST_MAIN(TestButtonRows)
#include "test_gui_buttonrows.moc"
