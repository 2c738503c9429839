// Opens the makers book of 100 000 rows through the program's main window
// (progress bar and all) twice over: on a local file with the embedded
// engine, and on a copy of it through the tests' own Firebird server on
// localhost, started for the run on its own port in a temporary folder and
// stopped after. Each side is opened once to warm up and then timed five
// times; the figures are the medians, elapsed and processor time of this
// process (the server's own work shows only in the elapsed time).
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_serveropen [makers, default 100000]
//
// KOVRIN_BENCH_SERVER_PORT names the port (default 30590). Without a display
// it runs offscreen. The last line is "ratio server-open/embedded" (the
// book's opening through the server ÷ its opening on the embedded engine,
// elapsed).

#include "benchmarks/BenchSupport.h"
#include "books/frmBookWindow.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace KVBench;

namespace {

const QString SysdbaPassword = QStringLiteral("kovrin-sysdba");

// Answers the login of the server with the tests' SYSDBA.
class TBenchMessages : public TKVConsoleMessageService
{
public:
    bool GetLogin(TKVLogin &ALogin) override
    {
        ALogin.UserName = QStringLiteral("SYSDBA");
        ALogin.Password = SysdbaPassword;
        ALogin.Remember = false;
        return true;
    }
};

// The tests' server script, run to its end.
bool RunServerScript(const QStringList &AArguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"), QStringList{QStringLiteral(KOVRIN_TEST_SERVER_SCRIPT)} + AArguments);
    const bool finished = process.waitForFinished(60000);
    const QByteArray output = process.readAll();
    const bool ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        Print(QStringLiteral("server script %1: %2").arg(AArguments.value(0), QString::fromLocal8Bit(output)));
    return ok;
}

QString Figure(const QString &AWhat, int ARows, const TTime &ATime, const QString &AMore = QString())
{
    return RowsFigure(AWhat, 26, ARows, ATime, 7, AMore);
}

// Connects the main window to ADataBase and opens the makers book with its
// command: once to warm up, then ARuns times, each after closing it.
// Answers the median; false in AOk when something did not open.
TTime TimeOpens(TfrmMain &AMain, const QString &ADataBase, const QString &AWhat, int ARuns, bool &AOk)
{
    AOk = false;
    if (!OpenMainWindow(AMain, ADataBase))
        return {};
    QAction *command = AMain.Command(QStringLiteral("actMakers"));
    std::vector<TTime> opens;
    int shown = 0;
    for (int run = 0; run <= ARuns; ++run) {
        if (!CloseActiveWindow<TfrmBook>(AMain)) {
            Print(QStringLiteral("the makers book did not close"));
            return {};
        }
        const TTime time = Timed([&] { command->trigger(); });
        TfrmBook *window = ActiveWindow<TfrmBook>(AMain);
        if (!window) {
            Print(QStringLiteral("the makers book did not open"));
            return {};
        }
        shown = window->Frame()->ShownCount();
        if (run > 0)
            opens.push_back(time);
    }
    const TTime median = Median(opens);
    Print(Figure(AWhat, shown, median, QStringLiteral("; runs %1").arg(Runs(opens))));
    CloseMainWindow(AMain);
    AOk = true;
    return median;
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int makers = args.size() > 1 ? args[1].toInt() : 100000;
    const int port = qEnvironmentVariableIntValue("KOVRIN_BENCH_SERVER_PORT") > 0
                         ? qEnvironmentVariableIntValue("KOVRIN_BENCH_SERVER_PORT")
                         : 30590;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("makers.fdb"));
    const QString serverFile = folder.filePath(QStringLiteral("makers-server.fdb"));
    const QString serverFolder = folder.filePath(QStringLiteral("server"));
    const int runs = 5;
    int result = 0;
    bool serverStarted = false;
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        KVCreateDatabase(file, 1011, QStringLiteral("bench"));
        FillMakers(file, makers);
        // The server opens a copy of its own: no file is shared between the
        // engine of this process and the server.
        if (!QFile::copy(file, serverFile)) {
            Print(QStringLiteral("cannot copy the database"));
            return 1;
        }
        Print(QStringLiteral("platform %1; database with %2 makers written in %3 ms")
                  .arg(QGuiApplication::platformName())
                  .arg(makers)
                  .arg(Ms(timer), 0, 'f', 0));

        serverStarted = RunServerScript({QStringLiteral("start"), serverFolder, QString::number(port)});
        if (!serverStarted)
            return 1;
        UseProgramOptions(folder.path());

        TBenchMessages messages;
        TTime embedded;
        TTime server;
        bool ok = false;
        {
            TfrmMain main(&messages);
            embedded = TimeOpens(main, file, QStringLiteral("open on the embedded engine:"), runs, ok);
            if (ok)
                server = TimeOpens(main, QStringLiteral("localhost/%1:%2").arg(port).arg(serverFile),
                                   QStringLiteral("open through the server:"), runs, ok);
        }
        KVSetProgramFolderOverride(QString());
        if (!ok) {
            result = 1;
        } else {
            Print(QStringLiteral("ratio server-open/embedded_processor %1").arg(server.Cpu / embedded.Cpu, 0, 'f', 3));
            Print(QStringLiteral("ratio server-open/embedded %1").arg(server.Wall / embedded.Wall, 0, 'f', 3));
        }
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        result = 1;
    }
    if (serverStarted)
        RunServerScript({QStringLiteral("stop"), serverFolder});
    return result;
}
