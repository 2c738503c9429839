// Databases on a Firebird server: the tests start a server of their own on
// localhost (tests/server/kovrin-test-server.sh) and connect to copies of
// the test database through it, as a second seat in a lab would.

#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/dmMain.h"
#include "db/KVDatabaseAddress.h"
#include "db/KVEngineErrors.h"
#include "tests/core/ConnectionTestSupport.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestServerSupport.h"
#include "core/KVSecretStore.h"
#include "tests/support/SecretServiceTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <ibase.h>
#include <memory>

using namespace KVConnTest;

namespace {

using KVServerTest::OnServer;
using KVServerTest::ServerPort;

// Read once, when the program starts; every login in these tests that is meant to succeed uses it.
const QString SysdbaPassword = KVServerTest::SysdbaPassword();

// A scripted message sink paired with a data module that reports to it. Members are built in
// declaration order, so Messages exists before Dm takes its address, and Dm is destroyed first.
struct TConnected
{
    TKVScriptedMessages Messages;
    std::unique_ptr<TdmMain> Dm = std::make_unique<TdmMain>(&Messages);
    // Filled by the module's connect and disconnect calls; -1 until the first call.
    int ErrorCode = -1;
    // Uses the module's own UserLogin and returns the connect result. Cancelled or refused logins
    // still return kvcrOk; GetDBConnected tells whether the module connected.
    int Connect(const QString &AFile) { return Dm->DataBaseConnect(AFile, Dm->UserLogin(), ErrorCode); }
};

// Opens its own transaction with Start(true), reads the first column of the first row and commits,
// so each call is a fresh read that sees what other connections have committed before it.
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
    // The folder where the server's database copies are made; OnServer turns a path in it into the
    // name used to connect through the server.
    QString FServerFolder;
    // Set as the program folder for the whole run, so the options file is read from and written to
    // this folder.
    QString FProgramFolder;

private slots:
    // The embedded engine is prepared and the template database checked before the server is
    // started. If the server cannot start, its output becomes the failure message.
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
        // The hook is cleared first, so stopping the server does not depend on it.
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
            // The last request offers SYSDBA, the user of the previous successful login; the
            // password had to be queued again.
            QCOMPARE(c.Messages.LoginRequests().constLast(), QStringLiteral("localhost:%1|SYSDBA").arg(ServerPort()));
            // The alias is added while the module is alive; the options file is read only after
            // the block ends and the module is destroyed.
            c.Dm->DataBase().AddAlias(QStringLiteral("Лаборатория"), name);
        }
        // The alias and the user name are kept; the password is not.
        const QString iniFile = QDir(FProgramFolder).filePath(QStringLiteral("Kovrin.ini"));
        const QByteArray ini = KVTest::ReadBytes(iniFile);
        QVERIFY(!ini.contains(SysdbaPassword.toUtf8()));
        QVERIFY(!ini.toLower().contains("password"));
        // A fresh module reads the saved user name and the one alias back; the alias is then
        // deleted, so later tests start without it.
        TdmMain again;
        QCOMPARE(again.Options().ServerUserName, QStringLiteral("SYSDBA"));
        QCOMPARE(again.DataBase().AliasCount(), 1);
        QCOMPARE(again.DataBase().Aliases().at(0).FileName, name);
        again.DataBase().DeleteAlias(0);
    }

    void unknownServerUser()
    {
        TConnected c;
        // An unknown user is refused with the same message as a wrong password.
        c.Messages.QueueLogin(QStringLiteral("NOBODY"), QStringLiteral("x"));
        QCOMPARE(c.Connect(OnServer(NewDatabase(FServerFolder))), int(kvcrOk));
        QVERIFY(!c.Dm->GetDBConnected());
        QCOMPARE(c.Messages.Count(), 1);
        QVERIFY(c.Messages.Last().Text.startsWith(QStringLiteral("Сервер базы данных не принял")));
    }

    // A refused password is told and the login asked again, offering the
    // name typed; the right password then connects in the same attempt.
    void wrongPasswordAskedAgain()
    {
        TConnected c;
        // The secret store is removed, so only the two queued logins can answer.
        c.Dm->SetSecretStore(nullptr);
        c.Messages.QueueLogin(QStringLiteral("KVTEST"), QStringLiteral("wrong"));
        c.Messages.QueueLogin(QStringLiteral("SYSDBA"), SysdbaPassword);
        QCOMPARE(c.Connect(OnServer(NewDatabase(FServerFolder))), int(kvcrOk));
        QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
        QCOMPARE(c.Messages.Count(), 1);
        QVERIFY(c.Messages.Last().Text.startsWith(QStringLiteral("Сервер базы данных не принял")));
        // The second dialog offers the name typed the first time, KVTEST, with an empty password;
        // the queued SYSDBA login it returns is what connects.
        QCOMPARE(c.Messages.LoginsAsked().size(), 2);
        QCOMPARE(c.Messages.LoginsAsked().at(1).UserName, QStringLiteral("KVTEST"));
        QVERIFY(c.Messages.LoginsAsked().at(1).Password.isEmpty());
        c.Dm->DataBaseDisconnect(c.ErrorCode);
    }

    // Which engine errors mean that an open connection is gone.
    void lostConnectionErrors_data()
    {
        // codes is the list of engine error codes. isc_network_error alone means NoServer, but
        // together with isc_net_read_err it means ConnectionLost; both count as a lost connection.
        QTest::addColumn<QList<long>>("codes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("lost");
        const int lostKind = int(TKVEngineErrorKind::ConnectionLost);
        QTest::newRow("read") << QList<long>{isc_network_error, isc_net_read_err} << lostKind << true;
        QTest::newRow("write") << QList<long>{isc_net_write_err} << lostKind << true;
        QTest::newRow("lost") << QList<long>{isc_lost_db_connection} << lostKind << true;
        QTest::newRow("conn lost") << QList<long>{isc_conn_lost} << lostKind << true;
        QTest::newRow("attachment shut down") << QList<long>{isc_att_shutdown} << lostKind << true;
        QTest::newRow("database shut down") << QList<long>{isc_shutdown} << lostKind << true;
        QTest::newRow("server shut down") << QList<long>{isc_net_server_shutdown} << lostKind << true;
        QTest::newRow("unreachable") << QList<long>{isc_network_error} << int(TKVEngineErrorKind::NoServer) << true;
        QTest::newRow("login") << QList<long>{isc_login} << int(TKVEngineErrorKind::Login) << false;
        QTest::newRow("deadlock") << QList<long>{isc_deadlock} << int(TKVEngineErrorKind::Other) << false;
    }
    void lostConnectionErrors()
    {
        QFETCH(QList<long>, codes);
        QFETCH(int, kind);
        QFETCH(bool, lost);
        // The engine's own English text follows the Russian heading in the message shown to the
        // user.
        const EDatabaseError error(QStringLiteral("Error reading data from the connection."), codes, {}, 0);
        QCOMPARE(int(KVClassifyEngineError(error)), kind);
        QCOMPARE(KVConnectionLost(error), lost);
        if (kind == int(TKVEngineErrorKind::ConnectionLost))
            QCOMPARE(KVErrorText(error), QStringLiteral("Соединение с базой данных потеряно\n\n"
                                                        "Error reading data from the connection."));
    }

    void refusedFiles_data()
    {
        // Each row changes a fresh copy before connecting: an extra table makes it an unknown type
        // of file, and MINORVERSION 3 makes it an unsupported version.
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
        // After the refusal neither the module nor its database object stays connected.
        QVERIFY(!c.Dm->MainIBDatabase().Connected());
    }

    void twoSeatsSeeEachOther()
    {
        const QString name = OnServer(NewDatabase(FServerFolder));
        // Two plain connections to the same server database, with no data module: two seats.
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
        // Each insert commits in its own transaction, so the next reading on either connection
        // counts both rows.
        insert(first, 901, QStringLiteral("Первый"));
        insert(second, 902, QStringLiteral("Второй"));
        // Each seat's next reading shows both records.
        QCOMPARE(Count(first, count), 2);
        QCOMPARE(Count(second, count), 2);
        // Both connections are detached before the test ends.
        first.Detach();
        second.Detach();
    }

    // ---- remembered passwords, in a keyring private to the test

    // Ticked in the login dialog and taken by the server: the next
    // connection does not ask. The password is in the keyring, never in
    // Kovrin.ini.
    void rememberedPasswordUsedWithoutAsking()
    {
        QString error;
        // Each test in this group starts the private keyring again.
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
        const QString name = OnServer(NewDatabase(FServerFolder));
        {
            TConnected c;
            c.Dm->SetDialogServerUserName(Sysdba);
            // The third argument ticks remembering in the dialog, and the dialog was shown with
            // remembering offered (CanRemember).
            c.Messages.QueueLogin(Sysdba, SysdbaPassword, true);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
            QVERIFY(c.Messages.LoginsAsked().constLast().CanRemember);
            c.Dm->DataBaseDisconnect(c.ErrorCode);

            // No login is queued: the second connect can succeed only with the remembered
            // password, and the count of logins asked stays at one.
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY(c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.LoginsAsked().size(), 1);
            QCOMPARE(c.Messages.Count(), 0);
            c.Dm->DataBaseDisconnect(c.ErrorCode);
        }
        QString password;
        QVERIFY(KVNewDesktopSecretStore()->Lookup(name, Sysdba, password));
        QCOMPARE(password, SysdbaPassword);
        // The options file never holds the password.
        const QByteArray ini = KVTest::ReadBytes(QDir(FProgramFolder).filePath(QStringLiteral("Kovrin.ini")));
        QVERIFY(!ini.contains(SysdbaPassword.toUtf8()));
    }

    // A remembered password the server refuses is forgotten: the refusal
    // is told, the login asked with remembering ticked, and the new
    // password remembered in its place; cancelled, nothing stays.
    void refusedRememberedPasswordForgotten()
    {
        QString error;
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
        const QString name = OnServer(NewDatabase(FServerFolder));
        const auto store = KVNewDesktopSecretStore();
        // A stale password is stored first. The server refuses it, which gives the one message,
        // and the one login asked offers SYSDBA with Remember already ticked.
        QVERIFY(store->Store(name, Sysdba, QStringLiteral("stale")));
        QString password;
        {
            TConnected c;
            c.Dm->SetDialogServerUserName(Sysdba);
            c.Messages.QueueLogin(Sysdba, SysdbaPassword, true);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
            QCOMPARE(c.Messages.Count(), 1);
            QVERIFY2(c.Messages.Last().Text.startsWith(QStringLiteral("Сервер базы данных не принял")),
                     qPrintable(c.Messages.Last().Text));
            QCOMPARE(c.Messages.LoginsAsked().size(), 1);
            QCOMPARE(c.Messages.LoginsAsked().constLast().UserName, Sysdba);
            QVERIFY(c.Messages.LoginsAsked().constLast().Remember);
        }
        // The accepted password has replaced the stale one in the keyring.
        QVERIFY(store->Lookup(name, Sysdba, password));
        QCOMPARE(password, SysdbaPassword);

        QVERIFY(store->Store(name, Sysdba, QStringLiteral("stale")));
        {
            TConnected c;
            c.Dm->SetDialogServerUserName(Sysdba);
            // Nothing is queued, so the dialog cancels after the refusal message; the stale
            // password is already gone and nothing new is stored.
            QCOMPARE(c.Connect(name), int(kvcrOk)); // the login is cancelled
            QVERIFY(!c.Dm->GetDBConnected());
            QCOMPARE(c.Messages.Count(), 1);
        }
        QVERIFY(!store->Lookup(name, Sysdba, password));
    }

    // A server that cannot be reached says nothing about the password: it
    // stays remembered, and no login is asked.
    void unreachableServerKeepsPassword()
    {
        QString error;
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
        // A port on which nothing listens makes the server unreachable, so the server never gets
        // to accept or refuse the password.
        const QString name = QStringLiteral("localhost/%1:/nowhere/lab.fdb").arg(UnusedPort());
        const auto store = KVNewDesktopSecretStore();
        QVERIFY(store->Store(name, Sysdba, SysdbaPassword));
        TConnected c;
        c.Dm->SetDialogServerUserName(Sysdba);
        QCOMPARE(c.Connect(name), int(kvcrOk));
        QVERIFY(!c.Dm->GetDBConnected());
        QCOMPARE(c.Messages.Count(), 1);
        // No dialog is shown; the one message is the connection failure.
        QVERIFY(c.Messages.LoginsAsked().isEmpty());
        QString password;
        QVERIFY(store->Lookup(name, Sysdba, password));
    }

    // Without a store the login is asked every time, remembering is not
    // offered, nothing is kept and nothing more is said.
    void withoutStoreNothingRemembered()
    {
        QString error;
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
        const QString name = OnServer(NewDatabase(FServerFolder));
        TConnected c;
        // The store is removed while the keyring still runs, so the last lookup shows that nothing
        // reached the keyring even with remembering ticked.
        c.Dm->SetSecretStore(nullptr);
        for (int i = 0; i < 2; ++i) {
            c.Messages.QueueLogin(Sysdba, SysdbaPassword, true);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY(c.Dm->GetDBConnected());
            QVERIFY(!c.Messages.LoginsAsked().constLast().CanRemember);
            c.Dm->DataBaseDisconnect(c.ErrorCode);
        }
        QCOMPARE(c.Messages.LoginsAsked().size(), 2);
        QCOMPARE(c.Messages.Count(), 0);
        QString password;
        QVERIFY(!KVNewDesktopSecretStore()->Lookup(name, Sysdba, password));
    }

    // An alias of a server database with a user: written and read back
    // with its user (never a password), and connecting through it logs in
    // as that user with the remembered password, without asking.
    void aliasWithUserAndRememberedPassword()
    {
        QString error;
        QVERIFY2(FSecrets.StartKeyring(error), qPrintable(error));
        const QString name = OnServer(NewDatabase(FServerFolder));
        QVERIFY(KVNewDesktopSecretStore()->Store(name, Sysdba, SysdbaPassword));
        {
            TdmMain dm;
            // The user comes from the alias, not from the last login.
            dm.Options().ServerUserName = QStringLiteral("SYSDBA");
            dm.DataBase().AddAlias(QStringLiteral("Склад лаборатории"), name, Sysdba);
            // The alias user is written under the key User0, and no password is written.
            QVERIFY(dm.SaveOptions());
        }
        const QByteArray ini = KVTest::ReadBytes(QDir(FProgramFolder).filePath(QStringLiteral("Kovrin.ini")));
        QVERIFY(ini.contains("User0=SYSDBA"));
        QVERIFY(!ini.contains(SysdbaPassword.toUtf8()));
        {
            TConnected c;
            // A new module reads the alias back with its user; connecting by that database name
            // logs in with the alias user and the stored password, and no dialog is shown.
            QCOMPARE(c.Dm->DataBase().Aliases().constLast().UserName, Sysdba);
            QCOMPARE(c.Connect(name), int(kvcrOk));
            QVERIFY2(c.Dm->GetDBConnected(), qPrintable(c.Messages.Texts().join(u'\n')));
            QVERIFY(c.Messages.LoginsAsked().isEmpty());
            c.Dm->DataBaseDisconnect(c.ErrorCode);
            // The aliases are cleared before the module goes away.
            c.Dm->DataBase().AliasClear();
        }
    }

private:
    // The user name for every login in the remembered-password tests.
    const QString Sysdba = QStringLiteral("SYSDBA");
    // The private secret service whose keyring each remembered-password test starts.
    KVTest::TPrivateSecretService FSecrets;

    // A port of localhost on which nothing listens.
    static int UnusedPort()
    {
        // Binding to port 0 on loopback lets the system pick a free port, and getsockname reads it
        // back. The socket is then closed, so nothing listens there; the result is 0 if binding or
        // reading fails.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }
};

// Runs the slots without a GUI application object: initTestCase first, then the tests in
// declaration order, then cleanupTestCase.
QTEST_GUILESS_MAIN(TestServer)
#include "test_server.moc"
