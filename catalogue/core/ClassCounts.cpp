/*
 * Keeps element type counts for each data module in a static map, tied to the serial of that
 * module's main database attachment. CountsOf compares the serial on every call and empties the
 * counts when it has changed, so Find, Store, Adjust, Move and Forget only ever see counts of the
 * current attachment.
 */
#include "catalogue/core/ClassCounts.h"

#include "core/dmMain.h"
#include "db/KVConnection.h"

#include <QHash>

namespace {

// The counts of the one attachment last asked about; another attachment
// (a new connection, a reconnection) starts empty.
struct TKept
{
    quint64 Serial = 0;
    QHash<TKVPKey, qint32> Counts;
};

QHash<const TdmMain *, TKept> &KeptByModule()
{
    static QHash<const TdmMain *, TKept> kept;
    return kept;
}

QHash<TKVPKey, qint32> &CountsOf(TdmMain &ADm)
{
    TKept &kept = KeptByModule()[&ADm];
    const quint64 serial = ADm.MainIBDatabase().Serial();
    // A new or reconnected attachment has a different serial, so counts kept from the old one are
    // dropped here.
    if (kept.Serial != serial) {
        kept.Serial = serial;
        kept.Counts.clear();
    }
    return kept.Counts;
}

} // namespace

namespace KVClassCounts {

qint32 Find(TdmMain &ADm, TKVPKey AClass)
{
    return CountsOf(ADm).value(AClass, -1);
}

void Store(TdmMain &ADm, TKVPKey AClass, qint32 ACount)
{
    CountsOf(ADm).insert(AClass, ACount);
}

void Adjust(TdmMain &ADm, TKVPKey AClass, qint32 ADelta)
{
    QHash<TKVPKey, qint32> &counts = CountsOf(ADm);
    const auto it = counts.find(AClass);
    if (it != counts.end())
        it.value() = qMax(0, it.value() + ADelta);
}

void Move(TdmMain &ADm, TKVPKey AFrom, TKVPKey ATo)
{
    if (AFrom == ATo)
        return;
    Adjust(ADm, AFrom, -1);
    Adjust(ADm, ATo, 1);
}

void Forget(TdmMain &ADm)
{
    CountsOf(ADm).clear();
}

} // namespace KVClassCounts
