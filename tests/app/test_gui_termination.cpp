// The program ending on SIGTERM while an error comes up on the way out: a
// child process (this program started with --child) runs the main window
// with its own dialog message service and a list window whose closing fails
// on the database, as saving the view of a database that vanished would. The
// error must go to the standard error stream; a modal box would wait for a
// user that is not there, and the program would never end.

#include "app/frmMain.h"
#include "core/DriveInfo.h"
#include "core/IniFile.h"
#include "core/KVTermination.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"
#include "widgets/KVChildWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstring>

namespace {

const char SFailedStatement[] = "UPDATE NO_SUCH_TABLE SET V = 1";

// A list that stores its view in the database when it closes.
class TViewStoringWindow : public TKVDataWindow
{
public:
    explicit TViewStoringWindow(TdmMain &ADm) : FDm(ADm) { setWindowTitle(QStringLiteral("Производители")); }

protected:
    void closeEvent(QCloseEvent *AEvent) override
    {
        FDm.MainWork().Write([](TKVWork &AWork) { AWork.Query(QLatin1String(SFailedStatement)).Execute(); });
        AEvent->accept();
    }

private:
    TdmMain &FDm;
};

// The child: the program's way of ending on a signal, as in its entry.
int RunChild(const QString &AProgramFolder, const QString &ADataBaseFile)
{
    KVSetProgramFolderOverride(AProgramFolder);
    KVPrepareEmbeddedEngine();
    KVInstallTerminationHandlers([](int) {
        if (TfrmMain *main = KVMainForm())
            main->SetTerminating();
        QCoreApplication::exit(0);
    });
    QTextStream out(stdout);
    TfrmMain window;
    window.show();
    if (!window.ConnectToFile(ADataBaseFile))
        return 3;
    window.AddChildWindow(new TViewStoringWindow(window.DM()));
    QTimer::singleShot(0, &window, [&out] { out << "ready" << Qt::endl; });
    const int result = QApplication::exec();
    window.SetTerminating();
    window.ShutDown();
    out << "ended" << Qt::endl;
    return result;
}

} // namespace

class TestTerminationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KVPrepareEmbeddedEngine(); }

    void errorsGoToStandardErrorWhileEndingOnASignal()
    {
        const QString program = KVTest::TempPath(QStringLiteral("prog"), QString());
        QVERIFY(QDir().mkpath(program));
        TKVIniFile ini;
        ini.SetText(QStringLiteral("[Options]\nLogo=0\nAutoLogin=0\n[WN]\nWN_024=1\n"));
        QVERIFY(ini.Save(QDir(program).filePath(QStringLiteral("Kovrin.ini"))));
        const QString file = KVTest::CreateDatabase(1011);

        QProcess child;
        QByteArray output;
        QByteArray error;
        QVERIFY2(KVTest::StartChildUntilReady(child, {QStringLiteral("--child"), program, file}, output, error), error.constData());

        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        const bool ended = child.waitForFinished(30000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        output += child.readAllStandardOutput();
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(ended, "the program waits for an answer nobody gives");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, qPrintable(errors));
        QVERIFY(output.contains("ended\n"));
        // Reported all the same, once, with the kind of the error.
        QCOMPARE(errors.count(QStringLiteral("EDatabaseError: ")), 1);
        QVERIFY2(errors.contains(QStringLiteral("NO_SUCH_TABLE")), qPrintable(errors));
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestTerminationWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_gui_termination.moc"
