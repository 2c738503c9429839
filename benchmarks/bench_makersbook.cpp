// Opens the makers book through the program's main window on a new database
// with many makers and prints the time to open it, to sort, filter and
// refresh it, next to the time the same rows take to fetch into strings with
// the database client's own interface, in the same run. The open, the bare
// fetch and the refresh are each the median of three runs; every figure
// shows the elapsed time and the processor time of the process.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_makersbook [makers, default 100000]
//
// Without a display it runs offscreen. The last lines are ratios, the very
// last one "ratio makersbook_open" (opening the book ÷ the bare fetch).

#include "benchmarks/BenchSupport.h"
#include "books/frmBookWindow.h"
#include "core/DriveInfo.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

using namespace KVBench;

namespace {

const char KSelectMakers[] = "SELECT DBID, ID, S_NAME, S_DESCRIPTION, S_URL, C_TIMESTAMP, U_TIMESTAMP, "
                             "R_TIMESTAMP FROM T_MAKER";

// ---------------------------------------------------------------- bare fetch

// One row as the bare fetch keeps it: the texts as strings, the rest as the
// engine gives it.
struct TBareRow
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Name;
    QString Description;
    QString Url;
    ISC_TIMESTAMP Moments[3] = {};
    bool MomentNull[3] = {};
};

// Fetches every row of the makers book with the client's own interface (no
// layer of the program in between) and keeps them in memory. Times the
// transaction, the statement and the fetch; the attachment is made before.
TTime BareFetch(const QString &AFile, int *ARows)
{
    using namespace Firebird;
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    IProvider *provider = master->getDispatcher();
    IAttachment *attachment = nullptr;
    ITransaction *transaction = nullptr;
    IStatement *statement = nullptr;
    IMessageMetadata *meta = nullptr;
    IResultSet *cursor = nullptr;
    TTime time;
    try {
        attachment = BareAttach(master, status, provider, AFile, true);

        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuMs();
        transaction = BareReadTransaction(status, attachment);
        statement = attachment->prepare(&status, transaction, 0, KSelectMakers, 3, IStatement::PREPARE_PREFETCH_METADATA);
        meta = statement->getOutputMetadata(&status);
        const unsigned count = meta->getCount(&status);
        std::vector<TBareColumn> columns(count);
        for (unsigned i = 0; i < count; ++i) {
            columns[i].Offset = meta->getOffset(&status, i);
            columns[i].NullOffset = meta->getNullOffset(&status, i);
        }
        std::vector<unsigned char> buffer(meta->getMessageLength(&status));
        std::vector<TBareRow> rows;
        cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
        while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
            const unsigned char *data = buffer.data();
            TBareRow row;
            row.DBId = quint32(ReadInt(data, columns[0]));
            row.Id = quint32(ReadInt(data, columns[1]));
            row.Name = ReadText(data, columns[2]);
            row.Description = ReadText(data, columns[3]);
            row.Url = ReadText(data, columns[4]);
            for (int m = 0; m < 3; ++m) {
                row.MomentNull[m] = IsNull(data, columns[size_t(5 + m)]);
                std::memcpy(&row.Moments[m], data + columns[size_t(5 + m)].Offset, sizeof(ISC_TIMESTAMP));
            }
            rows.push_back(std::move(row));
        }
        cursor->close(&status);
        cursor = nullptr;
        statement->free(&status);
        statement = nullptr;
        transaction->commit(&status);
        transaction = nullptr;
        time.Wall = Ms(timer);
        time.Cpu = CpuMs() - cpu;
        *ARows = int(rows.size());
        meta->release();
        meta = nullptr;
        attachment->detach(&status);
        attachment = nullptr;
    } catch (const FbException &AError) {
        PrintBareError(master, "bare fetch", AError);
        if (cursor)
            cursor->release();
        if (statement)
            statement->release();
        if (meta)
            meta->release();
        if (transaction)
            transaction->release();
        if (attachment)
            attachment->release();
        *ARows = 0;
    }
    provider->release();
    status.dispose();
    return time;
}

// ---------------------------------------------------------------- the book

QAction *RefreshAction(T_frmBook *AFrame)
{
    for (QAction *action : AFrame->findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("&Обновить"))
            return action;
    }
    return nullptr;
}

QString Figure(const QString &AWhat, int ARows, const TTime &ATime, const QString &AMore = QString())
{
    return RowsFigure(AWhat, 24, ARows, ATime, 7, AMore);
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int makers = args.size() > 1 ? args[1].toInt() : 100000;
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("makers.fdb"));
    try {
        KVPrepareEmbeddedEngine();
        QElapsedTimer timer;
        timer.start();
        KVCreateDatabase(file, 1011, QStringLiteral("bench"));
        FillMakers(file, makers);
        Print(QStringLiteral("platform %1; database with %2 makers written in %3 ms")
                  .arg(QGuiApplication::platformName())
                  .arg(makers)
                  .arg(Ms(timer), 0, 'f', 0));

        // The program's options: no splash, no connection dialog, no
        // what's-new page.
        UseProgramOptions(folder.path());

        TKVConsoleMessageService messages;
        TTime bare;
        TTime open;
        TTime refresh;
        QList<QPair<QString, double>> steps;
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;

            // The engine's page cache is shared by the attachments of this
            // process: a first fetch warms it for both sides. Each figure
            // of the open and the fetch is the median of three runs.
            int rows = 0;
            BareFetch(file, &rows);
            std::vector<TTime> bares;
            for (int run = 0; run < 3; ++run)
                bares.push_back(BareFetch(file, &rows));
            bare = Median(bares);
            Print(Figure(QStringLiteral("bare fetch:"), rows, bare, QStringLiteral("; runs %1").arg(Runs(bares))));

            // Opened with the main window's command, closed and opened again.
            QAction *command = main.Command(QStringLiteral("actMakers"));
            std::vector<TTime> opens;
            int shown = 0;
            for (int run = 0; run < 3; ++run) {
                if (!CloseActiveWindow<TfrmBook>(main)) {
                    Print(QStringLiteral("the makers book did not close"));
                    return 1;
                }
                opens.push_back(Timed([&] { command->trigger(); }));
                TfrmBook *window = ActiveWindow<TfrmBook>(main);
                if (!window) {
                    Print(QStringLiteral("the makers book did not open"));
                    return 1;
                }
                shown = window->Frame()->ShownCount();
            }
            open = Median(opens);
            Print(Figure(QStringLiteral("open the book:"), shown, open, QStringLiteral("; runs %1").arg(Runs(opens))));

            T_frmBook *frame = ActiveWindow<TfrmBook>(main)->Frame();
            const auto report = [&](const QString &AWhat, const TTime &ATime) {
                Print(Figure(AWhat, frame->ShownCount(), ATime));
            };
            // Each step against its target of 100 ms, for the ratio lines.
            const auto step = [&](const char *AName, const QString &AWhat, const TTime &ATime) {
                report(AWhat, ATime);
                steps.append({QLatin1String(AName), ATime.Wall / 100.0});
            };
            step("filter", QStringLiteral("filter \"77\":"), Timed([&] { SetFilter(frame, QStringLiteral("77")); }));
            step("clear_filter", QStringLiteral("clear filter:"), Timed([&] { SetFilter(frame, QString()); }));
            step("sort", QStringLiteral("sort by name:"), Timed([&] { ClickHeader(frame, 0); }));
            step("reverse_sort", QStringLiteral("sort descending:"), Timed([&] { ClickHeader(frame, 0); }));
            step("filter_sorted", QStringLiteral("filter \"77\" (sorted):"),
                 Timed([&] { SetFilter(frame, QStringLiteral("77")); }));
            step("clear_filter_sorted", QStringLiteral("clear filter (sorted):"),
                 Timed([&] { SetFilter(frame, QString()); }));

            QAction *refreshAction = RefreshAction(frame);
            if (!refreshAction) {
                Print(QStringLiteral("no refresh command"));
                return 1;
            }
            std::vector<TTime> refreshes;
            for (int run = 0; run < 3; ++run)
                refreshes.push_back(Timed([&] { refreshAction->trigger(); }));
            refresh = Median(refreshes);
            report(QStringLiteral("refresh (sorted):"), refresh);

            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());
        for (const auto &[name, ratio] : steps)
            Print(QStringLiteral("ratio %1_vs_100ms %2").arg(name).arg(ratio, 0, 'f', 3));
        Print(QStringLiteral("ratio refresh_vs_open %1").arg(refresh.Wall / open.Wall, 0, 'f', 3));
        Print(QStringLiteral("ratio open_vs_bare_processor %1").arg(open.Cpu / bare.Cpu, 0, 'f', 3));
        Print(QStringLiteral("ratio open_vs_bare %1").arg(open.Wall / bare.Wall, 0, 'f', 3));
        Print(QStringLiteral("ratio makersbook_open %1").arg(open.Wall / bare.Wall, 0, 'f', 3));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}
