/*
 * Checks two list types against their expected behaviour. TDataList holds untyped pointers: Add
 * returns positions, Insert, Items and Delete check their index, and First, Next and FindNext walk
 * a cursor that a change to the list ends. TKVRecordList is keyed through each record's PKey, and
 * a lookup by key must return the first position a walk from the front would reach. The removal
 * tests also cap how often keys are read, using the static counter in TCountedRec. EListError
 * messages are compared as text through ListErrorText.
 */
#include "model/DataList.h"
#include "model/Errors.h"
#include "model/RecordList.h"

#include <QHash>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

// Record keyed by the pair (DBId, Id), so two records with the same pair share one key, as the
// duplicate in typedListLookupAndGuardedWalk needs.
struct TRec
{
    quint32 DBId;
    quint32 Id;
    TKVPKey PKey() const { return KVCatalogueKey(DBId, Id); }
};

// Exposes AppendRecord so tests can fill the list; AddData passes on the position AppendRecord
// reports for the new record.
class TRecList : public TKVRecordList<TRec>
{
public:
    int AddData(quint32 ADBId, quint32 AId) { return AppendRecord(new TRec{ADBId, AId}); }
};

// A record that counts how often the list reads its key.
struct TCountedRec
{
    // Static, so one count is shared by every TCountedRec; the removal test sets it to zero before
    // it measures.
    static inline long KeyReads = 0;
    quint32 Id;
    // Const, yet it can still bump the counter because the counter is static; each key read the
    // list makes therefore shows up in KeyReads.
    TKVPKey PKey() const
    {
        ++KeyReads;
        return KVLocalKey(Id);
    }
};

class TCountedList : public TKVRecordList<TCountedRec>
{
public:
    int AddData(quint32 AId) { return AppendRecord(new TCountedRec{AId}); }
};

// The positions of the first record of every key in AIds, as a walk finds them.
QHash<quint32, int> FirstPositions(const std::vector<quint32> &AIds)
{
    // Only the first occurrence of each id is stored, so for ids {5, 7, 5} the result is 5→0 and
    // 7→1, matching what FindIndexByPKey must return.
    QHash<quint32, int> positions;
    for (int i = 0; i < int(AIds.size()); ++i) {
        if (!positions.contains(AIds[size_t(i)]))
            positions.insert(AIds[size_t(i)], i);
    }
    return positions;
}

// Runs the action and returns the message of an EListError it throws, or an empty string if
// nothing was thrown; other exception types are not caught here.
QString ListErrorText(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const EListError &e) {
        return e.Message();
    }
    return QString();
}

} // namespace

class TestDataList : public QObject
{
    Q_OBJECT

private slots:
    // Add returns the zero-based position of the new item (the first is 0, the fourth is 3) and
    // marks the list as modified.
    void addReturnsPosition()
    {
        TDataList list;
        int a = 1, b = 2, c = 3, d = 4;
        QCOMPARE(list.Add(&a), 0);
        list.Add(&b);
        list.Add(&c);
        QCOMPARE(list.Add(&d), 3);
        QVERIFY(list.Modified());
        QCOMPARE(list.Count(), 4);
    }

    // On an empty list Insert accepts position 0 but not 1, and with one item it still rejects 1,
    // so the expected range excludes Count except for 0 on an empty list.
    void insertBounds()
    {
        TDataList list;
        int a = 1, b = 2;
        QCOMPARE(ListErrorText([&] { list.Insert(1, &a); }), QStringLiteral("Invalid index 1"));
        list.Insert(0, &a);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(ListErrorText([&] { list.Insert(1, &b); }), QStringLiteral("Invalid index 1"));
        list.Insert(0, &b);
        // Inserting at 0 moves the earlier item to position 1.
        QCOMPARE(list.Items(0), static_cast<void *>(&b));
        QCOMPARE(ListErrorText([&] { list.Items(2); }), QStringLiteral("Invalid index 2"));
    }

    // OnRemoveItem receives the removed pointer; the failed Delete on the empty list throws before
    // any hook call, so exactly one call is counted.
    void deleteCallsRemovalOnce()
    {
        TDataList list;
        int a = 1;
        int removed = 0;
        list.OnRemoveItem = [&](TDataList *, void *AData) {
            QCOMPARE(AData, static_cast<void *>(&a));
            ++removed;
        };
        QCOMPARE(ListErrorText([&] { list.Delete(0); }), QStringLiteral("Invalid index 0"));
        list.Add(&a);
        list.Delete(0);
        QCOMPARE(removed, 1);
        QVERIFY(list.Empty());
    }

    // First on an empty list throws instead of leaving the list at Eof.
    void walkAndCursor()
    {
        TDataList list;
        QCOMPARE(ListErrorText([&] { list.First(); }), QStringLiteral("Items not found"));
        int a = 1, b = 2;
        list.Add(&a);
        list.Add(&b);
        list.First();
        // First clears the Modified flag that the two Adds set.
        QVERIFY(!list.Modified());
        QVERIFY(list.FindNext());
        list.Next();
        QCOMPARE(list.Counter(), 1);
        QVERIFY(!list.FindNext());
        // FindNext only reports whether a following item exists; the cursor stays on the second
        // item.
        QCOMPARE(list.CurrentItemData(), static_cast<void *>(&b)); // FindNext does not move
        list.Next();
        QVERIFY(list.Eof());
        QCOMPARE(ListErrorText([&] { list.CurrentItemData(); }), QStringLiteral("Items not found"));
        list.Clear();
        list.Add(&a);
        // After Clear and Add no First has been called, so there is no current item even though
        // the list holds one.
        QCOMPARE(ListErrorText([&] { list.CurrentItemData(); }), QStringLiteral("Items not found"));
    }

    // Lookups on 100000 records plus a repeated key check that the first position wins, and that a
    // change during a walk ends it.
    void typedListLookupAndGuardedWalk()
    {
        TRecList list;
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1, 1)), -1);
        for (quint32 i = 1; i <= 100000; ++i)
            list.AddData(1011, i);
        list.AddData(1011, 5); // a second record with a key already present
        // Ids 1..100000 sit at positions 0..99999, so key (1011, 5) is at 4 even though a second
        // copy was appended at 100000.
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 4);
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 100000)), 99999);
        QVERIFY(!list.ExistsItemByPKey(KVCatalogueKey(1000, 5)));

        list.First();
        QVERIFY(list.GetRecord() != nullptr);
        QVERIFY(list.DeleteByPKey(KVCatalogueKey(1011, 1)));
        // Deleting through the key invalidates the walk: GetRecord returns null, and Next does not
        // bring it back.
        QVERIFY(list.GetRecord() == nullptr); // a changed list ends the walk
        list.Next();
        QVERIFY(list.GetRecord() == nullptr);
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 3);
        QVERIFY(list.DeleteByPKey(KVCatalogueKey(1011, 5)));
        // The appended copy was at 100000; the two deletions before it moved it to 99998.
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 99998); // the duplicate at the end
        QVERIFY(!list.DeleteByPKey(KVCatalogueKey(1011, 1)));
    }

    // Removals by key keep the index: removing records one by one, with a
    // lookup after each and appends in between, reads each record's key a
    // few times in all, not once per record for every removal; every lookup
    // answers what a walk from the front would.
    void removalsKeepTheKeyIndex()
    {
        TCountedList list;
        std::vector<quint32> ids; // what the list holds, in order
        const int records = 20000;
        for (int i = 0; i < records; ++i) {
            list.AddData(quint32(i + 1));
            ids.push_back(quint32(i + 1));
        }
        // Reset after the fill, so only the key reads caused by removals, lookups and appends are
        // counted.
        TCountedRec::KeyReads = 0;
        quint32 next = records + 1;
        // Fixed seed, so every run removes and probes the same records.
        QRandomGenerator random(7);
        const int removals = 4000;
        for (int step = 0; step < removals; ++step) {
            const quint32 id = ids[random.bounded(quint32(ids.size()))];
            QVERIFY(list.DeleteByPKey(KVLocalKey(id)));
            ids.erase(std::find(ids.begin(), ids.end(), id));
            QVERIFY(!list.ExistsItemByPKey(KVLocalKey(id)));
            const quint32 probe = ids[random.bounded(quint32(ids.size()))];
            const int position = list.FindIndexByPKey(KVLocalKey(probe));
            QCOMPARE(list.Items(position)->Id, probe);
            // Ids are unique here, so the mirror's find gives the one position a walk from the
            // front would reach.
            QCOMPARE(position, int(std::find(ids.begin(), ids.end(), probe) - ids.begin()));
            if (step % 10 == 0) { // interleaved appends take the next positions
                // Every tenth step appends, 400 in all; the new record takes position Count, which
                // equals the mirror's size at that moment.
                QCOMPARE(list.AddData(next), int(ids.size()));
                ids.push_back(next++);
            }
        }
        // The cap is 5 × 20000 = 100000 reads. Rescanning roughly 18000 remaining records on each
        // of 4000 removals would take tens of millions, so per-removal rescans fail this check.
        QVERIFY2(TCountedRec::KeyReads < 5L * records,
                 qPrintable(QStringLiteral("%1 key reads").arg(TCountedRec::KeyReads)));

        QCOMPARE(list.Count(), int(ids.size()));
        // After the removals, every remaining key is checked, not only the sampled probes.
        const QHash<quint32, int> expected = FirstPositions(ids);
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(list.FindIndexByPKey(KVLocalKey(it.key())), it.value());
        for (int i = 0; i < list.Count(); ++i)
            QCOMPARE(list.Items(i)->Id, ids[size_t(i)]);

        // Emptied by key and filled again.
        for (const quint32 id : std::vector<quint32>(ids))
            QVERIFY(list.DeleteByPKey(KVLocalKey(id)));
        QVERIFY(list.Empty());
        // ids was not changed by the emptying loop, which iterated over a copy, so ids.front()
        // still names a key that is now gone.
        QCOMPARE(list.FindIndexByPKey(KVLocalKey(ids.front())), -1);
        // Positions start again from 0 once the list has been emptied.
        QCOMPARE(list.AddData(5), 0);
        QCOMPARE(list.AddData(6), 1);
        QCOMPARE(list.FindIndexByPKey(KVLocalKey(6)), 1);
    }

    // A key held twice: removing the first record hands the key to the next.
    void removalsWithRepeatedKeys()
    {
        // Keys 0..99 each appear three times, at positions k, k+100 and k+200.
        TCountedList list;
        std::vector<quint32> ids;
        for (quint32 i = 0; i < 300; ++i) {
            ids.push_back(i % 100); // every key three times
            list.AddData(i % 100);
        }
        for (quint32 key : {5u, 5u, 17u, 99u, 5u}) {
            // The first deletion of key 5 removes position 5; its next copy moves from 105 to 104,
            // and lookups must now return that.
            QVERIFY(list.DeleteByPKey(KVLocalKey(key)));
            ids.erase(std::find(ids.begin(), ids.end(), key));
            const QHash<quint32, int> expected = FirstPositions(ids);
            for (quint32 probe : {0u, 5u, 6u, 17u, 50u, 99u})
                QCOMPARE(list.FindIndexByPKey(KVLocalKey(probe)), expected.value(probe, -1));
        }
        // The three deletions of 5 used up all its copies, so a fourth finds nothing.
        QVERIFY(!list.DeleteByPKey(KVLocalKey(5)));
        list.AddData(5);
        // A re-added key is found at the end, not at a stale position.
        QCOMPARE(list.FindIndexByPKey(KVLocalKey(5)), list.Count() - 1);
    }
};

QTEST_GUILESS_MAIN(TestDataList)
#include "test_datalist.moc"
