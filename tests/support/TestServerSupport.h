#pragma once

// The tests' own Firebird server on localhost (tests/server/kovrin-test-server.sh):
// a private configuration, folder, lock folder and security database, started
// by a test program for its own run and stopped at its end. Test programs
// that start it carry the CTest resource lock kovrin-test-server, so that no
// two of them use the port at once.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace KVServerTest {

// The users the server's security database knows.
inline QString SysdbaPassword() { return QStringLiteral("kovrin-sysdba"); }
inline QString TestUser() { return QStringLiteral("KVTEST"); }
inline QString TestUserPassword() { return QStringLiteral("kovrin-test"); }

inline QString ServerScript()
{
    return QDir::cleanPath(QStringLiteral(KOVRIN_TEST_DATA "/../server/kovrin-test-server.sh"));
}

// KOVRIN_TEST_SERVER_PORT when set (several builds on one machine), else 30555.
inline int ServerPort()
{
    const int port = qEnvironmentVariableIntValue("KOVRIN_TEST_SERVER_PORT");
    return port > 0 ? port : 30555;
}

// The name of a local file as the server's clients give it.
inline QString OnServer(const QString &AFile)
{
    return QStringLiteral("localhost/%1:%2").arg(ServerPort()).arg(AFile);
}

// Runs the server's script; true when it ended well within a minute.
// AOutput gets what it printed, errors included.
inline bool RunServerScript(const QStringList &AArguments, QByteArray &AOutput)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{ServerScript()} + AArguments);
    const bool finished = process.waitForFinished(60000);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    AOutput = process.readAll();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The server of one test program, its databases kept in Folder(). Start()
// and Stop() answer success and leave the script's words in Output(); a
// started server is stopped by the destructor at the latest.
class TTestServer
{
public:
    TTestServer() = default;
    TTestServer(const TTestServer &) = delete;
    TTestServer &operator=(const TTestServer &) = delete;
    ~TTestServer() { Stop(); }

    // A missing server package fails: the set-up script installs it.
    bool Start(const QString &AFolder)
    {
        FFolder = AFolder;
        // A start that failed half-way is stopped all the same.
        FStarted = true;
        return RunServerScript({QStringLiteral("start"), FFolder, QString::number(ServerPort())}, FOutput);
    }
    bool Stop()
    {
        if (!FStarted)
            return true;
        FStarted = false;
        return RunServerScript({QStringLiteral("stop"), FFolder}, FOutput);
    }

    // Ends the server at once (SIGKILL), as a crash would, and waits until
    // its port no longer answers; Start() on the same folder brings it back
    // with its databases and users.
    bool Kill()
    {
        QFile pidFile(QDir(FFolder).filePath(QStringLiteral("server.pid")));
        if (!FStarted || !pidFile.open(QIODevice::ReadOnly))
            return false;
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLong());
        if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
            return false;
        for (int i = 0; i < 600; ++i) {
            if (!PortAnswers())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    const QString &Folder() const { return FFolder; }
    const QByteArray &Output() const { return FOutput; }

private:
    static bool PortAnswers()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(ServerPort()));
        const bool answers = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        return answers;
    }

    QString FFolder;
    QByteArray FOutput;
    bool FStarted = false;
};

} // namespace KVServerTest
