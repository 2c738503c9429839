/*
 * Tests the catalogue list classes. It covers how a class list excludes a class and every class
 * below it, how element type counts and lookups by the (DBID, ID) key behave, and how the Set...
 * methods pass a new class, case, maker, unit or base parameter name to the header and to matching
 * records. It also covers how UpdateDataByPKey reports a missing key, what AddData takes from the
 * list's header and cuts to length, and that large lists stay fast. The propagation and update
 * checks are tables of lambdas in function-local statics, each run by one data row through its
 * index.
 */
#include "model/CatalogueLists.h"
#include "model/Errors.h"

#include <QtTest>

#include <functional>

namespace {

// Fixed creation moment given to every record, so that only the fields under test differ.
const QDateTime KMoment(QDate(2022, 2, 3), QTime(4, 5, 6));

// Classes of a small tree, all of DBID 1011 unless noted:
//   1 ─┬─ 2 ── 4 ── 5
//      └─ 3
//   6 ── 7
//   (1012, 2): same ID as class 2, another database, top level
//   (1012, 8): child of (1012, 2)
void FillClassTree(TKVClassList &AList)
{
    // Each class is named C followed by its ID, as elementTypesCounts checks for class 8.
    const auto add = [&AList](quint32 dbid, quint32 id, quint32 parentDBId, quint32 parentId) {
        AList.AddData(dbid, id, parentDBId, parentId, QStringLiteral("C%1").arg(id), QString(), -1, KMoment,
                      QDateTime(), QDateTime(), QString(), -1);
    };
    add(1011, 5, 1011, 4); // a child loaded before its parent
    add(1011, 1, 0, 0);
    add(1011, 2, 1011, 1);
    add(1011, 3, 1011, 1);
    add(1011, 4, 1011, 2);
    add(1011, 6, 0, 0);
    add(1011, 7, 1011, 6);
    add(1012, 2, 0, 0);
    add(1012, 8, 1012, 2);
}

// A key packs the DBID in its high 32 bits and the ID in the low 32, shown here as DBID:ID. The
// list keeps the order of ExcludeItemList, which the tests compare as is.
QStringList ExcludedIds(const TKVClassList &AList)
{
    QStringList ids;
    for (const TKVPKey key : AList.ExcludeItemList())
        ids << QStringLiteral("%1:%2").arg(quint32(key >> 32)).arg(quint32(key));
    return ids;
}

// Adds a type of DBID 1011 named T followed by its ID. A case or maker ID of 0 gets DBID 0 as
// well. The names class, case and maker and the icon 1 show in the output wherever no Set... call
// changed the record.
TKVElementType *AddType(TKVElementTypeList &AList, quint32 AId, quint32 AClassId, quint32 ACaseId,
                        quint32 AMakerId)
{
    return AList.AddData(1011, AId, 1011, AClassId, ACaseId ? 1011 : 0, ACaseId, AMakerId ? 1011 : 0, AMakerId,
                         QStringLiteral("T%1").arg(AId), QString(), QString(), QString(), KMoment, QDateTime(),
                         QDateTime(), QStringLiteral("class"), QStringLiteral("case"), QStringLiteral("maker"), 1);
}

// Adds a parameter of DBID 1011 with minimum value 1.0, the names class, unit and base, and base
// parameter class (1011, 50). A unit ID of 0 gets DBID 0.
TKVParam *AddParam(TKVParamList &AList, quint32 AId, quint32 ABaseParamId, quint32 AUnitId, quint32 AClassId)
{
    return AList.AddData(1011, AId, 1011, ABaseParamId, AUnitId ? 1011 : 0, AUnitId, QStringLiteral("P%1").arg(AId),
                         QString(), 1.0, {}, {}, QString(), {}, QString(), QString(), 0, KMoment, QDateTime(),
                         QDateTime(), 1011, AClassId, QStringLiteral("class"), QStringLiteral("unit"),
                         QStringLiteral("base"), 1011, 50, QStringLiteral("bpclass"));
}

// One name propagation case: runs the operation on a fresh list and
// describes the list afterwards, header first, then one item per record.
struct TPropagationCase
{
    const char *Name;
    std::function<QStringList()> Run;
    QStringList Expected;
};

// Built once, on first use, and shared by the data function and the test function. Each lambda
// builds a fresh list, so the cases do not affect one another.
const std::vector<TPropagationCase> &PropagationCases()
{
    static const std::vector<TPropagationCase> cases = {
        {"element types: class in class view",
         [] {
             // Class 10 is the view's class. Renaming it changes the header and type 1, while type
             // 2, of class 11, keeps its own name and icon 1.
             auto list = TKVElementTypeList::CreateOnClass(1011, 10, false);
             AddType(*list, 1, 10, 0, 0);
             AddType(*list, 2, 11, 0, 0);
             list->SetClassData(1011, 10, QStringLiteral("Диоды"), 7);
             QStringList out{list->ETClassName() + QString::number(list->ETClassIconId())};
             list->ForEach([&out](const TKVElementType &r) {
                 out << r.ETClassName() + QString::number(r.ElementTypeIconId());
             });
             return out;
         },
         {QStringLiteral("Диоды7"), QStringLiteral("Диоды7"), QStringLiteral("class1")}},
        {"element types: other class leaves the class view's header",
         [] {
             // The header is set before the types are added, yet type 1 still shows its own name,
             // so AddData does not copy the class name from the header. Renaming class 11 changes
             // only type 2.
             auto list = TKVElementTypeList::CreateOnClass(1011, 10, true);
             list->SetClassData(1011, 10, QStringLiteral("Диоды"), 7);
             AddType(*list, 1, 10, 0, 0);
             AddType(*list, 2, 11, 0, 0);
             list->SetClassData(1011, 11, QStringLiteral("Стабилитроны"), 8);
             QStringList out{list->ETClassName() + QString::number(list->ETClassIconId())};
             list->ForEach([&out](const TKVElementType &r) {
                 out << r.ETClassName() + QString::number(r.ElementTypeIconId());
             });
             return out;
         },
         {QStringLiteral("Диоды7"), QStringLiteral("class1"), QStringLiteral("Стабилитроны8")}},
        {"element types: class outside the class views",
         [] {
             // Outside the class views the header has no class, so only the record is renamed and
             // the header stays empty.
             auto list = TKVElementTypeList::CreateOnTypeName(QStringLiteral("KT*"));
             AddType(*list, 1, 10, 0, 0);
             list->SetClassData(1011, 10, QStringLiteral("Диоды"), 7);
             QStringList out{list->ETClassName()};
             list->ForEach([&out](const TKVElementType &r) { out << r.ETClassName(); });
             return out;
         },
         {QString(), QStringLiteral("Диоды")}},
        {"element types: case",
         [] {
             auto list = TKVElementTypeList::CreateOnParamSearch();
             AddType(*list, 1, 10, 20, 0);
             AddType(*list, 2, 10, 21, 0);
             AddType(*list, 3, 10, 0, 0);
             AddType(*list, 4, 10, 20, 0);
             // Types 1 and 4 share case 20 and both change. Type 2 on case 21 and type 3 with no
             // case keep case, and the call for key (0, 0) changes nothing.
             list->SetCaseName(1011, 20, QStringLiteral("TO-92"));
             list->SetCaseName(0, 0, QStringLiteral("нет"));
             QStringList out{QString()};
             list->ForEach([&out](const TKVElementType &r) { out << r.CaseName(); });
             return out;
         },
         {QString(), QStringLiteral("TO-92"), QStringLiteral("case"), QStringLiteral("case"), QStringLiteral("TO-92")}},
        {"element types: maker in maker view",
         [] {
             auto list = TKVElementTypeList::CreateOnMaker(1011, 30);
             AddType(*list, 1, 10, 0, 30);
             AddType(*list, 2, 10, 0, 31);
             // Renaming the view's own maker changes the header and type 1. Renaming another maker
             // changes only its own type.
             list->SetMakerName(1011, 30, QStringLiteral("Завод"));
             list->SetMakerName(1011, 31, QStringLiteral("Другой"));
             QStringList out{list->MakerName()};
             list->ForEach([&out](const TKVElementType &r) { out << r.MakerName(); });
             return out;
         },
         {QStringLiteral("Завод"), QStringLiteral("Завод"), QStringLiteral("Другой")}},
        {"element types: supplier only in supplier view",
         [] {
             // Only the supplier view keeps a supplier name; the class view returns an empty one.
             auto supplierList = TKVElementTypeList::CreateOnSupplier(40);
             supplierList->SetSupplierName(QStringLiteral("Склад"));
             auto classList = TKVElementTypeList::CreateOnClass(1011, 10, false);
             classList->SetSupplierName(QStringLiteral("Склад"));
             return QStringList{supplierList->SupplierName(), classList->SupplierName()};
         },
         {QStringLiteral("Склад"), QString()}},
        {"parameters: unit prefix",
         [] {
             TKVParamList list(1011, 100);
             AddParam(list, 1, 50, 60, 10);
             AddParam(list, 2, 51, 61, 10);
             AddParam(list, 3, 52, 0, 10);
             // Unit 60 updates parameter 1 only. Parameter 3 has no unit, and the (0, 0) call must
             // not give it a prefix.
             list.SetUnitPrefix(1011, 60, QStringLiteral("мА"));
             list.SetUnitPrefix(0, 0, QStringLiteral("x"));
             QStringList out{QString()};
             list.ForEach([&out](const TKVParam &r) { out << r.UnitPrefix(); });
             return out;
         },
         {QString(), QStringLiteral("мА"), QStringLiteral("unit"), QStringLiteral("unit")}},
        {"parameters: base parameter name",
         [] {
             TKVParamList list(1011, 100);
             AddParam(list, 1, 50, 60, 10);
             AddParam(list, 2, 51, 60, 10);
             // Parameters 1 and 3 share base parameter 50, so one call renames both.
             AddParam(list, 3, 50, 60, 10);
             list.SetBaseParamName(1011, 50, QStringLiteral("Ток"));
             QStringList out{QString()};
             list.ForEach([&out](const TKVParam &r) { out << r.BaseParamName(); });
             return out;
         },
         {QString(), QStringLiteral("Ток"), QStringLiteral("base"), QStringLiteral("Ток")}},
        {"parameters: element type class name",
         [] {
             TKVParamList list(1011, 100);
             AddParam(list, 1, 50, 60, 10);
             AddParam(list, 2, 51, 60, 11);
             // Only the parameter whose type is in class 11 takes the new class name.
             list.SetElementTypeClassName(1011, 11, QStringLiteral("Транзисторы"));
             QStringList out{QString()};
             list.ForEach([&out](const TKVParam &r) { out << r.ElementTypeClassName(); });
             return out;
         },
         {QString(), QStringLiteral("class"), QStringLiteral("Транзисторы")}},
        {"parameters: element type name",
         [] {
             TKVParamList list(1011, 100);
             AddParam(list, 1, 50, 60, 10);
             AddParam(list, 2, 51, 60, 10);
             // The element type name belongs to the list itself, so it reaches the header and
             // every record.
             list.SetElementTypeName(QStringLiteral("КТ315"));
             QStringList out{list.ElementTypeName()};
             list.ForEach([&out](const TKVParam &r) { out << r.ElementTypeName(); });
             return out;
         },
         {QStringLiteral("КТ315"), QStringLiteral("КТ315"), QStringLiteral("КТ315")}},
        {"base parameters: unit prefix",
         [] {
             TKVBaseParamList list(1011, 10);
             list.AddData(1011, 1, 1011, 60, QStringLiteral("U"), QString(), svtDefault, QString(), KMoment,
                          QDateTime(), QDateTime(), QStringLiteral("unit"));
             list.AddData(1011, 2, 0, 0, QStringLiteral("N"), QString(), svtDefault, QString(), KMoment,
                          QDateTime(), QDateTime(), QString());
             // The two unit keys differ only in DBID. (1012, 60) is left alone when (1011, 60) is
             // renamed, and the base parameter with no unit keeps its empty prefix.
             list.AddData(1012, 3, 1012, 60, QStringLiteral("I"), QString(), svtDefault, QString(), KMoment,
                          QDateTime(), QDateTime(), QStringLiteral("unit"));
             list.SetUnitPrefix(1011, 60, QStringLiteral("В"));
             QStringList out{QString()};
             list.ForEach([&out](const TKVBaseParam &r) { out << r.UnitPrefix(); });
             return out;
         },
         {QString(), QStringLiteral("В"), QString(), QStringLiteral("unit")}},
        {"base parameters: class name",
         [] {
             TKVBaseParamList list(1011, 10);
             list.AddData(1011, 1, 0, 0, QStringLiteral("U"), QString(), svtDefault, QString(), KMoment,
                          QDateTime(), QDateTime(), QString());
             // AddDataWithClass gives this base parameter class 11 and the name other, so
             // SetClassName, which names the list's class 10, leaves it as it is. The one added by
             // AddData takes the new name.
             list.AddDataWithClass(1011, 2, 1011, 11, 0, 0, QStringLiteral("I"), QString(), svtDefault, QString(),
                                   KMoment, QDateTime(), QDateTime(), QString(), QStringLiteral("other"));
             list.SetClassName(QStringLiteral("Резисторы"));
             QStringList out{list.BPClassName()};
             list.ForEach([&out](const TKVBaseParam &r) { out << r.BPClassName(); });
             return out;
         },
         {QStringLiteral("Резисторы"), QStringLiteral("Резисторы"), QStringLiteral("other")}},
        {"pins: element type name",
         [] {
             TKVPinList list(1011, 100);
             list.AddData(1011, 1, 1, QStringLiteral("B"), QString(), ptInput, KMoment, QDateTime(), QDateTime());
             list.AddData(1011, 2, 2, QStringLiteral("C"), QString(), ptOutput, KMoment, QDateTime(), QDateTime());
             list.SetElementTypeName(QStringLiteral("КТ315"));
             QStringList out{list.ElementTypeName()};
             list.ForEach([&out](const TKVPin &r) { out << r.ElementTypeName(); });
             return out;
         },
         {QStringLiteral("КТ315"), QStringLiteral("КТ315"), QStringLiteral("КТ315")}},
    };
    return cases;
}

// One UpdateDataByPKey per list kind: answers (missing key updated,
// existing key updated, the changed field of the existing record).
struct TUpdateCase
{
    const char *Name;
    std::function<std::tuple<bool, bool, QString>()> Run;
};

const std::vector<TUpdateCase> &UpdateCases()
{
    // Copied into each lambda when the static table is built.
    const QString n = QStringLiteral("new");
    static const std::vector<TUpdateCase> cases = {
        {"classes", [n] {
             TKVClassList list;
             list.AddData(1011, 1, 0, 0, QStringLiteral("old"), QString(), -1, KMoment, {}, {}, QString(), -1);
             // A key missing by ID must not be updated. For classes, the same ID under another
             // DBID also counts as missing.
             const bool missing = list.UpdateDataByPKey(1011, 2, 0, 0, n, QString(), -1, KMoment, {}, {}, QString(), -1)
                               || list.UpdateDataByPKey(1012, 1, 0, 0, n, QString(), -1, KMoment, {}, {}, QString(), -1);
             const bool found = list.UpdateDataByPKey(1011, 1, 0, 0, n, QString(), -1, KMoment, {}, {}, QString(), -1);
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"units", [n] {
             TKVUnitList list;
             list.AddData(1011, 1, QStringLiteral("В"), QString(), QStringLiteral("old"), QString(), KMoment, {}, {});
             const bool missing = list.UpdateDataByPKey(1011, 2, QString(), QString(), n, QString(), KMoment, {}, {});
             const bool found = list.UpdateDataByPKey(1011, 1, QString(), QString(), n, QString(), KMoment, {}, {});
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"makers", [n] {
             TKVMakerList list;
             // An update on an empty list must also report false.
             const bool onEmpty = list.UpdateDataByPKey(1011, 1, n, QString(), QString(), KMoment, {}, {});
             list.AddData(1011, 1, QStringLiteral("old"), QString(), QString(), KMoment, {}, {});
             const bool missing = onEmpty || list.UpdateDataByPKey(1011, 2, n, QString(), QString(), KMoment, {}, {});
             const bool found = list.UpdateDataByPKey(1011, 1, n, QString(), QString(), KMoment, {}, {});
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"cases", [n] {
             TKVCaseList list;
             list.AddData(1011, 1, QStringLiteral("old"), QString(), 3, cmtSMD, KMoment, {}, {});
             const bool missing = list.UpdateDataByPKey(1011, 2, n, QString(), 3, cmtSMD, KMoment, {}, {});
             const bool found = list.UpdateDataByPKey(1011, 1, n, QString(), 3, cmtSMD, KMoment, {}, {});
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->TypeName());
         }},
        {"base parameters", [n] {
             TKVBaseParamList list(1011, 10);
             list.AddData(1011, 1, 0, 0, QStringLiteral("old"), QString(), svtDefault, QString(), KMoment, {}, {}, QString());
             const bool missing = list.UpdateDataByPKey(1011, 2, 0, 0, n, QString(), svtMinOnly, QString(), KMoment, {}, {}, QString());
             const bool found = list.UpdateDataByPKey(1011, 1, 0, 0, n, QString(), svtMinOnly, QString(), KMoment, {}, {}, QString());
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"element types", [n] {
             auto list = TKVElementTypeList::CreateOnParamSearch();
             AddType(*list, 1, 10, 0, 0);
             const bool missing = list->UpdateDataByPKey(1011, 2, 1011, 10, 0, 0, 0, 0, n, QString(), QString(), QString(),
                                                         KMoment, {}, {}, QString(), QString(), QString(), 0);
             const bool found = list->UpdateDataByPKey(1011, 1, 1011, 10, 0, 0, 0, 0, n, QString(), QString(), QString(),
                                                       KMoment, {}, {}, QString(), QString(), QString(), 0);
             return std::make_tuple(missing, found, list->GetItemByPKey(1011, 1)->TypeName());
         }},
        {"parameters", [n] {
             TKVParamList list(1011, 100);
             AddParam(list, 1, 50, 0, 10);
             const bool missing = list.UpdateDataByPKey(1011, 2, 1011, 50, 0, 0, n, QString(), {}, {}, {}, QString(), {},
                                                        QString(), QString(), 0, KMoment, {}, {}, 1011, 10, QString(),
                                                        QString(), QString(), 0, 0, QString());
             const bool found = list.UpdateDataByPKey(1011, 1, 1011, 50, 0, 0, n, QString(), {}, {}, {}, QString(), {},
                                                      QString(), QString(), 0, KMoment, {}, {}, 1011, 10, QString(),
                                                      QString(), QString(), 0, 0, QString());
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"pins", [n] {
             TKVPinList list(1011, 100);
             list.AddData(1011, 1, 1, QStringLiteral("old"), QString(), ptGND, KMoment, {}, {});
             const bool missing = list.UpdateDataByPKey(1011, 2, 1, n, QString(), ptGND, KMoment, {}, {});
             const bool found = list.UpdateDataByPKey(1011, 1, 1, n, QString(), ptGND, KMoment, {}, {});
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Name());
         }},
        {"analogues", [n] {
             TKVElementAnalogList list(eansdmAnalogs, 1011, 100);
             list.AddData(1011, 1, 1011, 101, sfntFullAnalog, sfttFullAnalog, sctFullAnalog, spotFullAnalog,
                          QStringLiteral("old"), KMoment, {}, {}, QStringLiteral("A"));
             const bool missing = list.UpdateDataByPKey(1011, 2, 1011, 101, sfntFullAnalog, sfttFullAnalog,
                                                        sctFullAnalog, spotFullAnalog, n, KMoment, {}, {}, QString());
             const bool found = list.UpdateDataByPKey(1011, 1, 1011, 101, sfntFullAnalog, sfttFullAnalog,
                                                      sctFullAnalog, spotFullAnalog, n, KMoment, {}, {}, QString());
             return std::make_tuple(missing, found, list.ItemByPKey(1011, 1)->Text());
         }},
    };
    return cases;
}

} // namespace

class TestCatalogueLists : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the class to exclude and the keys expected, in order. The class itself comes
    // first, then its children, then theirs, level by level; for example, root 1 gives 1, then 2
    // and 3, then 4, then 5.
    void classExclusion_data()
    {
        QTest::addColumn<quint32>("dbid");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QStringList>("excluded");
        QTest::newRow("root with two levels below")
            << 1011u << 1u
            << QStringList{QStringLiteral("1011:1"), QStringLiteral("1011:2"), QStringLiteral("1011:3"),
                           QStringLiteral("1011:4"), QStringLiteral("1011:5")};
        QTest::newRow("middle class") << 1011u << 2u
                                      << QStringList{QStringLiteral("1011:2"), QStringLiteral("1011:4"),
                                                     QStringLiteral("1011:5")};
        QTest::newRow("leaf") << 1011u << 3u << QStringList{QStringLiteral("1011:3")};
        // Class 2 of DBID 1012 brings only its own child 8, and nothing from class 2 of DBID 1011.
        QTest::newRow("same ID in another database")
            << 1012u << 2u << QStringList{QStringLiteral("1012:2"), QStringLiteral("1012:8")};
        // A class that is not loaded gives an empty list and an ExcludeItemId of 0.
        QTest::newRow("not loaded") << 1011u << 99u << QStringList();
    }
    void classExclusion()
    {
        QFETCH(quint32, dbid);
        QFETCH(quint32, id);
        QFETCH(QStringList, excluded);

        TKVClassList list;
        FillClassTree(list);
        list.SetExcludeItemPKey(1011, 6); // an earlier exclusion is replaced
        list.SetExcludeItemPKey(dbid, id);
        QCOMPARE(ExcludedIds(list), excluded);
        // ExcludeItemId is the excluded class's ID, or 0 when nothing was excluded.
        QCOMPARE(list.ExcludeItemId(), excluded.isEmpty() ? 0u : id);

        // Every loaded class is excluded exactly when it is listed.
        list.ForEach([&](const TKVClass &c) {
            const QString key = QStringLiteral("%1:%2").arg(c.DBId()).arg(c.Id());
            QVERIFY2(list.IsExcludeByPKey(c.DBId(), c.Id()) == excluded.contains(key), qPrintable(key));
        });
    }

    // Excluding before any class is loaded gives nothing. Once the tree is loaded, a call with ID
    // 0 leaves the previous exclusion of 2, 4 and 5 in place, while an unknown nonzero ID clears
    // it, as the not loaded row above shows.
    void classExclusionIgnoresZeroAndEmpty()
    {
        TKVClassList list;
        list.SetExcludeItemPKey(1011, 1);
        QVERIFY(list.ExcludeItemList().empty());

        FillClassTree(list);
        list.SetExcludeItemPKey(1011, 2);
        list.SetExcludeItemPKey(1011, 0);
        QCOMPARE(list.ExcludeItemList().size(), size_t(3));
        QVERIFY(list.IsExcludeByPKey(1011, 4));
    }

    // Rows whose parents form a loop must not hang the walk.
    void classExclusionSurvivesParentLoop()
    {
        TKVClassList list;
        list.AddData(1011, 1, 1011, 3, QStringLiteral("a"), QString(), -1, KMoment, {}, {}, QString(), -1);
        list.AddData(1011, 2, 1011, 1, QStringLiteral("b"), QString(), -1, KMoment, {}, {}, QString(), -1);
        list.AddData(1011, 3, 1011, 2, QStringLiteral("c"), QString(), -1, KMoment, {}, {}, QString(), -1);
        list.AddData(1011, 4, 1011, 4, QStringLiteral("d"), QString(), -1, KMoment, {}, {}, QString(), -1);
        list.SetExcludeItemPKey(1011, 2);
        // Excluding 2 reaches its child 3 and then 1. The child of 1 is 2 again, already listed,
        // so each class appears once. Class 4, its own parent, gives only itself.
        QCOMPARE(ExcludedIds(list), (QStringList{QStringLiteral("1011:2"), QStringLiteral("1011:3"),
                                                 QStringLiteral("1011:1")}));
        list.SetExcludeItemPKey(1011, 4);
        QCOMPARE(ExcludedIds(list), QStringList{QStringLiteral("1011:4")});
    }

    // -1 is the count of a class whose count was never set. Setting a count on a missing key
    // returns false, while reading one raises EListError, with both key halves printed as unsigned
    // numbers.
    void elementTypesCounts()
    {
        TKVClassList list;
        QVERIFY(!list.GetItemByPKey(1011, 1));
        FillClassTree(list);
        QCOMPARE(list.GetElementTypesCountByPKey(1011, 4), -1);
        QVERIFY(list.SetElementTypesCountByPKey(1011, 4, 12));
        QCOMPARE(list.GetElementTypesCountByPKey(1011, 4), 12);
        QCOMPARE(list.GetElementTypesCountByPKey(1011, 5), -1);
        QVERIFY(!list.SetElementTypesCountByPKey(1013, 4, 1));
        QVERIFY(!list.GetItemByPKey(1011, 0));
        QCOMPARE(list.GetItemByPKey(1012, 8)->Name(), QStringLiteral("C8"));

        try {
            list.GetElementTypesCountByPKey(1013, 4000000000u);
            QFAIL("a missing class must raise");
        } catch (const EListError &e) {
            QCOMPARE(e.Message(), QStringLiteral("Item [DBID: 1013; ID: 4000000000] not found."));
            QCOMPARE(e.Kind(), QStringLiteral("EListError"));
        }
    }

    void namePropagation_data()
    {
        // Each row carries only an index into the static table, labelled with the case's name.
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < PropagationCases().size(); ++i)
            QTest::newRow(PropagationCases()[i].Name) << int(i);
    }
    void namePropagation()
    {
        QFETCH(int, index);
        const TPropagationCase &c = PropagationCases()[size_t(index)];
        QCOMPARE(c.Run(), c.Expected);
    }

    void updateDataByPKey_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < UpdateCases().size(); ++i)
            QTest::newRow(UpdateCases()[i].Name) << int(i);
    }
    void updateDataByPKey()
    {
        QFETCH(int, index);
        // Each case must report the missing key as not updated and the existing one as updated,
        // and its field must read new.
        const auto [missing, found, name] = UpdateCases()[size_t(index)].Run();
        QVERIFY(!missing);
        QVERIFY(found);
        QCOMPARE(name, QStringLiteral("new"));
    }

    // AddData fills the owner's key and names from the header and cuts text.
    void addDataTakesHeader()
    {
        // The parameter takes element type ID 100 and its name from the list. AddParam's minimum
        // of 1.0 marks the minimum as used and the typical value as not.
        TKVParamList params(1011, 100);
        params.SetElementTypeName(QStringLiteral("КТ315"));
        const TKVParam *param = AddParam(params, 1, 50, 0, 10);
        QCOMPARE(param->ElementTypeId(), 100u);
        QCOMPARE(param->ElementTypeName(), QStringLiteral("КТ315"));
        QCOMPARE(param->MinVal(), 1.0);
        QVERIFY(param->UsageMinVal() && !param->UsageTypeVal());

        // Each record takes the list's primary type 100 and its name and class. Names are cut to
        // KVNameLength and texts to KVDescriptionLength, and pinout index 9 maps to spotUnknown.
        TKVElementAnalogList analogs(eansdmAnalogs, 1011, 100, 1011, 555);
        analogs.SetPrimaryElementTypeName(QString(200, u'x'));
        analogs.SetPrimaryElementTypeClassData(1011, 10, QStringLiteral("Транзисторы"));
        const TKVElementAnalog *analog = analogs.AddData(1011, 1, 1011, 101, IndexToSimilalFunctionalType(2),
                                                         sfttMainParam, sctAnotherCase, IndexToSimilalPinoutType(9),
                                                         QString(300, u'r'), KMoment, {}, {}, QStringLiteral("A"));
        QCOMPARE(analog->PrimaryElementTypeId(), 100u);
        QCOMPARE(analog->PrimaryElementTypeName(), QString(KVNameLength, u'x'));
        QCOMPARE(analog->PrimaryElementTypeClassName(), QStringLiteral("Транзисторы"));
        QCOMPARE(analog->Text().size(), KVDescriptionLength);
        QCOMPARE(analog->SimilalPinoutType(), spotUnknown);
        QCOMPARE(analogs.PrimaryElementTypeId(), 100u);
        // Renaming the header later does not touch records already loaded.
        analogs.SetPrimaryElementTypeName(QStringLiteral("other"));
        QCOMPARE(analog->PrimaryElementTypeName(), QString(KVNameLength, u'x'));

        TKVBaseParamList bps(1011, 10);
        bps.SetClassName(QStringLiteral("Диоды"));
        // The base parameter takes class ID and name from the list. The trailing true reads back
        // as SBP, and the 20-character UPID is cut to KVSmallNameLength.
        const TKVBaseParam *bp = bps.AddData(1011, 1, 0, 0, QStringLiteral("U"), QString(), svtMaxOnly,
                                             QString(20, u'u'), KMoment, {}, {}, QString(), true);
        QCOMPARE(bp->BPClassId(), 10u);
        QCOMPARE(bp->BPClassName(), QStringLiteral("Диоды"));
        QVERIFY(bp->SBP());
        QCOMPARE(bp->UPId().size(), KVSmallNameLength);
        QCOMPARE(bp->GetSelectValueTypeIndex(), int(svtMaxOnly));

        TKVPinList pins(1011, 100);
        pins.SetElementTypeName(QStringLiteral("КТ315"));
        pins.SetPinCount(3);
        // The pin keeps number 2 and the list's type ID and name. Pin type index 18 maps to
        // ptUnknown.
        const TKVPin *pin = pins.AddData(1011, 1, 2, QStringLiteral("B"), QString(), IndexToPinType(18), KMoment,
                                         {}, {});
        QCOMPARE(pin->ElementTypeId(), 100u);
        QCOMPARE(pin->Num(), quint16(2));
        QCOMPARE(pin->ElementTypeName(), QStringLiteral("КТ315"));
        QCOMPARE(pin->PinType(), ptUnknown);
    }

    void elementTypeListViews_data()
    {
        // view selects the factory below, and mode is the ListSelectDataMode that factory must
        // set.
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("mode");
        QTest::newRow("type name") << 0 << int(etsdmOnElementTypeName);
        QTest::newRow("class") << 1 << int(etsdmOnClass);
        QTest::newRow("class with base parameters") << 2 << int(etsdmOnClassWithBaseParam);
        QTest::newRow("maker") << 3 << int(etsdmOnMaker);
        QTest::newRow("supplier") << 4 << int(etsdmOnSupplier);
        QTest::newRow("parametric search") << 5 << int(etsdmOnParamSearch);
        QTest::newRow("marking") << 6 << int(etsdmOnMarking);
    }
    void elementTypeListViews()
    {
        QFETCH(int, view);
        QFETCH(int, mode);
        std::unique_ptr<TKVElementTypeList> list;
        switch (view) {
        case 0: list = TKVElementTypeList::CreateOnTypeName(QStringLiteral("KT3*")); break;
        case 1: list = TKVElementTypeList::CreateOnClass(1011, 10, false); break;
        case 2: list = TKVElementTypeList::CreateOnClass(1011, 10, true); break;
        case 3: list = TKVElementTypeList::CreateOnMaker(1011, 30); break;
        case 4: list = TKVElementTypeList::CreateOnSupplier(40); break;
        case 5: list = TKVElementTypeList::CreateOnParamSearch(); break;
        default: list = TKVElementTypeList::CreateOnMarking(QStringLiteral("315")); break;
        }
        // Each factory sets its mode and only the filter it was given. The other filters stay
        // empty or 0, and the list starts with no records.
        QCOMPARE(int(list->ListSelectDataMode()), mode);
        QCOMPARE(list->TypeNameStr(), view == 0 ? QStringLiteral("KT3*") : QString());
        QCOMPARE(list->MarkingStr(), view == 6 ? QStringLiteral("315") : QString());
        QCOMPARE(list->ETClassId(), view == 1 || view == 2 ? 10u : 0u);
        QCOMPARE(list->MakerId(), view == 3 ? 30u : 0u);
        QCOMPARE(list->SupplierId(), view == 4 ? 40u : 0u);
        QVERIFY(list->Empty());
    }

    void addReadyElementType()
    {
        auto list = TKVElementTypeList::CreateOnParamSearch();
        // Add refuses a null type with -1.
        QCOMPARE(list->Add(nullptr), -1);
        QVERIFY(list->Empty());

        auto type = std::make_unique<TKVElementType>(1011, 7, 1011, 10);
        type->AddParam(1011, 1, 1011, 50, 0, 0, QString(), 0, 1, 0, QString(), false, 0, false, true, false, false);
        TKVElementType *raw = type.get();
        AddType(*list, 1, 10, 0, 0);
        // Add takes over the type and returns its index, 1 after the one added above. The pointer
        // it held stays valid inside the list.
        QCOMPARE(list->Add(std::move(type)), 1);
        QCOMPARE(list->GetItemByPKey(1011, 7), raw);
        QCOMPARE(list->FindIndexByPKey(1011, 7), 1);
        // Deleting type 1 moves type 7 from index 1 to 0. A second delete of the same key returns
        // false.
        QVERIFY(list->DeleteByPKey(1011, 1));
        QCOMPARE(list->FindIndexByPKey(1011, 7), 0);
        QVERIFY(!list->DeleteByPKey(1011, 1));
        QCOMPARE(list->Count(), 1);
    }

    // The windows load lists of a hundred thousand element types and reload
    // them often; a quadratic step would take minutes here.
    void largeListsStayFast()
    {
        constexpr quint32 count = 100000;
        QElapsedTimer timer;
        timer.start();

        auto types = TKVElementTypeList::CreateOnParamSearch();
        // i % 7 and i % 3 spread the types over classes 10 to 16 and cases 20 to 22. IDs that are
        // multiples of 3 sit on case 20, so type 3 is renamed and type 4, on case 21, is not.
        for (quint32 i = 1; i <= count; ++i)
            AddType(*types, i, 10 + i % 7, 20 + i % 3, 0);
        // Every 97th key is looked up. Indices follow insertion order, so key i sits at index i -
        // 1.
        for (quint32 i = 1; i <= count; i += 97)
            QCOMPARE(types->FindIndexByPKey(1011, i), int(i - 1));
        types->SetCaseName(1011, 20, QStringLiteral("SOT-23"));
        QCOMPARE(types->GetItemByPKey(1011, 3)->CaseName(), QStringLiteral("SOT-23"));
        QCOMPARE(types->GetItemByPKey(1011, 4)->CaseName(), QStringLiteral("case"));

        // A chain of classes, each the child of the one before.
        TKVClassList classes;
        // Class 1 is the root, with parent (0, 0), and each later class is the child of the one
        // before. Excluding the root must therefore reach all 100000 classes through a chain
        // 100000 levels deep.
        for (quint32 i = 1; i <= count; ++i)
            classes.AddData(1011, i, i > 1 ? 1011 : 0, i - 1, QString(), QString(), -1, KMoment, {}, {}, QString(), -1);
        classes.SetExcludeItemPKey(1011, 1);
        QCOMPARE(classes.ExcludeItemList().size(), size_t(count));

        // The whole test, both lists included, must finish within 30 seconds.
        QVERIFY2(timer.elapsed() < 30000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueLists)
#include "test_cataloguelists.moc"
