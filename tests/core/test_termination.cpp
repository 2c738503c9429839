// Ending on SIGTERM and SIGINT: a child process (this program started with
// --child) opens a database on a share, waits in its event loop and gets the
// signal; it must leave the loop and close normally.

#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/KVMessageService.h"
#include "core/KVTermination.h"
#include "core/dmMain.h"
#include "schema/KVSchema.h"
#include "tests/core/ConnectionTestSupport.h"

#include <QProcess>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <cstring>

using namespace KVConnTest;

namespace {

// Drive description the child reports for every path under the share folder, so the database is
// opened as one lying on a network drive.
const TKVDriveInfo NetworkDrive{TKVDriveType::Network, false, true};

// The child: connect, say "ready", wait for a signal, close, say "closed".
int RunChild(const QString &AProgramFolder, const QString &ADataBaseFile)
{
    KVPrepareEmbeddedEngine();
    // Handlers go in before any connection exists; exit code 4 lets the parent tell a failed
    // install from a failed connection, which returns 3.
    if (!KVInstallTerminationHandlers())
        return 4;
    KVSetProgramFolderOverride(AProgramFolder);
    KVSetDriveOverride(KVDriveOverrideUnder(QFileInfo(ADataBaseFile).path(), NetworkDrive));
    QTextStream out(stdout);
    TKVConsoleMessageService messages;
    {
        TdmMain dm(&messages);
        int errorCode = 0;
        if (dm.DataBaseConnect(ADataBaseFile, dm.UserLogin(), errorCode) != kvcrOk || !dm.GetDBConnected())
            return 3;
        dm.Options().HideImage = false; // shows that the options were written at the end
        // Printed only after a successful connection, so the lock file already exists when the
        // parent sees it.
        out << "ready" << Qt::endl;
        // Returns only when the event loop is quit; the test relies on the termination handlers
        // doing that when the signal arrives, instead of the process dying.
        QCoreApplication::exec();
        const int result = dm.DataBaseDisconnect(errorCode);
        // The parent looks for exactly the line "closed 0", so a nonzero disconnect result fails
        // the test.
        out << "closed " << result << Qt::endl;
    }
    return 0;
}

} // namespace

class TestTermination : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KVPrepareEmbeddedEngine();
        QVERIFY(QFileInfo::exists(TemplateDatabase()));
    }

    void endsCleanlyOnSignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void endsCleanlyOnSignal()
    {
        QFETCH(int, signal);
        const QString program = NewFolder(QStringLiteral("prog"));
        const QString share = NewFolder(QStringLiteral("share"));
        const QString file = NewDatabase(share);
        // Present while the child is connected, and expected to be gone after a clean close.
        const QString lock = TdmMain::GetLockFileName(file);

        QProcess child;
        QByteArray output;
        QByteArray error;
        QVERIFY2(KVTest::StartChildUntilReady(child, {QStringLiteral("--child"), program, file}, output, error), error.constData());
        QVERIFY(QFileInfo::exists(lock));

        // The signal goes straight to the child's process id; kill returns 0 when it was sent.
        QCOMPARE(::kill(pid_t(child.processId()), signal), 0);
        QVERIFY(child.waitForFinished(60000));
        output += child.readAllStandardOutput();
        const QByteArray errors = child.readAllStandardError();
        // NormalExit means the child returned from main rather than being killed by the signal.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("ended by signal %1: %2").arg(child.exitCode()).arg(QString::fromUtf8(errors))));
        QVERIFY2(child.exitCode() == 0, errors.constData());
        QVERIFY2(output.contains("closed 0\n"), output.constData());
        QVERIFY(!QFileInfo::exists(lock));

        TKVIniFile ini;
        QVERIFY(ini.Load(QDir(program).filePath(QStringLiteral("Kovrin.ini"))));
        // The default is true, so a key that was never written also fails.
        QCOMPARE(ini.ReadBool(QStringLiteral("Options"), QStringLiteral("HideImage"), true), false);

        // The file is whole and free for the next program.
        TKVConnection connection;
        // Attaching again shows the file can be read and is not held by the ended child.
        connection.Attach(file);
        QVERIFY(KVTableNamesValid(connection.UserTableNames()));
        connection.Detach();
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exactly three arguments starting with --child run the child; any other command line runs the
    // tests.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestTermination test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_termination.moc"
