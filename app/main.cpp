// The program entry.
//
//   kovrin [FILE]             the program; FILE, when given, is opened at start
//   kovrin --status [FILE]    prints what the status bar shows for FILE and
//                             ends, without a window (for machines without a
//                             display)
//
// FILE may be an exchange package too (a file manager opens both kinds):
// the window then shows the package's information. Without FILE the console
// mode opens the demonstration database demo.fdb of the data folder (the
// program folder when portable, see core/KVPaths.h). The demonstration
// database is made there on the first run of either mode, when the folder
// can be written; temporary files that a killed run left there are removed
// at start. The console mode ends its report with the mode and the folders
// in use. Exit codes of the console
// mode: 0 when the database opened, 1 when it did not (or the database
// client is missing), 2 when the demonstration database could not be made,
// 64 for arguments it does not know (with a usage message).

#include "app/KVStartup.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "core/KVPaths.h"
#include "core/KVStaleFiles.h"
#include "core/KVTermination.h"
#include "core/Options.h"
#include "core/dmMain.h"
#include "exchange/core/KVPackageCopy.h"
#include "db/KVConnection.h"
#include "app/frmMain.h"
#include "widgets/frmMessage.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

QString DemoDataBaseFileName(const TdmMain &ADm)
{
    return QDir(ADm.DataFolder()).filePath(QStringLiteral("demo.fdb"));
}

// Makes the demonstration database. The file is built under a temporary
// name and renamed into place only when complete.
bool EnsureDemoDataBase(const QString &AFileName, TKVMessageService &AMessages)
{
    if (QFileInfo::exists(AFileName))
        return true;
    try {
        KVCreateDatabase(AFileName, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
    } catch (const EKVError &e) {
        AMessages.ShowError(e);
        return false;
    }
    return true;
}

constexpr int ExitUsage = 64;

QString StatusUsage()
{
    return QStringLiteral(
        "Использование:\n"
        "  kovrin [ФАЙЛ]\n"
        "      запустить программу и открыть базу данных ФАЙЛ, если он указан\n"
        "  kovrin --status [ФАЙЛ]\n"
        "      вывести строку состояния для базы данных ФАЙЛ (по умолчанию demo.fdb\n"
        "      в папке данных программы), режим и папки программы и завершиться;\n"
        "      код завершения: 0 - база данных открыта, 1 - не открыта, 2 - не\n"
        "      удалось создать демонстрационную базу данных, 64 - неверные аргументы");
}

// The arguments of the console mode: "--status", at most one file name,
// and nothing else. An argument starting with "-" is an option; a file of
// such a name is given as "./-name".
struct TStatusArguments
{
    QString File;
    QString Error; // why the arguments are refused, empty when they are not
    bool Help = false;
};

TStatusArguments ParseStatusArguments(const QStringList &AArguments)
{
    TStatusArguments result;
    for (const QString &argument : AArguments.mid(1)) {
        if (argument == QLatin1String("--status"))
            continue;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            result.Help = true;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            result.Error = QStringLiteral("Неизвестный параметр: %1").arg(argument);
            return result;
        } else if (!result.File.isEmpty()) {
            result.Error = QStringLiteral("Лишний аргумент: %1").arg(argument);
            return result;
        } else {
            result.File = argument;
        }
    }
    return result;
}

void PrintText(FILE *AStream, const QString &AText)
{
    const QByteArray bytes = (AText + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), AStream);
    std::fflush(AStream);
}

bool StatusMode(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--status") == 0)
            return true;
    }
    return false;
}

// The first argument that is not an option.
QString FileArgument(const QStringList &AArguments)
{
    for (const QString &argument : AArguments.mid(1)) {
        if (!argument.startsWith(QLatin1String("--")))
            return argument;
    }
    return QString();
}

// The mode of the program and its folders, after the status lines.
void PrintPaths(QTextStream &AOut, const TKVPaths &APaths)
{
    for (const QString &line : KVPathsDescription(APaths))
        AOut << line << Qt::endl;
}

int RunStatus(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const TKVEngineShutdown engine;
    QCoreApplication::setApplicationName(QStringLiteral("Kovrin"));
    const TStatusArguments arguments = ParseStatusArguments(QCoreApplication::arguments());
    if (!arguments.Error.isEmpty()) {
        PrintText(stderr, arguments.Error + QLatin1Char('\n') + StatusUsage());
        return ExitUsage;
    }
    if (arguments.Help) {
        PrintText(stdout, StatusUsage());
        return 0;
    }
    KVPrepareEmbeddedEngine();
    TKVConsoleMessageService messages;
    const QString missing = KVMissingClientLibrary();
    if (!missing.isEmpty()) {
        messages.ShowMessage(KVMissingLibraryMessage(missing), mtError, mbOK, QStringLiteral("Error"));
        return 1;
    }
    // Before the first attach, so that the engine's handlers do not replace ours.
    KVInstallTerminationHandlers();

    QTextStream out(stdout);
    TdmMain dm(&messages);
    if (!dm.AppDriveReadOnly())
        KVRemoveStalePartFiles(dm.DataFolder());
    QString fileName = arguments.File;
    if (fileName.isEmpty()) {
        fileName = DemoDataBaseFileName(dm);
        if (!EnsureDemoDataBase(fileName, messages))
            return 2;
    }

    int errorCode = 0;
    const int result = dm.DataBaseConnect(fileName, dm.UserLogin(), errorCode);
    if (result != kvcrOk || !dm.GetDBConnected()) {
        KVReportConnectResult(messages, result, errorCode);
        out << dm.GetModeStr() << Qt::endl;
        PrintPaths(out, dm.Paths());
        return 1;
    }

    out << QFileInfo(dm.GetCurrentDataBaseFileName()).fileName() << Qt::endl
        << QStringLiteral("DBID: %1").arg(dm.GetCurrentDBId()) << Qt::endl
        << dm.GetModeStr() << Qt::endl
        << dm.GetCurrentDBVersionStr() << Qt::endl
        << dm.GetCurrentDBDescription() << Qt::endl;
    PrintPaths(out, dm.Paths());

    const int closed = dm.DataBaseDisconnect(errorCode);
    KVReportDisconnectResult(messages, closed, errorCode);
    // The options are written when the data module goes.
    return closed == kvcrOk ? 0 : 1;
}

int RunWindow(int argc, char *argv[])
{
    TKVApplication app(argc, argv);
    const TKVEngineShutdown engine;
    KVSetApplicationLook(app);
    KVInstallRussian(app);
    KVPrepareEmbeddedEngine();

    const QString missing = KVMissingClientLibrary();
    if (!missing.isEmpty()) {
        TfrmMessage::Execute(KVMissingLibraryMessage(missing), mtError, mbOK, QStringLiteral("Error"));
        return 1;
    }

    // A termination signal ends the program the ordinary way: the event
    // loops end, then every window closes without questions, the database
    // is closed and the options are written as the main window goes.
    KVInstallTerminationHandlers([](int) {
        if (TfrmMain *main = KVMainForm())
            main->SetTerminating();
        QCoreApplication::exit(0);
    });

    TfrmMain window;
    QObject::connect(&window, &TfrmMain::MainFormClosed, &app, [] { QCoreApplication::exit(0); });
    if (!window.DM().AppDriveReadOnly())
        KVRemoveStalePartFiles(window.DM().DataFolder());
    // Temporaries of files a killed run was writing, and its package copies.
    KVRemoveStartUpLeftovers(window.DM().AppDriveReadOnly() ? QString() : window.DM().DataFolder());
    KVRemoveStalePackageCopies();
    QString fileName = FileArgument(QCoreApplication::arguments());
    // The first start: no options file and no database yet. Looked at
    // before the demonstration database is made below.
    const QString demoFile = DemoDataBaseFileName(window.DM());
    if (fileName.isEmpty() && !QFileInfo::exists(QDir(window.DM().ConfigFolder()).filePath(KVOptionsFileName()))
        && !QFileInfo::exists(demoFile))
        window.SetFirstStart(demoFile);
    if (!fileName.isEmpty()) {
        fileName = KVStartUpDatabaseName(fileName);
    } else if (!window.DM().AppDriveReadOnly() && !QFileInfo::exists(demoFile)) {
        // The first run makes the demonstration database, and the
        // connection dialog proposes it.
        window.SetStartUpPreparation(QStringLiteral("Создание демонстрационной базы данных..."), [&window, demoFile] {
            if (EnsureDemoDataBase(demoFile, window.Messages()) && window.DM().Options().LastConnectDataBase.isEmpty())
                window.DM().Options().LastConnectDataBase = demoFile;
        });
    }
    window.SetStartUpFile(fileName);
    if (window.DM().Options().AppWinMaximize)
        window.showMaximized();
    else
        window.show();
    const int result = app.exec();
    window.SetTerminating();
    window.ShutDown();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    if (StatusMode(argc, argv))
        return RunStatus(argc, argv);
    return RunWindow(argc, argv);
}
