// Times the key operations of a typed record list: filling it, removing
// records one by one by key with a lookup between removals, and appending
// again after the removals.
//
//   bench_recordlist [records, default 100000] [removals, default 10000]

#include "model/CatalogueLists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int records = args.size() > 1 ? args[1].toInt() : 100000;
    const int removals = std::min(records, args.size() > 2 ? args[2].toInt() : 10000);

    TKVMakerList list;
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= records; ++i)
        list.AddData(1011, quint32(i), QStringLiteral("Maker %1").arg(i), QString(), QString(), QDateTime(),
                     QDateTime(), QDateTime());
    Print(QStringLiteral("fill:             %1 records in %2 ms").arg(list.Count()).arg(Ms(timer), 0, 'f', 1));

    // Keys spread over the whole list, so that every removal shifts records.
    timer.restart();
    long found = 0;
    for (int i = 0; i < removals; ++i) {
        const quint32 id = quint32((qint64(i) * 7919) % records) + 1;
        list.DeleteByPKey(1011, id);
        found += list.FindIndexByPKey(1011, quint32((qint64(i) * 104729) % records) + 1) >= 0 ? 1 : 0;
    }
    const double remove = Ms(timer);
    Print(QStringLiteral("remove by key:    %1 of %2 records, a lookup after each, in %3 ms (%4 found)")
              .arg(removals)
              .arg(records)
              .arg(remove, 0, 'f', 1)
              .arg(found));

    timer.restart();
    for (int i = 1; i <= removals; ++i) {
        list.AddData(2022, quint32(i), QString(), QString(), QString(), QDateTime(), QDateTime(), QDateTime());
        found += list.FindIndexByPKey(2022, quint32(i)) >= 0 ? 1 : 0;
    }
    Print(QStringLiteral("append and find:  %1 records in %2 ms").arg(removals).arg(Ms(timer), 0, 'f', 1));
    Print(QStringLiteral("ratio remove_10000_vs_1s %1").arg(remove / 1000.0, 0, 'f', 3));
    return 0;
}
