// Opens the whole stock (100 000 stock items on a generated catalogue of
// 20 000 element types) through the program's main window, and prints the
// time next to that of the bare fetch of the same rows with the database
// client's own interface and text conversion, in the same run. Then it
// sorts the open list by quantity, nominal and revision, filters it,
// searches the stock by name, and lets five open stock windows re-read one
// item (what every window does after a quantity change moved it). The open
// and the bare fetch are each the median of three runs; every figure shows
// the elapsed time and the processor time of the process.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_stockbook [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). Without a display it runs offscreen. The
// last line is "ratio stock-open/bare" (opening the list ÷ the bare fetch).

#include "benchmarks/BenchStockSupport.h"
#include "app/MainBookHost.h"
#include "books/BookModel.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "schema/KVStockGenerator.h"
#include "stock/frmElementAvail.h"

#include <QApplication>
#include <QTemporaryDir>

using namespace KVBench;

namespace {

// The row statement of the whole stock, as the list prepares it.
const char KSelectStock[] =
    "SELECT TEA.ID, TEA.ELEMENTTYPEDBID, TEA.ELEMENTTYPEID, TEA.V_COUNT_FLOAT, TEA.V_NOMINAL, TEA.S_MARKING, "
    "TEA.S_CELL, TEA.S_TEXT, TEA.UNITNOMDBID, TEA.UNITNOMID, TEA.UNITCOUNTDBID, TEA.UNITCOUNTID, TEA.STORAGEID, "
    "TEA.S_TYPENAME, TET.S_TYPENAME AS ELEMENTTYPENAME, TC.ICONID AS ELEMENTTYPEICONID, "
    "TCS.S_TYPENAME AS CASETYPENAME, TU0.S_PREFIX AS UNITNOMPREFIX, TU1.S_PREFIX AS UNITCOUNTPREFIX, "
    "TS.S_NAME AS STORAGENAME, TEA.C_TIMESTAMP, TEA.U_TIMESTAMP "
    "FROM T_ELEMENT_AVAIL TEA "
    "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID "
    "LEFT JOIN T_CLASS TC ON TC.DBID = TET.CLASSDBID AND TC.ID = TET.CLASSID "
    "LEFT JOIN T_CASE TCS ON TCS.DBID = TET.CASEDBID AND TCS.ID = TET.CASEID "
    "LEFT JOIN T_UNIT TU0 ON TU0.DBID = TEA.UNITNOMDBID AND TU0.ID = TEA.UNITNOMID "
    "LEFT JOIN T_UNIT TU1 ON TU1.DBID = TEA.UNITCOUNTDBID AND TU1.ID = TEA.UNITCOUNTID "
    "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID";

// One stock item as the bare fetch keeps it: texts as strings, numbers as
// numbers.
struct TBareItem
{
    quint32 Key[9] = {};
    double Count = 0;
    double Nominal = 0;
    bool NominalPresent = false;
    QString Texts[8];
    qint32 Icon = -1;
    ISC_TIMESTAMP Moments[2] = {};
};

// Fetches every stock item with the client's own interface (no layer of the
// program in between) and keeps them in memory. Times the transaction, the
// statement and the fetch; the attachment is made before.
TTime BareFetch(const QString &AFile, int *AItems)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IProvider *provider = master->getDispatcher();
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr;
    TTime time;
    try {
        attachment = BareAttach(master, status, provider, AFile, true);
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        transaction = BareReadTransaction(status, attachment);
        IStatement *statement = attachment->prepare(&status, transaction, 0, KSelectStock, 3,
                                                    IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *out = statement->getOutputMetadata(&status);
        const unsigned count = out->getCount(&status);
        std::vector<TBareColumn> c(count);
        std::vector<unsigned> types(count);
        for (unsigned i = 0; i < count; ++i) {
            c[i].Offset = out->getOffset(&status, i);
            c[i].NullOffset = out->getNullOffset(&status, i);
            types[i] = out->getType(&status, i);
        }
        std::vector<unsigned char> buffer(out->getMessageLength(&status));
        std::vector<TBareItem> items;
        IResultSet *cursor = statement->openCursor(&status, transaction, nullptr, nullptr, out, 0);
        const unsigned char *data = buffer.data();
        while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
            TBareItem row;
            const int keys[] = {0, 1, 2, 8, 9, 10, 11, 12};
            for (int k = 0; k < 8; ++k)
                row.Key[k] = quint32(ReadInt(data, c[size_t(keys[k])], types[size_t(keys[k])]));
            row.Count = ReadDouble(data, c[3]);
            row.NominalPresent = !IsNull(data, c[4]);
            row.Nominal = ReadDouble(data, c[4]);
            const int texts[] = {5, 6, 7, 13, 14, 16, 17, 18};
            for (int k = 0; k < 8; ++k)
                row.Texts[k] = ReadText(data, c[size_t(texts[k])]);
            row.Icon = IsNull(data, c[15]) ? -1 : qint32(ReadInt(data, c[15], types[15]));
            for (int m = 0; m < 2; ++m)
                std::memcpy(&row.Moments[m], data + c[size_t(20 + m)].Offset, sizeof(ISC_TIMESTAMP));
            items.push_back(std::move(row));
        }
        cursor->close(&status);
        out->release();
        statement->free(&status);
        transaction->commit(&status);
        transaction = nullptr;
        time.Wall = Ms(timer);
        time.Cpu = CpuMs() - cpu;
        *AItems = int(items.size());
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException &AError) {
        PrintBareError(master, "bare fetch", AError);
        if (transaction)
            transaction->release();
        if (attachment)
            attachment->release();
        *AItems = 0;
    }
    provider->release();
    status.dispose();
    return time;
}

QString Figure(const QString &AWhat, int ARows, const TTime &ATime, const QString &AMore = QString())
{
    return RowsFigure(AWhat, 30, ARows, ATime, 8, AMore);
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTemporaryDir folder(BenchFolderTemplate(args));
    const QString file = folder.filePath(QStringLiteral("stock.fdb"));
    try {
        MakeStockBenchDatabase(file);

        UseProgramOptions(folder.path());
        TKVConsoleMessageService messages;
        TTime bare;
        TTime open;
        QList<QPair<QString, double>> steps;
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;
            // The engine's page cache is shared by the attachments of this
            // process: a first fetch warms it for both sides.
            int items = 0;
            BareFetch(file, &items);
            std::vector<TTime> bares;
            for (int run = 0; run < 3; ++run)
                bares.push_back(BareFetch(file, &items));
            bare = Median(bares);
            Print(Figure(QStringLiteral("bare fetch:"), items, bare, QStringLiteral("; runs %1").arg(Runs(bares))));

            // The main window's command, the window closed between runs.
            QAction *command = main.Command(QStringLiteral("actElementAvail"));
            std::vector<TTime> opens;
            int shown = 0;
            for (int run = 0; run < 3; ++run) {
                if (!CloseActiveWindow<TfrmElementAvail>(main)) {
                    Print(QStringLiteral("the list did not close"));
                    return 1;
                }
                opens.push_back(Timed([&] { command->trigger(); }));
                TfrmElementAvail *window = ActiveWindow<TfrmElementAvail>(main);
                if (!window) {
                    Print(QStringLiteral("the list did not open"));
                    return 1;
                }
                shown = window->Frame()->ShownCount();
            }
            open = Median(opens);
            Print(Figure(QStringLiteral("open the whole stock:"), shown, open,
                         QStringLiteral("; runs %1").arg(Runs(opens))));

            T_frmBook *frame = ActiveWindow<TfrmElementAvail>(main)->Frame();
            const auto step = [&](const char *AName, const QString &AWhat, const TTime &ATime) {
                Print(Figure(AWhat, frame->ShownCount(), ATime));
                steps.append({QLatin1String(AName), ATime.Wall});
            };
            step("sort_count", QStringLiteral("sort by quantity:"),
                 Timed([&] { ClickHeader(frame, TKVElementAvailBookData::colCount); }));
            step("sort_nominal", QStringLiteral("sort by nominal:"),
                 Timed([&] { ClickHeader(frame, TKVElementAvailBookData::colNominal); }));
            step("sort_revision", QStringLiteral("sort by revision:"),
                 Timed([&] { ClickHeader(frame, TKVElementAvailBookData::colRevision); }));
            step("filter", QStringLiteral("filter \"77\":"), Timed([&] { SetFilter(frame, QStringLiteral("77")); }));
            step("clear_filter", QStringLiteral("clear filter:"), Timed([&] { SetFilter(frame, QString()); }));

            // A search by name opens a window of its own.
            TKVBookHost &host = KVMainBookHost(main);
            int found = 0;
            const TTime search = Timed([&] {
                QWidget *window = KVOpenElementAvailByName(host, QStringLiteral("RC0001*"));
                if (auto *list = qobject_cast<TfrmElementAvail *>(window))
                    found = list->Frame()->ShownCount();
            });
            Print(Figure(QStringLiteral("search by name \"RC0001*\":"), found, search,
                         QStringLiteral("; target under 300 ms")));
            steps.append({QStringLiteral("search_name_ms"), search.Wall});

            // One item re-read by five open stock windows, as after a count
            // change that moved it: the whole stock, the name search, the
            // item's old and new place and its element type.
            const TKVElementAvail &item = static_cast<TKVElementAvailBookData &>(frame->Data()).Item(0);
            const quint32 itemId = item.Id();
            const TKVElementAvailBookData &all = static_cast<TKVElementAvailBookData &>(frame->Data());
            quint32 otherPlace = item.StorageId();
            for (int row = 1; row < all.Count() && otherPlace == item.StorageId(); ++row)
                otherPlace = all.Item(row).StorageId();
            KVOpenElementAvailOnStorage(host, item.StorageId());
            KVOpenElementAvailOnStorage(host, otherPlace);
            if (item.ElementTypeId() != 0)
                KVOpenElementAvailOnElementType(host, item.ElementTypeDBId(), item.ElementTypeId());
            Settle();
            const int windows = main.Registry().WindowsOfKind(KVElementAvailWindowKind()).size();
            const TTime refresh = Timed([&] { KVRefreshElementAvailInRB(host, itemId); });
            Print(QStringLiteral("%1 item %2 in %3 windows in %4 ms (processor %5 ms); target under 50 ms")
                      .arg(QStringLiteral("re-read one item:").leftJustified(30))
                      .arg(itemId)
                      .arg(windows)
                      .arg(refresh.Wall, 0, 'f', 1)
                      .arg(refresh.Cpu, 0, 'f', 1));
            steps.append({QStringLiteral("reread_item_ms"), refresh.Wall});
            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());
        for (const auto &[name, ms] : steps)
            Print(QStringLiteral("ratio %1 %2").arg(name).arg(ms, 0, 'f', 1));
        Print(QStringLiteral("ratio stock-open/bare_processor %1").arg(open.Cpu / bare.Cpu, 0, 'f', 3));
        Print(QStringLiteral("ratio stock-open/bare %1").arg(open.Wall / bare.Wall, 0, 'f', 3));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}
