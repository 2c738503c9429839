// The quick count change of one stock item through the program's main
// window, on 100 000 stock items (20 000 element types), with five stock
// windows open that all show the item: the whole stock, its place, its
// element type, a search by its name and a search by its marking. Each run
// opens the number dialog from the whole stock's "Количество" command and
// times from the dialog's OK to the row updated in every window (the
// events that follow processed). Figures show the elapsed time and the
// processor time of the process; the median of eleven runs is the result.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_quickcount [folder]
//
// The database is written into a temporary folder inside FOLDER (default:
// the system's temporary folder). Without a display it runs offscreen. The
// last line is "ratio quickcount_ms" (target under 50 ms).

#include "benchmarks/BenchStockSupport.h"
#include "app/MainBookHost.h"
#include "catalogue/SiValueEdit.h"
#include "core/KVMessageService.h"
#include "db/KVConnection.h"
#include "model/Errors.h"
#include "schema/KVCatalogueGenerator.h"
#include "schema/KVSchema.h"
#include "schema/KVStockGenerator.h"
#include "stock/frmChangeCount.h"
#include "stock/frmElementAvail.h"
#include "widgets/frmButtonRow.h"
#include "widgets/KVWindowRegistry.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace KVBench;

namespace {

T_frmElementAvail *FrameOf(QWidget *AWindow)
{
    auto *window = qobject_cast<TfrmElementAvail *>(AWindow);
    return window ? window->ElementAvailFrame() : nullptr;
}

// The quantity the row of AId shows in AFrame, or "-" when it has no row.
QString CountCell(const T_frmElementAvail *AFrame, quint32 AId)
{
    const int row = AFrame->ElementAvailData().IndexOfKey(KVLocalKey(AId));
    return row < 0 ? QStringLiteral("-")
                   : AFrame->ElementAvailData().Cell(row, TKVElementAvailBookData::colCount);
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
        std::vector<TTime> runs;
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;
            TKVBookHost &host = KVMainBookHost(main);
            main.Command(QStringLiteral("actElementAvail"))->trigger();
            Settle();
            T_frmElementAvail *all = FrameOf(ActiveWindow<TfrmElementAvail>(main));
            if (!all || all->ShownCount() == 0) {
                Print(QStringLiteral("the whole stock did not open"));
                return 1;
            }
            // A bound item with a marking, shown by every kind of window.
            const TKVElementAvailBookData &data = all->ElementAvailData();
            int row = 0;
            while (row < data.Count() && (data.Item(row).ElementTypeId() == 0 || data.Item(row).Marking().isEmpty()
                                          || data.Item(row).StorageId() == 0))
                ++row;
            if (row == data.Count()) {
                Print(QStringLiteral("no bound item with a marking and a place"));
                return 1;
            }
            const TKVElementAvail &item = data.Item(row);
            const quint32 itemId = item.Id();
            const QString name = item.ElementTypeName();
            const QString marking = item.Marking();
            QList<T_frmElementAvail *> frames{all};
            frames << FrameOf(KVOpenElementAvailOnStorage(host, item.StorageId()))
                   << FrameOf(KVOpenElementAvailOnElementType(host, item.ElementTypeDBId(), item.ElementTypeId()))
                   << FrameOf(KVOpenElementAvailByName(host, name))
                   << FrameOf(KVOpenElementAvailByMarking(host, marking));
            Settle();
            for (T_frmElementAvail *frame : frames) {
                if (!frame || frame->ElementAvailData().IndexOfKey(KVLocalKey(itemId)) < 0) {
                    Print(QStringLiteral("a stock window does not show item %1").arg(itemId));
                    return 1;
                }
            }
            Print(QStringLiteral("item %1 \"%2\" shown by %3 stock windows (%4 rows in the whole stock)")
                      .arg(itemId)
                      .arg(name)
                      .arg(main.Registry().WindowsOfKind(KVElementAvailWindowKind()).size())
                      .arg(all->ShownCount()));

            for (int run = 0; run < 11; ++run) {
                const QString typed = QString::number(1000 + run);
                all->SelectRecord(0, itemId);
                QElapsedTimer clock;
                double cpu = 0;
                bool answered = false;
                QTimer poll;
                poll.setInterval(0);
                QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
                    auto *dialog = qobject_cast<TfrmChangeCount *>(QApplication::activeModalWidget());
                    if (!dialog)
                        return;
                    poll.stop();
                    dialog->ValueEdit()->setText(typed);
                    answered = true;
                    cpu = CpuMs();
                    clock.start();
                    dialog->Buttons()->AcceptButton()->click();
                });
                poll.start();
                all->ChangeCount();
                Settle();
                const TTime time{answered ? Ms(clock) : 0.0, CpuMs() - cpu};
                poll.stop();
                for (T_frmElementAvail *frame : frames) {
                    if (CountCell(frame, itemId) != typed) {
                        Print(QStringLiteral("run %1: a window shows %2, not %3")
                                  .arg(run)
                                  .arg(CountCell(frame, itemId), typed));
                        return 1;
                    }
                }
                runs.push_back(time);
            }
            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());
        const TTime median = Median(runs);
        Print(QStringLiteral("%1 %2 ms (processor %3 ms); runs %4; target under 50 ms")
                  .arg(QStringLiteral("quick count, OK to 5 windows:").leftJustified(32))
                  .arg(median.Wall, 0, 'f', 1)
                  .arg(median.Cpu, 0, 'f', 1)
                  .arg(Runs(runs)));
        Print(QStringLiteral("ratio quickcount_ms %1").arg(median.Wall, 0, 'f', 1));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}
