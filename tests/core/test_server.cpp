// Databases on a Firebird server: the tests start a server of their own on
// localhost (tests/server/kovrin-test-server.sh) and connect to copies of
// the test database through it, as a second seat in a lab would.

#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVDatabaseAddress.h"
#include "tests/core/ConnectionTestSupport.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServerSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace KVConnTest;

namespace {

using KVServerTest::OnServer;
using KVServerTest::ServerPort;

const QString SysdbaPassword = KVServerTest::SysdbaPassword();

struct TConnected
{
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm = std::make_unique<TdmMain>(&Messages);
    int ErrorCode = -1;
    int Connect(const QString &AFile) { return Dm->DataBaseConnect(AFile, Dm->UserLogin(), ErrorCode); }
};

qint64 Count(TKVConnection &AConnection, const QString &ASql)
{
    AConnection.Transaction().Start(true);
    TKVQuery query(AConnection, ASql);
    query.Open();
    const qint64 count = query.Value(0).toLongLong();
    query.Close();
    AConnection.Transaction().Commit();
    return count;
}

} // namespace

class TestServer : public QObject
{
    Q_OBJECT

    KVServerTest::TTestServer FServer;
    QString FServerFolder;
    QString FProgramFolder;

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        QVERIFY(QFileInfo::exists(TemplateDatabase()));
        FServerFolder = NewFolder(QStringLiteral("server"));
        QVERIFY2(FServer.Start(FServerFolder), FServer.Output().constData());
        FProgramFolder = NewFolder(QStringLiteral("prog"));
        KVSetProgramFolderOverride(FProgramFolder);
    }

    void cleanupTestCase()
    {
        KVSetProgramFolderOverride(QString());
        QVERIFY2(FServer.Stop(), FServer.Output().constData());
    }

    void loginAndPassword()
    {
        const QString file = NewDatabase(FServerFolder);
        const QString name = OnServer(file);
        {
            TConnected c;
            // Cancelled: nothing connected, nothing more said.
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY(!c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.Count(), 0);
            QCOMPARE(c.Messages.LoginRequests(), QStringList{QStringLiteral("localhost:%1|").arg(ServerPort())});

            // A wrong password is told in Russian.
            c.Messages.QueueLogin(QStringLiteral("SYSDBA"), QStringLiteral("wrong"));
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY(!c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.Count(), 1);
            QVERIFY2(c.Messages.Last().Text.startsWith(
                         QStringLiteral("Сервер базы данных не принял имя пользователя или пароль")),
                     qPrintable(c.Messages.Last().Text));
            QCOMPARE(c.Messages.Last().Type, mtError);

            c.Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
            QCOMPARE(c.Dm->GetCurrentDataBaseFileName(), name);
            QCOMPARE(c.Dm->GetCurrentDBId(), TestDBId);
            // The server keeps its own locks: no lock file of ours.
            QVERIFY(!QFileInfo::exists(TdmMain::GetLockFileName(file)));
            QVERIFY(!c.Dm->LockFileHeld());
            c.Dm->DataBaseDisconnect(c.ErrorCode);
            QVERIFY(!c.Dm->GetDBConnected());

            // The next time the name is offered; the password is asked again.
            c.Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY(c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.LoginRequests().constLast(), QStringLiteral("localhost:%1|SYSDBA").arg(ServerPort()));
            c.Dm->DataBase().AddAlias(QStringLiteral("Лаборатория"), name);
        }
        // The alias and the user name are kept; the password is not.
        const QString iniFile = QDir(FProgramFolder).filePath(QStringLiteral("Kovrin.ini"));
        const QByteArray ini = KVTest::ReadBytes(iniFile);
        QVERIFY(!ini.contains(SysdbaPassword.toUtf8()));
        QVERIFY(!ini.toLower().contains("password"));
        TdmMain again;
        QCOMPARE(again.Options().ServerUserName, QStringLiteral("SYSDBA"));
        QCOMPARE(again.DataBase().AliasCount(), 1);
        QCOMPARE(again.DataBase().Aliases().at(0).FileName, name);
        again.DataBase().DeleteAlias(0);
    }

    void unknownServerUser()
    {
        TConnected c;
        c.Messages.QueueLogin(QStringLiteral("NOBODY"), QStringLiteral("x"));
        QCOMPARE(c.Connect(OnServer(NewDatabase(FServerFolder))), int(kvcrOk));
        QVERIFY(!c.Dm->GetDBConnected());
        QCOMPARE(c.Messages.Count(), 1);
        QVERIFY(c.Messages.Last().Text.startsWith(QStringLiteral("Сервер базы данных не принял")));
    }

    void refusedFiles_data()
    {
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<int>("result");
        QTest::newRow("a 22nd table") << QStringList{QStringLiteral("CREATE TABLE T_EXTRA (ID INTEGER)")}
                                      << int(kvcrUnknownType);
        QTest::newRow("version 1.3.1")
            << QStringList{QStringLiteral("UPDATE SYS_VAR SET V_INTEGER = 3 WHERE S_PARAM = 'MINORVERSION'")}
            << int(kvcrUnsupportedVersion);
    }
    void refusedFiles()
    {
        QFETCH(QStringList, changes);
        QFETCH(int, result);
        const QString file = NewDatabase(FServerFolder);
        Execute(file, changes);
        TConnected c;
        c.Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword);
        QCOMPARE(c.Connect(OnServer(file)), result);
        QVERIFY(!c.Dm->GetDBConnected());
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
    }

    void twoSeatsSeeEachOther()
    {
        const QString name = OnServer(NewDatabase(FServerFolder));
        TKVConnection first;
        TKVConnection second;
        first.Attach(name, QStringLiteral("SYSDBA"), SysdbaPassword);
        second.Attach(name, QStringLiteral("SYSDBA"), SysdbaPassword);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM T_MAKER WHERE S_NAME IN ('Первый', 'Второй')");
        QCOMPARE(Count(first, count), 0);
        QCOMPARE(Count(second, count), 0);

        const auto insert = [](TKVConnection &AConnection, int AId, const QString &AName) {
            AConnection.Transaction().Start();
            TKVQuery query(AConnection, QStringLiteral("INSERT INTO T_MAKER (DBID, ID, S_NAME, V_FLAG, C_TIMESTAMP) "
                                                       "VALUES (1011, :ID, :NAME, 0, CURRENT_TIMESTAMP)"));
            query.SetInt(QStringLiteral("ID"), AId);
            query.SetText(QStringLiteral("NAME"), AName);
            query.Execute();
            AConnection.Transaction().Commit();
        };
        insert(first, 901, QStringLiteral("Первый"));
        insert(second, 902, QStringLiteral("Второй"));
        // Each seat's next reading shows both records.
        QCOMPARE(Count(first, count), 2);
        QCOMPARE(Count(second, count), 2);
        first.Detach();
        second.Detach();
    }
};

QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
