#pragma once

// Starts and stops the tests' own Firebird server (kovrin-test-server.sh)
// for one test program: a folder of its own, the port of
// KOVRIN_TEST_SERVER_PORT (30555 by default), SYSDBA and KVTEST as users.

#include "tests/support/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace KVServerTest {

inline const QString &SysdbaPassword()
{
    static const QString password = QStringLiteral("kovrin-sysdba");
    return password;
}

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

// The server, started by Start() and stopped when this goes.
class TTestServer
{
public:
    ~TTestServer() { Stop(); }

    // False, with the script's output in AOutput, when it did not start.
    bool Start(QByteArray &AOutput)
    {
        FFolder = KVTest::NewFolder(QStringLiteral("server"));
        return Run({QStringLiteral("start"), FFolder, QString::number(ServerPort())}, AOutput);
    }
    void Stop()
    {
        if (FFolder.isEmpty())
            return;
        QByteArray output;
        Run({QStringLiteral("stop"), FFolder}, output);
        FFolder.clear();
    }
    // Where the databases the server opens are put.
    const QString &Folder() const { return FFolder; }

private:
    static bool Run(const QStringList &AArguments, QByteArray &AOutput)
    {
        const QString script = QDir::cleanPath(QStringLiteral(KOVRIN_TEST_DATA "/../server/kovrin-test-server.sh"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("bash"), QStringList{script} + AArguments);
        const bool finished = process.waitForFinished(60000);
        AOutput = process.readAll();
        return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString FFolder;
};

} // namespace KVServerTest
