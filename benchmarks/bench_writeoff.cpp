// Times the write-off of a project's parts from the stock: a project with
// 500 lines, each bound to a stock item of its own, built for 10 devices.
// Reading the plan (one transaction) and reducing the 500 stock items (one
// other transaction) are timed apart and together; each figure is the
// median of five runs.
//
//   bench_writeoff [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). The last line is "ratio writeoff_ms"
// (the whole write-off, plan and reduction, in milliseconds).

#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "schema/KVSchema.h"
#include "stock/core/ProjectWriteOff.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int SLines = 500;
constexpr int SDevices = 10;
constexpr int SRuns = 5;

void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> AValues)
{
    std::sort(AValues.begin(), AValues.end());
    return AValues[AValues.size() / 2];
}

// Stock items 1..500 holding 100 000 each, and project 1 with one line per
// item (1 to 3 per device).
void Fill(TKVConnection &AConnection)
{
    AConnection.Transaction().Start();
    AConnection.ExecuteImmediate(QStringLiteral("INSERT INTO T_STORAGE (ID, S_NAME) VALUES (1, 'Склад')"));
    AConnection.ExecuteImmediate(QStringLiteral(
        "INSERT INTO T_PROJECT (ID, S_NAME, V_COUNTDEV_SCHEDULED, V_COUNTDEV_COMPLETE, F_PROGRESS, V_FLAG) "
        "VALUES (1, 'Проект', 20, 0, 1, 0)"));
    {
        TKVQuery item(AConnection, QStringLiteral(
                                       "INSERT INTO T_ELEMENT_AVAIL (ID, S_TYPENAME, STORAGEID, S_CELL, V_COUNT_FLOAT, "
                                       "V_FLAG) VALUES (:VAR_ID, :VAR_NAME, 1, :VAR_CELL, 100000, 0)"));
        TKVQuery line(AConnection, QStringLiteral("INSERT INTO T_PROJECT_ITEM (ID, PROJECTID, ELEMENTAVAILID, "
                                                  "V_COUNT_FLOAT, V_FLAG) VALUES (:VAR_ID, 1, :VAR_AVAIL, :VAR_N, 0)"));
        for (int i = 1; i <= SLines; ++i) {
            item.SetInt(QStringLiteral("VAR_ID"), i);
            item.SetText(QStringLiteral("VAR_NAME"), QStringLiteral("Элемент %1").arg(i));
            item.SetText(QStringLiteral("VAR_CELL"), QStringLiteral("A%1").arg(i % 40));
            item.Execute();
            item.Close();
            line.SetInt(QStringLiteral("VAR_ID"), i);
            line.SetInt(QStringLiteral("VAR_AVAIL"), i);
            line.SetDouble(QStringLiteral("VAR_N"), 1 + i % 3);
            line.Execute();
            line.Close();
        }
    }
    AConnection.Transaction().Commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder(args.size() > 1 ? QDir(args[1]).filePath(QStringLiteral("bench-XXXXXX"))
                                         : QDir::temp().filePath(QStringLiteral("bench-XXXXXX")));
    if (!folder.isValid()) {
        Print(QStringLiteral("cannot make a temporary folder"));
        return 1;
    }
    const QString file = folder.filePath(QStringLiteral("writeoff.fdb"));
    KVCreateDatabase(file, 1011, QStringLiteral("bench"), Fill);

    TKVConsoleMessageService messages;
    TdmMain dm(&messages);
    int error = 0;
    dm.DataBaseConnect(file, dm.UserLogin(), error);
    if (!dm.GetDBConnected()) {
        Print(QStringLiteral("cannot connect to %1").arg(file));
        return 1;
    }
    TKVNoProgress progress;
    std::vector<double> plans, applies, totals;
    for (int run = 0; run < SRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        TKVWriteOffPlan plan;
        if (!KVPlanWriteOff(dm, 1, SDevices, plan) || int(plan.Lines.size()) != SLines)
            return 1;
        const double planned = Ms(timer);
        if (!KVApplyWriteOff(dm, plan, progress))
            return 1;
        const double total = Ms(timer);
        plans.push_back(planned);
        applies.push_back(total - planned);
        totals.push_back(total);
    }
    dm.DataBaseDisconnect(error);
    Print(QStringLiteral("write-off of %1 stock items for %2 devices, median of %3 runs")
              .arg(SLines)
              .arg(SDevices)
              .arg(SRuns));
    Print(QStringLiteral("plan (one transaction)   %1 ms").arg(Median(plans), 0, 'f', 1));
    Print(QStringLiteral("reduce (one transaction) %1 ms").arg(Median(applies), 0, 'f', 1));
    Print(QStringLiteral("ratio writeoff_ms %1").arg(Median(totals), 0, 'f', 1));
    return 0;
}
