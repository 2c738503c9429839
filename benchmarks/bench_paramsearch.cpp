// Times the parametric search with three range conditions over a class of
// 50 000 element types with 10 parameters each (a generated catalogue): the
// one statement that finds the passing element types through the index on
// the parameters' base parameter key. Prints the median of five runs with
// the number of element types found.
//
//   build/benchmarks/bench_paramsearch [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). The last line is "ratio paramsearch_ms"
// (the median in milliseconds).

#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "search/core/ParamSearchEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Processor time of the whole process (the embedded engine's threads
// included), in milliseconds: on a busy machine it tells the work apart
// from the waiting.
double CpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

void Print(const QString &AText)
{
    std::printf("%s\n", qPrintable(AText));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder(args.size() > 1 ? QDir(args[1]).filePath(QStringLiteral("bench-XXXXXX"))
                                         : QDir::temp().filePath(QStringLiteral("bench-XXXXXX")));
    // KOVRIN_BENCH_DB names a catalogue to reuse (made there when missing).
    const QString kept = qEnvironmentVariable("KOVRIN_BENCH_DB");
    const QString file = kept.isEmpty() ? folder.filePath(QStringLiteral("catalogue.fdb")) : kept;
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        if (kept.isEmpty() || !QFile::exists(file))
            KVCreateDatabase(file, 1011, QStringLiteral("bench"),
                             [](TKVConnection &AConnection) { KVGenerateCatalogue(AConnection, 50000, 10, {}, 50000); });
        Print(QStringLiteral("catalogue of 50000 element types with 10 parameters written in %1 ms")
                  .arg(timer.elapsed()));

        TKVConnection db;
        db.Attach(file);
        // What the program does on connecting: the indices a later build
        // adds, and fresh statistics of the parameter indices.
        timer.restart();
        KVEnsureSchemaAdditions(db);
        Print(QStringLiteral("indices and statistics brought up to date in %1 ms").arg(timer.elapsed()));
        TKVUnitOfWork work(db);
        TKVParamSearchList conditions;
        conditions.SetParamSearchUnion(psuMatchAll);
        int classTypes = 0;
        work.Read([&](TKVWork &AWork) {
            TKVQuery &largest = AWork.Query(QStringLiteral(
                "SELECT FIRST 1 CLASSDBID, CLASSID, COUNT(*) AS N FROM T_ELEMENT_TYPE GROUP BY CLASSDBID, CLASSID "
                "ORDER BY 3 DESC"));
            largest.Open();
            const quint32 classDBId = largest.AsUInt(QStringLiteral("CLASSDBID"));
            const quint32 classId = largest.AsUInt(QStringLiteral("CLASSID"));
            classTypes = int(largest.AsInt(QStringLiteral("N")));
            largest.Close();
            conditions.SetPSClassData(classDBId, classId);
            // Three base parameters of the class, each with the middle half
            // of its typical values as the range.
            TKVQuery &params = AWork.Query(QStringLiteral(
                "SELECT FIRST 3 TBP.DBID, TBP.ID, (SELECT MIN(V_TYPEVAL) FROM T_PARAM P WHERE P.BASEPARAMDBID = TBP.DBID "
                "AND P.BASEPARAMID = TBP.ID) AS LO, (SELECT MAX(V_TYPEVAL) FROM T_PARAM P WHERE P.BASEPARAMDBID = "
                "TBP.DBID AND P.BASEPARAMID = TBP.ID) AS HI FROM T_BASE_PARAM TBP WHERE TBP.CLASSDBID = :C1 AND "
                "TBP.CLASSID = :C2 ORDER BY TBP.ID"));
            params.SetInt(QStringLiteral("C1"), qint32(classDBId));
            params.SetInt(QStringLiteral("C2"), qint32(classId));
            for (params.Open(); !params.Eof(); params.Next()) {
                const double lo = params.AsDouble(QStringLiteral("LO"));
                const double hi = params.AsDouble(QStringLiteral("HI"));
                conditions.AddData(params.AsUInt(QStringLiteral("DBID")), params.AsUInt(QStringLiteral("ID")),
                                   QString(), false, pstNumericInRange, lo + (hi - lo) / 4, hi - (hi - lo) / 4,
                                   QString(), false, false);
            }
            params.Close();
        });
        Print(QStringLiteral("class %1:%2 holds %3 element types; %4 range conditions, all must hold")
                  .arg(conditions.PSClassDBId())
                  .arg(conditions.PSClassId())
                  .arg(classTypes)
                  .arg(conditions.Count()));
        Print(QStringLiteral("statement: ") + KVParamSearchSql(conditions));

        std::vector<double> runs;
        std::vector<double> cpuRuns;
        size_t found = 0;
        for (int run = 0; run < 5; ++run) {
            QElapsedTimer t;
            t.start();
            const double cpu = CpuMs();
            work.Read([&](TKVWork &AWork) { found = KVFindElementTypesByParamSearch(AWork, conditions).size(); });
            runs.push_back(double(t.nsecsElapsed()) / 1e6);
            cpuRuns.push_back(CpuMs() - cpu);
            Print(QStringLiteral("run %1: %2 ms (processor %3 ms), %4 element types found")
                      .arg(run + 1)
                      .arg(runs.back(), 0, 'f', 1)
                      .arg(cpuRuns.back(), 0, 'f', 1)
                      .arg(found));
        }
        std::sort(runs.begin(), runs.end());
        std::sort(cpuRuns.begin(), cpuRuns.end());
        work.ClearStatements();
        db.Detach();
        Print(QStringLiteral("time: the search returns its list in %1 ms (median; processor %2 ms); target 300 ms")
                  .arg(runs[runs.size() / 2], 0, 'f', 1)
                  .arg(cpuRuns[cpuRuns.size() / 2], 0, 'f', 1));
        Print(QStringLiteral("ratio paramsearch_ms %1").arg(runs[runs.size() / 2], 0, 'f', 1));
    } catch (const std::exception &AError) {
        Print(QStringLiteral("error: %1").arg(QString::fromUtf8(AError.what())));
        return 1;
    }
    return 0;
}
