// The program entry. For now a console program: it opens one database,
// prints what the status bar shows for it and closes it again.
//
//   kovrin [FILE]
//
// Without FILE the demonstration database demo.fdb of the program folder is
// opened, and made first when it is not there. Exit code 0 when the database
// opened, 1 when it did not, 2 when the demonstration database could not be
// made.

#include "app/core/DriveInfo.h"
#include "app/core/KVMessageService.h"
#include "app/core/KVTermination.h"
#include "app/core/dmMain.h"
#include "app/db/KVConnection.h"
#include "app/schema/KVDemoData.h"
#include "app/schema/KVSchema.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

QString DemoDataBaseFileName()
{
    return QDir(KVProgramFolder()).filePath(QStringLiteral("demo.fdb"));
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Kovrin"));
    KVPrepareEmbeddedEngine();
    // Before the first attach, so that the engine's handlers do not replace ours.
    KVInstallTerminationHandlers();

    QTextStream out(stdout);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    TKVConsoleMessageService messages;

    TdmMain dm(&messages);
    QString fileName = arguments.value(0);
    if (fileName.isEmpty()) {
        fileName = DemoDataBaseFileName();
        if (!EnsureDemoDataBase(fileName, messages))
            return 2;
    }

    int errorCode = 0;
    const int result = dm.DataBaseConnect(fileName, dm.UserLogin(), errorCode);
    if (result != kvcrOk || !dm.GetDBConnected()) {
        KVReportConnectResult(messages, result, errorCode);
        out << dm.GetModeStr() << Qt::endl;
        return 1;
    }

    out << dm.GetCurrentDataBaseFileName() << Qt::endl
        << QStringLiteral("DBID: %1").arg(dm.GetCurrentDBId()) << Qt::endl
        << dm.GetModeStr() << Qt::endl
        << dm.GetCurrentDBVersionStr() << Qt::endl
        << dm.GetCurrentDBDescription() << Qt::endl;

    const int closed = dm.DataBaseDisconnect(errorCode);
    KVReportDisconnectResult(messages, closed, errorCode);
    // The options are written when the data module goes.
    return closed == kvcrOk ? 0 : 1;
}
