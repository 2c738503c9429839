// Package export and import of a generated catalogue (100 000 element
// types with 10 parameters each, all classes), each against the bare copy
// of the same rows through the database layer in the same run:
//
// - export: the engine writing the package against one transaction on
//   each side that copies the rows of the nine tables, statements
//   prepared once;
// - import: the engine merging the package into an empty database of
//   another DBID against reading the package once and inserting every row
//   with a commit per block of the exchange limit (1000 rows).
//
//   build/benchmarks/bench_exchange [element-types] [folder]
//
// The files go into a temporary folder inside FOLDER (default: the system's
// temporary folder). The last two lines are "ratio export/bare" and
// "ratio import/bare" (target at most 2 each).

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "exchange/core/KVPackage.h"
#include "exchange/core/KVPackageExport.h"
#include "exchange/core/KVPackageImport.h"
#include "model/DataBase.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Converts the text to UTF-8 for printf and flushes at once, so each result line shows up as soon
// as it is printed, even when the output is piped.
void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

// Reads the elapsed time in nanoseconds and returns fractional milliseconds, so short phases keep
// their precision; for example, 1 500 000 ns gives 1.5 ms.
double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// Log sink handed to both the exporter and the importer. It counts the lines and keeps only the
// latest one, which main prints as the reason when an export or import fails.
struct TCountLog : IKVLog
{
    int Lines = 0;
    QString Last;
    void AddLogLine(const QString &ALine) override
    {
        ++Lines;
        Last = ALine;
    }
};

// The columns the nine tables carry in a package.
const QList<QPair<QString, QString>> &Tables()
{
    // Built once, on the first call. Each column list is separated by ", ", and both Params and
    // BareCopy split on exactly that separator. The order of the columns in each list also fixes
    // the order of the placeholders in the INSERT.
    static const QList<QPair<QString, QString>> tables = {
        {QStringLiteral("T_CLASS"), QStringLiteral("DBID, ID, PARENTDBID, PARENTID, S_NAME, S_DESCRIPTION, ICONID, V_FLAG, "
                                                   "C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_CASE"), QStringLiteral("DBID, ID, S_TYPENAME, S_DESCRIPTION, V_PINCOUNT, V_MOUNTTYPE, B_IMAGE, "
                                                  "V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_MAKER"), QStringLiteral("DBID, ID, S_NAME, S_URL, S_DESCRIPTION, V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_UNIT"), QStringLiteral("DBID, ID, S_PREFIX, S_NAMEDEF, S_NAME, S_DESCRIPTION, V_FLAG, C_TIMESTAMP, "
                                                  "U_TIMESTAMP")},
        {QStringLiteral("T_BASE_PARAM"), QStringLiteral("DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                                                        "S_DESCRIPTION, V_SELVALTYPE, UPID, V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_ELEMENT_TYPE"), QStringLiteral("DBID, ID, CLASSDBID, CLASSID, CASEDBID, CASEID, MAKERDBID, "
                                                          "MAKERID, S_TYPENAME, S_MARKING, S_DESCRIPTION, B_IMAGE, "
                                                          "S_DATASHEET, V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_PARAM"), QStringLiteral("DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                                                   "UNITDBID, UNITID, S_NAME, S_DESCRIPTION, V_MINVAL, V_TYPEVAL, "
                                                   "V_MAXVAL, S_STRVAL, V_BOOLVAL, S_TESTCOND, UPID, V_FLAG, "
                                                   "C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_PIN"), QStringLiteral("DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, V_NUM, S_NAME, S_DESCRIPTION, "
                                                 "V_ASSIGN, V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
        {QStringLiteral("T_ELEMENT_ANALOG"), QStringLiteral("DBID, ID, PELEMENTTYPEDBID, PELEMENTTYPEID, AELEMENTTYPEDBID, "
                                                            "AELEMENTTYPEID, V_FUNCTIONAL, V_FEATURES, V_CASE, V_PINOUT, "
                                                            "S_TEXT, V_FLAG, C_TIMESTAMP, U_TIMESTAMP")},
    };
    return tables;
}

// Turns a column list into named placeholders in the same order, with AExtra appended last. For
// example, "DBID, ID" with ":VAR_R_TIMESTAMP" gives ":VAR_DBID, :VAR_ID, :VAR_R_TIMESTAMP".
QString Params(const QString &AColumns, const QString &AExtra = {})
{
    QStringList params;
    for (const QString &column : AColumns.split(QStringLiteral(", ")))
        params << QStringLiteral(":VAR_") + column;
    if (!AExtra.isEmpty())
        params << AExtra;
    return params.join(QStringLiteral(", "));
}

// Copies every row of the nine tables from ASource into ATarget: one cursor
// per table, one prepared INSERT; with AWithReceived the R_TIMESTAMP of an
// import is written too. ABlock > 0 commits the target every ABlock rows.
qint64 BareCopy(TKVConnection &ASource, TKVConnection &ATarget, bool AWithReceived, int ABlock)
{
    qint64 rows = 0;
    // One transaction per side spans all nine tables, so the copy is timed as one piece. The
    // source is committed only after the target's final commit.
    ASource.Transaction().Start(true);
    ATarget.Transaction().Start();
    // Taken once, so every row written in this copy gets the same R_TIMESTAMP.
    const QDateTime now = QDateTime::currentDateTime();
    for (const auto &[table, columns] : Tables()) {
        TKVQuery read(ASource, QStringLiteral("SELECT %1 FROM %2").arg(columns, table));
        const QString insertSql = AWithReceived
            ? QStringLiteral("INSERT INTO %1 (%2, R_TIMESTAMP) VALUES (%3)").arg(table, columns, Params(columns, QStringLiteral(":VAR_R_TIMESTAMP")))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, Params(columns));
        // Prepared once per table and reused for every row of that table. It is replaced when the
        // loop moves on to the next table.
        auto insert = std::make_unique<TKVQuery>(ATarget, insertSql);
        const QStringList names = columns.split(QStringLiteral(", "));
        std::vector<QString> params;
        std::vector<TKVField> fields;
        // Parameter names and field handles are resolved once, before the rows are read. They are
        // parallel vectors indexed together, so the work per row is only copying values.
        for (const QString &name : names) {
            params.push_back(QStringLiteral("VAR_") + name);
            fields.push_back(read.Field(name));
        }
        int inBlock = 0;
        for (read.Open(); !read.Eof(); read.Next()) {
            for (size_t i = 0; i < fields.size(); ++i)
                insert->SetValue(params[i], read.AsVariant(fields[i]));
            if (AWithReceived)
                insert->SetDateTime(QStringLiteral("VAR_R_TIMESTAMP"), now);
            insert->Execute();
            ++rows;
            // inBlock is declared inside the table loop, so the count restarts for each table.
            // With ABlock 1000 and a table of 2500 rows, the commits come after rows 1000 and
            // 2000. The last 500 rows go out with the next table's block or with the final commit.
            if (ABlock > 0 && ++inBlock == ABlock) {
                inBlock = 0;
                // A new transaction is started right after the commit, so the next Execute on the
                // target has one.
                ATarget.Transaction().Commit();
                ATarget.Transaction().Start();
            }
        }
        read.Close();
    }
    // Commits the rows after the last full block, or every row when ABlock is 0.
    ATarget.Transaction().Commit();
    ASource.Transaction().Commit();
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    KVPrepareEmbeddedEngine();
    const QStringList args = app.arguments();
    // The element-type count is floored at 100. "50" becomes 100, and a non-numeric argument
    // (toInt gives 0) also becomes 100.
    const int types = args.size() > 1 ? std::max(100, args[1].toInt()) : 100000;
    const QDir parent = args.size() > 2 ? QDir(args[2]) : QDir::temp();
    // The XXXXXX is replaced by random characters. The folder and every database in it are removed
    // when folderHolder goes out of scope, including at each early return.
    QTemporaryDir folderHolder(parent.filePath(QStringLiteral("bench-exchange-XXXXXX")));
    if (!folderHolder.isValid()) {
        Print(QStringLiteral("cannot make a temporary folder"));
        return 1;
    }
    const QDir folder(folderHolder.path());
    try {
        const QString source = folder.filePath(QStringLiteral("source.fdb"));
        // The source gets DBID 1011. The two import targets are created with 1012 and 1013, so
        // both imports land in databases of another DBID.
        KVCreateDatabase(source, 1011, QStringLiteral("Источник"));
        TKVConnection main;
        main.Attach(source);
        QElapsedTimer clock;
        clock.start();
        // Generation is timed on its own and does not enter either ratio.
        const TKVGenerateStats stats = KVGenerateCatalogue(main, types, 10);
        Print(QStringLiteral("catalogue of %1 element types, %2 parameters, %3 classes generated in %4 ms")
                  .arg(stats.ElementTypes)
                  .arg(stats.Params)
                  .arg(stats.Classes)
                  .arg(Ms(clock), 0, 'f', 0));

        // ---- export
        TKVUnitOfWork mainWork(main);
        TKVDataBase dataBase;
        // The exporter needs the source's descriptor. If it cannot be read, the error is printed
        // through the lambda and the run ends with 1.
        if (!KVReadDataBaseDescriptor(mainWork, main.FileName(), dataBase, [](const EKVError &e) { Print(e.Message()); }))
            return 1;
        TKVExportItemList items;
        // Every row of T_CLASS is added as an export item of kind itClass. These items are what
        // ExportData is given to write.
        mainWork.Read([&](TKVWork &AW) {
            TKVQuery &query = AW.Query(QStringLiteral("SELECT DBID, ID FROM T_CLASS"));
            for (query.Open(); !query.Eof(); query.Next())
                items.AddData(query.AsUInt(QStringLiteral("DBID")), query.AsUInt(QStringLiteral("ID")), itClass);
        });
        const QString package = folder.filePath(QStringLiteral("package.fdb"));
        TCountLog exportLog;
        TKVNoProgress progress;
        TKVConnection packageConnection;
        TKVPackageExport exporter(mainWork, dataBase, packageConnection, QStringLiteral("SYSDBA"), &progress, &exportLog);
        clock.restart();
        if (!exporter.ExportData(package, QDateTime::currentDateTime(), items)) {
            Print(QStringLiteral("export failed: %1").arg(exportLog.Last));
            return 1;
        }
        const double exported = Ms(clock);
        // Called before the bare copy runs on the same connection, main.
        mainWork.ClearStatements();

        const QString barePackage = folder.filePath(QStringLiteral("bare-package.fdb"));
        TKVConnection bare;
        // The bare package gets its tables from KVCreatePackageTables, so the bare export writes
        // into the same package tables that Tables lists.
        bare.Create(barePackage, 8192, false);
        KVCreatePackageTables(bare);
        clock.restart();
        // The bare export commits once at the end (ABlock 0) and writes no R_TIMESTAMP.
        const qint64 exportRows = BareCopy(main, bare, false, 0);
        const double bareExported = Ms(clock);
        bare.Detach();
        main.Detach();
        Print(QStringLiteral("export: engine %1 ms, bare copy %2 ms (%3 rows)")
                  .arg(exported, 0, 'f', 0)
                  .arg(bareExported, 0, 'f', 0)
                  .arg(exportRows));

        // ---- import into empty databases of another DBID
        const QString target = folder.filePath(QStringLiteral("target.fdb"));
        KVCreateDatabase(target, 1012, QStringLiteral("Приемник"));
        const QString bareTarget = folder.filePath(QStringLiteral("bare-target.fdb"));
        KVCreateDatabase(bareTarget, 1013, QStringLiteral("Приемник без проверок"));

        TKVConnection targetConnection;
        targetConnection.Attach(target);
        TKVUnitOfWork targetWork(targetConnection);
        TKVDataBase targetBase;
        if (!KVReadDataBaseDescriptor(targetWork, targetConnection.FileName(), targetBase,
                                      [](const EKVError &e) { Print(e.Message()); }))
            return 1;
        TCountLog importLog;
        TKVConnection importPackage;
        TKVPackageImport importer(targetWork, targetBase, importPackage, QStringLiteral("SYSDBA"), &progress, &importLog);
        int blocks = 0;
        // Keeps the latest count the importer reports. After the import, that value is printed as
        // the number of blocks.
        importer.OnBlockCommitted = [&](int ABlocks) { blocks = ABlocks; };
        clock.restart();
        if (!importer.ImportData(package, false)) {
            Print(QStringLiteral("import failed: %1").arg(importLog.Last));
            return 1;
        }
        const double imported = Ms(clock);
        targetWork.ClearStatements();
        targetConnection.Detach();

        TKVConnection bareSource;
        // The bare import reads the package file the engine wrote, so both imports start from the
        // same rows.
        bareSource.Attach(package);
        TKVConnection bareInto;
        bareInto.Attach(bareTarget);
        clock.restart();
        // The block size is the target's exchange limit, so the bare insert commits as often as
        // that limit dictates and also writes R_TIMESTAMP. This is the comparison the import ratio
        // rests on.
        const qint64 importRows = BareCopy(bareSource, bareInto, true, int(targetBase.ExcangeDataBlockLimit()));
        const double bareImported = Ms(clock);
        bareInto.Detach();
        bareSource.Detach();
        Print(QStringLiteral("import: engine %1 ms (%2 records, %3 blocks), bare insert %4 ms (%5 rows)")
                  .arg(imported, 0, 'f', 0)
                  .arg(importer.ImportedCount())
                  .arg(blocks)
                  .arg(bareImported, 0, 'f', 0)
                  .arg(importRows));

        // Each ratio divides the engine's time by the bare time. For example, 1800 ms against 1000
        // ms prints 1.80.
        Print(QStringLiteral("ratio export/bare %1").arg(exported / bareExported, 0, 'f', 2));
        Print(QStringLiteral("ratio import/bare %1").arg(imported / bareImported, 0, 'f', 2));
    } catch (const EKVError &e) {
        Print(QStringLiteral("failed: %1").arg(e.Message()));
        return 1;
    }
    return 0;
}
