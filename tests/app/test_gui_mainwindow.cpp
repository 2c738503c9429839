// The main window: its connected and disconnected states, the messages of
// connecting, the questions before disconnecting and closing, the window
// list, the refusals of package exchange, the window size and the progress
// panel. Real database files; messages answered from a script.

#include "widgets/KVChildWindow.h"
#include "app/KVMdiLayout.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "widgets/frmHelp.h"
#include "widgets/frmUserListEdit.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// A list window, or a tool window that shows no database data.
class TTestWindow : public TKVDataWindow
{
public:
    // A child window with its data flag and help topic fixed at construction. The main window asks
    // ShowsDataBaseData to tell data windows, which it closes when disconnecting, from tool
    // windows, which it leaves open.
    explicit TTestWindow(bool AData, const QString &ATitle, const QString &AHelpTopic = QString())
        : FData(AData), FHelpTopic(AHelpTopic)
    {
        setWindowTitle(ATitle);
        // A fixed starting size, so tiling and arranging start from the same frames in every run.
        resize(300, 200);
    }
    bool ShowsDataBaseData() const override { return FData; }
    QString HelpTopic() const override { return FHelpTopic; }
    // When set, every close that the main window does not force is refused, as a card with unsaved
    // changes would do.
    bool AskOnClose = false;
    // The number of refused closes, that is, the times the window asked.
    int Asked = 0;
    // Every close event is counted, whether it was refused or accepted.
    int CloseEvents = 0;
    int *CloseEventsOutside = nullptr; // counts on after the window is gone

protected:
    void closeEvent(QCloseEvent *AEvent) override
    {
        // Both counters rise before the decision, so refused and forced closes are counted alike.
        ++CloseEvents;
        if (CloseEventsOutside)
            ++*CloseEventsOutside;
        // A card with unsaved changes that the user keeps open.
        if (AskOnClose && !ForcedClose()) {
            ++Asked;
            // An ignored event keeps the window open, and KVCloseWindowFrame then returns false.
            AEvent->ignore();
            return;
        }
        AEvent->accept();
    }

private:
    bool FData;
    QString FHelpTopic;
};

// Drive descriptions given to KVSetDriveOverride, so the test chooses whether a folder counts as a
// local disk or a network share.
const TKVDriveInfo FixedDrive{TKVDriveType::Fixed, false, true};
const TKVDriveInfo NetworkDrive{TKVDriveType::Network, false, true};

QString NewFolder(const QString &APrefix)
{
    // One counter shared by every prefix, so each call gives a folder not used before, such as
    // "db1", "prog2", "db3".
    static int counter = 0;
    const QString dir = KVTest::TempDir().filePath(QStringLiteral("%1%2").arg(APrefix).arg(++counter));
    QDir().mkpath(dir);
    return dir;
}

// A database of the DBID, copied from one made once per DBID.
QString NewDatabase(quint32 ADBId = 1011, const QString &AFolder = QString(), const QString &AName = QString())
{
    // Template databases are kept for the whole run, one for each DBID, made on the first request
    // for that DBID.
    static QMap<quint32, QString> templates;
    if (!templates.contains(ADBId))
        templates.insert(ADBId, KVTest::CreateDatabase(ADBId, QStringLiteral("Тестовая база")));
    static int counter = 0;
    const QString folder = AFolder.isEmpty() ? NewFolder(QStringLiteral("db")) : AFolder;
    // Without AName the files are named base1.fdb, base2.fdb and so on. A given AName is used as
    // it stands.
    const QString file =
        QDir(folder).filePath(AName.isEmpty() ? QStringLiteral("base%1.fdb").arg(++counter) : AName);
    // QFile::copy does not overwrite, so a name already in the folder ends the run here.
    if (!QFile::copy(templates.value(ADBId), file))
        qFatal("cannot copy the template database");
    return file;
}

void Execute(const QString &AFileName, const QStringList &AStatements)
{
    // The same helper as the other database tests: a connection of its own, one committed
    // transaction per statement, detached at the end.
    TKVConnection connection;
    connection.Attach(AFileName);
    for (const QString &sql : AStatements) {
        connection.Transaction().Start();
        connection.ExecuteImmediate(sql);
        connection.Transaction().Commit();
    }
    connection.Detach();
}

// A main window over a program folder of its own, on a local drive, with
// the options given (by default no splash, no connection dialog at start,
// the what's-new page seen).
// Counts the paint events of the widgets it watches.
class TPaintCounter : public QObject
{
public:
    // Paint events seen on every watched widget together.
    int Count = 0;

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            ++Count;
        // The base filter returns false, so the paint still reaches the widget and only counting
        // is added.
        return QObject::eventFilter(AWatched, AEvent);
    }
};

struct TMain
{
    // Member initialisers run before the constructor body, so the folder exists when the override
    // below points at it.
    QString Folder = NewFolder(QStringLiteral("prog"));
    // Declared before Window, so the message service outlives the main window that keeps a pointer
    // to it.
    TKVScriptedMessages Messages;
    std::unique_ptr<TfrmMain> Window;

    explicit TMain(const QString &AOptions = QString())
    {
        KVSetProgramFolderOverride(Folder);
        // Every path under the temporary directory counts as a local fixed drive unless a test
        // sets another override, as connectionMessages does for a share.
        KVSetDriveOverride(KVDriveOverrideUnder(KVTest::TempDir().path(), FixedDrive));
        TKVIniFile ini;
        ini.SetText(AOptions.isEmpty() ? QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n")
                                       : AOptions);
        // The options are saved before the window is built, because the window reads them while it
        // is built, as windowSizeFromAndToTheOptions shows.
        ini.Save(QDir(Folder).filePath(QStringLiteral("Kovrin.ini")));
        Window = std::make_unique<TfrmMain>(&Messages);
    }
    ~TMain()
    {
        // The window goes first, while the overrides still point at the test folder, so what it
        // writes on destruction lands there.
        Window.reset();
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
    QString OptionsText() const
    {
        QFile file(QDir(Folder).filePath(QStringLiteral("Kovrin.ini")));
        // The result of open is not checked: a missing file gives an empty string.
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }
    QAction *Command(const char *AName) const { return Window->Command(QLatin1String(AName)); }
    // The main window takes the new window into its workspace. The test keeps only a raw pointer,
    // which must not be used once the window is closed and deleted.
    TTestWindow *AddWindow(bool AData, const QString &ATitle, const QString &AHelpTopic = QString())
    {
        auto *window = new TTestWindow(AData, ATitle, AHelpTopic);
        Window->AddChildWindow(window);
        return window;
    }
    QStringList WindowMenuItems() const
    {
        QStringList items;
        const auto actions = Window->WindowMenu()->actions();
        for (QAction *action : actions) {
            // Only the per-window entries belong to an action group; the other commands of the
            // window menu do not, so they are left out.
            if (action->actionGroup())
                items << action->text();
        }
        return items;
    }
    bool MenuShown(const QString &ATitle) const
    {
        const auto menus = Window->menuBar()->actions();
        for (QAction *action : menus) {
            // The title is compared with its '&' as it stands. A title that is not found gives
            // false, the same as a hidden menu.
            if (action->text() == ATitle)
                return action->isVisible();
        }
        return false;
    }
};

// The window menu commands, which are enabled only while at least one child window is open.
const char *const SWindowCommands[] = {"actCascade",    "actTileHorizontal", "actTileVertical", "actArrange",
                                       "actPrevWindow", "actNextWindow",     "actCloseAll"};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The Russian locale makes dates and numbers format as the expected texts do.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        KVPrepareEmbeddedEngine();
    }

    void connectedAndDisconnectedStates_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<bool>("readOnlyDatabase");
        QTest::addColumn<QString>("options");
        QTest::addColumn<QString>("mode");

        const QString plain = QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n");
        const QString noDebug = QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\n[WN]\nWN_024=1\n");
        const QString readOnly =
            QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\nReadOnly=1\n[WN]\nWN_024=1\n");
        // Status panel 4 reads "D " in debug mode. A database marked read-only adds "CRO ", and
        // the ReadOnly option gives "RO ".
        QTest::newRow("user database") << quint32(1011) << false << plain << QStringLiteral("D ");
        // DebugMode=0 with an ordinary database leaves the mode panel empty.
        QTest::newRow("without debug mode") << quint32(1000) << false << noDebug << QString();
        QTest::newRow("database marked read-only") << quint32(1011) << true << plain << QStringLiteral("D CRO ");
        QTest::newRow("option ReadOnly") << quint32(1011) << false << readOnly << QStringLiteral("RO ");
    }

    void connectedAndDisconnectedStates()
    {
        QFETCH(quint32, dbid);
        QFETCH(bool, readOnlyDatabase);
        QFETCH(QString, options);
        QFETCH(QString, mode);

        TMain m(options);
        const QString file = NewDatabase(dbid);
        if (readOnlyDatabase)
            Execute(file, {QStringLiteral("UPDATE OR INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) VALUES ('READONLY', 1) MATCHING (S_PARAM)")});
        // Without a connection only the options count. For the row with the marked database the
        // panel reads "D CRO " while connected and "D " after disconnecting.
        const QString disconnectedMode = options.contains(QStringLiteral("ReadOnly=1"))   ? QStringLiteral("RO ")
                                         : options.contains(QStringLiteral("DebugMode=0")) ? QString()
                                                                                           : QStringLiteral("D ");

        // Disconnected after start.
        QCOMPARE(m.Window->windowTitle(), QStringLiteral("Kovrin"));
        QVERIFY(m.Command("actConnect")->isVisible());
        QVERIFY(m.Command("actConnect")->isEnabled());
        QVERIFY(!m.Command("actDisconnect")->isVisible());
        QVERIFY(!m.Command("actDisconnect")->isEnabled());
        QVERIFY(!m.Command("actDBInfo")->isVisible());
        QVERIFY(m.Command("actExit")->isEnabled());
        QVERIFY(!m.MenuShown(QStringLiteral("&Справочники")));
        QVERIFY(!m.MenuShown(QStringLiteral("&Поиск")));
        QVERIFY(!m.MenuShown(QStringLiteral("Данные БД")));
        QVERIFY(!m.Command("actMakers")->isEnabled());
        QVERIFY(m.MenuShown(QStringLiteral("&Конфигурация")));
        QVERIFY(m.MenuShown(QStringLiteral("&Окно")));
        // isVisibleTo is used because the main window is never shown here, and isVisible would be
        // false for every widget.
        QVERIFY(!m.Window->MainToolBar()->isVisibleTo(m.Window.get()));
        QCOMPARE(m.Window->StatusPanelText(0), QStringLiteral("Для получения справки нажмите F1"));
        QCOMPARE(m.Window->StatusPanelText(2), QString());
        QCOMPARE(m.Window->StatusPanelText(3), QString());
        // The mode panel already shows the options before any database is opened.
        QCOMPARE(m.Window->StatusPanelText(4), disconnectedMode);

        // A valid database connects without any message box.
        QVERIFY(m.Window->ConnectToFile(file));
        QCOMPARE(m.Messages.Count(), 0);
        QVERIFY(!m.Command("actConnect")->isVisible());
        QVERIFY(m.Command("actDisconnect")->isVisible());
        QVERIFY(m.Command("actDisconnect")->isEnabled());
        QVERIFY(m.Command("actDBInfo")->isVisible());
        QVERIFY(m.MenuShown(QStringLiteral("&Справочники")));
        QVERIFY(m.MenuShown(QStringLiteral("&Поиск")));
        QVERIFY(m.MenuShown(QStringLiteral("Данные БД")));
        QVERIFY(m.Window->MainToolBar()->isVisibleTo(m.Window.get()));
        // Panel 2 shows the file name only, and panel 3 the DBID of the open database.
        QCOMPARE(m.Window->StatusPanelText(2), QFileInfo(file).fileName());
        QCOMPARE(m.Window->StatusPanelText(3), QStringLiteral("DBID: %1").arg(dbid));
        QCOMPARE(m.Window->StatusPanelText(4), mode);
        // The commands of a connected database are enabled; those of the
        // window menu wait for a window.
        for (const char *name : {"actParamSearch", "actFavorites", "actOptions", "actAbout", "actTutorial", "actImport", "actExport"})
            QVERIFY2(m.Command(name)->isEnabled(), name);
        for (const char *name : SWindowCommands)
            QVERIFY2(!m.Command(name)->isEnabled(), name);

        // With no child windows open, disconnecting asks nothing.
        QVERIFY(m.Window->DisconnectDB());
        QCOMPARE(m.Messages.Count(), 0);
        QVERIFY(m.Command("actConnect")->isVisible());
        QVERIFY(!m.Command("actDisconnect")->isVisible());
        QVERIFY(!m.MenuShown(QStringLiteral("&Справочники")));
        QVERIFY(!m.Window->MainToolBar()->isVisibleTo(m.Window.get()));
        QCOMPARE(m.Window->StatusPanelText(2), QString());
        QCOMPARE(m.Window->StatusPanelText(3), QString());
        QCOMPARE(m.Window->StatusPanelText(4), disconnectedMode);
    }

    // "&Пользовательские списки": each item, without a connection, opens
    // the editor of its file in the program folder; a save reloads the
    // data module's list.
    void userListCommands_data()
    {
        // The command's object name, the file that the editor opens in the program folder, and
        // whether the icon editor is expected instead of the plain list editor.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("icons");
        QTest::newRow("class icons") << "actUserListClassIcons" << "classdesc.txt" << true;
        QTest::newRow("pins") << "actUserListPins" << "pindesc.txt" << false;
        QTest::newRow("project categories") << "actUserListProjectCategories" << "projcatdesc.txt" << false;
        QTest::newRow("project icons") << "actUserListProjectIcons" << "projdesc.txt" << true;
    }
    void userListCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(bool, icons);
        TMain m;
        QAction *action = m.Window->Command(command);
        QVERIFY(action->isEnabled());
        QString path;
        QString title;
        // A timer without a parent, polling every 20 ms. Its events run inside the modal dialog's
        // own loop while trigger waits for the dialog to close.
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *list = qobject_cast<TfrmUserListEdit *>(modal)) {
                // Stopping first means only the first dialog is handled, even if the save opens
                // another one.
                timer->stop();
                title = list->windowTitle();
                path = list->PathLabel()->text();
                list->TextEdit()->setPlainText(QStringLiteral("Первая\nВторая"));
                list->SaveButton()->click();
            } else if (auto *iconEditor = qobject_cast<TfrmIconDescEdit *>(modal)) {
                timer->stop();
                title = iconEditor->windowTitle();
                path = iconEditor->PathLabel()->text();
                // Renames the first two icon entries, so the icon list must already hold at least
                // two items.
                iconEditor->IconList()->item(0)->setText(QStringLiteral("Первая"));
                iconEditor->IconList()->item(1)->setText(QStringLiteral("Вторая"));
                iconEditor->SaveButton()->click();
            }
        });
        timer->start();
        // trigger returns only after the dialog has closed, so the captured title and path are
        // filled by then.
        action->trigger();
        // Deleted before the captured locals leave scope, so the lambda cannot run against them
        // later.
        delete timer;
        QCOMPARE(title, icons ? QStringLiteral("Описания иконок") : QStringLiteral("Пользовательский список"));
        // The path label shows the file with native separators, inside the program folder of this
        // TMain.
        QCOMPARE(path, QDir::toNativeSeparators(QDir(m.Folder).filePath(file)));
        TKVUserLists &lists = m.Window->DM().UserLists();
        // Chooses which data module list the command's file feeds, so the test can check that the
        // save reloaded it.
        const QStringList &list = command == QLatin1String("actUserListClassIcons")  ? lists.ClassIconDesc
                                  : command == QLatin1String("actUserListPins")      ? lists.PinNameDesc
                                  : command == QLatin1String("actUserListProjectIcons") ? lists.ProjectIconDesc
                                                                                        : lists.ProjectCategoryDesc;
        // Only the first two entries are compared, as the list may hold more after the two saved
        // lines.
        QCOMPARE(list.mid(0, 2), (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая")}));
        QCOMPARE(m.Messages.Count(), 0);
    }

    void keysOfTheCommands()
    {
        TMain m;
        const QList<QPair<const char *, QKeySequence>> keys = {
            {"actConnect", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)},
            {"actDisconnect", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_D)},
            {"actExit", QKeySequence(Qt::ALT | Qt::Key_F4)},
            {"actClasses", QKeySequence(Qt::Key_F4)},
            {"actSuppliers", QKeySequence(Qt::Key_F10)},
            {"actProjectsArchive", QKeySequence(Qt::SHIFT | Qt::Key_F11)},
            {"actNotes", QKeySequence(Qt::CTRL | Qt::Key_F2)},
            {"actParamSearch", QKeySequence(Qt::CTRL | Qt::Key_F3)},
            {"actFindAvailNominal", QKeySequence(Qt::ALT | Qt::Key_F3)},
            {"actFavorites", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
            {"actOptions", QKeySequence(Qt::ALT | Qt::Key_O)},
            {"actHelp", QKeySequence(Qt::Key_F1)},
        };
        // Each command carries exactly its expected shortcut.
        for (const auto &key : keys)
            QCOMPARE(m.Command(key.first)->shortcut(), key.second);
        // Tools that are not installed are not offered; the debug console
        // only in debug mode.
        QVERIFY(!m.Command("actToolResistorCalc")->isVisible());
        // Options without DebugMode leave debug mode on, which also gives the "D " mode in the
        // state test.
        QVERIFY(m.Command("actDebug")->isVisible());
        TMain quiet(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\nDebugMode=0\n[WN]\nWN_024=1\n"));
        QVERIFY(!quiet.Command("actDebug")->isVisible());
    }

    void connectionMessages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("withHelp");

        // The expected text of the one error box for each case, and whether that box adds a Help
        // button.
        QTest::newRow("1 no file") << QStringLiteral("missing") << QStringLiteral("Файл базы данных не найден")
                                   << false;
        QTest::newRow("2 foreign tables") << QStringLiteral("extra table")
                                          << QStringLiteral("База данных неизвестного типа или она повреждена")
                                          << false;
        QTest::newRow("3 version") << QStringLiteral("version")
                                   << QStringLiteral("Неподдерживаемая версия базы данных") << false;
        QTest::newRow("16 lock file") << QStringLiteral("locked") << QStringLiteral("Файл базы данных заблокирован")
                                      << true;
        QTest::newRow("17 lock not made")
            << QStringLiteral("lock fails")
            << QStringLiteral("Ошибка %1 при создании файла блокировки на сетевом ресурсе").arg(ENAMETOOLONG) << true;
    }

    void connectionMessages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, withHelp);

        TMain m;
        QString file;
        if (kind == QLatin1String("missing")) {
            // The folder exists but the file does not.
            file = QDir(NewFolder(QStringLiteral("none"))).filePath(QStringLiteral("none.fdb"));
        } else if (kind == QLatin1String("extra table")) {
            file = NewDatabase();
            // An extra table makes an otherwise valid database one of unknown type.
            Execute(file, {QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)")});
        } else if (kind == QLatin1String("version")) {
            file = NewDatabase();
            // A BUILDVERSION of 0 makes the version one that is not supported.
            Execute(file, {QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 0 WHERE S_PARAM = 'BUILDVERSION'")});
        } else if (kind == QLatin1String("locked")) {
            file = NewDatabase();
            // The lock file is made and is left on disk when the QFile goes out of scope at the
            // end of this block.
            QFile lock(TdmMain::GetLockFileName(file));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        } else {
            // On a network share a lock file is made; a name at the limit
            // leaves no room for it.
            const QString folder = NewFolder(QStringLiteral("share"));
            // This override replaces the local-drive one that TMain set, for the rest of this
            // test. The TMain destructor clears it.
            KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
            // 246 characters plus ".fdb" make a 250-character name, leaving no room for the lock
            // file's longer name.
            file = NewDatabase(1011, folder, QString(246, u'x') + QStringLiteral(".fdb"));
        }

        QVERIFY(!m.Window->ConnectToFile(file));
        // Exactly one box for each failure.
        QCOMPARE(m.Messages.Count(), 1);
        const TKVScriptedMessages::TMessage &message = m.Messages.Last();
        QCOMPARE(message.Text, text);
        QCOMPARE(message.Type, mtError);
        // Only the two lock cases add Help, and their topic is "DBLock".
        QCOMPARE(message.Buttons, withHelp ? TKVButtons(mbOK) | mbHelp : TKVButtons(mbOK));
        QCOMPARE(message.HelpTopic, withHelp ? QStringLiteral("DBLock") : QString());
        // Still disconnected, and shown as such.
        QVERIFY(!m.Window->DM().GetDBConnected());
        QVERIFY(m.Command("actConnect")->isVisible());
        QCOMPARE(m.Window->StatusPanelText(3), QString());
    }

    void badFilesGiveOneBoxEach()
    {
        // Not a database, cut short, damaged inside: each is one error box
        // led by the Russian sentence of its case.
        TMain m;
        const QString junk = NewDatabase();
        // The copy is cut to nothing, then refilled with 40000 bytes that are not a database at
        // all.
        QVERIFY(QFile::resize(junk, 0));
        QFile fill(junk);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        fill.write(QByteArray(40000, 'j'));
        fill.close();
        const QString cut = NewDatabase();
        // Half the file, rounded down to a multiple of 8192. For a 1,000,000-byte file,
        // 1000000/8192 is 122, halved to 61, and times 8192 gives 499712.
        QVERIFY(QFile::resize(cut, QFileInfo(cut).size() / 8192 / 2 * 8192));
        const QString damaged = NewDatabase();
        KVTest::DamageTableOfTables(damaged);
        // Junk and a damaged table of tables lead with the same sentence, while a file cut short
        // has a sentence of its own.
        const QStringList sentences{QStringLiteral("База данных неизвестного типа или она повреждена"),
                                    QStringLiteral("Файл базы данных исчез или был обрезан"),
                                    QStringLiteral("База данных неизвестного типа или она повреждена")};
        const QStringList files{junk, cut, damaged};
        for (int i = 0; i < files.size(); ++i) {
            QVERIFY(!m.Window->ConnectToFile(files[i]));
            QCOMPARE(m.Messages.Count(), i + 1);
            QCOMPARE(m.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
            // The sentence comes first and is followed by an empty line before any further text.
            QVERIFY2(m.Messages.Last().Text.startsWith(sentences[i] + QStringLiteral("\n\n")),
                     qPrintable(m.Messages.Last().Text));
            QVERIFY(!m.Window->DM().GetDBConnected());
        }
    }

    void windowListAndCommands()
    {
        TMain m;
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        // Connecting alone puts no entries in the window list.
        QVERIFY(m.WindowMenuItems().isEmpty());

        TTestWindow *makers = m.AddWindow(true, QStringLiteral("Производители"));
        TTestWindow *units = m.AddWindow(true, QStringLiteral("Единицы измерения"));
        // A first child window enables every window command.
        for (const char *name : SWindowCommands)
            QVERIFY2(m.Command(name)->isEnabled(), name);
        // The entries follow the order in which the windows were opened and show their titles.
        QCOMPARE(m.WindowMenuItems(), (QStringList{QStringLiteral("Производители"), QStringLiteral("Единицы измерения")}));
        QCOMPARE(m.Window->ChildWindows(), (QList<QWidget *>{makers, units}));

        // The active window's item is checked; an item brings its window to
        // the front; a new caption shows in the list.
        const auto item = [&m](int AIndex) {
            QList<QAction *> items;
            for (QAction *action : m.Window->WindowMenu()->actions())
                if (action->actionGroup())
                    items << action;
            return items.at(AIndex);
        };
        // The window opened last is the active one, and its entry is checked.
        QVERIFY(item(1)->isChecked());
        item(0)->trigger();
        QCOMPARE(m.Window->ActiveChildWindow(), makers);
        QVERIFY(item(0)->isChecked());
        QVERIFY(!item(1)->isChecked());
        makers->setWindowTitle(QStringLiteral("Производители (12)"));
        QCOMPARE(item(0)->text(), QStringLiteral("Производители (12)"));

        // A window kept open by its own question stays in the list.
        units->AskOnClose = true;
        // The refused close returns false, and the window and its entry stay.
        QVERIFY(!KVCloseWindowFrame(units));
        QCOMPARE(m.WindowMenuItems().size(), 2);
        units->AskOnClose = false;

        // Closing the last window disables the window commands at once.
        QVERIFY(KVCloseWindowFrame(units));
        QCOMPARE(m.WindowMenuItems(), QStringList{QStringLiteral("Производители (12)")});
        // "Close all" stays enabled while one window remains.
        QVERIFY(m.Command("actCloseAll")->isEnabled());
        QVERIFY(KVCloseWindowFrame(makers));
        // Closing through the frame delivers the window's close event once, not twice.
        QCOMPARE(makers->CloseEvents, 1);
        QVERIFY(m.WindowMenuItems().isEmpty());
        for (const char *name : SWindowCommands)
            QVERIFY2(!m.Command(name)->isEnabled(), name);
        // The frames are deleted later, so ChildWindows is empty only after the deferred deletions
        // have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(m.Window->ChildWindows().isEmpty());

        // A window that closes itself (its own "Закрыть") takes its frame
        // along, and is asked once.
        TTestWindow *self = m.AddWindow(true, QStringLiteral("Сама"));
        int selfCloses = 0;
        // The count lives outside the window, because the window is deleted with its frame.
        self->CloseEventsOutside = &selfCloses;
        // QPointer turns null once the frame is deleted, which the wait below relies on.
        QPointer<QMdiSubWindow> selfFrame = qobject_cast<QMdiSubWindow *>(KVWindowFrame(self));
        QVERIFY(self->close());
        QVERIFY(m.WindowMenuItems().isEmpty());
        // QTRY_VERIFY runs the event loop until the frame's deferred deletion has happened.
        QTRY_VERIFY(selfFrame.isNull());
        // One close event, although both the window and its frame are closed.
        QCOMPARE(selfCloses, 1);
        QVERIFY(m.Window->MdiArea()->subWindowList().isEmpty());

        // Opening one enables them again; "&Закрыть все" lets each window ask.
        TTestWindow *card = m.AddWindow(true, QStringLiteral("Карточка"));
        // A tool window, so "Close all" has one window that asks and one that does not.
        m.AddWindow(false, QStringLiteral("Учебник"));
        QVERIFY(m.Command("actCascade")->isEnabled());
        card->AskOnClose = true;
        m.Command("actCloseAll")->trigger();
        QCOMPARE(card->Asked, 1);
        // The tool window closed and the card stayed open after asking once.
        QCOMPARE(m.Window->ChildWindows(), QList<QWidget *>{card});
        // CloseAllWindow closes the data windows without asking.
        m.Window->CloseAllWindow();
        QCOMPARE(card->Asked, 1);
        QVERIFY(m.Window->ChildWindows().isEmpty());
    }

    void tiling()
    {
        const QRect area(0, 0, 800, 600);
        // Horizontal strips are stacked with the full width: 600 / 3 gives 200 each. Vertical
        // columns are side by side: 800 / 2 gives 400 each.
        const QList<QRect> rows = KVTileRects(area, 3, Qt::Horizontal);
        QCOMPARE(rows, (QList<QRect>{QRect(0, 0, 800, 200), QRect(0, 200, 800, 200), QRect(0, 400, 800, 200)}));
        const QList<QRect> columns = KVTileRects(area, 2, Qt::Vertical);
        QCOMPARE(columns, (QList<QRect>{QRect(0, 0, 400, 600), QRect(400, 0, 400, 600)}));
        // Too many for one column of strips: two columns, the last one
        // shared by fewer windows; the area is covered without gaps.
        const QList<QRect> many = KVTileRects(area, 7, Qt::Horizontal, 120);
        QCOMPARE(many.size(), 7);
        QCOMPARE(many.at(0), QRect(0, 0, 400, 120));
        QCOMPARE(many.at(5), QRect(400, 0, 400, 300));
        QCOMPARE(many.at(6), QRect(400, 300, 400, 300));
        int covered = 0;
        for (const QRect &r : many)
            covered += r.width() * r.height();
        // 5 × 400 × 120 plus 2 × 400 × 300 is 480000, which equals 800 × 600.
        QCOMPARE(covered, 800 * 600);
    }

    void tilingKeepsTheMinimumSizeInside_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("sideBySide"); // the frames do not overlap
        // Rows that fit keep their frames apart; the last three rows cannot fit and must overlap.
        QTest::newRow("rows, two columns") << 4 << Qt::Horizontal << QSize(380, 200) << true;
        QTest::newRow("rows, three columns") << 7 << Qt::Horizontal << QSize(250, 160) << true;
        QTest::newRow("columns, two rows") << 4 << Qt::Vertical << QSize(300, 240) << true;
        QTest::newRow("columns, a strip each") << 3 << Qt::Vertical << QSize(260, 400) << true;
        QTest::newRow("rows, too large to fit") << 5 << Qt::Horizontal << QSize(500, 300) << false;
        QTest::newRow("columns, too large to fit") << 5 << Qt::Vertical << QSize(500, 300) << false;
        QTest::newRow("rows, too many to fit") << 12 << Qt::Horizontal << QSize(300, 200) << false;
    }

    void tilingKeepsTheMinimumSizeInside()
    {
        QFETCH(int, count);
        QFETCH(Qt::Orientation, orientation);
        QFETCH(QSize, minimum);
        QFETCH(bool, sideBySide);
        // An area away from the origin, so the rectangles must be placed relative to its corner.
        const QRect area(10, 20, 800, 500);
        // 120 is the smallest strip, and minimum is the size that no frame may go below.
        const QList<QRect> rects = KVTileRects(area, count, orientation, 120, minimum);
        QCOMPARE(rects.size(), count);
        for (const QRect &r : rects) {
            // Every frame stays inside the area and is at least the minimum size, even where they
            // must overlap.
            QVERIFY2(area.contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
            QVERIFY(r.width() >= minimum.width() && r.height() >= minimum.height());
        }
        bool overlap = false;
        for (int i = 0; i < rects.size(); ++i) {
            // Each pair is checked once, and any overlap must match what the row expects.
            for (int j = i + 1; j < rects.size(); ++j)
                overlap = overlap || rects.at(i).intersects(rects.at(j));
        }
        QCOMPARE(overlap, !sideBySide);
        // Overlapping frames still differ in place, so each title stays in reach.
        QSet<QPair<int, int>> corners;
        for (const QRect &r : rects)
            corners.insert(qMakePair(r.x(), r.y()));
        // Every frame has a top-left corner of its own, even when frames overlap.
        QCOMPARE(int(corners.size()), count);

        // A minimum larger than the area: the frames start at its top left.
        const QList<QRect> huge = KVTileRects(area, 2, orientation, 120, QSize(900, 600));
        QCOMPARE(huge.at(0).topLeft(), area.topLeft());
        QCOMPARE(huge.at(1).topLeft(), area.topLeft());
    }

    void tilingTheWorkspaceKeepsLargeWindowsInside_data()
    {
        QTest::addColumn<QSize>("minimum");
        QTest::newRow("fit in a grid") << QSize(300, 200);
        QTest::newRow("do not fit side by side") << QSize(450, 300);
    }

    void tilingTheWorkspaceKeepsLargeWindowsInside()
    {
        QFETCH(QSize, minimum);
        TMain m;
        // Shown and exposed, so the workspace viewport has its real size.
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        QList<QWidget *> frames;
        for (int i = 0; i < 4; ++i) {
            QWidget *frame = KVWindowFrame(m.AddWindow(true, QStringLiteral("Окно %1").arg(i)));
            // The minimum is set on the frame, which tiling moves and sizes.
            frame->setMinimumSize(minimum);
            frames << frame;
        }
        const QRect area = m.Window->MdiArea()->viewport()->rect();
        // The viewport is too low for four frames stacked at their minimum height, so horizontal
        // tiling cannot simply stack them.
        QVERIFY(area.height() < 4 * minimum.height());
        for (const char *command : {"actTileHorizontal", "actTileVertical"}) {
            m.Command(command)->trigger();
            for (QWidget *frame : frames) {
                QVERIFY2(area.contains(frame->geometry()), command);
                QVERIFY(frame->width() >= minimum.width() && frame->height() >= minimum.height());
            }
        }
    }

    void tilingAndArrangingTheWorkspace()
    {
        TMain m;
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        QList<QWidget *> frames;
        for (int i = 0; i < 4; ++i)
            frames << KVWindowFrame(m.AddWindow(true, QStringLiteral("Окно %1").arg(i)));
        frames.at(2)->showMinimized();
        frames.at(3)->showMinimized();
        // Arranging lines the minimised frames up on the bottom edge of the workspace.
        m.Command("actArrange")->trigger();
        const QRect area = m.Window->MdiArea()->viewport()->rect();
        // The minimised windows stand side by side on the bottom edge.
        QCOMPARE(frames.at(2)->geometry().bottom(), area.bottom());
        QCOMPARE(frames.at(3)->geometry().bottom(), area.bottom());
        // The leftmost one starts at x 0.
        QCOMPARE(qMin(frames.at(2)->x(), frames.at(3)->x()), 0);
        // They stand at least one width apart, so they do not overlap.
        QVERIFY(qAbs(frames.at(2)->x() - frames.at(3)->x()) >= frames.at(2)->width());

        // The others share the rest, side by side, above the minimised row.
        m.Command("actTileVertical")->trigger();
        const QRect a = frames.at(0)->geometry();
        const QRect b = frames.at(1)->geometry();
        QCOMPARE(a.width() + b.width(), area.width());
        QCOMPARE(a.top(), 0);
        QCOMPARE(a.height(), b.height());
        QVERIFY(a.bottom() < frames.at(2)->geometry().top());
        m.Command("actTileHorizontal")->trigger();
        QCOMPARE(frames.at(0)->width(), area.width());
        // The two strips fill the height from the top down to the minimised row.
        QCOMPARE(frames.at(0)->height() + frames.at(1)->height(), frames.at(2)->geometry().top());
    }

    void exchangeRefusals_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<bool>("import");
        QTest::addColumn<bool>("openWindow");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");

        const QString importRefused = QStringLiteral("Импорт данных в эту БД запрещен");
        const QString exportRefused = QStringLiteral("Экспорт данных из этой БД запрещен");
        const QString question =
            QStringLiteral("Все справочники и карточки будут закрыты без сохранения текущих изменений! Продолжить?");
        // answer 0 means no question is expected. mbNo or mbYes is the queued reply to the
        // question about closing the windows.
        QTest::newRow("import into DBID 0") << quint32(0) << true << true << 0 << int(xcRefused) << importRefused;
        // DBID 1000 with no window open imports without any box.
        QTest::newRow("import into DBID 1000") << quint32(1000) << true << false << 0 << int(xcAllowed) << QString();
        QTest::newRow("import, windows kept") << quint32(1011) << true << true << int(mbNo) << int(xcCancelled)
                                              << question;
        QTest::newRow("import, windows closed") << quint32(1011) << true << true << int(mbYes) << int(xcAllowed)
                                                << question;
        // Export is refused from DBID 0, 1 and 1000 and allowed from 1011, whether or not a window
        // is open.
        QTest::newRow("export from DBID 0") << quint32(0) << false << false << 0 << int(xcRefused) << exportRefused;
        QTest::newRow("export from DBID 1") << quint32(1) << false << false << 0 << int(xcRefused) << exportRefused;
        QTest::newRow("export from DBID 1000") << quint32(1000) << false << true << 0 << int(xcRefused)
                                               << exportRefused;
        QTest::newRow("export from DBID 1011") << quint32(1011) << false << true << 0 << int(xcAllowed) << QString();
    }

    void exchangeRefusals()
    {
        QFETCH(quint32, dbid);
        QFETCH(bool, import);
        QFETCH(bool, openWindow);
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(QString, message);

        TMain m;
        // Without a connection nothing is asked and nothing opens.
        QCOMPARE(int(import ? m.Window->CheckImport() : m.Window->CheckExport()), int(xcRefused));
        QCOMPARE(m.Messages.Count(), 0);

        QVERIFY(m.Window->ConnectToFile(NewDatabase(dbid)));
        QPointer<QWidget> list = openWindow ? m.AddWindow(true, QStringLiteral("Классы")) : nullptr;
        // A reply is queued only for the rows that expect the question.
        if (answer)
            m.Messages.QueueAnswer(answer);
        QCOMPARE(int(import ? m.Window->CheckImport() : m.Window->CheckExport()), result);
        if (message.isEmpty()) {
            QCOMPARE(m.Messages.Count(), 0);
        } else {
            QCOMPARE(m.Messages.Count(), 1);
            QCOMPARE(m.Messages.Last().Text, message);
            QCOMPARE(m.Messages.Last().Type, mtWarning);
            // The question offers Yes and No, while a refusal is a warning with OK only.
            QCOMPARE(m.Messages.Last().Buttons, answer ? TKVButtons(mbYes) | mbNo : TKVButtons(mbOK));
        }
        // Only an import that goes ahead closes the windows.
        if (openWindow)
            QCOMPARE(m.Window->IsOpenedRBWindow(), !(import && result == xcAllowed));
    }

    void disconnectQuestion()
    {
        TMain m;
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        TTestWindow *tool = m.AddWindow(false, QStringLiteral("Учебник"));

        // A tool window alone raises no question and stays open.
        QVERIFY(m.Window->DisconnectDB());
        QCOMPARE(m.Messages.Count(), 0);
        QCOMPARE(m.Window->ChildWindows(), QList<QWidget *>{tool});

        // Connecting again while the tool window is still open.
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        TTestWindow *card = m.AddWindow(true, QStringLiteral("Карточка"));
        card->AskOnClose = true;
        m.Messages.QueueAnswer(mbNo);
        QVERIFY(!m.Window->DisconnectDB());
        QCOMPARE(m.Messages.Count(), 1);
        // The question breaks its line with "\r\n".
        QCOMPARE(m.Messages.Last().Text, QStringLiteral("Отключение от базы данных приведет к потере всей не "
                                                        "сохраненной информации.\r\nОтключиться от базы данных?"));
        QCOMPARE(m.Messages.Last().Type, mtConfirmation);
        QCOMPARE(m.Messages.Last().Buttons, TKVButtons(mbYes) | mbNo);
        QVERIFY(m.Window->DM().GetDBConnected());
        // After "No", both windows stay open and the database stays connected.
        QCOMPARE(m.Window->ChildWindows().size(), 2);

        // Yes closes the card without its own question.
        m.Messages.QueueAnswer(mbYes);
        // After "Yes", the card is closed without its own question and the tool window stays.
        QVERIFY(m.Window->DisconnectDB());
        QCOMPARE(card->Asked, 0);
        QCOMPARE(m.Window->ChildWindows(), QList<QWidget *>{tool});
        QVERIFY(!m.Window->DM().GetDBConnected());
    }

    void closeQuestion()
    {
        TMain m;
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));

        const QString file = NewDatabase();
        QVERIFY(m.Window->ConnectToFile(file));
        TTestWindow *card = m.AddWindow(true, QStringLiteral("Карточка"));
        card->AskOnClose = true;
        m.Messages.QueueAnswer(mbNo);
        // After "No", close returns false and the window stays visible and connected.
        QVERIFY(!m.Window->close());
        QCOMPARE(m.Messages.Last().Text, QStringLiteral("Выйти из программы?"));
        QCOMPARE(m.Messages.Last().Type, mtConfirmation);
        QVERIFY(m.Window->isVisible());
        QVERIFY(m.Window->DM().GetDBConnected());

        m.Messages.QueueAnswer(mbYes);
        QVERIFY(m.Window->close());
        // "Yes" adds only the exit question, so the card is closed without a box of its own and
        // without asking.
        QCOMPARE(m.Messages.Count(), 2);
        QCOMPARE(card->Asked, 0);
        QVERIFY(m.Window->ChildWindows().isEmpty());
        QVERIFY(!m.Window->DM().GetDBConnected());
        // The database can be opened again: nothing holds it.
        TKVConnection again;
        again.Attach(file);
        again.Detach();

        // Without a connection the window closes without a question.
        TMain idle;
        idle.Window->show();
        // Without a connection, closing asks nothing.
        QVERIFY(idle.Window->close());
        QCOMPARE(idle.Messages.Count(), 0);
    }

    void windowSize_data()
    {
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("result");

        // Each size is first raised to 840×600 and then cut to the screen. So 300×200 becomes
        // 840×600, and 500×2000 becomes 840 wide and 800 high.
        QTest::newRow("too small") << QSize(300, 200) << QSize(1280, 800) << QSize(840, 600);
        QTest::newRow("fits") << QSize(1000, 700) << QSize(1280, 800) << QSize(1000, 700);
        QTest::newRow("larger than the screen") << QSize(3000, 2000) << QSize(1280, 800) << QSize(1280, 800);
        QTest::newRow("narrow but too high") << QSize(500, 2000) << QSize(1280, 800) << QSize(840, 800);
        // A screen below 840×600 does not shrink the window: the lower limit wins.
        QTest::newRow("screen below the limit") << QSize(1000, 700) << QSize(800, 600) << QSize(840, 600);
    }

    void windowSize()
    {
        QFETCH(QSize, saved);
        QFETCH(QSize, screen);
        QFETCH(QSize, result);
        QCOMPARE(TfrmMain::ClampedWindowSize(saved, screen), result);
    }

    void windowSizeFromAndToTheOptions()
    {
        QString folder;
        {
            TMain m(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[AppWin]\nWidth=300\nHeight=200\n"
                                   "[WN]\nWN_024=1\n"));
            folder = m.Folder;
            // A saved 300×200 is raised to 840×600, which is also the minimum size of the window.
            QCOMPARE(m.Window->size(), QSize(840, 600));
            QCOMPARE(m.Window->minimumSize(), QSize(840, 600));
            m.Window->show();
            m.Window->resize(500, 400);
            // Resizing below the minimum keeps 840×600.
            QCOMPARE(m.Window->size(), QSize(840, 600));
            m.Window->resize(900, 650);
            m.Window->showMaximized();
            QVERIFY(m.Window->isMaximized());
            // Destroying the window writes its options, so the file can be read at once.
            m.Window.reset();
            // The restored size is written, and that the window was maximised.
            TKVIniFile ini;
            QVERIFY(ini.Load(QDir(folder).filePath(QStringLiteral("Kovrin.ini"))));
            QCOMPARE(ini.ReadInteger(QStringLiteral("AppWin"), QStringLiteral("Maximize"), -1), 1);
            // The size stored is the normal size from before maximising, 900×650, together with
            // the maximised flag.
            QCOMPARE(ini.ReadInteger(QStringLiteral("AppWin"), QStringLiteral("Width"), -1), 900);
            QCOMPARE(ini.ReadInteger(QStringLiteral("AppWin"), QStringLiteral("Height"), -1), 650);
        }
    }

    void progress()
    {
        TMain m;
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));
        QProgressBar *bar = m.Window->ProgressBar();
        QVERIFY(!bar->isVisible());

        // Range 0..200, loading, at position 50: the text reads 50 of 200.
        m.Window->InitProgress(0, 200, witLoading, 50);
        m.Window->ShowProgress();
        QVERIFY(bar->isVisible());
        // The status panel is hidden while the progress bar shows.
        QVERIFY(m.Window->findChild<QWidget *>(QStringLiteral("StatusPanel"))->isHidden());
        QCOMPARE(m.Window->ProgressText(), QStringLiteral("Загружено записей 50 из 200..."));
        QCOMPARE(bar->value(), 50);
        QCOMPARE(bar->text(), m.Window->ProgressText());
        m.Window->ChangeProgress(120);
        QCOMPARE(m.Window->ProgressText(), QStringLiteral("Загружено записей 120 из 200..."));
        // The end of the range is always shown at once.
        m.Window->ChangeProgress(200);
        QCOMPARE(bar->value(), 200);
        QCOMPARE(bar->text(), QStringLiteral("Загружено записей 200 из 200..."));

        // Range 10..40 at 15: the position is shown as it is, and the total is 40 − 10 = 30.
        m.Window->InitProgress(10, 40, witCreating, 15);
        QCOMPARE(m.Window->ProgressText(), QStringLiteral("Обработано записей 15 из 30..."));

        // Waiting shows its text and leaves the bar where it is.
        m.Window->InitProgress(0, 0, witWait, 0);
        QCOMPARE(m.Window->ProgressText(), QStringLiteral("Ожидание..."));
        QCOMPARE(bar->text(), QStringLiteral("Ожидание..."));
        const int before = bar->value();
        // While waiting, reports do not move the bar.
        m.Window->ChangeProgress(99);
        QCOMPARE(bar->value(), before);

        m.Window->HideProgress();
        QVERIFY(!bar->isVisible());
        // Hiding the bar shows the status panel again.
        QVERIFY(m.Window->findChild<QWidget *>(QStringLiteral("StatusPanel"))->isVisible());
    }

    // A load reports every hundred rows; the bar is painted for the first
    // report, for the end of the range and in between at most every 50 ms,
    // and always shows the last report painted.
    void progressPaintsAtMostEvery50Ms()
    {
        TMain m;
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));
        QProgressBar *bar = m.Window->ProgressBar();
        TPaintCounter paints;
        // Only the bar's paints are counted.
        bar->installEventFilter(&paints);

        QElapsedTimer timer;
        timer.start();
        m.Window->ShowProgress();
        m.Window->InitProgress(0, 100000, witLoading, 0);
        // No event loop runs between these calls and the check, so the paints counted come from
        // the calls themselves.
        QVERIFY(paints.Count >= 1);
        // 999 reports, from 100 to 99900 in steps of 100.
        for (int row = 100; row < 100000; row += 100)
            m.Window->ChangeProgress(row);
        // The text follows every report, even the ones that are not painted.
        QCOMPARE(m.Window->ProgressText(), QStringLiteral("Загружено записей 99900 из 100000..."));
        m.Window->ChangeProgress(100000);
        const qint64 elapsed = timer.elapsed();
        QCOMPARE(bar->value(), 100000);
        QCOMPARE(bar->text(), QStringLiteral("Загружено записей 100000 из 100000..."));
        // Showing the bar, the start, the end and one report per 50 ms
        // between, each painted at most twice (the bar paints itself when
        // its value moves a pixel); unthrottled, a thousand reports paint
        // at least a thousand times.
        QVERIFY2(paints.Count <= 2 * (4 + int(elapsed / 50)),
                 qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paints.Count).arg(elapsed)));

        // A report after a pause is painted at once.
        m.Window->InitProgress(0, 1000, witCreating, 0);
        m.Window->ChangeProgress(100);
        // A pause longer than 50 ms, so the next report falls outside the throttle.
        QTest::qSleep(60);
        const int before = paints.Count;
        m.Window->ChangeProgress(200);
        QVERIFY(paints.Count > before);
        QCOMPARE(bar->value(), 200);
        QCOMPARE(bar->text(), QStringLiteral("Обработано записей 200 из 1000..."));
        m.Window->HideProgress();
    }

    void visualConfirm()
    {
        TMain m;
        m.Window->show();
        // Offscreen, no window is the foreground one unless activated.
        if (m.Window->isActiveWindow())
            QSKIP("the platform made the window active");
        // With the option on and the window not active, VisualConfirm reports true. Turning the
        // option off gives false. Only the inactive case is checked.
        QVERIFY(m.Window->VisualConfirm());
        m.Window->DM().Options().VisualConfirm = false;
        QVERIFY(!m.Window->VisualConfirm());
    }

    void startUp()
    {
        // The what's-new page once, then the database of the command line.
        TMain m(QStringLiteral("[Options]\nLogo=1\nAutoLogin=0\n"));
        const QString file = NewDatabase();
        m.Window->StartUp(file);
        auto *splash = m.Window->findChild<TfrmSplash *>();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->VersionText(), QStringLiteral("Версия 0.2.4 Alpha"));
        // The database of the command line waits until the splash ends.
        QVERIFY(!m.Window->DM().GetDBConnected());
        splash->TimerTick();
        splash->TimerTick();
        QVERIFY(splash->isVisible());
        splash->TimerTick();
        // The splash is still visible after two ticks and hidden after the third, and only then
        // does the connection follow.
        QVERIFY(!splash->isVisible());

        QVERIFY(m.Window->DM().GetDBConnected());
        QCOMPARE(m.Window->StatusPanelText(3), QStringLiteral("DBID: 1011"));
        QVERIFY(KVHelpWindow());
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("WhatsNew"));
        KVHelpWindow()->close();
        TKVIniFile ini;
        QVERIFY(ini.Load(QDir(m.Folder).filePath(QStringLiteral("Kovrin.ini"))));
        // The what's-new page is recorded as seen, so it is not shown at the next start.
        QCOMPARE(ini.ReadInteger(QStringLiteral("WN"), QStringLiteral("WN_024"), 0), 1);
    }

    // The what's-new page of the first start and the connection dialog that
    // follows it: the page can be used while the dialog waits, and the
    // dialog too.
    void whatsNewBesideTheStartUpConnectionDialog()
    {
        // AutoLogin=1 opens the connection dialog at start, after the what's-new page.
        TMain m(QStringLiteral("[Options]\nLogo=0\nAutoLogin=1\n"));
        QString topicBefore, topicAfter;
        bool dialogActive = false;
        int polls = 0;
        // The timer is a child of the test object and is deleted once it has acted.
        auto *timer = new QTimer(this);
        timer->setInterval(20);
        connect(timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A few rounds of the dialog's event loop before acting.
            if (!dialog || ++polls < 5)
                return;
            timer->stop();
            // The dialog keeps being the active window with the help page open beside it.
            dialogActive = QApplication::activeWindow() == dialog;
            TfrmHelp *help = KVHelpWindow();
            if (help && help->isVisible()) {
                topicBefore = help->CurrentTopic();
                // A click as a person makes it, through the window system:
                // a window blocked by the modal dialog does not get it.
                QAction *contents = help->findChild<QAction *>(QStringLiteral("ContentsAction"));
                QToolBar *bar = help->findChild<QToolBar *>();
                QWidget *button = contents && bar ? bar->widgetForAction(contents) : nullptr;
                if (button && help->windowHandle())
                    QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {},
                                      button->mapTo(help, button->rect().center()));
                topicAfter = help->CurrentTopic();
            }
            // Rejecting the dialog ends the start-up without a connection.
            dialog->reject();
        });
        timer->start();
        m.Window->show();
        // Waits up to ten seconds for the timer to act inside the dialog's loop.
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        delete timer;

        QCOMPARE(topicBefore, QStringLiteral("WhatsNew"));
        // The topic changed from the click, so the help page accepted input while the dialog was
        // open.
        QCOMPARE(topicAfter, KVHelpContentsTopic());
        QVERIFY(dialogActive);
        // The dialog gone, the page is a window of its own again.
        QVERIFY(KVHelpWindow()->isVisible());
        QVERIFY(KVHelpWindow()->isWindow());
        QVERIFY(!KVHelpWindow()->parentWidget());
        KVHelpWindow()->close();
    }

    // The application object asks the main window for its message service
    // on every event; the events of the window's own construction included.
    void messageServiceBoundBeforeAnyEvent()
    {
        struct TWatch : QObject
        {
            // The service that the main form gave for each event seen.
            QList<const TKVMessageService *> Seen;
            bool eventFilter(QObject *, QEvent *) override
            {
                // KVMainForm may still be null early on; such events are not recorded.
                if (TfrmMain *main = KVMainForm())
                    Seen << &main->Messages();
                return false;
            }
        } watch;
        TKVScriptedMessages messages;
        KVSetProgramFolderOverride(NewFolder(QStringLiteral("prog")));
        qApp->installEventFilter(&watch);
        {
            TfrmMain window(&messages);
            // Changing the title adds events after construction as well.
            window.setWindowTitle(QStringLiteral("Проба"));
        }
        qApp->removeEventFilter(&watch);
        KVSetProgramFolderOverride(QString());
        // At least one event arrived while a main form was registered.
        QVERIFY(!watch.Seen.isEmpty());
        for (const TKVMessageService *seen : std::as_const(watch.Seen))
            QCOMPARE(seen, static_cast<const TKVMessageService *>(&messages));
    }

    void helpOfTheActiveWindow()
    {
        TMain m;
        m.Window->show();
        m.Window->ShowHelp();
        QVERIFY(KVHelpWindow());
        // With no child window, help opens the contents.
        QCOMPARE(KVHelpWindow()->CurrentTopic(), KVHelpContentsTopic());
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        m.AddWindow(true, QStringLiteral("Информация о БД"), QStringLiteral("DBInfo"));
        m.Window->ShowHelp();
        // With a child window active, help opens that window's own topic.
        QCOMPARE(KVHelpWindow()->CurrentTopic(), QStringLiteral("DBInfo"));
        KVHelpWindow()->close();
    }

    void aBookKeyTwiceOpensOneWindow()
    {
        if (!TfrmMain::BookAvailable(mbkMakers))
            QSKIP("no makers book in this version");
        TMain m;
        m.Window->show();
        m.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m.Window.get()));
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        // F5 opens the book of makers.
        QTest::keyClick(m.Window.get(), Qt::Key_F5);
        QCOMPARE(m.Window->ChildWindows().size(), 1);
        QWidget *makers = m.Window->ChildWindows().constFirst();
        m.AddWindow(true, QStringLiteral("Карточка"));
        QTest::keyClick(m.Window.get(), Qt::Key_F5);
        // Pressing F5 again opens no second window; it brings the existing one to the front, even
        // though the card was opened after it.
        QCOMPARE(m.Window->ChildWindows().size(), 2);
        QCOMPARE(m.Window->ActiveChildWindow(), makers);
        // The double click on the empty workspace offers the books there are.
        QVERIFY(TfrmMain::WorkspaceOpenDataModes().Contains(odmtMakerRB));
        // Notes are offered only when that book is available.
        QVERIFY(!TfrmMain::WorkspaceOpenDataModes().Contains(odmtNote) || TfrmMain::BookAvailable(mbkNotes));
    }

    void bookWindowsOpenInsideTheWorkspace()
    {
        TMain m;
        // A small main window, so four book windows cascading down and to the right would soon
        // reach the edge.
        m.Window->resize(640, 480);
        m.Window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m.Window.get()));
        QVERIFY(m.Window->ConnectToFile(NewDatabase()));
        // Each new window is placed further down and right; none leaves the
        // workspace, however many are open.
        for (const char *command : {"actMakers", "actCases", "actUnits", "actClasses"}) {
            m.Command(command)->trigger();
            const QRect area = m.Window->MdiArea()->viewport()->rect();
            // After each opening, every frame is checked, not just the new one.
            for (QMdiSubWindow *window : m.Window->MdiArea()->subWindowList())
                QVERIFY2(area.contains(window->geometry()), qPrintable(window->windowTitle()));
        }
        QCOMPARE(m.Window->MdiArea()->subWindowList().size(), 4);
    }

    void shutDownClosesEverything()
    {
        TMain m;
        const QString file = NewDatabase();
        QVERIFY(m.Window->ConnectToFile(file));
        TTestWindow *card = m.AddWindow(true, QStringLiteral("Карточка"));
        card->AskOnClose = true;
        m.AddWindow(false, QStringLiteral("Учебник"));
        // SetTerminating comes before ShutDown, the order in which the desktop start child uses
        // them.
        m.Window->SetTerminating();
        m.Window->ShutDown();
        // Shutting down asks nothing, not even the card, and leaves no window and no connection.
        QCOMPARE(m.Messages.Count(), 0);
        QCOMPARE(card->Asked, 0);
        QVERIFY(m.Window->ChildWindows().isEmpty());
        QVERIFY(!m.Window->DM().GetDBConnected());
    }
};

// QTEST_MAIN builds the application object and runs every private slot of the class.
QTEST_MAIN(TestMainWindow)
#include "test_gui_mainwindow.moc"
