/*
 * Drives TdmMain through connecting to and disconnecting from embedded database files, and checks
 * its result codes, lock files, read-only mode, system variables, local settings and options file.
 * Each test builds its own program folder through TProgramFolder, which points the program-folder
 * hook at a new folder. With KVSetDriveOverride a test can claim that chosen folders sit on
 * network, optical or other drives. TConnected pairs a data module with a scripted message sink,
 * so a test can count what the module showed. Options are written before a data module is created
 * and read back after it is destroyed, so construction order and scope ends matter in several
 * tests.
 */
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "tests/core/ConnectionTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <optional>

using namespace KVConnTest;

// Registers TKVDriveType with Qt's meta-type system, which QTest::addColumn and QFETCH need for
// the dbDrive column of modeString.
Q_DECLARE_METATYPE(TKVDriveType)

namespace {

// A program folder of its own for one test, drive hooks removed at the end.
struct TProgramFolder
{
    // Member initialisers run before the constructor body, so Path is already set when the
    // program-folder override is installed.
    QString Path = NewFolder(QStringLiteral("prog"));
    TProgramFolder() { KVSetProgramFolderOverride(Path); }
    // Each test declares this object first, so it is destroyed after the TConnected and TdmMain
    // objects declared later. A data module that writes options or removes its lock on destruction
    // therefore still sees the overrides. Only then are both hooks cleared, so the next test
    // starts with real drives.
    ~TProgramFolder()
    {
        KVSetDriveOverride({});
        KVSetProgramFolderOverride(QString());
    }
    // Writes AText as the program's Kovrin.ini. Call it before a TdmMain is built, because the
    // module reads its options when constructed, as optionsAndAliases shows. On failure QVERIFY
    // returns only from this helper, but the failure is still recorded for the test.
    void WriteOptions(const QString &AText) const
    {
        TKVIniFile ini;
        ini.SetText(AText);
        QVERIFY(ini.Save(QDir(Path).filePath(QStringLiteral("Kovrin.ini"))));
    }
};

// Used by the tests that place a folder on a network share; with it a successful connection takes
// a .dblock lock file, as networkDriveTakesTheLockFile checks.
const TKVDriveInfo NetworkDrive{TKVDriveType::Network, false, true};

// Answers ADriveInfo for everything under each folder given.
TKVDriveOverride DrivesUnder(const QList<QPair<QString, TKVDriveInfo>> &AFolders)
{
    // Captures the list by value, so the override outlives the argument. Folders are tried in list
    // order and the first answer wins; a path under none of them yields nullopt. For example, if
    // the program folder is listed as Network and the database folder as Optical, the ini path
    // gets Network and the database file gets Optical.
    return [AFolders](const QString &APath) -> std::optional<TKVDriveInfo> {
        for (const auto &folder : AFolders) {
            const TKVDriveOverride one = KVDriveOverrideUnder(folder.first, folder.second);
            if (const std::optional<TKVDriveInfo> answer = one(APath))
                return answer;
        }
        return std::nullopt;
    };
}

// Messages is declared before Dm, so it is built first and destroyed last. The pointer the module
// holds therefore stays valid through the module's destructor.
struct TConnected
{
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm = std::make_unique<TdmMain>(&Messages);
    // Starts at -1 so a test can tell that a call really wrote 0 on success.
    int ErrorCode = -1;
    // Logs in with the login the module reports, "SYSDBA" by default (see optionsAndAliases).
    // Returns the kvcr result code as an int and leaves the system error number in ErrorCode.
    int Connect(const QString &AFile)
    {
        return Dm->DataBaseConnect(AFile, Dm->UserLogin(), ErrorCode);
    }
};

// Uses isFile, so a folder that takes the lock file's name does not count here;
// existingLockFileBlocks checks such a folder with QFileInfo::exists instead.
bool LockExists(const QString &AFile)
{
    return QFileInfo(TdmMain::GetLockFileName(AFile)).isFile();
}

} // namespace

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests: prepares the embedded engine and checks that the template
    // database file is present.
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        QVERIFY(QFileInfo::exists(TemplateDatabase()));
    }

    // The reference case: a new database on a local drive connects without messages. The module
    // reports the id, description and version read from the file, and it stores the file name as
    // an absolute path.
    void connectsToAGoodFile()
    {
        TProgramFolder program;
        TConnected c;
        const QString file = NewDatabase();
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QCOMPARE(c.ErrorCode, 0);
        QVERIFY(c.Dm->GetDBConnected());
        QCOMPARE(c.Dm->GetCurrentDataBaseFileName(), QFileInfo(file).absoluteFilePath());
        QCOMPARE(c.Dm->GetCurrentDBId(), TestDBId);
        QCOMPARE(c.Dm->GetCurrentDBDescription(), TestDescription());
        QCOMPARE(c.Dm->GetCurrentDBVersionStr(), QStringLiteral("1.2.1"));
        QVERIFY(!c.Dm->GetCurrentDBReadOnly());
        QVERIFY(c.Dm->DataBase().ExistsSysVarByName(QStringLiteral("DBID")));
        // A local drive takes no lock file.
        QVERIFY(!c.Dm->LockFileHeld());
        QVERIFY(!LockExists(file));
        // QVERIFY2 prints the text of any message shown, so a stray message is easy to identify.
        QVERIFY2(c.Messages.Count() == 0, qPrintable(c.Messages.Texts().join(u'\n')));
        // Connecting again while connected changes nothing.
        QCOMPARE(c.Connect(NewDatabase()), int(kvcrOk));
        // The second Connect returned kvcrOk yet the current file is still the first one, so the
        // call did nothing.
        QCOMPARE(c.Dm->GetCurrentDataBaseFileName(), QFileInfo(file).absoluteFilePath());

        // Disconnecting clears every piece of per-database state, not only the engine link: system
        // variables, statements in the main work object, id and description.
        QCOMPARE(c.Dm->DataBaseDisconnect(c.ErrorCode), int(kvcrOk));
        QCOMPARE(c.ErrorCode, 0);
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        QCOMPARE(c.Dm->GetCurrentDBId(), 0u);
        QCOMPARE(c.Dm->GetCurrentDBDescription(), QString());
        QCOMPARE(c.Dm->DataBase().SysVarCount(), 0);
        QCOMPARE(c.Dm->MainWork().StatementCount(), 0);
        // Disconnecting twice is harmless.
        QCOMPARE(c.Dm->DataBaseDisconnect(c.ErrorCode), int(kvcrOk));
    }

    // Each row applies SQL changes to a new database and gives the refusal code expected. The
    // template has 21 tables: adding T_EXTRA makes 22 and dropping T_NOTE makes 20, and both give
    // kvcrUnknownType. The template is version 1.2.1, so BUILDVERSION 0 gives 1.2.0 and
    // MINORVERSION 3 gives 1.3.1; a lower and a higher version are both refused. So is a deleted
    // MAJORVERSION row, or one whose name is not exactly upper case. The share rows repeat a case
    // on a drive where a lock file would be taken.
    void refusedFiles_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("network");
        QTest::addColumn<int>("result");

        const QStringList none;
        const QStringList extraTable{QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)")};
        const QStringList missingTable{QStringLiteral("DROP PROCEDURE INSERT_NOTE"), QStringLiteral("DROP TABLE T_NOTE")};
        const QStringList version120{
            QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 0 WHERE S_PARAM = 'BUILDVERSION'")};
        const QStringList version131{
            QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 3 WHERE S_PARAM = 'MINORVERSION'")};
        const QStringList noVersion{QStringLiteral("DELETE FROM SYS_VAR WHERE S_PARAM = 'MAJORVERSION'")};
        const QStringList lowerCaseVersion{
            QStringLiteral("UPDATE SYS_VAR SET S_PARAM = 'MajorVersion' WHERE S_PARAM = 'MAJORVERSION'")};

        QTest::newRow("a 22nd table") << extraTable << false << int(kvcrUnknownType);
        QTest::newRow("a 22nd table, share") << extraTable << true << int(kvcrUnknownType);
        QTest::newRow("20 tables") << missingTable << false << int(kvcrUnknownType);
        QTest::newRow("version 1.2.0") << version120 << false << int(kvcrUnsupportedVersion);
        QTest::newRow("version 1.2.0, share") << version120 << true << int(kvcrUnsupportedVersion);
        QTest::newRow("version 1.3.1") << version131 << false << int(kvcrUnsupportedVersion);
        QTest::newRow("no major version") << noVersion << false << int(kvcrUnsupportedVersion);
        QTest::newRow("version name not upper case") << lowerCaseVersion << false << int(kvcrUnsupportedVersion);
    }
    // Apart from the result code, a refused file leaves nothing behind: no connection, no system
    // variables, no lock file and no message.
    void refusedFiles()
    {
        QFETCH(QStringList, changes);
        QFETCH(bool, network);
        QFETCH(int, result);
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("refused"));
        if (network)
            KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = NewDatabase(folder);
        Execute(file, changes);

        TConnected c;
        QCOMPARE(c.Connect(file), result);
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        QCOMPARE(c.Dm->GetCurrentDBId(), 0u);
        QCOMPARE(c.Dm->DataBase().SysVarCount(), 0);
        QVERIFY(!c.Dm->LockFileHeld());
        QVERIFY(!LockExists(file));
        // The result is the only report; the caller shows its message.
        QVERIFY2(c.Messages.Count() == 0, qPrintable(c.Messages.Texts().join(u'\n')));
        // The file is free again for the next program.
        c.Dm.reset();
        TConnected other;
        QCOMPARE(other.Connect(NewDatabase(folder)), int(kvcrOk));
    }

    // The quoted name "t_note" keeps its lower case in the database, yet the connection succeeds.
    // So the table check ignores case, and the table count stays at 21.
    void lowerCaseTableNameAccepted()
    {
        TProgramFolder program;
        const QString file = NewDatabase();
        Execute(file, {QStringLiteral("DROP PROCEDURE INSERT_NOTE"), QStringLiteral("DROP TABLE T_NOTE"),
                       QStringLiteral("CREATE TABLE \"t_note\" (ID INTEGER)")});
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(c.Dm->GetDBConnected());
    }

    // The folder counts as a network drive, so a lock file would be due. The result is
    // kvcrFileNotFound, and no lock file is left for the absent database.
    void missingFile()
    {
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("missing"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = QDir(folder).filePath(QStringLiteral("nothing.fdb"));
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrFileNotFound));
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!LockExists(file));
        QCOMPARE(c.Messages.Count(), 0);
    }

    // Rows: a lock file on a local drive, a lock file on a network drive, and a folder carrying
    // the lock file's name on a network drive.
    void existingLockFileBlocks_data()
    {
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("folderAsLock");
        QTest::newRow("local drive") << false << false;
        QTest::newRow("network drive") << true << false;
        QTest::newRow("a folder of that name") << true << true;
    }
    // Any object at the lock path, file or folder, blocks the connection with kvcrLocked. This
    // holds even on a local drive, where the module takes no lock of its own. The lock name is the
    // database path with ".dblock" appended.
    void existingLockFileBlocks()
    {
        QFETCH(bool, network);
        QFETCH(bool, folderAsLock);
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("locked"));
        if (network)
            KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = NewDatabase(folder);
        const QString lock = TdmMain::GetLockFileName(file);
        QCOMPARE(lock, file + QStringLiteral(".dblock"));
        if (folderAsLock) {
            QVERIFY(QDir().mkdir(lock));
        } else {
            // The QFile closes when the else block ends, leaving an empty lock file.
            QFile lockFile(lock);
            QVERIFY(lockFile.open(QIODevice::WriteOnly));
        }

        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrLocked));
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        // The lock of another program is left alone.
        QVERIFY(QFileInfo::exists(lock));
        QCOMPARE(c.Messages.Count(), 0);
    }

    // On a network drive a successful connection creates an empty .dblock file next to the
    // database and marks the lock as held. The lock lasts while the module is connected. It goes
    // away on disconnect or when the module is destroyed, and while it exists a second module is
    // refused with kvcrLocked.
    void networkDriveTakesTheLockFile()
    {
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("share"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = NewDatabase(folder);

        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QCOMPARE(c.ErrorCode, 0);
        QVERIFY(c.Dm->LockFileHeld());
        QVERIFY(LockExists(file));
        QCOMPARE(QFileInfo(TdmMain::GetLockFileName(file)).size(), 0);
        // A network drive does not make the database read-only.
        QVERIFY(!c.Dm->GetCurrentDBReadOnly());

        // A second program sees the lock file.
        {
            // When this block ends, the refused second module is destroyed without removing the
            // first module's lock, as the next check shows.
            TConnected second;
            QCOMPARE(second.Connect(file), int(kvcrLocked));
            QVERIFY(!second.Dm->GetDBConnected());
        }
        QVERIFY(LockExists(file));

        QCOMPARE(c.Dm->DataBaseDisconnect(c.ErrorCode), int(kvcrOk));
        QCOMPARE(c.ErrorCode, 0);
        QVERIFY(!c.Dm->LockFileHeld());
        QVERIFY(!LockExists(file));
        // And the database opens again.
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(LockExists(file));
        // The data module going away closes the database and its lock.
        c.Dm.reset();
        QVERIFY(!LockExists(file));
    }

    // 246 'x' characters plus ".fdb" make a 250-character name, and the seven characters of
    // ".dblock" bring the lock name to 257. The module refuses the connection with
    // kvcrLockCreateFailed and returns the errno, here ENAMETOOLONG, in ErrorCode. The formatted
    // message puts that number into its text.
    void lockFileCannotBeCreated()
    {
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("longname"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        // A file name one short of the limit leaves no room for ".dblock".
        const QString name = QString(250 - 4, u'x') + QStringLiteral(".fdb");
        const QString file = NewDatabase(folder, name);

        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrLockCreateFailed));
        QCOMPARE(c.ErrorCode, ENAMETOOLONG);
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        QVERIFY(!c.Dm->LockFileHeld());
        QCOMPARE(c.Messages.Count(), 0);
        QCOMPARE(KVConnectResultMessage(kvcrLockCreateFailed, c.ErrorCode),
                 QStringLiteral("Ошибка %1 при создании файла блокировки на сетевом ресурсе").arg(ENAMETOOLONG));
    }

    // A 20000-byte file of 'x' stands where the database should be. An engine failure does not
    // change the result code, which stays kvcrOk. Instead the failure is shown as one
    // EDatabaseError message of type mtError, the connection stays closed, and the lock taken for
    // the attempt is removed.
    void engineRefusesTheFile()
    {
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("broken"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = QDir(folder).filePath(QStringLiteral("text.fdb"));
        {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write(QByteArray(20000, 'x'));
        }
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        QCOMPARE(c.Messages.Count(), 1);
        QCOMPARE(c.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
        QCOMPARE(c.Messages.Last().Type, mtError);
        QVERIFY(!c.Messages.Last().Text.isEmpty());
        // The lock file taken for the attempt is gone again.
        QVERIFY(!c.Dm->LockFileHeld());
        QVERIFY(!LockExists(file));
    }

    // Three ways to spoil a database file, each with the sentence the error message must start
    // with. The untouched column says whether the file's bytes must be unchanged afterwards. It is
    // false for the damaged table of tables, because the engine attaches that file before it
    // fails.
    void engineErrorsAreReportedOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("untouched");
        QTest::newRow("not a database") << QStringLiteral("junk")
                                        << QStringLiteral("База данных неизвестного типа или она повреждена") << true;
        QTest::newRow("cut at a page boundary") << QStringLiteral("cut")
                                                << QStringLiteral("Файл базы данных исчез или был обрезан") << true;
        // Attaches, then fails on reading the table names.
        QTest::newRow("damaged table of tables") << QStringLiteral("damaged")
                                                 << QStringLiteral("База данных неизвестного типа или она повреждена")
                                                 << false;
    }
    // The bytes are read before connecting, so the untouched rows can show that the failed attempt
    // wrote nothing to the file.
    void engineErrorsAreReportedOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, sentence);
        QFETCH(bool, untouched);
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("bad"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString file = NewDatabase(folder);
        if (kind == QLatin1String("junk")) {
            QFile junk(file);
            QVERIFY(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
            junk.write(QByteArray(50000, 'j'));
        } else if (kind == QLatin1String("cut")) {
            // Integer division rounds down, so the file keeps half of its whole 8192-byte units.
            // For example, an 819200-byte file holds 100 units and is cut to 50 of them, 409600
            // bytes.
            QVERIFY(QFile::resize(file, QFileInfo(file).size() / 8192 / 2 * 8192));
        } else {
            KVTest::DamageTableOfTables(file);
        }
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        const QByteArray before = read.readAll();
        read.close();

        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
        QVERIFY2(c.Messages.Count() == 1, qPrintable(c.Messages.Texts().join(u'\n')));
        QCOMPARE(c.Messages.Last().Caption, QStringLiteral("EDatabaseError"));
        QCOMPARE(c.Messages.Last().Type, mtError);
        // The case first, the engine's own words after it.
        QVERIFY2(c.Messages.Last().Text.startsWith(sentence + QStringLiteral("\n\n")), qPrintable(c.Messages.Last().Text));
        QVERIFY(c.Messages.Last().Text.size() > sentence.size() + 10);
        QVERIFY(!c.Dm->LockFileHeld());
        QVERIFY(!LockExists(file));
        if (untouched) {
            QVERIFY(read.open(QIODevice::ReadOnly));
            QCOMPARE(read.readAll(), before);
        }
    }

    // The link gets the relative target "real.fdb", which resolves next to the link itself.
    // Locking follows the canonical path. An existing lock on the real file blocks a connection
    // through the link. A connection through the link locks the real file, never a name built from
    // the link, and reports the canonical path as the current file.
    void linkedDatabaseTakesTheLockOfTheRealFile()
    {
        TProgramFolder program;
        const QString folder = NewFolder(QStringLiteral("linked"));
        KVSetDriveOverride(KVDriveOverrideUnder(folder, NetworkDrive));
        const QString real = NewDatabase(folder, QStringLiteral("real.fdb"));
        const QString link = QDir(folder).filePath(QStringLiteral("link.fdb"));
        QVERIFY(QFile::link(QStringLiteral("real.fdb"), link));

        // The lock file of the real file stops a connection through the link.
        {
            QFile lock(TdmMain::GetLockFileName(real));
            QVERIFY(lock.open(QIODevice::WriteOnly));
        }
        TConnected c;
        QCOMPARE(c.Connect(link), int(kvcrLocked));
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!LockExists(link));
        QVERIFY(QFile::remove(TdmMain::GetLockFileName(real)));

        // And a connection through the link locks the real file.
        QCOMPARE(c.Connect(link), int(kvcrOk));
        QCOMPARE(c.Dm->GetCurrentDataBaseFileName(), QFileInfo(real).canonicalFilePath());
        QVERIFY(LockExists(real));
        QVERIFY(!LockExists(link));
        TConnected second;
        // A direct connection to the real file sees the lock taken through the link.
        QCOMPARE(second.Connect(real), int(kvcrLocked));
        QCOMPARE(c.Dm->DataBaseDisconnect(c.ErrorCode), int(kvcrOk));
        QVERIFY(!LockExists(real));
    }

    // System variables are read from SYS_VAR at connection. Only a row whose name was written
    // exactly 'DBID' sets the current id, so the renamed row leaves the id at 0, while its value
    // stays readable under "DBID". DEFCURRENCY supplies the currency name, and the single
    // DBSYSUPDATE row counts as one update.
    void systemVariables()
    {
        TProgramFolder program;
        const QString file = NewDatabase();
        Execute(file, {QStringLiteral("UPDATE SYS_VAR SET S_PARAM = 'dbid' WHERE S_PARAM = 'DBID'"),
                       QStringLiteral("INSERT INTO SYS_VAR (S_PARAM) VALUES ('EMPTYVAR')"),
                       QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER, V_STRING) "
                                      "VALUES ('DBSYSUPDATE', 65538, 'Обновление')"),
                       QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_STRING) VALUES ('DEFCURRENCY', 'руб.')")});
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        // A name not written exactly DBID is kept, upper-cased, but sets nothing.
        QCOMPARE(c.Dm->GetCurrentDBId(), 0u);
        QVERIFY(c.Dm->DataBase().ExistsSysVarByName(QStringLiteral("DBID")));
        QCOMPARE(c.Dm->DataBase().GetSysVarByName(QStringLiteral("DBID")).Name, QStringLiteral("DBID"));
        QCOMPARE(c.Dm->DataBase().GetSysVarByName(QStringLiteral("DBID")).IntVal, qint32(TestDBId));
        // NULLs read as zero, empty text and no moment.
        const TKVDataBaseSysVar empty = c.Dm->DataBase().GetSysVarByName(QStringLiteral("EMPTYVAR"));
        QVERIFY(empty.Id > 0);
        QCOMPARE(empty.IntVal, 0);
        QCOMPARE(empty.FloatVal, 0.0);
        QCOMPARE(empty.StrVal, QString());
        QVERIFY(!empty.DateTimeVal.isValid());
        QCOMPARE(c.Dm->GetCurrencyName(), QStringLiteral("руб."));
        QCOMPARE(c.Dm->DataBase().DBSysUpdateCount(), 1);

        // Reading again gives the same state, not doubled lists.
        const int count = c.Dm->DataBase().SysVarCount();
        Execute(file, {});
        QVERIFY(c.Dm->LoadDBSysVar());
        QCOMPARE(c.Dm->DataBase().SysVarCount(), count);
        QCOMPARE(c.Dm->DataBase().DBSysUpdateCount(), 1);
        // A reload keeps the connection and the current file name as they were.
        QVERIFY(c.Dm->GetDBConnected());
        QCOMPARE(c.Dm->GetCurrentDataBaseFileName(), QFileInfo(file).absoluteFilePath());
    }

    // Each row sets the DebugMode and ReadOnly options, the program folder's drive (Network when
    // appDriveReadOnly), the READONLY mark and the database drive. "D " stands for debug. "CRO "
    // stands for a marked database or one on an optical or unknown drive. "RO " stands for the
    // option or a program folder on a share. They appear in that order. The option hides "CRO ",
    // so "option and marked" shows only "RO ". A program folder on a share adds "RO " but leaves
    // the database writable, and a network database drive changes nothing.
    void modeString_data()
    {
        QTest::addColumn<bool>("debugMode");
        QTest::addColumn<bool>("readOnlyOption");
        QTest::addColumn<bool>("appDriveReadOnly");
        QTest::addColumn<bool>("dbMarkedReadOnly");
        QTest::addColumn<TKVDriveType>("dbDrive");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("dbReadOnly");

        const TKVDriveType fixed = TKVDriveType::Fixed;
        QTest::newRow("nothing") << false << false << false << false << fixed << QString() << false;
        QTest::newRow("debug") << true << false << false << false << fixed << QStringLiteral("D ") << false;
        QTest::newRow("marked") << false << false << false << true << fixed << QStringLiteral("CRO ") << true;
        QTest::newRow("optical drive") << false << false << false << false << TKVDriveType::Optical
                                       << QStringLiteral("CRO ") << true;
        QTest::newRow("unknown drive") << false << false << false << false << TKVDriveType::Unknown
                                       << QStringLiteral("CRO ") << true;
        QTest::newRow("network drive") << false << false << false << false << TKVDriveType::Network << QString()
                                       << false;
        QTest::newRow("option") << false << true << false << false << fixed << QStringLiteral("RO ") << true;
        QTest::newRow("option and marked") << false << true << false << true << fixed << QStringLiteral("RO ")
                                           << true;
        QTest::newRow("program on a share") << false << false << true << false << fixed << QStringLiteral("RO ")
                                            << false;
        QTest::newRow("all") << true << false << true << true << fixed << QStringLiteral("D CRO RO ") << true;
        QTest::newRow("debug and option") << true << true << false << false << fixed << QStringLiteral("D RO ")
                                          << true;
    }
    // Options are written before the data module exists, and AppDriveReadOnly is already settled
    // before Connect. DataBase().ReadOnly() follows only the SYS_VAR mark, whatever else made the
    // connection read-only.
    void modeString()
    {
        QFETCH(bool, debugMode);
        QFETCH(bool, readOnlyOption);
        QFETCH(bool, appDriveReadOnly);
        QFETCH(bool, dbMarkedReadOnly);
        QFETCH(TKVDriveType, dbDrive);
        QFETCH(QString, mode);
        QFETCH(bool, dbReadOnly);

        TProgramFolder program;
        program.WriteOptions(QStringLiteral("[Options]\nDebugMode=%1\nReadOnly=%2\n")
                                 .arg(int(debugMode))
                                 .arg(int(readOnlyOption)));
        const QString folder = NewFolder(QStringLiteral("mode"));
        KVSetDriveOverride(DrivesUnder({{program.Path, {appDriveReadOnly ? TKVDriveType::Network : TKVDriveType::Fixed, false, true}},
                                        {folder, {dbDrive, false, true}}}));
        const QString file = NewDatabase(folder);
        if (dbMarkedReadOnly)
            Execute(file, {QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) VALUES ('READONLY', 1)")});

        TConnected c;
        QCOMPARE(c.Dm->AppDriveReadOnly(), appDriveReadOnly);
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(c.Dm->GetDBConnected());
        QCOMPARE(c.Dm->GetCurrentDBReadOnly(), dbReadOnly);
        QCOMPARE(c.Dm->GetModeStr(), mode);
        QCOMPARE(c.Dm->DataBase().ReadOnly(), dbMarkedReadOnly);
    }

    // SetDBDescription updates both the module's copy and the DBDESCRIPTION row in SYS_VAR.
    void description()
    {
        TProgramFolder program;
        const QString file = NewDatabase();
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));

        QVERIFY(c.Dm->SetDBDescription(QStringLiteral("Склад радиодеталей")));
        QCOMPARE(c.Dm->GetCurrentDBDescription(), QStringLiteral("Склад радиодеталей"));
        QCOMPARE(c.Dm->DataBase().GetSysVarByName(QStringLiteral("DBDESCRIPTION")).StrVal,
                 QStringLiteral("Склад радиодеталей"));
        // Cut to the length the column holds instead of failing.
        const QString longText = QString(300, u'ж');
        QVERIFY(c.Dm->SetDBDescription(longText));
        QCOMPARE(c.Dm->GetCurrentDBDescription(), longText.left(255));
        QCOMPARE(c.Messages.Count(), 0);

        c.Dm->DataBaseDisconnect(c.ErrorCode);
        // Read from the file after disconnecting: one DBDESCRIPTION row holding the first 255
        // characters, so the update replaced the row rather than adding one.
        QCOMPARE(Scalar(file, QStringLiteral("SELECT V_STRING FROM SYS_VAR WHERE S_PARAM = 'DBDESCRIPTION'")).toString(),
                 longText.left(255));
        QCOMPARE(Scalar(file, QStringLiteral("SELECT COUNT(*) FROM SYS_VAR WHERE S_PARAM = 'DBDESCRIPTION'")).toInt(), 1);

        // Not connected: nothing to store.
        QVERIFY(!c.Dm->SetDBDescription(QStringLiteral("x")));
    }

    void descriptionRefusedWhenReadOnly_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("database marked read-only") << true;
        QTest::newRow("option ReadOnly") << false;
    }
    // A database that is read-only for either reason refuses writes. Changing the description,
    // saving the storage for emptied stock and clearing local settings all return false, and the
    // file keeps the template description.
    void descriptionRefusedWhenReadOnly()
    {
        QFETCH(bool, marked);
        TProgramFolder program;
        if (!marked)
            program.WriteOptions(QStringLiteral("[Options]\nReadOnly=1\n"));
        const QString file = NewDatabase();
        if (marked)
            Execute(file, {QStringLiteral("INSERT INTO SYS_VAR (S_PARAM, V_INTEGER) VALUES ('READONLY', 1)")});
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QVERIFY(c.Dm->GetCurrentDBReadOnly());
        QVERIFY(!c.Dm->SetDBDescription(QStringLiteral("Другое")));
        QCOMPARE(c.Dm->GetCurrentDBDescription(), TestDescription());
        QVERIFY(!c.Dm->SaveStorageForEmpty(1, QStringLiteral("Ящик")));
        QVERIFY(!c.Dm->ClearLocalCfg());
        c.Dm->DataBaseDisconnect(c.ErrorCode);
        QCOMPARE(Scalar(file, QStringLiteral("SELECT V_STRING FROM SYS_VAR WHERE S_PARAM = 'DBDESCRIPTION'")).toString(),
                 TestDescription());
    }

    // The storage place for emptied stock is kept in CFG_LOCAL as an EASSID row whose OBJ_TYPE,
    // OBJ_ID and V_PARAMID are all NULL. It is loaded at each connection, taking its name from
    // T_STORAGE, and dropped from memory on disconnect. Saving ID 0 deletes the row.
    void storageForEmptiedStock()
    {
        TProgramFolder program;
        const QString withStorage = NewDatabase();
        Execute(withStorage, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (7, 'Коробка пустых')"),
                              QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (8, 'Полка')")});
        const QString without = NewDatabase();

        TConnected c;
        QCOMPARE(c.Connect(withStorage), int(kvcrOk));
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        QVERIFY(c.Dm->SaveStorageForEmpty(7, QStringLiteral("Коробка пустых")));
        QCOMPARE(c.Dm->StorageForEmptyId(), 7u);
        QCOMPARE(c.Dm->StorageForEmptyName(), QStringLiteral("Коробка пустых"));
        // Saved twice, still one row.
        QVERIFY(c.Dm->SaveStorageForEmpty(7, QStringLiteral("Коробка пустых")));

        // Loaded at connection, with the name from the storage place.
        c.Dm->DataBaseDisconnect(c.ErrorCode);
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        // Exactly one row after two saves, so the second save updated the row instead of inserting
        // another.
        QCOMPARE(Scalar(withStorage, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")).toInt(), 1);
        QCOMPARE(Scalar(withStorage, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID' "
                                                    "AND OBJ_TYPE IS NULL AND OBJ_ID IS NULL AND V_PARAMID IS NULL")).toInt(), 1);
        QCOMPARE(c.Connect(withStorage), int(kvcrOk));
        QCOMPARE(c.Dm->StorageForEmptyId(), 7u);
        QCOMPARE(c.Dm->StorageForEmptyName(), QStringLiteral("Коробка пустых"));

        // Switching to a database without the setting leaves none.
        c.Dm->DataBaseDisconnect(c.ErrorCode);
        QCOMPARE(c.Connect(without), int(kvcrOk));
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        QCOMPARE(c.Dm->StorageForEmptyName(), QString());
        c.Dm->DataBaseDisconnect(c.ErrorCode);

        // ID 0 removes the setting.
        QCOMPARE(c.Connect(withStorage), int(kvcrOk));
        QVERIFY(c.Dm->SaveStorageForEmpty(0, QString()));
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        c.Dm->DataBaseDisconnect(c.ErrorCode);
        QCOMPARE(Scalar(withStorage, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL WHERE S_PARAM = 'EASSID'")).toInt(), 0);

        // In memory only.
        c.Dm->SetStorageForEmpty(8, QStringLiteral("Полка"));
        // SetStorageForEmpty touches memory only: it works while disconnected and shows no
        // message.
        QCOMPARE(c.Dm->StorageForEmptyId(), 8u);
        QCOMPARE(c.Messages.Count(), 0);
    }

    void storageForEmptiedStockNotLoaded_data()
    {
        QTest::addColumn<bool>("localConfig");
        QTest::addColumn<int>("storedId");
        QTest::newRow("LocalConfig off") << false << 7;
        QTest::newRow("storage place deleted") << true << 9;
    }
    // Two cases where a stored EASSID row is ignored at connection: LocalConfig=0 in the options,
    // or an id (9) that names no T_STORAGE row. With LocalConfig off, saving and clearing local
    // settings are refused too.
    void storageForEmptiedStockNotLoaded()
    {
        QFETCH(bool, localConfig);
        QFETCH(int, storedId);
        TProgramFolder program;
        program.WriteOptions(QStringLiteral("[Options]\nLocalConfig=%1\n").arg(int(localConfig)));
        const QString file = NewDatabase();
        Execute(file, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (7, 'Коробка')"),
                       QStringLiteral("INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('EASSID', %1)").arg(storedId)});
        TConnected c;
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        QCOMPARE(c.Dm->StorageForEmptyName(), QString());
        if (!localConfig) {
            QVERIFY(!c.Dm->SaveStorageForEmpty(7, QStringLiteral("Коробка")));
            QVERIFY(!c.Dm->ClearLocalCfg());
            QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        }
    }

    // ClearLocalCfg empties the whole of CFG_LOCAL, removing both the EASSID row and the
    // per-object WIDTH row, and resets the storage place in memory. Without a connection it
    // returns false.
    void clearLocalCfg()
    {
        TProgramFolder program;
        const QString file = NewDatabase();
        Execute(file, {QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (7, 'Коробка')"),
                       QStringLiteral("INSERT INTO CFG_LOCAL (S_PARAM, V_INTEGER) VALUES ('EASSID', 7)"),
                       QStringLiteral("INSERT INTO CFG_LOCAL (OBJ_TYPE, OBJ_MODE, S_PARAM, V_INTEGER) "
                                      "VALUES (3, 0, 'WIDTH', 640)")});
        TConnected c;
        QVERIFY(!c.Dm->ClearLocalCfg()); // not connected
        QCOMPARE(c.Connect(file), int(kvcrOk));
        QCOMPARE(c.Dm->StorageForEmptyId(), 7u);
        QVERIFY(c.Dm->ClearLocalCfg());
        QCOMPARE(c.Dm->StorageForEmptyId(), 0u);
        c.Dm->DataBaseDisconnect(c.ErrorCode);
        QCOMPARE(Scalar(file, QStringLiteral("SELECT COUNT(*) FROM CFG_LOCAL")).toInt(), 0);
    }

    // LastConnectDataBase is read from the options when the module is constructed. A dialog name
    // stays pending through a failed connection. The stored value reaches Kovrin.ini only when the
    // module is destroyed at the end of the block.
    void lastConnectDataBase()
    {
        TProgramFolder program;
        program.WriteOptions(QStringLiteral("[Connect]\nLastConnectDataBase=/data/old.fdb\n"));
        const QString file = NewDatabase();
        {
            TConnected c;
            QCOMPARE(c.Dm->LastDataBaseFileName(), QStringLiteral("/data/old.fdb"));
            // Without the ordinary dialog the option stays.
            QCOMPARE(c.Connect(file), int(kvcrOk));
            QCOMPARE(c.Dm->LastDataBaseFileName(), QStringLiteral("/data/old.fdb"));
            c.Dm->DataBaseDisconnect(c.ErrorCode);
            // A file confirmed in the dialog is stored by the next successful connection only.
            c.Dm->SetDialogDataBaseFileName(file);
            QCOMPARE(c.Dm->LastDataBaseFileName(), QStringLiteral("/data/old.fdb"));
            QCOMPARE(c.Connect(QStringLiteral("/nonexistent/x.fdb")), int(kvcrFileNotFound));
            QCOMPARE(c.Dm->LastDataBaseFileName(), QStringLiteral("/data/old.fdb"));
            QCOMPARE(c.Connect(file), int(kvcrOk));
            QCOMPARE(c.Dm->LastDataBaseFileName(), file);
        }
        // Written at the end of the run.
        TKVIniFile ini;
        QVERIFY(ini.Load(QDir(program.Path).filePath(QStringLiteral("Kovrin.ini"))));
        QCOMPARE(ini.ReadString(QStringLiteral("Connect"), QStringLiteral("LastConnectDataBase"), QString()), file);
    }

    // Aliases come from the NameN/FileN pairs in [Aliases] and go into DataBase(), not
    // Options().Aliases; the login defaults to SYSDBA. The deletion of index 0 and the added alias
    // are written out when the first module is destroyed. So the second module reads b.fdb first
    // and the new alias second.
    void optionsAndAliases()
    {
        TProgramFolder program;
        program.WriteOptions(QStringLiteral("[Options]\nHideImage=0\n[Aliases]\nName0=Склад\nFile0=/data/a.fdb\n"
                                            "Name1=Дом\nFile1=/data/b.fdb\n"));
        {
            TdmMain dm;
            QCOMPARE(dm.UserLogin(), QStringLiteral("SYSDBA"));
            QVERIFY(!dm.Options().HideImage);
            QVERIFY(dm.Options().Aliases.isEmpty());
            QCOMPARE(dm.DataBase().AliasCount(), 2);
            QCOMPARE(dm.DataBase().Aliases().at(1).Name, QStringLiteral("Дом"));
            dm.DataBase().DeleteAlias(0);
            dm.DataBase().AddAlias(QStringLiteral("Работа"), QStringLiteral("/data/c.fdb"));
        }
        TdmMain again;
        QCOMPARE(again.DataBase().AliasCount(), 2);
        QCOMPARE(again.DataBase().Aliases().at(0).FileName, QStringLiteral("/data/b.fdb"));
        QCOMPARE(again.DataBase().Aliases().at(1).Name, QStringLiteral("Работа"));
    }

    // With the program folder on a network drive the module treats it as read-only. SaveOptions
    // returns false, and no Kovrin.ini appears, not even when the module is destroyed.
    void optionsNotWrittenFromAReadOnlyProgramFolder()
    {
        TProgramFolder program;
        KVSetDriveOverride(KVDriveOverrideUnder(program.Path, NetworkDrive));
        {
            TdmMain dm;
            QVERIFY(dm.AppDriveReadOnly());
            QVERIFY(!dm.SaveOptions());
        }
        QVERIFY(!QFileInfo::exists(QDir(program.Path).filePath(QStringLiteral("Kovrin.ini"))));
    }

    // TWriteLimit, active only inside its block, makes the save fail. The module then shows one
    // EFileError message naming the ini path and leaves the existing file unchanged byte for byte.
    // Once the limit is gone, the destructor writes the changed HideImage without a message, and a
    // new module reads it back.
    void failedOptionsWriteIsShown()
    {
        TProgramFolder program;
        const QString iniPath = QDir(program.Path).filePath(QStringLiteral("Kovrin.ini"));
        program.WriteOptions(QStringLiteral("[Options]\nHideImage=0\n[Aliases]\nName0=Склад\nFile0=/data/a.fdb\n"));
        QFile file(iniPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        TKVScriptedMessages messages;
        {
            TdmMain dm(&messages);
            dm.Options().HideImage = true;
            {
                KVTest::TWriteLimit full(3);
                QVERIFY(!dm.SaveOptions());
            }
            // Each entry of Texts() is compared as the caption and the text joined by '|'.
            QCOMPARE(messages.Texts(),
                     QStringList{QStringLiteral("EFileError|Не удалось записать файл %1: на диске нет свободного места")
                                     .arg(iniPath)});
            QCOMPARE(messages.Last().Type, mtError);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
            file.close();
            // Cleared so that the count after the block measures only what the destructor shows.
            messages.Clear();
        }
        // With room again, the options are written at the end as usual.
        QCOMPARE(messages.Count(), 0);
        TdmMain again;
        QVERIFY(again.Options().HideImage);
    }

    // Maps result codes to messages. kvcrOk shows nothing. kvcrLocked adds a Help button with the
    // topic "DBLock". kvcrUnsupportedVersion offers only OK. A code that matches no case, here 42,
    // gets the general text. The disconnect report puts the error number, here 13, into its text.
    void resultMessages()
    {
        TKVScriptedMessages messages;
        KVReportConnectResult(messages, kvcrOk, 0);
        QCOMPARE(messages.Count(), 0);
        KVReportConnectResult(messages, kvcrLocked, 0);
        QCOMPARE(messages.Last().Text, QStringLiteral("Файл базы данных заблокирован"));
        QCOMPARE(messages.Last().Type, mtError);
        QCOMPARE(messages.Last().Buttons, TKVButtons(mbOK) | mbHelp);
        QCOMPARE(messages.Last().HelpTopic, QStringLiteral("DBLock"));
        KVReportConnectResult(messages, kvcrUnsupportedVersion, 0);
        QCOMPARE(messages.Last().Text, QStringLiteral("Неподдерживаемая версия базы данных"));
        QCOMPARE(messages.Last().Buttons, TKVButtons(mbOK));
        KVReportConnectResult(messages, 42, 0);
        QCOMPARE(messages.Last().Text, QStringLiteral("Неизвестная ошибка при подключении к базе данных"));
        KVReportDisconnectResult(messages, kvcrLockRemoveFailed, 13);
        QCOMPARE(messages.Last().Text, QStringLiteral("Ошибка 13 при удалении файла блокировки на сетевом ресурсе"));
        QCOMPARE(messages.Last().HelpTopic, QStringLiteral("DBLock"));
    }
};

// Runs the tests under a QCoreApplication without a GUI. The moc include supplies the meta-object
// code for the Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestConnection)
#include "test_connection.moc"
