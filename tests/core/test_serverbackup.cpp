// Backups of databases on a Firebird server: the tests' own server on
// localhost makes the backup and streams it here, where it is kept and
// restored into new local files.

#include "core/DriveInfo.h"
#include "core/KVBackup.h"
#include "core/KVProgress.h"
#include "core/SafeFile.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVProgramTables.h"
#include "tests/catalogue/CatalogueTestSupport.h"
#include "tests/support/TestServerSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QtTest>

#include <memory>

using namespace KVServerTest;

namespace {

class TLines : public IKVLog
{
public:
    QStringList Lines;
    void AddLogLine(const QString &ALine) override { Lines << ALine; }
};

// The data module connected to a database on the server as SYSDBA.
struct TServerDm
{
    QString Folder = KVTest::NewFolder(QStringLiteral("prog"));
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm;

    explicit TServerDm(const QString &AName)
    {
        KVSetProgramFolderOverride(Folder);
        Dm = std::make_unique<TdmMain>(&Messages);
        Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword());
        int error = 0;
        Dm->DataBaseConnect(AName, Dm->UserLogin(), error);
    }
    ~TServerDm()
    {
        int error = 0;
        Dm->DataBaseDisconnect(error);
        Dm.reset();
        KVSetProgramFolderOverride(QString());
    }
};

QString Failure(const std::function<void()> &ARun)
{
    try {
        ARun();
    } catch (const EKVError &AError) {
        return AError.Message();
    }
    return QString();
}

QStringList Names(const QString &AFolder)
{
    return QDir(AFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

const TKVServerLogin Sysdba{QStringLiteral("SYSDBA"), SysdbaPassword()};

} // namespace

class TestServerBackup : public QObject
{
    Q_OBJECT

    TTestServer FServer;
    QString FDataHome;

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        // The backups of server databases go to the user's data folder.
        FDataHome = KVTest::NewFolder(QStringLiteral("data-home"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(FDataHome));
        // A missing server fails the test: the set-up script installs it.
        QVERIFY2(FServer.Start(KVTest::NewFolder(QStringLiteral("server"))), FServer.Output().constData());
    }

    void cleanupTestCase() { QVERIFY2(FServer.Stop(), FServer.Output().constData()); }

    // The server writes the backup, this computer keeps it (in the user's
    // data folder by default), and it restores into a local file with every
    // row; the automatic backup before a change goes the same way.
    void backupStreamedAndRestored()
    {
        const QString file = KVCatalogueTest::NewDemoDatabase();
        const QMap<QString, qint64> before = KVCatalogueTest::RowCounts(file);
        QVERIFY(before.value(QStringLiteral("T_ELEMENT_TYPE")) > 0);
        const QString name = OnServer(file);

        const QString folder = KVDefaultBackupFolder(name);
        QCOMPARE(folder, QDir(FDataHome).filePath(QStringLiteral("kovrin/Backup/localhost_%1").arg(ServerPort())));
        QCOMPARE(KVDefaultBackupFolder(QStringLiteral("[::1]:/srv/a.fdb")),
                 QDir(FDataHome).filePath(QStringLiteral("kovrin/Backup/_1_")));

        TServerDm c(name);
        QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
        TLines log;
        TKVNoProgress progress;
        const QDateTime moment(QDate(2026, 12, 13), QTime(15, 30));
        const QString backup = KVBackupDataBase(name, folder, false, &progress, &log, moment,
                                                c.Dm->MainIBDatabase().Login());
        QCOMPARE(backup, QDir(folder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral("_2026-12-13_1530.fbk")));
        QVERIFY(QFileInfo(backup).size() > 0);
        // Its checksum, taken as the blocks came, stands beside it.
        QCOMPARE(Names(folder), (QStringList{QFileInfo(backup).fileName(),
                                             QFileInfo(KVBackupChecksumFileName(backup)).fileName()}));
        QVERIFY(log.Lines.first().contains(QStringLiteral("localhost:%1").arg(ServerPort())));
        QVERIFY(log.Lines.last().endsWith(backup));

        const QString restored = QDir(KVTest::NewFolder(QStringLiteral("restored"))).filePath(QStringLiteral("copy.fdb"));
        // Restored here (after its checksum was compared) while the server
        // still has the database open.
        TLines restoreLog;
        KVRestoreDataBase(backup, restored, name, {}, nullptr, &restoreLog);
        // The program added its own tables, empty, when it opened the
        // database on the server; every other row is the file's.
        QMap<QString, qint64> counts = KVCatalogueTest::RowCounts(restored);
        for (const QString &table : KVProgramTableNames())
            QCOMPARE(counts.take(table), 0);
        QCOMPARE(counts, before);
        QVERIFY(restoreLog.Lines.contains(QStringLiteral("Контрольная сумма резервной копии совпадает: ")
                                          + QString::fromLatin1(KVTest::ReadBytes(KVBackupChecksumFileName(backup)).left(64))));

        // Before a change: an automatic backup of the server database, and
        // nothing asked.
        const TKVAutoBackup automatic = KVBackupBeforeChange(*c.Dm);
        QVERIFY(automatic.Proceed);
        QCOMPARE(QFileInfo(automatic.File).absolutePath(), folder);
        QVERIFY(QFileInfo(automatic.File).fileName().contains(QStringLiteral("_auto_") + KVBackupDatabaseKey(name)));
        QVERIFY(QFileInfo(KVBackupChecksumFileName(automatic.File)).size() > 64);
        QCOMPARE(c.Messages.Count(), 0);
        QVERIFY(!Names(folder).join(u' ').contains(QStringLiteral(".part")));
    }

    // A backup the server refuses or that cannot be kept leaves nothing.
    void failuresLeaveNothing_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<qint64>("room");
        QTest::addColumn<QString>("reason");
        QTest::newRow("wrong password") << QStringLiteral("SYSDBA") << QStringLiteral("wrong") << false << qint64(-1) << QStringLiteral("password");
        QTest::newRow("not the owner") << QStringLiteral("KVTEST") << QStringLiteral("kovrin-test") << false << qint64(-1) << QStringLiteral("owner");
        QTest::newRow("no such file") << QStringLiteral("SYSDBA") << SysdbaPassword() << true << qint64(-1) << QStringLiteral("No such file");
        QTest::newRow("disk full") << QStringLiteral("SYSDBA") << SysdbaPassword() << false << qint64(100000)
                                   << KVSystemErrorText(ENOSPC);
    }
    void failuresLeaveNothing()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, missing);
        QFETCH(qint64, room);
        QFETCH(QString, reason);
        const QString file = missing ? QDir(FServer.Folder()).filePath(QStringLiteral("none.fdb"))
                                     : KVCatalogueTest::NewDemoDatabase();
        const QString folder = KVTest::NewFolder(QStringLiteral("failed"));
        KVSetSafeFileWriteLimitForTest(room);
        const QString message = Failure([&] {
            KVBackupDataBase(OnServer(file), folder, false, nullptr, nullptr, QDateTime::currentDateTime(),
                             {user, password});
        });
        KVSetSafeFileWriteLimitForTest(-1);
        QVERIFY2(message.startsWith(QStringLiteral("Не удалось сделать резервную копию базы данных \"localhost/")),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(Names(folder), QStringList());
    }

    // Restores make new local files only, and never the file this
    // computer's server has open.
    void restoreRefusals()
    {
        const QString file = KVCatalogueTest::NewDemoDatabase();
        const QString backup = KVBackupDataBase(OnServer(file), KVTest::NewFolder(QStringLiteral("b")), false,
                                                nullptr, nullptr, QDateTime::currentDateTime(), Sysdba);
        const QString toServer = Failure([&] { KVRestoreDataBase(backup, OnServer(file + QStringLiteral(".new")), QString()); });
        QVERIFY2(toServer.startsWith(QStringLiteral("Резервная копия восстанавливается только в новый файл на этом "
                                                    "компьютере")),
                 qPrintable(toServer));
        const QString fromServer =
            Failure([&] { KVRestoreDataBase(OnServer(backup), file + QStringLiteral(".new"), QString()); });
        QVERIFY2(fromServer.contains(QStringLiteral("должна быть файлом на этом компьютере")), qPrintable(fromServer));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".new")));

        const QByteArray original = KVTest::ReadBytes(file);
        const QString open = Failure([&] { KVRestoreDataBase(backup, file, OnServer(file), kvroReplace); });
        QVERIFY2(open.startsWith(QStringLiteral("Резервную копию нельзя восстановить в открытую базу данных")),
                 qPrintable(open));
        QCOMPARE(KVTest::ReadBytes(file), original);
    }

    // The schema tool backs up a server database with the login of the
    // environment, and says what it needs when there is none.
    void schemaTool()
    {
        const QString file = KVCatalogueTest::NewDemoDatabase();
        const QString target = QDir(KVTest::NewFolder(QStringLiteral("tool"))).filePath(QStringLiteral("t.fbk"));
        const auto run = [](const QStringList &AArgs, const QString &AUser, const QString &APassword) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.remove(QStringLiteral("ISC_USER"));
            environment.remove(QStringLiteral("ISC_PASSWORD"));
            if (!AUser.isEmpty()) {
                environment.insert(QStringLiteral("ISC_USER"), AUser);
                environment.insert(QStringLiteral("ISC_PASSWORD"), APassword);
            }
            process.setProcessEnvironment(environment);
            return KVTest::RunToEnd(process, QStringLiteral(KOVRIN_SCHEMA_TOOL), AArgs);
        };
        const KVTest::TRun noLogin = run({QStringLiteral("backup"), OnServer(file), target}, {}, {});
        QCOMPARE(noLogin.ExitCode, 1);
        QVERIFY2(noLogin.Err.contains(QStringLiteral("ISC_USER и ISC_PASSWORD")), qPrintable(noLogin.Err));
        QVERIFY(!QFileInfo::exists(target));

        const KVTest::TRun done = run({QStringLiteral("backup"), OnServer(file), target}, QStringLiteral("SYSDBA"), SysdbaPassword());
        QCOMPARE(done.ExitCode, 0);
        QVERIFY(QFileInfo(target).size() > 0);

        const KVTest::TRun toServer =
            run({QStringLiteral("restore"), target, OnServer(file + QStringLiteral(".new"))}, QStringLiteral("SYSDBA"), SysdbaPassword());
        QCOMPARE(toServer.ExitCode, 1);
        QVERIFY2(toServer.Err.contains(QStringLiteral("только в новый файл на этом компьютере")),
                 qPrintable(toServer.Err));
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".new")));
    }
};

QTEST_GUILESS_MAIN(TestServerBackup)
#include "test_serverbackup.moc"
