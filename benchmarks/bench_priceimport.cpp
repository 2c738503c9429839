// The price-list import of 10 000 rows into a database of 100 000 element
// types, against the same statements run bare (prepared once, no unit of
// work, no log) with a commit per row, in the same run. Every tenth row
// names no element type. Each side runs twice, first inserting the prices of
// its own supplier, then updating them; the sums are compared. A line for a
// handful of lookups by UPCASE(S_TYPENAME), which no index serves, shows
// what the upper-cased name index saves; a line for reading the list from a
// workbook. Then a list of 100 000 rows, one for every element type, is
// imported into the prices of a third supplier, with its elapsed and
// processor time.
//
//   build/benchmarks/bench_priceimport [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). The last lines are "ratio
// priceimport100k_s" (the list of 100 000 rows, elapsed seconds; target
// under 30) and, the very last, "ratio priceimport/bare" (target at most 2).

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "exchange/ExportGrid.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsWriter.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "suppliers/core/PriceImport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace {

void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

double Ms(const QElapsedTimer &ATimer)
{
    return double(ATimer.nsecsElapsed()) / 1e6;
}

// Processor time of the whole process (the engine's threads included), ms.
double CpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct TCountLog : IKVLog
{
    int Lines = 0;
    void AddLogLine(const QString &) override { ++Lines; }
};

// The same statements as the import, prepared once, one transaction per row.
double RunBare(TKVConnection &AConnection, const TKVExportGrid &ASheet, quint32 ASupplierId, int &AWritten)
{
    TKVQuery find(AConnection);
    TKVQuery exists(AConnection);
    TKVQuery update(AConnection);
    TKVQuery insert(AConnection);
    TKVTransaction &transaction = AConnection.Transaction();
    QElapsedTimer timer;
    timer.start();
    AWritten = 0;
    for (int r = 1; r < ASheet.RowCount(); ++r) {
        transaction.Start();
        if (!find.Prepared()) {
            find.Prepare(QStringLiteral(
                "SELECT FIRST 1 SKIP 0 DBID, ID FROM T_ELEMENT_TYPE WHERE UPPER(S_TYPENAME) = :VAR_ELEMENTTYPENAMESTR;"));
            exists.Prepare(QStringLiteral(
                "SELECT ID FROM T_ELEMENT_SUPPLIER WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID "
                "AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID AND SUPPLIERID = :VAR_SUPPLIERID;"));
            update.Prepare(QStringLiteral(
                "UPDATE T_ELEMENT_SUPPLIER SET V_PRICE = :VAR_V_PRICE, S_TEXT = :VAR_S_TEXT, V_FLAG = :VAR_V_FLAG, "
                "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID "
                "AND ELEMENTTYPEID = :VAR_ELEMENTTYPEID AND SUPPLIERID = :VAR_SUPPLIERID;"));
            insert.Prepare(QStringLiteral(
                "INSERT INTO T_ELEMENT_SUPPLIER (ID, ELEMENTTYPEDBID, ELEMENTTYPEID, SUPPLIERID, V_PRICE, S_TEXT, "
                "V_FLAG, C_TIMESTAMP, U_TIMESTAMP) VALUES (NULL, :VAR_ELEMENTTYPEDBID, :VAR_ELEMENTTYPEID, "
                ":VAR_SUPPLIERID, :VAR_V_PRICE, :VAR_S_TEXT, :VAR_V_FLAG, :VAR_C_TIMESTAMP, NULL);"));
        }
        find.SetText(QStringLiteral("VAR_ELEMENTTYPENAMESTR"), ASheet.Text(0, r).trimmed().toUpper());
        find.Open();
        if (!find.Eof()) {
            const quint32 dbid = find.AsUInt(QStringLiteral("DBID"));
            const quint32 id = find.AsUInt(QStringLiteral("ID"));
            find.Close();
            exists.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), dbid);
            exists.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), id);
            exists.SetInt(QStringLiteral("VAR_SUPPLIERID"), ASupplierId);
            exists.Open();
            const bool stored = !exists.Eof();
            exists.Close();
            TKVQuery &write = stored ? update : insert;
            write.SetInt(QStringLiteral("VAR_ELEMENTTYPEDBID"), dbid);
            write.SetInt(QStringLiteral("VAR_ELEMENTTYPEID"), id);
            write.SetInt(QStringLiteral("VAR_SUPPLIERID"), ASupplierId);
            write.SetDouble(QStringLiteral("VAR_V_PRICE"), QLocale().toDouble(ASheet.Text(1, r)));
            write.SetTextOrNull(QStringLiteral("VAR_S_TEXT"), ASheet.Text(2, r).trimmed());
            write.SetNull(QStringLiteral("VAR_V_FLAG"));
            write.SetDateTime(stored ? QStringLiteral("VAR_U_TIMESTAMP") : QStringLiteral("VAR_C_TIMESTAMP"),
                              QDateTime::currentDateTime());
            write.Execute();
            ++AWritten;
        } else {
            find.Close();
        }
        transaction.Commit();
    }
    return Ms(timer);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QStringList args = app.arguments();
    QTemporaryDir folder(args.size() > 1 ? QDir(args[1]).filePath(QStringLiteral("bench-XXXXXX"))
                                         : QDir::temp().filePath(QStringLiteral("bench-XXXXXX")));
    const QString file = folder.filePath(QStringLiteral("prices.fdb"));
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        KVCreateDatabase(file, 1011, QStringLiteral("bench"), [](TKVConnection &AConnection) {
            KVGenerateCatalogue(AConnection, 100000, 1);
            AConnection.Transaction().Start();
            AConnection.ExecuteImmediate(QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (1, 'import')"));
            AConnection.ExecuteImmediate(QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (2, 'bare')"));
            AConnection.ExecuteImmediate(QStringLiteral("INSERT INTO T_SUPPLIER (ID, S_NAME) VALUES (3, 'whole')"));
            AConnection.Transaction().Commit();
        });
        Print(QStringLiteral("100000 element types written in %1 ms").arg(Ms(timer), 0, 'f', 0));

        TKVConnection connection;
        connection.Attach(file);
        // Every tenth element type, in lower case with blanks around; every
        // tenth row a name that is not there.
        TKVExportGrid sheet(3, 10001);
        {
            connection.Transaction().Start(true);
            TKVQuery names(connection, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE MOD(ID, 10) = 0 ROWS 10000"));
            names.Open();
            for (int r = 1; r <= 10000 && !names.Eof(); ++r, names.Next()) {
                const QString name = r % 10 == 0 ? QStringLiteral("NO-SUCH-%1").arg(r) : names.AsString(QStringLiteral("S_TYPENAME"));
                sheet.SetText(0, r, QStringLiteral(" %1 ").arg(name.toLower()));
                sheet.SetText(1, r, QLocale().toString(r * 0.25, 'f', 2));
                sheet.SetText(2, r, r % 3 == 0 ? QString() : QStringLiteral("note %1").arg(r));
            }
            names.Close();
            connection.Transaction().Commit();
        }

        // The same list as a workbook opened into a grid, as the window does.
        {
            const QString xls = folder.filePath(QStringLiteral("prices.xls"));
            KVWriteXls(sheet, xls);
            QElapsedTimer clock;
            clock.start();
            const TKVExportGrid read = KVReadXls(xls);
            Print(QStringLiteral("a workbook of %1 rows read in %2 ms").arg(read.RowCount()).arg(Ms(clock), 0, 'f', 0));
        }

        TKVUnitOfWork work(connection);
        TKVNoProgress progress;
        TCountLog log;
        TKVPriceImport import(work, progress, log);
        import.SetSupplier(1);
        double bare = 0;
        double imported = 0;
        for (const char *pass : {"insert", "update"}) {
            int written = 0;
            const double b = RunBare(connection, sheet, 2, written);
            QElapsedTimer clock;
            clock.start();
            const bool ok = import.Import(&sheet, false);
            const double i = Ms(clock);
            Print(QStringLiteral("%1: bare %2 ms (%3 rows), import %4 ms (%5 rows, %6)")
                      .arg(QLatin1String(pass))
                      .arg(b, 0, 'f', 0)
                      .arg(written)
                      .arg(i, 0, 'f', 0)
                      .arg(import.ImportedCount())
                      .arg(ok ? QStringLiteral("ok") : QStringLiteral("FAILED")));
            bare += b;
            imported += i;
        }

        // Lookups without the index, for comparison.
        {
            connection.Transaction().Start(true);
            TKVQuery scan(connection, QStringLiteral(
                "SELECT FIRST 1 SKIP 0 DBID, ID FROM T_ELEMENT_TYPE WHERE UPCASE(S_TYPENAME) = :VAR_ELEMENTTYPENAMESTR;"));
            QElapsedTimer clock;
            clock.start();
            for (int r = 1; r <= 20; ++r) {
                scan.SetText(QStringLiteral("VAR_ELEMENTTYPENAMESTR"), sheet.Text(0, r).trimmed().toUpper());
                scan.Open();
                scan.Close();
            }
            Print(QStringLiteral("a lookup by UPCASE(S_TYPENAME) without index: %1 ms").arg(Ms(clock) / 20, 0, 'f', 1));
            connection.Transaction().Commit();
        }

        // Every element type once, in the order the catalogue holds them.
        double wholeSeconds = 0;
        {
            TKVExportGrid whole(3, 100001);
            connection.Transaction().Start(true);
            TKVQuery names(connection, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE ORDER BY ID"));
            int r = 1;
            for (names.Open(); r <= 100000 && !names.Eof(); ++r, names.Next()) {
                whole.SetText(0, r, names.AsString(QStringLiteral("S_TYPENAME")));
                whole.SetText(1, r, QLocale().toString(r * 0.01, 'f', 2));
                whole.SetText(2, r, r % 3 == 0 ? QString() : QStringLiteral("note %1").arg(r));
            }
            names.Close();
            connection.Transaction().Commit();
            TKVPriceImport wholeImport(work, progress, log);
            wholeImport.SetSupplier(3);
            const double cpu = CpuMs();
            QElapsedTimer clock;
            clock.start();
            const bool ok = wholeImport.Import(&whole, false);
            const double ms = Ms(clock);
            Print(QStringLiteral("100000 rows into 100000 element types: %1 ms (processor %2 ms), %3 rows, %4; "
                                 "target under 30 s")
                      .arg(ms, 0, 'f', 0)
                      .arg(CpuMs() - cpu, 0, 'f', 0)
                      .arg(wholeImport.ImportedCount())
                      .arg(ok ? QStringLiteral("ok") : QStringLiteral("FAILED")));
            wholeSeconds = ms / 1000;
        }
        connection.Detach();
        Print(QStringLiteral("ratio priceimport100k_s %1").arg(wholeSeconds, 0, 'f', 2));
        Print(QStringLiteral("ratio priceimport/bare %1").arg(imported / bare, 0, 'f', 2));
    } catch (const EKVError &e) {
        Print(e.Kind() + QStringLiteral(": ") + e.Message());
        return 1;
    }
    return 0;
}
