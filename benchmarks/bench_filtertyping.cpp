// Types five characters into the filter line of the makers book, opened
// through the program's main window on a new database with many makers,
// and prints what each keystroke costs until the list shows its result,
// next to a bare scan in the same run: the same names folded and searched
// in memory, without model or view.
//
//   xvfb-run -a -s "-screen 0 1280x900x24" build-release/benchmarks/bench_filtertyping [makers, default 100000]
//
// The pause the filter line waits after the last key is no cost of the
// keystroke: the run sets it to nothing, so each step is the key, the
// filtering, the model's reset and the painting. Every step is typed five
// times from an empty line (the median counts); the first keystroke of a
// run also folds the names once. The last line is
// "ratio filter_keystroke_ms" (the slowest keystroke's median, ms).

#include "benchmarks/BenchSupport.h"
#include "books/frmBookWindow.h"
#include "books/core/BookTypes.h"
#include "core/KVMessageService.h"
#include "model/Errors.h"
#include "schema/KVSchema.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

using namespace KVBench;

namespace {

// The names the book shows (FillMakers writes them).
QStringList MakerNames(int ACount)
{
    QStringList names;
    names.reserve(ACount);
    for (int i = 1; i <= ACount; ++i)
        names << QStringLiteral("Maker %1 Завод").arg((quint32(i) * 2654435761u) % 1000003u);
    return names;
}

// Folds every name and searches it for the filter: the least work a
// keystroke can do.
TTime BareScan(const QStringList &ANames, const QString &AFilter, int *APassed)
{
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuMs();
    const QString filter = KVFoldFilter(AFilter);
    int passed = 0;
    for (const QString &name : ANames)
        passed += KVFoldFilter(name).contains(filter) ? 1 : 0;
    *APassed = passed;
    return {Ms(timer), CpuMs() - cpu};
}

// Types one character as a keyboard does (Cyrillic ones too).
void TypeCharacter(QWidget *AEdit, QChar ACharacter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ACharacter));
    QApplication::sendEvent(AEdit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ACharacter));
    QApplication::sendEvent(AEdit, &release);
}

} // namespace

int main(int argc, char *argv[])
{
    OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int makers = args.size() > 1 ? args[1].toInt() : 100000;
    const QString typed = QStringLiteral("7 Зав");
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
        UseProgramOptions(folder.path());

        const QStringList names = MakerNames(makers);
        TKVConsoleMessageService messages;
        constexpr int runs = 5;
        std::vector<std::vector<TTime>> steps(size_t(typed.size()));
        std::vector<int> shown(size_t(typed.size()));
        {
            TfrmMain main(&messages);
            if (!OpenMainWindow(main, file))
                return 1;
            main.Command(QStringLiteral("actMakers"))->trigger();
            Settle();
            TfrmBook *window = ActiveWindow<TfrmBook>(main);
            if (!window) {
                Print(QStringLiteral("the makers book did not open"));
                return 1;
            }
            T_frmBook *frame = window->Frame();
            Print(QStringLiteral("the book shows %1 rows").arg(frame->ShownCount()));
            auto *delay = frame->findChild<QTimer *>(QStringLiteral("FilterDelay"));
            if (!delay) {
                Print(QStringLiteral("the filter line has no pause to set"));
                return 1;
            }
            delay->setInterval(0);
            QLineEdit *edit = frame->FilterEdit();
            edit->setFocus();
            for (int run = 0; run < runs; ++run) {
                SetFilter(frame, QString());
                Settle();
                for (int i = 0; i < typed.size(); ++i) {
                    steps[size_t(i)].push_back(Timed([&] {
                        TypeCharacter(edit, typed.at(i));
                        while (frame->FilterPending())
                            QCoreApplication::processEvents();
                    }));
                    shown[size_t(i)] = frame->ShownCount();
                }
            }
            CloseMainWindow(main);
        }
        KVSetProgramFolderOverride(QString());

        double slowest = 0;
        for (int i = 0; i < typed.size(); ++i) {
            const QString text = typed.left(i + 1);
            int passed = 0;
            std::vector<TTime> bares;
            for (int run = 0; run < 3; ++run)
                bares.push_back(BareScan(names, text, &passed));
            const TTime step = Median(steps[size_t(i)]);
            slowest = qMax(slowest, step.Wall);
            Print(RowsFigure(QStringLiteral("typed \"%1\":").arg(text), 22, shown[size_t(i)], step, 7,
                             QStringLiteral("; runs %1; bare scan %2 ms (%3 rows)")
                                 .arg(Runs(steps[size_t(i)]))
                                 .arg(Median(bares).Wall, 0, 'f', 1)
                                 .arg(passed)));
        }
        Print(QStringLiteral("ratio filter_keystroke_ms %1").arg(slowest, 0, 'f', 1));
    } catch (const EKVError &AError) {
        Print(QStringLiteral("%1: %2").arg(AError.Kind(), AError.Message()));
        return 1;
    }
    return 0;
}
