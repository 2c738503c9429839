// A database of one's own from inside the program: the creation dialog
// (proposals, refusals that keep what was typed, a made file that opens,
// passes the schema tool's check and holds the starter catalogue), its
// command in the database menu and its button in the connection dialog, the
// tutorial at its first steps after a creation, and the first start, whose
// welcome window replaces the connection dialog and the what's-new page.
// KOVRIN_SCREENSHOTS names a folder for pictures of the windows.

#include "app/frmConnect.h"
#include "app/frmCreateDataBase.h"
#include "app/frmMain.h"
#include "app/frmTutorial.h"
#include "app/frmWelcome.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "schema/KVSchema.h"
#include "schema/KVStarterData.h"
#include "widgets/frmButtonRow.h"
#include "widgets/frmHelp.h"
#include "tests/books/BookTestSupport.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using KVBookTest::AnswerModal;

namespace {

const TKVDriveInfo FixedDrive{TKVDriveType::Fixed, false, true};

void Shot(QWidget *AWidget, const QString &AName)
{
    const QString folder = qEnvironmentVariable("KOVRIN_SCREENSHOTS");
    if (!folder.isEmpty())
        AWidget->grab().save(QDir(folder).filePath(AName));
}

// Fills the creation dialog with AFile and presses OK.
std::function<void(TfrmCreateDataBase *)> CreateAs(const QString &AFile)
{
    return [AFile](TfrmCreateDataBase *ADialog) {
        Shot(ADialog, QStringLiteral("create-database.png"));
        ADialog->FileEdit()->setText(AFile);
        ADialog->OkButtonClick();
    };
}

int Count(const QString &AFile, const QString &ASql)
{
    TKVConnection db;
    db.Attach(AFile);
    db.Transaction().Start(true);
    TKVQuery query(db, ASql);
    query.Open();
    const int result = int(query.AsInt(QStringLiteral("N")));
    query.Close();
    db.Transaction().Commit();
    db.Detach();
    return result;
}

// The main window over a program folder; AOptions is the options file, or
// none for a first start.
struct TMain
{
    QString Folder = KVTest::NewFolder(QStringLiteral("prog"));
    TKVScriptedMessages Messages;
    std::unique_ptr<TfrmMain> Window;

    explicit TMain(const QString &AOptions = QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n"))
    {
        KVSetProgramFolderOverride(Folder);
        KVSetDriveOverride(KVDriveOverrideUnder(KVTest::TempDir().path(), FixedDrive));
        if (!AOptions.isEmpty()) {
            TKVIniFile ini;
            ini.SetText(AOptions);
            ini.Save(QDir(Folder).filePath(QStringLiteral("Kovrin.ini")));
        }
        Window = std::make_unique<TfrmMain>(&Messages);
        Window->resize(1200, 800);
    }
    ~TMain()
    {
        Window.reset();
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
    TfrmTutopial *Tutorial() const
    {
        for (QWidget *child : Window->ChildWindows()) {
            if (auto *tutorial = qobject_cast<TfrmTutopial *>(child))
                return tutorial;
        }
        return nullptr;
    }
};

} // namespace

class TestGuiCreateDataBase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KVPrepareEmbeddedEngine();
    }

    // A file in the documents that is not there yet, a description, a
    // random identifier in the high range, and the line that explains it.
    void proposals()
    {
        TKVScriptedMessages messages;
        const QString folder = KVTest::NewFolder(QStringLiteral("docs"));
        QFile taken(QDir(folder).filePath(QStringLiteral("Мои компоненты.fdb")));
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        QCOMPARE(QDir::fromNativeSeparators(TfrmCreateDataBase::ProposedFileName(folder)),
                 QDir(folder).filePath(QStringLiteral("Мои компоненты 2.fdb")));

        TfrmCreateDataBase dialog(messages, {});
        Shot(&dialog, QStringLiteral("create-database.png"));
        QVERIFY(dialog.FileEdit()->text().endsWith(QStringLiteral(".fdb")));
        QVERIFY(!QFileInfo::exists(dialog.FileEdit()->text()));
        QCOMPARE(dialog.DescriptionEdit()->text(), QStringLiteral("Мои компоненты"));
        const quint32 dbid = dialog.DBIdEdit()->text().toUInt();
        QVERIFY(dbid >= KVProposedDBIdLow && dbid <= KVProposedDBIdHigh);
        auto *note = dialog.findChild<QLabel *>(QStringLiteral("DBIdNote"));
        QVERIFY(note->text().contains(QStringLiteral("Пакеты, выгруженные из этой базы")));
        QVERIFY(!note->wordWrap());
    }

    // A refused entry is said, nothing is made, the dialog stays with what
    // was typed.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");     // "@" stands for an existing file
        QTest::addColumn<QString>("dbid");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QString() << QStringLiteral("123456789") << QStringLiteral("Укажите файл");
        QTest::newRow("existing file") << QStringLiteral("@") << QStringLiteral("123456789") << QStringLiteral("уже есть");
        QTest::newRow("dbid 0") << QStringLiteral("new") << QStringLiteral("0") << QStringLiteral("базовый уровень");
        QTest::newRow("dbid 1") << QStringLiteral("new") << QStringLiteral("1") << QStringLiteral("стартовая");
        QTest::newRow("dbid 1000") << QStringLiteral("new") << QStringLiteral("1000") << QStringLiteral("демонстрационная");
        QTest::newRow("dbid of a known database") << QStringLiteral("new") << QStringLiteral("555555555")
                                                  << QStringLiteral("уже есть");
        QTest::newRow("no dbid") << QStringLiteral("new") << QString() << QStringLiteral("целое число");
        QTest::newRow("dbid too large") << QStringLiteral("new") << QStringLiteral("9999999999")
                                        << QStringLiteral("не больше 4294967295");
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, dbid);
        QFETCH(QString, message);
        const QString folder = KVTest::NewFolder(QStringLiteral("refused"));
        if (file == QLatin1String("@")) {
            file = QDir(folder).filePath(QStringLiteral("old.fdb"));
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("keep");
            old.close();
        } else if (!file.isEmpty()) {
            file = QDir(folder).filePath(file);
        }
        TKVScriptedMessages messages;
        TfrmCreateDataBase dialog(messages, {555555555});
        dialog.FileEdit()->setText(file);
        dialog.DBIdEdit()->setText(dbid);
        dialog.DescriptionEdit()->setText(QStringLiteral("Склад"));
        dialog.OkButtonClick();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.Count(), 1);
        QVERIFY2(messages.Last().Text.contains(message), qPrintable(messages.Last().Text));
        QCOMPARE(dialog.FileEdit()->text(), file);
        QCOMPARE(dialog.DBIdEdit()->text(), dbid);
        QCOMPARE(dialog.DescriptionEdit()->text(), QStringLiteral("Склад"));
        const QStringList left = KVTest::FolderEntries(folder);
        QCOMPARE(left, file.endsWith(QStringLiteral("old.fdb")) ? QStringList{QStringLiteral("old.fdb")} : QStringList());
    }

    // The dialog makes the database the schema tool makes: it opens, the
    // tool's check passes, and it holds the starter catalogue.
    void madeDatabaseIsComplete()
    {
        TKVScriptedMessages messages;
        const QString file = QDir(KVTest::NewFolder(QStringLiteral("made"))).filePath(QStringLiteral("Склад"));
        TfrmCreateDataBase dialog(messages, {});
        dialog.FileEdit()->setText(file);
        dialog.DBIdEdit()->setText(QStringLiteral("987654321"));
        dialog.DescriptionEdit()->setText(QStringLiteral("Склад лаборатории"));
        dialog.OkButtonClick();
        QCOMPARE(messages.Texts(), QStringList());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The ending is added to a name without one.
        QCOMPARE(dialog.FileName(), file + QStringLiteral(".fdb"));

        QProcess check;
        check.start(QStringLiteral(KOVRIN_SCHEMA_TOOL), {QStringLiteral("check"), dialog.FileName()});
        QVERIFY(check.waitForFinished(60000));
        const QString out = QString::fromUtf8(check.readAllStandardOutput());
        QCOMPARE(check.exitCode(), 0);
        QVERIFY2(out.contains(QStringLiteral("DBID: 987654321")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("Описание: Склад лаборатории")));

        QCOMPARE(Count(dialog.FileName(), QStringLiteral("SELECT COUNT(*) AS N FROM T_UNIT WHERE DBID = 0")),
                 int(KVStarterUnits().size()));
        QCOMPARE(Count(dialog.FileName(), QStringLiteral("SELECT COUNT(*) AS N FROM T_CASE WHERE DBID = 0")),
                 int(KVStarterCases().size()));
        QCOMPARE(Count(dialog.FileName(), QStringLiteral("SELECT COUNT(*) AS N FROM T_CLASS WHERE DBID = 0")),
                 int(KVStarterClasses().size()));
        QVERIFY(Count(dialog.FileName(), QStringLiteral("SELECT COUNT(*) AS N FROM T_BASE_PARAM WHERE DBID = 0")) > 60);
        QCOMPARE(Count(dialog.FileName(), QStringLiteral("SELECT COUNT(*) AS N FROM T_STORAGE")),
                 int(KVStarterStorages().size()));
    }

    // "Создать базу данных..." in the database menu, also while another
    // database is open: the new one takes its place and the tutorial opens
    // at its first steps.
    void menuCommand()
    {
        TMain m;
        m.Window->show();
        const QString first = KVTest::TempPath(QStringLiteral("first"));
        KVCreateUserDatabase(first, 111111111, QStringLiteral("Первая"));
        QVERIFY(m.Window->ConnectToFile(first));
        QVERIFY(!m.Tutorial());
        QAction *command = m.Window->Command(QStringLiteral("actCreateDB"));
        QVERIFY(command);
        QCOMPARE(command->text(), QStringLiteral("&Создать базу данных..."));
        QVERIFY(command->isEnabled());
        QMenu *menu = m.Window->menuBar()->actions().constFirst()->menu();
        QVERIFY(menu->actions().contains(command));

        const QString file = KVTest::TempPath(QStringLiteral("second"));
        QString knownRefused;
        AnswerModal<TfrmCreateDataBase>([&](TfrmCreateDataBase *ADialog) {
            // The open database's identifier is not offered again.
            ADialog->DBIdEdit()->setText(QStringLiteral("111111111"));
            ADialog->FileEdit()->setText(file);
            ADialog->OkButtonClick();
            knownRefused = m.Messages.Texts().join(QLatin1Char('\n'));
            ADialog->DBIdEdit()->setText(QStringLiteral("222222222"));
            ADialog->OkButtonClick();
        });
        command->trigger();
        QVERIFY2(knownRefused.contains(QStringLiteral("уже есть")), qPrintable(knownRefused));
        QVERIFY(m.Window->DM().GetDBConnected());
        QCOMPARE(m.Window->DM().GetCurrentDataBaseFileName(), file);
        QCOMPARE(m.Window->DM().GetCurrentDBId(), 222222222u);
        TfrmTutopial *tutorial = m.Tutorial();
        QVERIFY(tutorial);
        QCOMPARE(tutorial->CurrentPage(), int(TfrmTutopial::tpFirstSteps));
        Shot(m.Window.get(), QStringLiteral("after-create.png"));
        // The export is allowed for the user's own database.
        QCOMPARE(m.Window->CheckExport(), xcAllowed);
    }

    // The connection dialog's button makes a database and answers it.
    void connectionDialogButton()
    {
        TKVScriptedMessages messages;
        TfrmConnect dialog({}, QString(), messages);
        QVERIFY(dialog.CreateButton());
        QCOMPARE(dialog.CreateButton()->text(), QStringLiteral("Создать базу данных..."));
        const QString file = KVTest::TempPath(QStringLiteral("fromconnect"));
        AnswerModal<TfrmCreateDataBase>(CreateAs(file));
        dialog.CreateButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.Created());
        QCOMPARE(dialog.FileName(), file);
        QCOMPARE(KVInspectDatabaseFile(file).Result, int(kvdcOk));
    }

    // A database made from the connection dialog is opened, and the
    // tutorial shows its first steps, whose help link opens their page.
    void connectCommandCreates()
    {
        TMain m;
        m.Window->show();
        const QString file = KVTest::TempPath(QStringLiteral("viaconnect"));
        AnswerModal<TfrmConnect>([&](TfrmConnect *ADialog) {
            AnswerModal<TfrmCreateDataBase>(CreateAs(file));
            ADialog->CreateButton()->click();
        });
        m.Window->Command(QStringLiteral("actConnect"))->trigger();
        QVERIFY(m.Window->DM().GetDBConnected());
        QCOMPARE(m.Window->DM().GetCurrentDataBaseFileName(), file);
        TfrmTutopial *tutorial = m.Tutorial();
        QVERIFY(tutorial);
        QCOMPARE(tutorial->CurrentPage(), int(TfrmTutopial::tpFirstSteps));
        QVERIFY(KVHelpTopicExists(QStringLiteral("FirstSteps")));
        tutorial->LinkActivated(QStringLiteral("FirstStepsHelp"));
        QVERIFY(KVHelpWindow());
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("FirstSteps"));
        KVHelpWindow()->close();
    }

    // A cancelled creation leaves the connection dialog as it was.
    void connectionDialogCancel()
    {
        TKVScriptedMessages messages;
        TfrmConnect dialog({}, QStringLiteral("/tmp/old.fdb"), messages);
        AnswerModal<TfrmCreateDataBase>([](TfrmCreateDataBase *ADialog) { ADialog->reject(); });
        dialog.CreateButton()->click();
        QVERIFY(!dialog.Created());
        QVERIFY(dialog.FileName().isEmpty());
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("DataBaseEdit"))->text(), QStringLiteral("/tmp/old.fdb"));
    }

    // The first start: no what's-new page, the welcome window in place of
    // the connection dialog; each choice does what it says.
    void firstStart_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("demo") << int(TfrmWelcome::wcOpenDemo);
        QTest::newRow("own database") << int(TfrmWelcome::wcCreate);
        QTest::newRow("a file") << int(TfrmWelcome::wcOpenFile);
    }
    void firstStart()
    {
        QFETCH(int, choice);
        TMain m{QString()};
        const QString demo = QDir(m.Folder).filePath(QStringLiteral("demo.fdb"));
        KVCreateUserDatabase(demo, 1000, QStringLiteral("Демонстрационная база данных"));
        const QString own = KVTest::TempPath(QStringLiteral("own"));
        const QString existing = KVTest::TempPath(QStringLiteral("existing"));
        KVCreateUserDatabase(existing, 333333333, QStringLiteral("Старая"));
        m.Messages.QueueFileName(existing);
        m.Window->SetFirstStart(demo);
        QStringList buttons;
        AnswerModal<TfrmWelcome>([&](TfrmWelcome *AWelcome) {
            Shot(AWelcome, QStringLiteral("welcome.png"));
            for (int c : {TfrmWelcome::wcOpenDemo, TfrmWelcome::wcCreate, TfrmWelcome::wcOpenFile})
                buttons << AWelcome->Button(TfrmWelcome::TChoice(c))->text();
            if (choice == TfrmWelcome::wcCreate)
                AnswerModal<TfrmCreateDataBase>(CreateAs(own));
            AWelcome->Button(TfrmWelcome::TChoice(choice))->click();
        });
        m.Window->show();
        QTRY_VERIFY(m.Window->DM().GetDBConnected());
        QCOMPARE(buttons, (QStringList{QStringLiteral("Открыть демонстрационную базу"),
                                       QStringLiteral("Создать свою базу данных"),
                                       QStringLiteral("Открыть файл базы данных…")}));
        const QString expected = choice == TfrmWelcome::wcOpenDemo ? demo : choice == TfrmWelcome::wcCreate ? own : existing;
        QCOMPARE(m.Window->DM().GetCurrentDataBaseFileName(), expected);
        QCOMPARE(m.Tutorial() != nullptr, choice == TfrmWelcome::wcCreate);
        QVERIFY(!KVHelpWindow() || !KVHelpWindow()->isVisible());
        QVERIFY(!m.Window->FirstStart());
    }

    // Closing the welcome window leaves the program without a database and
    // asks nothing more.
    void firstStartClosed()
    {
        TMain m{QString()};
        m.Window->SetFirstStart(QDir(m.Folder).filePath(QStringLiteral("demo.fdb")));
        bool demoEnabled = true;
        AnswerModal<TfrmWelcome>([&](TfrmWelcome *AWelcome) {
            demoEnabled = AWelcome->Button(TfrmWelcome::wcOpenDemo)->isEnabled();
            AWelcome->reject();
        });
        m.Window->show();
        QTRY_VERIFY(!m.Window->FirstStart());
        QTest::qWait(100);
        QVERIFY(!demoEnabled);
        QVERIFY(!m.Window->DM().GetDBConnected());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(m.Messages.Count(), 0);
    }
};

QTEST_MAIN(TestGuiCreateDataBase)
#include "test_gui_createdatabase.moc"
