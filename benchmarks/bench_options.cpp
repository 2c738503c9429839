// Times writing and reading an options file with many database aliases, as
// the program does at exit and at start, in a temporary folder.
//
//   bench_options [aliases, default 32000]

#include "core/Options.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void Print(const QString &AText)
{
    std::printf("%s\n", AText.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 32000;
    QTemporaryDir dir;
    TKVOptions options;
    for (int i = 0; i < count; ++i)
        options.Aliases.append(
            TKVDataBaseAlias{QStringLiteral("База %1").arg(i), QStringLiteral("/data/базы/%1.fdb").arg(i)});

    // The first save makes the file; the second rewrites it, as at every exit.
    double save = 0;
    double load = 0;
    for (int run = 0; run < 2; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!KVSaveOptions(dir.path(), options, false)) {
            Print(QStringLiteral("error: the options file was not written"));
            return 1;
        }
        save = double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const TKVOptions read = KVLoadOptions(dir.path());
        load = double(timer.nsecsElapsed()) / 1e6;
        if (read.Aliases.size() != count) {
            Print(QStringLiteral("error: %1 aliases read back of %2").arg(read.Aliases.size()).arg(count));
            return 1;
        }
    }
    const qint64 size = QFileInfo(QDir(dir.path()).filePath(KVOptionsFileName())).size();
    Print(QStringLiteral("options file with %1 aliases, %2 bytes").arg(count).arg(size));
    Print(QStringLiteral("  save %1 ms").arg(save, 0, 'f', 1));
    Print(QStringLiteral("  load %1 ms").arg(load, 0, 'f', 1));
    return 0;
}
