#include "model/DataList.h"
#include "model/Errors.h"
#include "model/RecordList.h"

#include <QtTest>

namespace {

struct TRec
{
    quint32 DBId;
    quint32 Id;
    TKVPKey PKey() const { return KVCatalogueKey(DBId, Id); }
};

class TRecList : public TKVRecordList<TRec>
{
public:
    int AddData(quint32 ADBId, quint32 AId) { return AppendRecord(new TRec{ADBId, AId}); }
};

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

    void insertBounds()
    {
        TDataList list;
        int a = 1, b = 2;
        QCOMPARE(ListErrorText([&] { list.Insert(1, &a); }), QStringLiteral("Invalid index 1"));
        list.Insert(0, &a);
        QCOMPARE(list.Count(), 1);
        QCOMPARE(ListErrorText([&] { list.Insert(1, &b); }), QStringLiteral("Invalid index 1"));
        list.Insert(0, &b);
        QCOMPARE(list.Items(0), static_cast<void *>(&b));
        QCOMPARE(ListErrorText([&] { list.Items(2); }), QStringLiteral("Invalid index 2"));
    }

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

    void walkAndCursor()
    {
        TDataList list;
        QCOMPARE(ListErrorText([&] { list.First(); }), QStringLiteral("Items not found"));
        int a = 1, b = 2;
        list.Add(&a);
        list.Add(&b);
        list.First();
        QVERIFY(!list.Modified());
        QVERIFY(list.FindNext());
        list.Next();
        QCOMPARE(list.Counter(), 1);
        QVERIFY(!list.FindNext());
        QCOMPARE(list.CurrentItemData(), static_cast<void *>(&b)); // FindNext does not move
        list.Next();
        QVERIFY(list.Eof());
        QCOMPARE(ListErrorText([&] { list.CurrentItemData(); }), QStringLiteral("Items not found"));
        list.Clear();
        list.Add(&a);
        QCOMPARE(ListErrorText([&] { list.CurrentItemData(); }), QStringLiteral("Items not found"));
    }

    void typedListLookupAndGuardedWalk()
    {
        TRecList list;
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1, 1)), -1);
        for (quint32 i = 1; i <= 100000; ++i)
            list.AddData(1011, i);
        list.AddData(1011, 5); // a second record with a key already present
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 4);
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 100000)), 99999);
        QVERIFY(!list.ExistsItemByPKey(KVCatalogueKey(1000, 5)));

        list.First();
        QVERIFY(list.GetRecord() != nullptr);
        QVERIFY(list.DeleteByPKey(KVCatalogueKey(1011, 1)));
        QVERIFY(list.GetRecord() == nullptr); // a changed list ends the walk
        list.Next();
        QVERIFY(list.GetRecord() == nullptr);
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 3);
        QVERIFY(list.DeleteByPKey(KVCatalogueKey(1011, 5)));
        QCOMPARE(list.FindIndexByPKey(KVCatalogueKey(1011, 5)), 99998); // the duplicate at the end
        QVERIFY(!list.DeleteByPKey(KVCatalogueKey(1011, 1)));
    }
};

QTEST_GUILESS_MAIN(TestDataList)
#include "test_datalist.moc"
