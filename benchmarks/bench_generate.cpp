// Writes a large synthetic catalogue into a new database in a temporary
// folder and prints how long it took; then times a text search over the
// element type names with UPCASE against the engine's own UPPER, against
// UPCASE variants with longer parameters and against the expression the
// name and marking searches use.
//
//   bench_generate [element types, default 100000] [parameters per type, default 10]

#include "db/KVConnection.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "schema/KVSchemaSql.h"
#include "model/Errors.h"
#include "model/RecordHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Converts the text to UTF-8 and flushes after each line, so timings appear as they are measured.
void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

// Best of three runs of a COUNT over all element types.
double TimeSearch(TKVConnection &ADb, const QString &AExpression, qint64 *ACount)
{
    // Starts far above any real time, so the first run always replaces it.
    double best = 1e300;
    // Prepared once with AExpression spliced into the text. The pattern "%7%" counts names
    // containing a 7, with "/" as the escape character, and both parameters are bound once for all
    // three runs.
    TKVQuery query(ADb, QStringLiteral("SELECT COUNT(*) AS N FROM T_ELEMENT_TYPE WHERE %1 LIKE :VAR_FINDSTR ESCAPE :VAR_ESCAPESYMBOL")
                            .arg(AExpression));
    query.SetText(QStringLiteral("VAR_FINDSTR"), QStringLiteral("%7%"));
    query.SetText(QStringLiteral("VAR_ESCAPESYMBOL"), QStringLiteral("/"));
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The timed span covers the open, reading N and the close. Taking the minimum of three
        // runs keeps the fastest and drops slower outliers.
        query.Open();
        *ACount = query.AsInt(QStringLiteral("N"));
        query.Close();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int elements = args.size() > 1 ? args[1].toInt() : 100000;
    const int params = args.size() > 2 ? args[2].toInt() : 10;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.fdb"));
    try {
        QElapsedTimer total;
        total.start();
        qint64 fillMs = 0;
        TKVGenerateStats stats;
        // The fill runs inside the callback given to KVCreateDatabase. fillMs covers only the
        // generation, while total also includes creating the file, and both are printed.
        KVCreateDatabase(path, 1011, QStringLiteral("bench"), [&](TKVConnection &ADb) {
            QElapsedTimer fill;
            fill.start();
            stats = KVGenerateCatalogue(ADb, elements, params);
            fillMs = fill.elapsed();
        });
        Print(QStringLiteral("generate: %1 element types, %2 parameters: %3 s (file complete after %4 s)")
                  .arg(stats.ElementTypes)
                  .arg(stats.Params)
                  .arg(double(fillMs) / 1000.0, 0, 'f', 2)
                  .arg(double(total.elapsed()) / 1000.0, 0, 'f', 2));

        TKVConnection db;
        db.Attach(path);
        // The UPCASE_n functions are created and committed before the read transaction, so the
        // searches can call them.
        db.Transaction().Start();
        for (int length : {255, 1024, 8191}) {
            // Each function returns UPPER of its argument through a VARCHAR of the given length.
            // Comparing them isolates what the parameter length costs against UPPER and against
            // UPCASE.
            db.ExecuteImmediate(QStringLiteral("CREATE FUNCTION UPCASE_%1 (I_TEXT VARCHAR(%1)) RETURNS VARCHAR(%1) "
                                               "DETERMINISTIC AS BEGIN RETURN UPPER(:I_TEXT); END").arg(length));
        }
        db.Transaction().Commit();
        db.Transaction().Start(true);
        qint64 count = 0;
        // The built-in UPPER is the baseline. Each later line prints its time as a multiple of it;
        // for example, 30 ms against 12 ms prints x2.50.
        const double upper = TimeSearch(db, QStringLiteral("UPPER(S_TYPENAME)"), &count);
        Print(QStringLiteral("search over %1 names, %2 found:").arg(stats.ElementTypes).arg(count));
        Print(QStringLiteral("  UPPER (built in)        %1 ms").arg(upper, 0, 'f', 1));
        const double upcase = TimeSearch(db, QStringLiteral("UPCASE(S_TYPENAME)"), &count);
        // A field width of -15 left-aligns the label in 15 characters, so the times line up.
        Print(QStringLiteral("  UPCASE %1 %2 ms  x%3")
                  .arg(QStringLiteral("VARCHAR(%1)").arg(KVUpcaseTextLength), -15)
                  .arg(upcase, 0, 'f', 1)
                  .arg(upcase / upper, 0, 'f', 2));
        for (int length : {255, 1024, 8191}) {
            const double time = TimeSearch(db, QStringLiteral("UPCASE_%1(S_TYPENAME)").arg(length), &count);
            Print(QStringLiteral("  UPCASE_%1 %2 ms  x%3")
                      .arg(QStringLiteral("%1 VARCHAR(%1)").arg(length), -16)
                      .arg(time, 0, 'f', 1)
                      .arg(time / upper, 0, 'f', 2));
        }
        // The searches of names and markings compare through this.
        const double folded = TimeSearch(db, KVSearchColumn(QStringLiteral("S_TYPENAME")), &count);
        // The label printed is the generated expression itself.
        Print(QStringLiteral("  %1 %2 ms  x%3")
                  .arg(KVSearchColumn(QStringLiteral("S_TYPENAME")))
                  .arg(folded, 0, 'f', 1)
                  .arg(folded / upper, 0, 'f', 2));
        db.Transaction().Commit();
        db.Detach();
    } catch (const EKVError &e) {
        Print(QStringLiteral("error: %1").arg(e.Message()));
        return 1;
    }
    return 0;
}
