/*
 * Checks the stock-keeping lists. TKVStorageList holds a place tree, excludes a place together
 * with all its descendants, and keeps per-place stock counts. TKVElementAvailList passes a renamed
 * type, unit or place on to every stock item that references it, calls a hook for each one, and
 * keeps header fields that depend on its select mode. TKVProjectItemList binds each line to a
 * project, to an element type and to stock, and TKVNoteList and TKVProjectList cover update and
 * delete by key. The helpers in the anonymous namespace build fixed fixtures, setting every name
 * field a check looks at to "old" so that changed records can be told apart.
 */
#include "model/Errors.h"
#include "model/StockLists.h"

#include <QtTest>

#include <algorithm>

namespace {

using TIdList = QList<quint32>;

// Fixed timestamps, so that stored records do not depend on the clock.
const QDateTime Created(QDate(2021, 3, 4), QTime(10, 0));
const QDateTime Updated(QDate(2022, 5, 6), QTime(11, 30));

// Names each place "Place <id>". The last argument, -1, is the stock count that storageCounts
// reads back as -1 until one is set.
void AddPlace(TKVStorageList &AList, quint32 AId, quint32 AParentId)
{
    AList.AddData(AId, AParentId, QStringLiteral("Place %1").arg(AId), QString(), QString(), -1, Created,
                  QDateTime(), QString(), -1);
}

// A: 1 (top), B: 2 (in A), C: 3 (in B), E: 70000 (in C), D: 4 (top),
// F: 5 (in D), and 4464, which is 70000 cut to 16 bits, at top level.
void FillTree(TKVStorageList &AList)
{
    // Children are added before their parents (70000 before 3, 3 after 2), so the exclusion cannot
    // depend on insertion order.
    AddPlace(AList, 1, 0);
    AddPlace(AList, 4, 0);
    AddPlace(AList, 70000, 3);
    AddPlace(AList, 2, 1);
    AddPlace(AList, 5, 4);
    AddPlace(AList, 3, 2);
    // 70000 − 65536 = 4464; excluding 70000 must not pull in this unrelated top-level place.
    AddPlace(AList, 4464, 0);
    // A second child of 1, added last, which puts it after 2 in the same level of the exclusion
    // order.
    AddPlace(AList, 6, 1);
}

// Returns the excluded ids sorted, so they can be compared as a set with the ordered
// ExcludeItemList.
TIdList Excluded(const TKVStorageList &AList)
{
    TIdList result;
    AList.ForEach([&](const TKVStorage &AStorage) {
        if (AList.IsExcludeByPKey(AStorage.Id()))
            result.append(AStorage.Id());
    });
    std::sort(result.begin(), result.end());
    return result;
}

QString ListErrorText(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const EListError &e) {
        return e.Message();
    }
    return QString();
}

// Stock item with the references that name propagation matches on.
struct TAvailRefs
{
    quint32 Id;
    quint32 ElementTypeDBId, ElementTypeId;
    quint32 UnitNominalDBId, UnitNominalId;
    quint32 UnitCountDBId, UnitCountId;
    quint32 StorageId;
};

// A nominal value is given only when a nominal unit is referenced. The four name fields that
// AvailField reads all start as "old".
void AddAvail(TKVElementAvailList &AList, const TAvailRefs &ARefs)
{
    AList.AddData(ARefs.Id, ARefs.ElementTypeDBId, ARefs.ElementTypeId, ARefs.UnitNominalDBId,
                  ARefs.UnitNominalId, ARefs.UnitCountDBId, ARefs.UnitCountId, ARefs.StorageId,
                  ARefs.UnitNominalId ? TKVOptionalNumber(1.0) : TKVOptionalNumber(), 10, QString(), QString(),
                  QString(), Created, Updated, 0, 0, QString(), QStringLiteral("old"), -1, QStringLiteral("old"),
                  QStringLiteral("old"), QStringLiteral("old"), QString());
}

// Items 1 and 3 share type (1011, 40), item 2 has the same type Id under DBId 1012, and item 5 has
// type 41. Nominal unit (1, 7) is held by 1 and 5, and count unit (1, 3) likewise by 1 and 5.
// Places: 12 holds 1 and 3, 13 holds 2 and 5, 14 holds 4.
void FillAvails(TKVElementAvailList &AList)
{
    AddAvail(AList, {1, 1011, 40, 1, 7, 1, 3, 12});
    AddAvail(AList, {2, 1012, 40, 2, 7, 2, 3, 13});  // same IDs, other DBIDs
    AddAvail(AList, {3, 1011, 40, 1, 8, 1, 9, 12});
    AddAvail(AList, {4, 0, 0, 0, 0, 0, 0, 14});       // no references
    AddAvail(AList, {5, 1011, 41, 1, 7, 1, 3, 13});
}

// Maps an operation name onto the item field it renames; anything not listed means the place name.
QString AvailField(const TKVElementAvail &ARecord, const QString &AOperation)
{
    if (AOperation == QLatin1String("type"))
        return ARecord.ElementTypeName();
    if (AOperation == QLatin1String("nominal"))
        return ARecord.UnitPrefixNominal();
    if (AOperation == QLatin1String("count"))
        return ARecord.UnitPrefixCount();
    return ARecord.StorageName();
}

// Both the count unit and the nominal unit use DBId 1 and AUnitId, and their prefixes and the type
// name start as "old". The project name is "Amp", the count is 5.0 and the nominal is 4.7.
void AddLine(TKVProjectItemList &AList, quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
             quint32 AUnitId)
{
    AList.AddData(AId, AElementTypeDBId, AElementTypeId, 20, QStringLiteral("old"), 1, QString(), Created,
                  Updated, QStringLiteral("Amp"), 1011, 5, QStringLiteral("Res"), 2, 5.0, 1, AUnitId,
                  QStringLiteral("old"), 4.7, 1, AUnitId, QStringLiteral("old"), QString());
}

} // namespace

class TestStockLists : public QObject
{
    Q_OBJECT

private slots:
    // Excluding a place covers it and every descendant in breadth-first order: 1, then its
    // children 2 and 6, then 3, then 70000. An unknown id or 0 leaves no exclusion, and
    // ExcludeItemId reads 0.
    void storageExclusion_data()
    {
        QTest::addColumn<quint32>("excludeId");
        QTest::addColumn<quint32>("expectExcludeItemId");
        QTest::addColumn<TIdList>("expectOrder");
        QTest::newRow("top with two levels") << 1u << 1u << TIdList{1, 2, 6, 3, 70000};
        QTest::newRow("middle") << 2u << 2u << TIdList{2, 3, 70000};
        QTest::newRow("other top") << 4u << 4u << TIdList{4, 5};
        QTest::newRow("id above 65535 is a leaf") << 70000u << 70000u << TIdList{70000};
        QTest::newRow("not loaded") << 99u << 0u << TIdList{};
        QTest::newRow("new place") << 0u << 0u << TIdList{};
    }
    void storageExclusion()
    {
        QFETCH(quint32, excludeId);
        QFETCH(quint32, expectExcludeItemId);
        QFETCH(TIdList, expectOrder);

        TKVStorageList list;
        FillTree(list);
        // A previous exclusion must not leak into this one.
        list.SetExcludeItemPKey(4);
        // The earlier exclusion of 4 must be replaced, not merged, so rows other than "other top"
        // must not contain 4 or 5.
        list.SetExcludeItemPKey(excludeId);

        QCOMPARE(list.ExcludeItemId(), expectExcludeItemId);
        // ExcludeItemList keeps the walk order; Excluded checks the same ids through
        // IsExcludeByPKey.
        QCOMPARE(TIdList(list.ExcludeItemList().cbegin(), list.ExcludeItemList().cend()), expectOrder);
        TIdList expectSet = expectOrder;
        std::sort(expectSet.begin(), expectSet.end());
        QCOMPARE(Excluded(list), expectSet);
        // Key 0, the parent value of top-level places, is never reported as excluded.
        QVERIFY(!list.IsExcludeByPKey(0));
    }

    // Stored parent links can be damaged; a loop must end the walk.
    void storageExclusionLoop()
    {
        TKVStorageList list;
        AddPlace(list, 1, 1);   // its own parent
        AddPlace(list, 2, 3);
        AddPlace(list, 3, 2);   // 2 and 3 are each other's parent
        AddPlace(list, 4, 3);
        // A self-parented place yields only itself, and the walk ends.
        list.SetExcludeItemPKey(1);
        QCOMPARE(Excluded(list), TIdList{1});
        // Excluding 2 reaches 3, then 4 through 3; 2 is met again as a child of 3 and is not added
        // twice, so the list holds 3 entries.
        list.SetExcludeItemPKey(2);
        QCOMPARE(Excluded(list), (TIdList{2, 3, 4}));
        QCOMPARE(list.ExcludeItemList().size(), 3);
    }

    void storageExclusionOnEmptyList()
    {
        TKVStorageList list;
        FillTree(list);
        list.SetExcludeItemPKey(1);
        list.Clear();
        // After Clear the id is no longer loaded, so the exclusion is left empty even though 1 was
        // excluded before.
        list.SetExcludeItemPKey(1);
        QCOMPARE(list.ExcludeItemId(), 0u);
        QVERIFY(!list.IsExcludeByPKey(1));
    }

    // Looking up a count for a place that is not loaded throws EListError naming the id; ids above
    // 2^31 print unsigned.
    void storageCounts_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("error");
        QTest::newRow("loaded") << 3u << QString();
        QTest::newRow("missing") << 42u << QStringLiteral("Item [ID: 42] not found.");
        QTest::newRow("zero") << 0u << QStringLiteral("Item [ID: 0] not found.");
        QTest::newRow("above 2^31") << 4000000000u << QStringLiteral("Item [ID: 4000000000] not found.");
    }
    void storageCounts()
    {
        QFETCH(quint32, id);
        QFETCH(QString, error);
        TKVStorageList list;
        FillTree(list);
        const bool found = error.isEmpty();

        // Starting at -2 tells an untouched variable apart from the stored -1.
        qint32 count = -2;
        QCOMPARE(ListErrorText([&] { count = list.GetElementAvailsCountByPKey(id); }), error);
        if (found)
            QCOMPARE(count, -1);
        // Setting a count reports a missing place by returning false instead of throwing.
        QCOMPARE(list.SetElementAvailsCountByPKey(id, 17), found);
        QCOMPARE(ListErrorText([&] { count = list.GetElementAvailsCountByPKey(id); }), error);
        if (found)
            QCOMPARE(count, 17);
        // Only the named place was counted.
        QCOMPARE(list.GetElementAvailsCountByPKey(2), -1);
    }

    void getItemByPKey()
    {
        TKVStorageList places;
        // Lookups on an empty list return null rather than throwing.
        QVERIFY(!places.GetItemByPKey(1));
        places.AddData(0, 0, QStringLiteral("not stored yet"), QString(), QString(), -1, QDateTime(), QDateTime(),
                       QString(), -1);
        AddPlace(places, 1, 0);
        // A record stored with Id 0 is not found by key 0, in both list types, while other ids
        // are.
        QVERIFY(!places.GetItemByPKey(0));
        QCOMPARE(places.GetItemByPKey(1)->Name(), QStringLiteral("Place 1"));

        TKVElementAvailList avails;
        AddAvail(avails, {0, 0, 0, 0, 0, 0, 0, 1});
        AddAvail(avails, {8, 0, 0, 0, 0, 0, 0, 1});
        QVERIFY(!avails.GetItemByPKey(0));
        QCOMPARE(avails.GetItemByPKey(8)->Id(), 8u);
    }

    void elementAvailPropagation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<TIdList>("expectChanged");
        QTest::newRow("type") << QStringLiteral("type") << 1011u << 40u << TIdList{1, 3};
        QTest::newRow("type other dbid") << QStringLiteral("type") << 1012u << 40u << TIdList{2};
        QTest::newRow("type none") << QStringLiteral("type") << 0u << 0u << TIdList{};
        QTest::newRow("nominal unit") << QStringLiteral("nominal") << 1u << 7u << TIdList{1, 5};
        QTest::newRow("nominal unit none") << QStringLiteral("nominal") << 0u << 0u << TIdList{};
        QTest::newRow("count unit") << QStringLiteral("count") << 1u << 3u << TIdList{1, 5};
        QTest::newRow("count unit other dbid") << QStringLiteral("count") << 2u << 3u << TIdList{2};
        // Places are keyed by Id alone, so the dbId column is ignored for this operation.
        QTest::newRow("storage") << QStringLiteral("storage") << 0u << 13u << TIdList{2, 5};
        QTest::newRow("storage unknown") << QStringLiteral("storage") << 0u << 99u << TIdList{};
    }
    void elementAvailPropagation()
    {
        QFETCH(QString, operation);
        QFETCH(quint32, dbId);
        QFETCH(quint32, id);
        QFETCH(TIdList, expectChanged);

        TKVElementAvailList list;
        FillAvails(list);
        TIdList notified;
        // The hook runs after the record has changed: the text it receives must equal the record's
        // new field. The order of calls is recorded.
        const auto hook = [&](TKVElementAvailList *ASender, quint32 AId, const QString &AStr) {
            QCOMPARE(ASender, &list);
            QCOMPARE(AStr, AvailField(*list.GetItemByPKey(AId), operation));
            notified.append(AId);
        };
        list.OnChangeElementTypeName = hook;
        list.OnChangeUnitPrefixNominalName = hook;
        list.OnChangeUnitPrefixCountName = hook;
        list.OnChangeStorageName = hook;

        // Type and place names get 200 characters and unit prefixes get 20, so each is stored cut
        // to at most KVNameLength or KVSmallNameLength.
        const QString text = operation == QLatin1String("storage") || operation == QLatin1String("type")
            ? QString(200, QLatin1Char('n'))
            : QString(20, QLatin1Char('u'));
        if (operation == QLatin1String("type"))
            list.SetElementTypeName(dbId, id, text);
        else if (operation == QLatin1String("nominal"))
            list.SetUnitPrefixNominal(dbId, id, text);
        else if (operation == QLatin1String("count"))
            list.SetUnitPrefixCount(dbId, id, text);
        else
            list.SetStorageName(id, text);

        const int limit = text.size() == 200 ? KVNameLength : KVSmallNameLength;
        TIdList changed;
        list.ForEach([&](const TKVElementAvail &ARecord) {
            const QString value = AvailField(ARecord, operation);
            // Items that were not renamed must still hold "old", so a rename that reached too far
            // fails here.
            if (value == text.left(limit))
                changed.append(ARecord.Id());
            else
                QCOMPARE(value, QStringLiteral("old"));
        });
        QCOMPARE(changed, expectChanged);
        // The hook fires once per renamed item, in list order, and never for the others.
        QCOMPARE(notified, expectChanged);
        // The list mode is easdmAll: the header keeps its empty values.
        QCOMPARE(list.ElementTypeId(), 0u);
        QCOMPARE(list.StorageId(), 0u);
        QVERIFY(list.StorageName().isEmpty());
    }

    // In a list selected by element type or by place, renaming the selected type or place also
    // updates the list's header name, and items elsewhere keep their old name.
    void elementAvailHeaderNames()
    {
        auto byType = TKVElementAvailList::CreateOnElementType(1011, 40);
        FillAvails(*byType);
        byType->SetElementTypeName(1011, 40, QStringLiteral("KT315"));
        QCOMPARE(byType->ElementTypeName(), QStringLiteral("KT315"));
        QCOMPARE(byType->GetItemByPKey(3)->ElementTypeName(), QStringLiteral("KT315"));

        auto byStorage = TKVElementAvailList::CreateOnStorage(12);
        FillAvails(*byStorage);
        byStorage->SetStorageName(12, QStringLiteral("Shelf"));
        QCOMPARE(byStorage->StorageName(), QStringLiteral("Shelf"));
        QCOMPARE(byStorage->GetItemByPKey(1)->StorageName(), QStringLiteral("Shelf"));
        QCOMPARE(byStorage->GetItemByPKey(2)->StorageName(), QStringLiteral("old"));

        // A list that holds one place's items by revision date: renaming
        // another place touches only that place's items, never the header.
        auto byDate = TKVElementAvailList::CreateOnRevDate(QDate(2020, 1, 1), QDate(2020, 12, 31), 12);
        FillAvails(*byDate);
        byDate->SetStorageName(13, QStringLiteral("Drawer"));
        QCOMPARE(byDate->StorageId(), 12u);
        QVERIFY(byDate->StorageName().isEmpty());
        QCOMPARE(byDate->GetItemByPKey(1)->StorageName(), QStringLiteral("old"));
        QCOMPARE(byDate->GetItemByPKey(2)->StorageName(), QStringLiteral("Drawer"));
    }

    // Default construction and Create both select all items; each CreateOn factory stores its mode
    // and its search arguments, which the getters must return unchanged.
    void elementAvailCreateModes()
    {
        QCOMPARE(TKVElementAvailList().ListSelectDataMode(), easdmAll);
        QCOMPARE(TKVElementAvailList::Create()->ListSelectDataMode(), easdmAll);

        auto byName = TKVElementAvailList::CreateOnTypeName(QStringLiteral("%KT%"));
        QCOMPARE(byName->ListSelectDataMode(), easdmOnElementTypeName);
        QCOMPARE(byName->TypeNameStr(), QStringLiteral("%KT%"));

        auto byMarking = TKVElementAvailList::CreateOnMarking(QStringLiteral("%A%"));
        QCOMPARE(byMarking->ListSelectDataMode(), easdmOnMarking);
        QCOMPARE(byMarking->MarkingStr(), QStringLiteral("%A%"));
        QVERIFY(byMarking->TypeNameStr().isEmpty());

        auto byNominal = TKVElementAvailList::CreateOnNominal(eanstInRange, 1.0, 2.5, 1011, 7);
        QCOMPARE(byNominal->ListSelectDataMode(), easdmOnNominal);
        QCOMPARE(byNominal->NominalSearchType(), eanstInRange);
        QCOMPARE(byNominal->NominalSearchValue1(), 1.0);
        QCOMPARE(byNominal->NominalSearchValue2(), 2.5);
        QCOMPARE(byNominal->NominalSearchUnitDBId(), 1011u);
        QCOMPARE(byNominal->NominalSearchUnitId(), 7u);
        // 30 characters are cut down to KVSmallNameLength.
        byNominal->SetNominalSearchUnitPrefix(QString(30, QLatin1Char('k')));
        QCOMPARE(byNominal->NominalSearchUnitPrefix(), QString(KVSmallNameLength, QLatin1Char('k')));

        auto byDate = TKVElementAvailList::CreateOnRevDate(QDate(2020, 1, 1), QDate(2020, 12, 31), 12);
        QCOMPARE(byDate->ListSelectDataMode(), easdmOnRevDate);
        QCOMPARE(byDate->RevDateBegin(), QDate(2020, 1, 1));
        QCOMPARE(byDate->RevDateEnd(), QDate(2020, 12, 31));
        QCOMPARE(byDate->StorageId(), 12u);

        QCOMPARE(TKVElementAvailList::CreateOnStorage(3)->ListSelectDataMode(), easdmOnStorage);
        QCOMPARE(TKVElementAvailList::CreateOnElementType(1, 2)->ListSelectDataMode(), easdmOnElementType);
        // TKVProjectList takes its select mode straight from the constructor.
        QCOMPARE(TKVProjectList(psdmArchive).ListSelectDataMode(), psdmArchive);
    }

    void projectItemAddData()
    {
        // The project id given to the constructor is copied onto each added line.
        TKVProjectItemList list(31);
        // Set before adding, so new lines pick up the in-progress flag.
        list.SetProjectInProgress(true);
        AddLine(list, 1, 1011, 40, 3);
        AddLine(list, 2, 0, 0, 3);
        const TKVProjectItem *bound = list.ItemByPKey(1);
        QVERIFY(bound);
        QCOMPARE(bound->ProjectId(), 31u);
        QCOMPARE(bound->ProjectName(), QStringLiteral("Amp"));
        QVERIFY(bound->ProjectInProgress());
        QVERIFY(bound->UsageElementType());
        QCOMPARE(bound->ElementTypeId(), 40u);
        QVERIFY(bound->UsageAvail());
        // A zero type reference leaves the line unbound to an element type.
        QVERIFY(!list.ItemByPKey(2)->UsageElementType());

        // Renaming the project or clearing its flag on the list updates every line.
        list.SetProjectName(QStringLiteral("Receiver"));
        list.SetProjectInProgress(false);
        QCOMPARE(list.ProjectName(), QStringLiteral("Receiver"));
        list.ForEach([](const TKVProjectItem &ALine) {
            QCOMPARE(ALine.ProjectName(), QStringLiteral("Receiver"));
            QVERIFY(!ALine.ProjectInProgress());
        });
    }

    void projectItemUpdateDataByPKey()
    {
        TKVProjectItemList list(31);
        AddLine(list, 1, 1011, 40, 3);
        AddLine(list, 2, 1011, 40, 3);

        // Rebind line 1: to no element type, to a stock item without values.
        QVERIFY(list.UpdateDataByPKey(1, 0, 0, 21, QStringLiteral("Stock only"), 4, QStringLiteral("t"), Created,
                                      Updated, QStringLiteral("Ignored"), 1011, 6, QStringLiteral("Caps"), 7,
                                      TKVOptionalNumber(), 1, 9, QStringLiteral("m"), TKVOptionalNumber(), 1, 9,
                                      QStringLiteral("nF"), QStringLiteral("0603")));
        const TKVProjectItem *line = list.ItemByPKey(1);
        QCOMPARE(line->ElementTypeId(), 0u);
        QVERIFY(!line->UsageElementType());
        QCOMPARE(line->ElementTypeIconId(), 7);
        QCOMPARE(line->ElementTypeName(), QStringLiteral("Stock only"));
        QCOMPARE(line->PIClassId(), 6u);
        QCOMPARE(line->ElementAvailId(), 21u);
        QVERIFY(!line->UsageAvail());
        // With no count value, UsageAvail is false and CountAvail reads 0.
        QCOMPARE(line->CountAvail(), 0.0);
        QVERIFY(!line->UsageNominal());
        QCOMPARE(line->UnitCountPrefix(), QStringLiteral("m"));
        QCOMPARE(line->Count(), 4.0);
        QCOMPARE(line->CaseTypeName(), QStringLiteral("0603"));
        QCOMPARE(line->ProjectName(), QStringLiteral("Amp"));
        QCOMPARE(line->ProjectId(), 31u);

        // Bind it again, with values present.
        QVERIFY(list.UpdateDataByPKey(1, 1011, 42, 21, QStringLiteral("KT315"), 4, QString(), Created, Updated,
                                      QString(), 1011, 6, QStringLiteral("Caps"), 7, 3.0, 1, 9, QString(), 0.0, 1,
                                      9, QString(), QString()));
        // A nonzero type rebinds the line, and a count of 3.0 sets UsageAvail.
        QVERIFY(line->UsageElementType());
        QCOMPARE(line->ElementTypeId(), 42u);
        QVERIFY(line->UsageAvail());
        QCOMPARE(line->CountAvail(), 3.0);
        // The nominal value is present, though 0.0, so UsageNominal is set: presence counts, not
        // the value.
        QVERIFY(line->UsageNominal());
        QCOMPARE(list.ItemByPKey(2)->ElementTypeName(), QStringLiteral("old"));

        // An unknown key returns false and adds no line.
        QVERIFY(!list.UpdateDataByPKey(3, 0, 0, 0, QString(), 0, QString(), Created, Updated, QString(), 0, 0,
                                       QString(), -1, TKVOptionalNumber(), 0, 0, QString(), TKVOptionalNumber(),
                                       0, 0, QString(), QString()));
        QCOMPARE(list.Count(), 2);
    }

    void projectItemPropagation_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<quint32>("dbId");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<TIdList>("expectChanged");
        QTest::newRow("type") << QStringLiteral("type") << 1011u << 40u << TIdList{1, 3};
        QTest::newRow("type none") << QStringLiteral("type") << 0u << 0u << TIdList{};
        QTest::newRow("count unit") << QStringLiteral("count") << 1u << 3u << TIdList{1, 2};
        QTest::newRow("nominal unit") << QStringLiteral("nominal") << 1u << 4u << TIdList{3};
        QTest::newRow("nominal unit other dbid") << QStringLiteral("nominal") << 2u << 4u << TIdList{};
    }
    void projectItemPropagation()
    {
        QFETCH(QString, operation);
        QFETCH(quint32, dbId);
        QFETCH(quint32, id);
        QFETCH(TIdList, expectChanged);

        TKVProjectItemList list(31);
        AddLine(list, 1, 1011, 40, 3);
        AddLine(list, 2, 0, 0, 3);
        AddLine(list, 3, 1011, 40, 4);
        AddLine(list, 4, 1012, 40, 0);
        TIdList notified;
        const auto hook = [&](TKVProjectItemList *, quint32 AId, const QString &) { notified.append(AId); };
        list.OnChangeElementTypeName = hook;
        list.OnChangeUnitCountPrefix = hook;
        list.OnChangeUnitNominalPrefix = hook;

        // Reads whichever of the three fields the row renames.
        const auto field = [&](const TKVProjectItem &ALine) {
            if (operation == QLatin1String("type"))
                return ALine.ElementTypeName();
            return operation == QLatin1String("count") ? ALine.UnitCountPrefix() : ALine.UnitNominalPrefix();
        };
        if (operation == QLatin1String("type"))
            list.SetElementTypeName(dbId, id, QStringLiteral("new"));
        else if (operation == QLatin1String("count"))
            list.SetUnitCountPrefix(dbId, id, QStringLiteral("new"));
        else
            list.SetUnitNominalPrefix(dbId, id, QStringLiteral("new"));

        TIdList changed;
        list.ForEach([&](const TKVProjectItem &ALine) {
            if (field(ALine) == QLatin1String("new"))
                changed.append(ALine.Id());
        });
        QCOMPARE(changed, expectChanged);
        QCOMPARE(notified, expectChanged);
    }

    // Over-long texts are cut to their field limit on AddData: names to KVNameLength, descriptions
    // to KVDescriptionLength, unit prefixes to KVSmallNameLength.
    void textCut()
    {
        const QString long300(300, QLatin1Char('x'));
        const QString long5000(5000, QLatin1Char('y'));

        TKVStorageList places;
        const TKVStorage *place = places.AddData(1, 0, long300, long300, long5000, 3, Created, Updated, long300, 0);
        QCOMPARE(place->Name().size(), KVNameLength);
        QCOMPARE(place->Description().size(), KVDescriptionLength);
        // The cell list is stored at full length.
        QCOMPARE(place->CellList().size(), 5000);
        QCOMPARE(place->ParentStorageName().size(), KVNameLength);

        TKVElementAvailList avails;
        const TKVElementAvail *avail =
            avails.AddData(1, 0, 0, 0, 0, 0, 0, 1, TKVOptionalNumber(), 1, long300, long300, long300, Created,
                           Updated, 0, 0, long300, long300, -1, long300, long300, long300, long300);
        for (const QString *text : {&avail->Marking(), &avail->Cell(), &avail->EAClassName(),
                                    &avail->ElementTypeName(), &avail->StorageName(), &avail->CaseTypeName()})
            QCOMPARE(text->size(), KVNameLength);
        QCOMPARE(avail->Text().size(), KVDescriptionLength);
        QCOMPARE(avail->UnitPrefixNominal().size(), KVSmallNameLength);
        QCOMPARE(avail->UnitPrefixCount().size(), KVSmallNameLength);

        TKVProjectList projects;
        const TKVProject *project = projects.AddData(1, long300, long5000, 1, 0, long300, QDate(2020, 1, 1),
                                                     QDate(), true, -1, Created, Updated);
        QCOMPARE(project->Name().size(), KVNameLength);
        // The project description is kept whole, while its category is cut to KVDescriptionLength.
        QCOMPARE(project->Description().size(), 5000);
        QCOMPARE(project->Category().size(), KVDescriptionLength);

        TKVProjectItemList lines(1);
        const TKVProjectItem *line =
            lines.AddData(1, 0, 0, 5, long300, 1, long300, Created, Updated, long300, 0, 0, long300, -1, 1.0, 0,
                          0, long300, 1.0, 0, 0, long300, long300);
        for (const QString *text :
             {&line->ElementTypeName(), &line->ProjectName(), &line->PIClassName(), &line->CaseTypeName()})
            QCOMPARE(text->size(), KVNameLength);
        QCOMPARE(line->Text().size(), KVDescriptionLength);
        QCOMPARE(line->UnitCountPrefix().size(), KVSmallNameLength);
        QCOMPARE(line->UnitNominalPrefix().size(), KVSmallNameLength);

        TKVNoteList notes;
        // Note text is stored at full length.
        QCOMPARE(notes.AddData(1, 2, long5000, Created, Updated)->Text().size(), 5000);
    }

    void updateAndDeleteByPKey()
    {
        TKVStorageList places;
        // Deleting from an empty list, or deleting a missing key, returns false without throwing.
        QVERIFY(!places.DeleteByPKey(1));
        FillTree(places);
        QVERIFY(!places.DeleteByPKey(99));
        QCOMPARE(places.Count(), 8);
        // Moves place 3 under 4 and sets its stock count to 5; both are checked below.
        QVERIFY(places.UpdateDataByPKey(3, 4, QStringLiteral("Moved"), QString(), QString(), 2, Created, Updated,
                                        QStringLiteral("Place 4"), 5));
        QCOMPARE(places.GetItemByPKey(3)->ParentId(), 4u);
        QCOMPARE(places.GetElementAvailsCountByPKey(3), 5);
        QVERIFY(!places.UpdateDataByPKey(99, 0, QString(), QString(), QString(), -1, Created, Updated, QString(), -1));

        TKVNoteList notes;
        notes.AddData(1, 3, QStringLiteral("a"), Created, Updated);
        notes.AddData(2, 4, QStringLiteral("b"), Created, Updated);
        QVERIFY(notes.UpdateDataByPKey(2, 40, QStringLiteral("c"), Created, Updated));
        QCOMPARE(int(notes.ItemByPKey(2)->Marker()), -1);
        QCOMPARE(notes.ItemByPKey(1)->Text(), QStringLiteral("a"));
        // Updating a note that is not there returns false.
        QVERIFY(!notes.UpdateDataByPKey(3, 1, QString(), Created, Updated));

        TKVProjectList projects;
        projects.AddData(7, QStringLiteral("Amp"), QString(), 2, 0, QString(), QDate(), QDate(), true, 1, Created,
                         Updated);
        QVERIFY(projects.UpdateDataByPKey(7, QStringLiteral("Amp 2"), QString(), 3, 1, QString(), QDate(2020, 1, 1),
                                          QDate(), false, 2, Created, Updated));
        // Project 7's count, sixth argument to UpdateDataByPKey, becomes 1 and its in-progress
        // flag is cleared.
        QCOMPARE(projects.ItemByPKey(7)->CountDeviceComplete(), 1);
        QVERIFY(!projects.ItemByPKey(7)->InProgress());
        QVERIFY(!projects.UpdateDataByPKey(8, QString(), QString(), 0, 0, QString(), QDate(), QDate(), false, -1,
                                           Created, Updated));
    }

    // Deleting the record under the cursor ends the walk until First.
    void walkStopsAfterDelete()
    {
        TKVNoteList notes;
        for (quint32 id = 1; id <= 3; ++id)
            notes.AddData(id, 0, QString::number(id), Created, Updated);
        notes.First();
        notes.Next();
        QCOMPARE(notes.GetRecord()->Id(), 2u);
        // The record under the cursor is the one removed.
        QVERIFY(notes.DeleteByPKey(2));
        QVERIFY(!notes.GetRecord());
        notes.Next();
        QVERIFY(!notes.GetRecord());
        // First starts a new walk; Next then moves from 1 straight to 3, because record 2 is gone.
        notes.First();
        QCOMPARE(notes.GetRecord()->Id(), 1u);
        notes.Next();
        QCOMPARE(notes.GetRecord()->Id(), 3u);
    }
};

QTEST_GUILESS_MAIN(TestStockLists)
#include "test_stocklists.moc"
