// Times the parametric search with three range conditions over a class of
// 50 000 element types with 10 parameters each (a generated catalogue). The
// parameters of the three searched base parameters are stored in three
// prefixes of their unit (a third each in the base unit, in milli and in
// kilo), so the conditions are tested by magnitude. Prints, each with the
// number of element types found:
// - the median of five runs of the statement alone (one branch per unit,
//   through the value indices), as a database without the change notes of
//   its parameters is searched;
// - the first search of the attachment, which reads the rows of the three
//   base parameters into memory, beside the bare fetch of the same rows
//   through the client's own interface;
// - the median of five runs of the search as the program runs it (the kept
//   rows, after the change notes are checked), for "диапазон пересекается с"
//   and then for "в диапазоне";
// - the median of three loads of the element type list in the parametric
//   search mode with the "в диапазоне" conditions, on an attachment of its
//   own as the program opens the database: the statement joined to the
//   class, then the rows of the class kept by the keys found on the kept
//   parameter rows (after one load that reads them).
//
//   build/benchmarks/bench_paramsearch [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). The last line is "ratio paramsearch_ms"
// (the median processor time of "в диапазоне", in milliseconds).

#include "catalogue/core/ElementTypeBook.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVProgramTables.h"
#include "schema/KVSchema.h"
#include "search/core/KeptParamValues.h"
#include "search/core/ParamSearchEngine.h"
#include "catalogue/core/UnitScale.h"

#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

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

// The first three base parameters of the largest class, whose values the
// search conditions test.
struct TSearched
{
    quint32 ClassDBId = 0;
    quint32 ClassId = 0;
    int ClassTypes = 0;
    std::vector<std::pair<quint32, quint32>> BaseParams;
};

TSearched ReadSearched(TKVWork &AWork)
{
    TSearched searched;
    TKVQuery &largest = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 CLASSDBID, CLASSID, COUNT(*) AS N FROM T_ELEMENT_TYPE GROUP BY CLASSDBID, CLASSID "
        "ORDER BY 3 DESC"));
    largest.Open();
    searched.ClassDBId = largest.AsUInt(QStringLiteral("CLASSDBID"));
    searched.ClassId = largest.AsUInt(QStringLiteral("CLASSID"));
    searched.ClassTypes = int(largest.AsInt(QStringLiteral("N")));
    largest.Close();
    TKVQuery &params = AWork.Query(QStringLiteral(
        "SELECT FIRST 3 TBP.DBID, TBP.ID FROM T_BASE_PARAM TBP WHERE TBP.CLASSDBID = :C1 AND TBP.CLASSID = :C2 "
        "ORDER BY TBP.ID"));
    params.SetInt(QStringLiteral("C1"), qint32(searched.ClassDBId));
    params.SetInt(QStringLiteral("C2"), qint32(searched.ClassId));
    for (params.Open(); !params.Eof(); params.Next())
        searched.BaseParams.emplace_back(params.AsUInt(QStringLiteral("DBID")), params.AsUInt(QStringLiteral("ID")));
    params.Close();
    return searched;
}

// Stores a third of the values of each searched base parameter in milli and
// a third in kilo of its unit (the values scaled to match), once per
// database: a unit "м<base>" present means it was done.
void StoreInThreePrefixes(TKVConnection &ADb)
{
    TKVUnitOfWork work(ADb);
    work.Write([](TKVWork &AWork) {
        const TSearched searched = ReadSearched(AWork);
        TKVQuery &maxId = AWork.Query(QStringLiteral("SELECT MAX(ID) AS N FROM T_UNIT"));
        maxId.Open();
        qint32 nextId = qint32(maxId.AsInt(QStringLiteral("N"))) + 1;
        maxId.Close();
        for (const auto &[dbid, id] : searched.BaseParams) {
            TKVQuery &unit = AWork.Query(QStringLiteral(
                "SELECT TU.DBID, TU.S_PREFIX FROM T_BASE_PARAM TBP JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND "
                "TU.ID = TBP.UNITID WHERE TBP.DBID = :D AND TBP.ID = :I"));
            unit.SetInt(QStringLiteral("D"), qint32(dbid));
            unit.SetInt(QStringLiteral("I"), qint32(id));
            unit.Open();
            const qint32 unitDBId = qint32(unit.AsInt(QStringLiteral("DBID")));
            const QString base = unit.AsString(QStringLiteral("S_PREFIX"));
            unit.Close();
            const struct { const char16_t *Prefix; int Rest; const char *Scale; } prefixes[] = {
                {u"м", 1, "1000"}, {u"к", 2, "0.001"}};
            for (const auto &prefix : prefixes) {
                const QString symbol = QString::fromUtf16(prefix.Prefix) + base;
                if (!KVUnitScale(symbol).Known)
                    continue;
                TKVQuery &exists = AWork.Query(QStringLiteral("SELECT COUNT(*) AS N FROM T_UNIT WHERE S_PREFIX = :S"));
                exists.SetText(QStringLiteral("S"), symbol);
                exists.Open();
                const bool done = exists.AsInt(QStringLiteral("N")) > 0;
                exists.Close();
                if (done)
                    continue;
                const qint32 unitId = nextId++;
                TKVQuery &insert = AWork.Query(QStringLiteral(
                    "INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (:D, :I, :S, :S)"));
                insert.SetInt(QStringLiteral("D"), unitDBId);
                insert.SetInt(QStringLiteral("I"), unitId);
                insert.SetText(QStringLiteral("S"), symbol);
                insert.Execute();
                insert.Close();
                TKVQuery &update = AWork.Query(QStringLiteral(
                    "UPDATE T_PARAM SET UNITDBID = :UD, UNITID = :UI, V_MINVAL = V_MINVAL * %1, "
                    "V_TYPEVAL = V_TYPEVAL * %1, V_MAXVAL = V_MAXVAL * %1 WHERE BASEPARAMDBID = :D AND "
                    "BASEPARAMID = :I AND MOD(ID, 3) = :R").arg(QLatin1String(prefix.Scale)));
                update.SetInt(QStringLiteral("UD"), unitDBId);
                update.SetInt(QStringLiteral("UI"), unitId);
                update.SetInt(QStringLiteral("D"), qint32(dbid));
                update.SetInt(QStringLiteral("I"), qint32(id));
                update.SetInt(QStringLiteral("R"), prefix.Rest);
                update.Execute();
                update.Close();
            }
        }
    });
}

// The rows of the searched base parameters as the first search of an
// attachment reads them (element type, unit, the three numbers), fetched
// with the client's own interface on the attachment, no layer of the
// program in between, and kept in memory. Answers the rows fetched.
size_t BareFetchRows(TKVConnection &ADb, const std::vector<std::pair<quint32, quint32>> &ABaseParams)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    struct TRow
    {
        quint32 Key[4];
        double Values[3];
        unsigned Present;
    };
    std::vector<TRow> rows;
    try {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version};
        ITransaction *transaction = ADb.Handle()->startTransaction(&status, sizeof(tpb), tpb);
        const char *sql = "SELECT ELEMENTTYPEDBID, ELEMENTTYPEID, UNITDBID, UNITID, V_MINVAL, V_TYPEVAL, V_MAXVAL "
                          "FROM T_PARAM WHERE BASEPARAMID = ? AND BASEPARAMDBID = ?";
        IStatement *statement = ADb.Handle()->prepare(&status, transaction, 0, sql, 3,
                                                      IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *in = statement->getInputMetadata(&status);
        IMessageMetadata *out = statement->getOutputMetadata(&status);
        std::vector<unsigned char> inBuffer(in->getMessageLength(&status));
        std::vector<unsigned char> buffer(out->getMessageLength(&status));
        unsigned offsets[7];
        unsigned nulls[7];
        for (unsigned i = 0; i < 7; ++i) {
            offsets[i] = out->getOffset(&status, i);
            nulls[i] = out->getNullOffset(&status, i);
        }
        for (const auto &[dbid, id] : ABaseParams) {
            const ISC_LONG inputs[2] = {ISC_LONG(id), ISC_LONG(dbid)};
            for (unsigned i = 0; i < 2; ++i) {
                std::memcpy(inBuffer.data() + in->getOffset(&status, i), &inputs[i], sizeof(ISC_LONG));
                const ISC_SHORT notNull = 0;
                std::memcpy(inBuffer.data() + in->getNullOffset(&status, i), &notNull, sizeof(notNull));
            }
            IResultSet *cursor = statement->openCursor(&status, transaction, in, inBuffer.data(), out, 0);
            while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
                TRow row{};
                for (unsigned i = 0; i < 7; ++i) {
                    ISC_SHORT null;
                    std::memcpy(&null, buffer.data() + nulls[i], sizeof(null));
                    if (null)
                        continue;
                    row.Present |= 1u << i;
                    if (i < 4)
                        std::memcpy(&row.Key[i], buffer.data() + offsets[i], sizeof(ISC_LONG));
                    else
                        std::memcpy(&row.Values[i - 4], buffer.data() + offsets[i], sizeof(double));
                }
                rows.push_back(row);
            }
            cursor->close(&status);
        }
        out->release();
        in->release();
        statement->free(&status);
        transaction->commit(&status);
    } catch (const FbException &AError) {
        char text[1024];
        master->getUtilInterface()->formatStatus(text, sizeof(text), AError.getStatus());
        Print(QStringLiteral("bare fetch failed: %1").arg(QString::fromUtf8(text)));
    }
    status.dispose();
    return rows.size();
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

        {
            TKVConnection prepare;
            prepare.Attach(file);
            timer.restart();
            StoreInThreePrefixes(prepare);
            prepare.Detach();
            Print(QStringLiteral("values of the searched parameters stored in three prefixes in %1 ms")
                      .arg(timer.elapsed()));
        }

        TKVConnection db;
        db.Attach(file);
        // What the program does on connecting: the indices a later build
        // adds, and fresh statistics of the parameter indices.
        timer.restart();
        KVEnsureSchemaAdditions(db);
        KVEnsureProgramTables(db);
        Print(QStringLiteral("indices, statistics and the program's tables brought up to date in %1 ms")
                  .arg(timer.elapsed()));
        TKVUnitOfWork work(db);
        TKVParamSearchList conditions;
        TKVParamSearchList overlaps;
        conditions.SetParamSearchUnion(psuMatchAll);
        overlaps.SetParamSearchUnion(psuMatchAll);
        int classTypes = 0;
        work.Read([&](TKVWork &AWork) {
            const TSearched searched = ReadSearched(AWork);
            classTypes = searched.ClassTypes;
            conditions.SetPSClassData(searched.ClassDBId, searched.ClassId);
            overlaps.SetPSClassData(searched.ClassDBId, searched.ClassId);
            // Each condition takes the middle half of the base parameter's
            // typical values, in its base unit.
            for (const auto &[dbid, id] : searched.BaseParams) {
                TKVQuery &range = AWork.Query(QStringLiteral(
                    "SELECT MIN(V_TYPEVAL) AS LO, MAX(V_TYPEVAL) AS HI FROM T_PARAM WHERE BASEPARAMDBID = :D AND "
                    "BASEPARAMID = :I AND UNITID = (SELECT UNITID FROM T_BASE_PARAM WHERE DBID = :D AND ID = :I)"));
                range.SetInt(QStringLiteral("D"), qint32(dbid));
                range.SetInt(QStringLiteral("I"), qint32(id));
                range.Open();
                const double lo = range.AsDouble(QStringLiteral("LO"));
                const double hi = range.AsDouble(QStringLiteral("HI"));
                range.Close();
                conditions.AddData(dbid, id, QString(), false, pstNumericInRange, lo + (hi - lo) / 4,
                                   hi - (hi - lo) / 4, QString(), false, false);
                overlaps.AddData(dbid, id, QString(), false, pstRangeOverlaps, lo + (hi - lo) / 4,
                                 hi - (hi - lo) / 4, QString(), false, false);
            }
        });
        Print(QStringLiteral("class %1:%2 holds %3 element types; %4 range conditions, all must hold")
                  .arg(conditions.PSClassDBId())
                  .arg(conditions.PSClassId())
                  .arg(classTypes)
                  .arg(conditions.Count()));
        work.Read([&](TKVWork &AWork) {
            Print(QStringLiteral("statement: ") + KVParamSearchSql(KVPlanParamSearch(AWork, conditions)));
        });

        // Each search as the program runs it (the first one of the
        // attachment reads the searched base parameters' rows into memory,
        // the later ones test the kept rows after checking the change
        // notes), and by the statement alone, as a database without the
        // notes (read-only) is searched.
        const auto measure = [&](const TKVParamSearchList &AConditions, const QString &ACaption, bool AStatement) {
            std::vector<double> runs;
            std::vector<double> cpuRuns;
            size_t found = 0;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer t;
                t.start();
                const double cpu = CpuMs();
                work.Read([&](TKVWork &AWork) {
                    found = AStatement ? KVFindElementTypesByStatement(AWork, KVPlanParamSearch(AWork, AConditions)).size()
                                       : KVFindElementTypesByParamSearch(AWork, AConditions).size();
                });
                runs.push_back(double(t.nsecsElapsed()) / 1e6);
                cpuRuns.push_back(CpuMs() - cpu);
                Print(QStringLiteral("%1, run %2: %3 ms (processor %4 ms), %5 element types found")
                          .arg(ACaption)
                          .arg(run + 1)
                          .arg(runs.back(), 0, 'f', 1)
                          .arg(cpuRuns.back(), 0, 'f', 1)
                          .arg(found));
            }
            std::sort(runs.begin(), runs.end());
            std::sort(cpuRuns.begin(), cpuRuns.end());
            Print(QStringLiteral("time, %1: the search returns its list in %2 ms (median; processor %3 ms); "
                                 "target 150 ms processor time")
                      .arg(ACaption)
                      .arg(runs[runs.size() / 2], 0, 'f', 1)
                      .arg(cpuRuns[cpuRuns.size() / 2], 0, 'f', 1));
            return cpuRuns[cpuRuns.size() / 2];
        };
        measure(overlaps, QStringLiteral("statement alone, диапазон пересекается с"), true);
        measure(conditions, QStringLiteral("statement alone, в диапазоне"), true);
        // What the first search of an attachment costs: it reads the rows
        // of the three base parameters into memory; beside it the bare
        // fetch of the same rows through the client's interface.
        std::vector<std::pair<quint32, quint32>> baseParams;
        work.Read([&](TKVWork &AWork) { baseParams = ReadSearched(AWork).BaseParams; });
        for (int run = 0; run < 2; ++run) {
            TKVKeptParamValues::Clear();
            QElapsedTimer t;
            t.start();
            double cpu = CpuMs();
            size_t found = 0;
            work.Read([&](TKVWork &AWork) { found = KVFindElementTypesByParamSearch(AWork, conditions).size(); });
            const double firstMs = double(t.nsecsElapsed()) / 1e6;
            const double firstCpu = CpuMs() - cpu;
            t.restart();
            cpu = CpuMs();
            const size_t bareRows = BareFetchRows(db, baseParams);
            Print(QStringLiteral("first search of the attachment (the rows read into memory), run %1: %2 ms "
                                 "(processor %3 ms), %4 element types found; bare fetch of the same %5 rows: "
                                 "%6 ms (processor %7 ms)")
                      .arg(run + 1)
                      .arg(firstMs, 0, 'f', 1)
                      .arg(firstCpu, 0, 'f', 1)
                      .arg(found)
                      .arg(bareRows)
                      .arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 1)
                      .arg(CpuMs() - cpu, 0, 'f', 1));
        }
        measure(overlaps, QStringLiteral("диапазон пересекается с"), false);
        const double rangeMs = measure(conditions, QStringLiteral("в диапазоне"), false);
        work.ClearStatements();
        db.Detach();

        // The search as the result window loads it: the rows of the class
        // that pass, then the values of their base parameters.
        {
            const QString programFolder = folder.filePath(QStringLiteral("program"));
            QDir().mkpath(programFolder);
            KVSetProgramFolderOverride(programFolder);
            TKVConsoleMessageService messages;
            TdmMain dm(&messages);
            int error = 0;
            dm.DataBaseConnect(file, dm.UserLogin(), error);
            if (!dm.GetDBConnected())
                throw std::runtime_error("cannot connect the data module");
            TKVNoProgress progress;
            const auto loadList = [&](bool AUseKept, const QString &ACaption) {
                KVInstallParamSearchStatement(AUseKept);
                std::vector<double> runs;
                std::vector<double> cpuRuns;
                int rows = 0;
                int values = 0;
                for (int run = 0; run < 3; ++run) {
                    const auto data = TKVElementTypeBookData::CreateOnParamSearch(&conditions);
                    QElapsedTimer t;
                    t.start();
                    const double cpu = CpuMs();
                    if (!data->LoadData(dm, progress))
                        throw std::runtime_error("the list did not load");
                    runs.push_back(double(t.nsecsElapsed()) / 1e6);
                    cpuRuns.push_back(CpuMs() - cpu);
                    rows = data->Count();
                    values = data->LoadedParamCount();
                    Print(QStringLiteral("list load, %1, run %2: %3 ms (processor %4 ms), %5 rows, %6 values")
                              .arg(ACaption)
                              .arg(run + 1)
                              .arg(runs.back(), 0, 'f', 1)
                              .arg(cpuRuns.back(), 0, 'f', 1)
                              .arg(rows)
                              .arg(values));
                }
                std::sort(runs.begin(), runs.end());
                std::sort(cpuRuns.begin(), cpuRuns.end());
                return std::make_pair(runs[1], cpuRuns[1]);
            };
            const auto byStatement = loadList(false, QStringLiteral("statement joined"));
            {
                // The first search of the attachment reads the kept rows.
                KVInstallParamSearchStatement(true);
                const auto data = TKVElementTypeBookData::CreateOnParamSearch(&conditions);
                QElapsedTimer t;
                t.start();
                data->LoadData(dm, progress);
                Print(QStringLiteral("list load, first on kept rows (the rows read into memory): %1 ms")
                          .arg(double(t.nsecsElapsed()) / 1e6, 0, 'f', 1));
            }
            const auto byKeys = loadList(true, QStringLiteral("kept rows"));
            Print(QStringLiteral("time, the result window's list of \"в диапазоне\": statement joined %1 ms "
                                 "(processor %2 ms), kept rows %3 ms (processor %4 ms) (medians)")
                      .arg(byStatement.first, 0, 'f', 1)
                      .arg(byStatement.second, 0, 'f', 1)
                      .arg(byKeys.first, 0, 'f', 1)
                      .arg(byKeys.second, 0, 'f', 1));
            dm.DataBaseDisconnect(error);
            KVSetProgramFolderOverride(QString());
        }
        Print(QStringLiteral("ratio paramsearch_ms %1").arg(rangeMs, 0, 'f', 1));
    } catch (const std::exception &AError) {
        Print(QStringLiteral("error: %1").arg(QString::fromUtf8(AError.what())));
        return 1;
    }
    return 0;
}
