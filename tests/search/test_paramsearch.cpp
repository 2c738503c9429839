// Stored search profiles and the search statement, against real databases.

#include "catalogue/core/ElementTypeBook.h"
#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "search/core/ParamSearchEngine.h"
#include "search/core/ParamSearchProfiles.h"
#include "catalogue/core/SiValue.h"
#include "tests/catalogue/ElementTypeTestSupport.h"
#include "tests/search/MagnitudeTestSupport.h"

#include <QtTest>

#include <algorithm>

using namespace KVBookTest;
using namespace KVElementTypeTest;
using namespace KVSearchTest;

namespace {

// Checks the parametric search against real database files: stored search profiles (insert, load,
// overwrite, rename, delete and odd stored values), the upgrade of older databases with value
// indices, and agreement between the different ways element types are selected. TFixture connects
// to one file and wraps read and write units of work so that any failure aborts the run. It gives
// three sorted key lists for the same conditions: EngineKeys from the search statement, ListKeys
// from the element type list's own per-type test, and WindowKeys from a result window's data after
// a load. Tests compare these lists with each other or with expected type names. Condition builds
// one search condition, and Describe turns a profile into text so that two profiles compare line
// by line.
struct TFixture
{
    QString File;
    // Built from File in the initializer list; File is declared first and so is set first, and
    // moving this member above File would hand the connection an empty path.
    TConnectedDm C;
    // Handed to every LoadData call the fixture makes.
    TKVNoProgress Progress;

    explicit TFixture(const QString &AFile) : File(AFile), C(File) {}
    TdmMain &Dm() { return *C.Dm; }
    // Counts through the file path rather than the connected data module, so a count sees what the
    // fixture's own writes committed.
    int Rows(const QString &ASql) const { return Count(File, ASql); }

    // Runs AWork inside a read of the main unit of work and returns what it produced; T must be
    // default-constructible because result is value-initialized first. A failed read ends the
    // whole test run with the collected messages joined by '|'.
    template <typename T>
    T Read(const std::function<T(TKVWork &)> &AWork)
    {
        T result{};
        if (!Dm().MainWork().Read([&](TKVWork &W) { result = AWork(W); }))
            qFatal("read failed: %s", qPrintable(MessageTexts(C.Messages).join(QLatin1Char('|'))));
        return result;
    }
    // Same as Read but inside a write, so changes made by AWork are committed when it succeeds; a
    // failure also ends the run through qFatal.
    template <typename T>
    T Write(const std::function<T(TKVWork &)> &AWork)
    {
        T result{};
        if (!Dm().MainWork().Write([&](TKVWork &W) { result = AWork(W); }))
            qFatal("write failed: %s", qPrintable(MessageTexts(C.Messages).join(QLatin1Char('|'))));
        return result;
    }

    // The keys the element types' own test passes (each type of the class
    // with its values read by the list, the conditions combined as the
    // union says), sorted.
    std::vector<TKVPKey> ListKeys(const TKVParamSearchList &AConditions)
    {
        // The list is built on the conditions' class only, not from the search statement, so its
        // per-type test is an independent check of the engine.
        const auto data = TKVElementTypeBookData::CreateOnClass(AConditions.PSClassDBId(), AConditions.PSClassId(), true);
        if (!data->LoadData(Dm(), Progress))
            qFatal("load failed");
        // Any union other than psuMatchAll is treated as "any condition".
        const bool all = AConditions.ParamSearchUnion() == psuMatchAll;
        std::vector<TKVPKey> keys;
        data->ElementTypeList().ForEach([&](const TKVElementType &AType) {
            // Types for which GetParamEmpty holds are never counted, whatever the conditions say.
            if (AType.GetParamEmpty())
                return;
            // Starts at the identity of the union: true for all conditions, false for any. With no
            // conditions, "all" passes every remaining type and "any" passes none. Under "all",
            // once a test fails, && skips the rest; for results true then false the value goes
            // true, then false.
            bool passes = all;
            for (int i = 0; i < AConditions.Count(); ++i)
                passes = all ? passes && data->TestParamOnPS(AType, AConditions.Items(i))
                             : passes || data->TestParamOnPS(AType, AConditions.Items(i));
            if (passes)
                keys.push_back(AType.PKey());
        });
        // Sorted so that vectors from different sources compare equal regardless of load order;
        // the binary searches in resultWindowRunsTheStatement rely on this.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // The keys the list window of the parametric search holds after a load.
    std::vector<TKVPKey> WindowKeys(TKVElementTypeBookData &AData)
    {
        // Loads again on every call, so calling it after a write shows what the database holds
        // now.
        if (!AData.LoadData(Dm(), Progress))
            qFatal("load failed");
        std::vector<TKVPKey> keys;
        AData.ElementTypeList().ForEach([&keys](const TKVElementType &AType) {
            // Only rows the window shows are counted.
            if (AType.Showing())
                keys.push_back(AType.PKey());
        });
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    std::vector<TKVPKey> EngineKeys(const TKVParamSearchList &AConditions)
    {
        // The engine's statement is run in its own read, and its keys are sorted like the other
        // two lists.
        auto keys = Read<std::vector<TKVPKey>>(
            [&](TKVWork &W) { return KVFindElementTypesByParamSearch(W, AConditions); });
        std::sort(keys.begin(), keys.end());
        return keys;
    }
};

// SearchAnyVal is set only for pstAny; all other fields are copied as given whatever the type,
// with zero, empty and false as defaults.
TKVParamSearchData Condition(quint32 ADBId, quint32 AId, TKVParamSearchType AType, double AF1 = 0, double AF2 = 0,
                             const QString &AText = QString(), bool ALogic = false)
{
    TKVParamSearchData data;
    data.BaseParamDBId = ADBId;
    data.BaseParamId = AId;
    data.SearchType = AType;
    data.Float1Val = AF1;
    data.Float2Val = AF2;
    data.StrVal = AText;
    data.LogicVal = ALogic;
    data.SearchAnyVal = AType == pstAny;
    return data;
}

// What a profile holds, written out for comparison.
QStringList Describe(const TKVPSProfile &AProfile)
{
    // The header line holds class key, name and union, with -1 standing for a profile read without
    // a usable union. Base parameter names and unit prefixes are left out, so only stored data is
    // compared.
    QStringList lines{QStringLiteral("%1/%2 %3 union %4")
                          .arg(AProfile.ClassDBId)
                          .arg(AProfile.ClassId)
                          .arg(AProfile.Name)
                          .arg(AProfile.HasUnion ? int(AProfile.Union) : -1)};
    for (const TKVPSCondition &c : AProfile.Conditions) {
        const TKVParamSearchData &d = c.Data;
        lines << QStringLiteral("%1/%2 t%3 %4 %5 [%6] %7 %8")
                     .arg(d.BaseParamDBId)
                     .arg(d.BaseParamId)
                     .arg(int(d.SearchType))
                     .arg(d.Float1Val)
                     .arg(d.Float2Val)
                     .arg(d.StrVal)
                     .arg(d.LogicVal)
                     .arg(d.SearchAnyVal);
    }
    return lines;
}

// Builds the expected side of a comparison from plain arguments. HasUnion is always true here, and
// the two text fields of each condition are empty because Describe ignores them.
QStringList Describe(quint32 AClassDBId, quint32 AClassId, const QString &AName, TKVParamSearchUnion AUnion,
                     const QVector<TKVParamSearchData> &AConditions)
{
    TKVPSProfile profile;
    profile.ClassDBId = AClassDBId;
    profile.ClassId = AClassId;
    profile.Name = AName;
    profile.HasUnion = true;
    profile.Union = AUnion;
    for (const TKVParamSearchData &d : AConditions)
        profile.Conditions.push_back({d, QString(), QString()});
    return Describe(profile);
}

} // namespace

class TestParamSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The search statement is installed once, before any test runs a search.
        KVPrepareEmbeddedEngine();
        UseRussianLocale();
        KVInstallParamSearchStatement();
    }

    // Conditions typed in the base parameter's unit find parts stored in any
    // unit of its quantity by their real value; ranges are ranges.
    void searchByMagnitude_data()
    {
        QTest::addColumn<int>("baseParam");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("found");

        // Literals pass through fromUtf8 so that the Cyrillic units and the ellipsis in row names
        // and values survive.
        const auto row = [](const char *AName, int ABaseParam, TKVParamSearchType AType, const char *AFrom,
                            const char *ATo, const QStringList &AFound) {
            QTest::newRow(AName) << ABaseParam << int(AType) << QString::fromUtf8(AFrom) << QString::fromUtf8(ATo)
                                 << AFound;
        };
        row("от 10n до 1мк", 1, pstNumericInRange, "10n", "1мк", SL({"C0u1", "C100n", "C47000p"}));
        row("от 1мк", 1, pstGoENumeric, "1мк", "", SL({"C2u2"}));
        row("равно 0,1мк", 1, pstNumeric, "0,1мк", "", SL({"C0u1", "C100n"}));
        row("равно 100 nF", 1, pstNumeric, "100 nF", "", SL({"C0u1", "C100n"}));
        // A value without a unit is in the base parameter's unit; amperes
        // never compare with farads.
        row("до 10n", 1, pstLoENumeric, "10n", "", SL({"C5000 no unit"}));
        row("допускает 3,3", 2, pstAllowsValue, "3,3", "",
            SL({"1800-3600mV", "ATmega328P", "from 2V7", "typ 3V3"}));
        row("допускает 5,5", 2, pstAllowsValue, "5,5", "", SL({"3V6-5V5", "ATmega328P", "from 2V7"}));
        row("допускает 1 V", 2, pstAllowsValue, "1 V", "", SL({"up to 3V"}));
        row("пересекается с 4…6", 2, pstRangeOverlaps, "4", "6",
            SL({"3V6-5V5", "ATmega328P", "from 2V7", "typ 5V"}));
        row("пересекается с 3000…3200 мВ", 2, pstRangeOverlaps, "3000 мВ", "3200 мВ",
            SL({"1800-3600mV", "ATmega328P", "from 2V7", "up to 3V"}));
        // The specified kinds keep testing each value on its own.
        row("от 3 до 4", 2, pstNumericInRange, "3", "4", SL({"1800-3600mV", "3V6-5V5", "typ 3V3", "up to 3V"}));
        // A unit without a scale compares only with itself.
        row("В/мкс равно 5", 3, pstNumeric, "5", "", SL({"slew 5"}));
    }

    void searchByMagnitude()
    {
        QFETCH(int, baseParam);
        QFETCH(int, type);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, found);
        TFixture f(NewMagnitudeCatalogue());
        // Base parameter 1 belongs to class 1; base parameters 2 and 3 are both taken from class
        // 2.
        const quint32 classId = baseParam == 1 ? 1 : 2;
        // The base parameter's own unit symbol is read so that a value typed without a unit is
        // parsed in that unit.
        const QString unit = f.Read<QString>([baseParam](TKVWork &W) {
            return KVReadBaseParamUnitSymbol(W, 1011, quint32(baseParam));
        });
        const TKVSiValue low = KVParseSiValue(from, unit);
        QVERIFY2(low.Ok, qPrintable(low.Error));
        // An empty upper bound is not parsed but gives an Ok zero, which becomes Float2Val for the
        // single-value kinds.
        const TKVSiValue high = to.isEmpty() ? TKVSiValue{true, 0, QString()} : KVParseSiValue(to, unit);
        QVERIFY2(high.Ok, qPrintable(high.Error));
        TKVParamSearchList conditions;
        conditions.SetPSClassData(1011, classId);
        conditions.AddData(Condition(1011, quint32(baseParam), TKVParamSearchType(type), low.Value, high.Value));

        // Turns keys back into type names, taking the key's low 32 bits as the ID under DBID 1011,
        // and sorts them to match the expected lists.
        const auto names = [&f](const std::vector<TKVPKey> &AKeys) {
            QStringList list;
            for (TKVPKey key : AKeys)
                list << KVConnTest::Scalar(f.File, QStringLiteral("SELECT S_TYPENAME FROM T_ELEMENT_TYPE WHERE "
                                                                  "DBID = 1011 AND ID = %1")
                                                       .arg(quint32(key & 0xffffffffu)))
                            .toString();
            list.sort();
            return list;
        };
        QCOMPARE(names(f.EngineKeys(conditions)), found);
        // The list's own test of a re-read type agrees with the statement,
        // and so does the result window.
        QCOMPARE(f.ListKeys(conditions), f.EngineKeys(conditions));
        // The result window's data is built on a pointer to the same conditions and must find the
        // same names.
        const auto data = TKVElementTypeBookData::CreateOnParamSearch(&conditions);
        QCOMPARE(names(f.WindowKeys(*data)), found);
    }

    // A database made before the value indices and the index on element
    // type and base parameter gets them when it is opened, with statistics
    // the engine can choose by.
    void olderDatabaseGetsTheValueIndices()
    {
        const QString file = NewDemoDatabase();
        // Drops the three value indices and the element type/base parameter index, so the database
        // looks older when TFixture opens it.
        KVConnTest::Execute(file, {QStringLiteral("DROP INDEX IDX_T_PARAM_BP_MINVAL"),
                                   QStringLiteral("DROP INDEX IDX_T_PARAM_BP_TYPEVAL"),
                                   QStringLiteral("DROP INDEX IDX_T_PARAM_BP_MAXVAL"),
                                   QStringLiteral("DROP INDEX IDX_T_PARAM_ET_BP")});
        TFixture f(file);
        // Opening must have recreated all three value indices as active.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'T_PARAM' AND "
                                       "RDB$INDEX_NAME STARTING WITH 'IDX_T_PARAM_BP_' AND "
                                       "COALESCE(RDB$INDEX_INACTIVE, 0) = 0")),
                 3);
        // The recreated element type/base parameter index is expected with four segments.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$INDEX_SEGMENTS WHERE "
                                       "RDB$INDEX_NAME = 'IDX_T_PARAM_ET_BP'")),
                 4);
        // No user index of T_PARAM may be left without statistics after the upgrade.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$RELATION_NAME = 'T_PARAM' AND "
                                       "RDB$SYSTEM_FLAG = 0 AND (RDB$STATISTICS IS NULL OR RDB$STATISTICS = 0)")),
                 0);
    }

    // The result window takes its rows from the search statement, run on its
    // own copy of the conditions: exactly the statement's element types,
    // the copy untouched by the caller's list, and a reload (the window's
    // "Обновить") finds what changed in the database since.
    void resultWindowRunsTheStatement()
    {
        TFixture f(NewDemoDatabase());
        // A numeric base parameter of the demonstration catalogue with
        // values on several element types.
        struct TPick { quint32 ClassDBId = 0, ClassId = 0, DBId = 0, Id = 0; double Low = 0, High = 0; };
        // Picks the base parameter with the most rows among those with at least three distinct
        // typical values; LO and HI are its smallest and largest typical values, so they always
        // differ.
        const TPick pick = f.Read<TPick>([](TKVWork &W) {
            TKVQuery &q = W.Query(QStringLiteral(
                "SELECT FIRST 1 TBP.CLASSDBID, TBP.CLASSID, TBP.DBID, TBP.ID, MIN(P.V_TYPEVAL) AS LO, "
                "MAX(P.V_TYPEVAL) AS HI FROM T_BASE_PARAM TBP JOIN T_PARAM P ON P.BASEPARAMDBID = TBP.DBID AND "
                "P.BASEPARAMID = TBP.ID WHERE P.V_TYPEVAL IS NOT NULL GROUP BY 1, 2, 3, 4 "
                "HAVING COUNT(DISTINCT P.V_TYPEVAL) >= 3 ORDER BY COUNT(*) DESC"));
            q.Open();
            TPick p;
            if (!q.Eof())
                p = {q.AsUInt(QStringLiteral("CLASSDBID")), q.AsUInt(QStringLiteral("CLASSID")),
                     q.AsUInt(QStringLiteral("DBID")), q.AsUInt(QStringLiteral("ID")), q.AsDouble(QStringLiteral("LO")),
                     q.AsDouble(QStringLiteral("HI"))};
            q.Close();
            return p;
        });
        // An Id of 0 means the query found no such base parameter and the test cannot go on.
        QVERIFY(pick.Id != 0);
        TKVParamSearchList conditions;
        conditions.SetPSClassData(pick.ClassDBId, pick.ClassId);
        // A range from Low to Low, so the type at High lies outside it until it is moved.
        conditions.AddData(Condition(pick.DBId, pick.Id, pstNumericInRange, pick.Low, pick.Low));
        const auto data = TKVElementTypeBookData::CreateOnParamSearch(&conditions);
        const std::vector<TKVPKey> before = f.EngineKeys(conditions);
        QVERIFY(!before.empty());
        // Clearing the caller's list after the window data was made proves the window keeps its
        // own copy of the conditions; otherwise the next load would search by nothing.
        conditions.Clear();
        QCOMPARE(f.WindowKeys(*data), before);
        // The count check makes sure the window holds no rows besides the statement's.
        QCOMPARE(int(data->ElementTypeList().Count()), int(before.size()));

        // A type outside the range is moved into it; the reload shows it.
        const TKVPKey moved = f.Write<TKVPKey>([&pick](TKVWork &W) {
            TKVQuery &q = W.Query(QStringLiteral(
                "SELECT FIRST 1 ELEMENTTYPEDBID, ELEMENTTYPEID FROM T_PARAM WHERE BASEPARAMDBID = :D AND "
                "BASEPARAMID = :I AND V_TYPEVAL = :V"));
            q.SetInt(QStringLiteral("D"), qint32(pick.DBId));
            q.SetInt(QStringLiteral("I"), qint32(pick.Id));
            q.SetDouble(QStringLiteral("V"), pick.High);
            q.Open();
            const quint32 dbid = q.AsUInt(QStringLiteral("ELEMENTTYPEDBID"));
            const quint32 id = q.AsUInt(QStringLiteral("ELEMENTTYPEID"));
            q.Close();
            TKVQuery &u = W.Query(QStringLiteral(
                "UPDATE T_PARAM SET V_MINVAL = :V, V_TYPEVAL = :V, V_MAXVAL = :V WHERE ELEMENTTYPEDBID = :ED AND "
                "ELEMENTTYPEID = :EI AND BASEPARAMDBID = :D AND BASEPARAMID = :I"));
            u.SetDouble(QStringLiteral("V"), pick.Low);
            u.SetInt(QStringLiteral("ED"), qint32(dbid));
            u.SetInt(QStringLiteral("EI"), qint32(id));
            u.SetInt(QStringLiteral("D"), qint32(pick.DBId));
            u.SetInt(QStringLiteral("I"), qint32(pick.Id));
            u.Execute();
            return KVCatalogueKey(dbid, id);
        });
        // The moved type must have been outside the first result, or the reload would prove
        // nothing.
        QVERIFY(!std::binary_search(before.begin(), before.end(), moved));
        const std::vector<TKVPKey> after = f.WindowKeys(*data);
        QCOMPARE(int(after.size()), int(before.size()) + 1);
        QVERIFY(std::binary_search(after.begin(), after.end(), moved));
        // The reload is checked against the window's own copy of the conditions, since the
        // caller's list was cleared.
        QCOMPARE(after, f.EngineKeys(*data->ParamSearchList()));
    }

    // A profile saved, reloaded, overwritten for its own class and for
    // another class, renamed and deleted; a reload always equals what was
    // written last.
    void profileRoundTrip()
    {
        TFixture f(NewSmallCatalogue());
        // One condition of each stored kind on five base parameters, with text, logic and
        // two-number values that must all come back unchanged.
        const QVector<TKVParamSearchData> first{
            Condition(1011, 1, pstNumericInRange, 4.5, 12.5), Condition(1011, 2, pstSubString, 0, 0, QStringLiteral(" к ")),
            Condition(1011, 3, pstLogic, 0, 0, QString(), false), Condition(1011, 4, pstAllowsValue, 3.3),
            Condition(1011, 5, pstRangeOverlaps, 4, 6)};
        const quint32 id = f.Write<quint32>([&](TKVWork &W) {
            return KVInsertPSProfile(W, 1011, 1, QStringLiteral("Профиль"), psuAny, first);
        });
        QVERIFY(id != 0);
        const auto load = [&f](quint32 AId) {
            return f.Read<TKVPSProfile>([AId](TKVWork &W) {
                TKVPSProfile profile;
                KVLoadPSProfile(W, AId, profile);
                return profile;
            });
        };
        TKVPSProfile loaded = load(id);
        // The loaded profile must equal what was written, field by field, in the order it was
        // written.
        QCOMPARE(Describe(loaded), Describe(1011, 1, QStringLiteral("Профиль"), psuAny, first));
        QCOMPARE(loaded.ClassName, QStringLiteral("Транзисторы"));
        // The caption joins the first condition's base parameter name with its unit prefix.
        QCOMPARE(KVPSConditionCaption(loaded.Conditions[0].BaseParamName, loaded.Conditions[0].UnitPrefix),
                 QStringLiteral("Напряжение (В)"));
        // Only the columns of each type are filled.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM WHERE V_SEARCHTYPE = 4 AND V_FLOAT1 IS NULL "
                                       "AND V_LOGICVAL IS NULL AND V_ANYVAL IS NULL")),
                 1);
        // Each count expects exactly one item, so a condition that writes a column of another
        // kind, or leaves its own column unset, fails the check.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM WHERE V_SEARCHTYPE = 5 AND V_LOGICVAL = 0 "
                                       "AND V_STRVAL IS NULL")),
                 1);
        // The range kinds under codes of their own, beyond the specified 0..6.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM WHERE V_SEARCHTYPE = 7 AND V_FLOAT1 = 3.3 "
                                       "AND V_FLOAT2 IS NULL")),
                 1);
        // The allows-value condition's unused second number, 0 in memory, is expected as NULL,
        // while the overlap condition stores both numbers.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM WHERE V_SEARCHTYPE = 8 AND V_FLOAT1 = 4 "
                                       "AND V_FLOAT2 = 6")),
                 1);

        // The same class, fewer conditions, the other union.
        const QVector<TKVParamSearchData> second{Condition(1011, 3, pstGoENumeric, 100), Condition(1011, 1, pstAny)};
        // Overwriting keeps the name and replaces the union and all conditions; the reload must
        // hold only the two new ones.
        QVERIFY(f.Write<bool>([&](TKVWork &W) { return KVOverwritePSProfile(W, id, 1011, 1, psuMatchAll, second); }));
        QCOMPARE(Describe(load(id)), Describe(1011, 1, QStringLiteral("Профиль"), psuMatchAll, second));

        // Another class: nothing of the old class stays.
        const QVector<TKVParamSearchData> third{Condition(1011, 4, pstLoENumeric, 1000)};
        // The class key changes as well, and the reload compares the whole header with the new
        // class.
        QVERIFY(f.Write<bool>([&](TKVWork &W) { return KVOverwritePSProfile(W, id, 1011, 2, psuAny, third); }));
        QCOMPARE(Describe(load(id)), Describe(1011, 2, QStringLiteral("Профиль"), psuAny, third));

        QVERIFY(f.Write<bool>([&](TKVWork &W) { return KVRenamePSProfile(W, id, QStringLiteral("Резисторы до 1к")); }));
        QCOMPARE(load(id).Name, QStringLiteral("Резисторы до 1к"));

        QVERIFY(f.Write<bool>([&](TKVWork &W) { return KVDeletePSProfile(W, id); }));
        // Deleting the profile removes its items too; counting the whole table assumes no other
        // profile holds items.
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM")), 0);
        // Overwriting or deleting a profile that no longer exists returns false and writes no
        // items.
        QVERIFY(!f.Write<bool>([&](TKVWork &W) { return KVOverwritePSProfile(W, id, 1011, 2, psuAny, third); }));
        QCOMPARE(f.Rows(QStringLiteral("SELECT COUNT(*) FROM T_PSP_ITEM")), 0);
        QVERIFY(!f.Write<bool>([&](TKVWork &W) { return KVDeletePSProfile(W, id); }));
    }

    // Stored values the dialog never writes: a search type outside 0..5
    // reads as "any value", a union outside 0..1 is left to the dialog, NULL
    // numbers read as 0.
    void oddStoredValues()
    {
        TFixture f(NewSmallCatalogue());
        // Rows written straight into the tables: a union of 5, search types 9, -1 and 3, and no
        // value columns, so every number is NULL.
        KVConnTest::Execute(f.File, SL({
            "INSERT INTO T_PSP (ID, CLASSDBID, CLASSID, S_NAME, V_PSUTYPE) VALUES (7, 1011, 1, 'Старый', 5)",
            "INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE) VALUES (1, 7, 1011, 1, 9)",
            "INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE) VALUES (2, 7, 1011, 2, -1)",
            "INSERT INTO T_PSP_ITEM (ID, PSPID, BASEPARAMDBID, BASEPARAMID, V_SEARCHTYPE) VALUES (3, 7, 1011, 3, 3)",
        }));
        const TKVPSProfile profile = f.Read<TKVPSProfile>([](TKVWork &W) {
            TKVPSProfile p;
            KVLoadPSProfile(W, 7, p);
            return p;
        });
        // The union outside 0..1 is reported through HasUnion being false rather than as a value.
        QVERIFY(!profile.HasUnion);
        QCOMPARE(profile.Conditions.size(), 3);
        // Types 9 and -1 both read as pstAny; type 3 keeps its own kind.
        QCOMPARE(profile.Conditions[0].Data.SearchType, pstAny);
        QCOMPARE(profile.Conditions[1].Data.SearchType, pstAny);
        QCOMPARE(profile.Conditions[2].Data.SearchType, pstNumericInRange);
        // The NULL second number reads as 0.
        QCOMPARE(profile.Conditions[2].Data.Float2Val, 0.0);
        // The odd profile is still listed; the size of 1 assumes it is the only profile in the
        // small catalogue.
        QCOMPARE(f.Read<QVector<TKVPSProfileName>>([](TKVWork &W) { return KVReadPSProfiles(W); }).size(), 1);
    }

    // The statement in the database and the element types' own test agree,
    // for every search type on every base parameter of the demonstration
    // database that has values, and for pairs under both unions.
    void searchAgreesWithTheListOnTheDemoDatabase()
    {
        TFixture f(NewDemoDatabase());
        // One sample per base parameter: a number if any row has one, a non-empty text and a logic
        // value, each with its presence flag.
        struct TSample { quint32 ClassDBId, ClassId, DBId, Id; double Number; bool HasNumber; QString Text; bool HasLogic; bool Logic; };
        const auto samples = f.Read<std::vector<TSample>>([](TKVWork &W) {
            std::vector<TSample> list;
            // For each base parameter, the first typical, minimum or maximum value that is set,
            // the first non-empty text and the first logic value that is not NULL; the order by
            // class and ID keeps base parameters of one class next to each other for the pairs
            // below.
            TKVQuery &q = W.Query(QStringLiteral(
                "SELECT TBP.CLASSDBID, TBP.CLASSID, TBP.DBID, TBP.ID, "
                "(SELECT FIRST 1 COALESCE(V_TYPEVAL, V_MINVAL, V_MAXVAL) FROM T_PARAM P WHERE P.BASEPARAMDBID = TBP.DBID "
                "AND P.BASEPARAMID = TBP.ID AND COALESCE(V_TYPEVAL, V_MINVAL, V_MAXVAL) IS NOT NULL) AS NUM, "
                "(SELECT FIRST 1 S_STRVAL FROM T_PARAM P WHERE P.BASEPARAMDBID = TBP.DBID AND P.BASEPARAMID = TBP.ID "
                "AND S_STRVAL <> '') AS TXT, "
                "(SELECT FIRST 1 V_BOOLVAL FROM T_PARAM P WHERE P.BASEPARAMDBID = TBP.DBID AND P.BASEPARAMID = TBP.ID "
                "AND V_BOOLVAL IS NOT NULL) AS BOOLV FROM T_BASE_PARAM TBP ORDER BY TBP.CLASSID, TBP.ID"));
            for (q.Open(); !q.Eof(); q.Next())
                list.push_back({q.AsUInt(QStringLiteral("CLASSDBID")), q.AsUInt(QStringLiteral("CLASSID")),
                                q.AsUInt(QStringLiteral("DBID")), q.AsUInt(QStringLiteral("ID")),
                                q.AsDouble(QStringLiteral("NUM")), !q.IsNull(QStringLiteral("NUM")),
                                q.AsString(QStringLiteral("TXT")), !q.IsNull(QStringLiteral("BOOLV")),
                                q.AsInt(QStringLiteral("BOOLV")) > 0});
            q.Close();
            return list;
        });
        QVERIFY(!samples.empty());
        // Counts, for each search type, the conditions that found at least one type; the array is
        // indexed by SearchType.
        int found[KVParamSearchTypeCount] = {};
        const auto check = [&f](const TKVParamSearchList &AList) {
            const std::vector<TKVPKey> expected = f.ListKeys(AList);
            const std::vector<TKVPKey> actual = f.EngineKeys(AList);
            // On a mismatch, the generated SQL of the plan is printed to help find the cause.
            if (actual != expected)
                qWarning("%s", qPrintable(f.Read<QString>([&AList](TKVWork &W) {
                    return KVParamSearchSql(KVPlanParamSearch(W, AList));
                })));
            // -1 marks a disagreement; otherwise the number of types found.
            return actual == expected ? int(actual.size()) : -1;
        };
        for (const TSample &s : samples) {
            std::vector<TKVParamSearchData> conditions;
            if (s.HasNumber) {
                conditions.push_back(Condition(s.DBId, s.Id, pstNumeric, s.Number));
                conditions.push_back(Condition(s.DBId, s.Id, pstGoENumeric, s.Number));
                conditions.push_back(Condition(s.DBId, s.Id, pstLoENumeric, s.Number));
                // From half the number to twice it plus one; for a number of 10 that is 5..21, and
                // for 0 it is 0..1 rather than a single point.
                conditions.push_back(Condition(s.DBId, s.Id, pstNumericInRange, s.Number * 0.5, s.Number * 2 + 1));
                conditions.push_back(Condition(s.DBId, s.Id, pstAllowsValue, s.Number));
                conditions.push_back(Condition(s.DBId, s.Id, pstRangeOverlaps, s.Number * 0.5, s.Number * 2 + 1));
            }
            if (!s.Text.isEmpty())
                conditions.push_back(Condition(s.DBId, s.Id, pstSubString, 0, 0, s.Text.mid(1, 3).toLower()));
            if (s.HasLogic) {
                // Both logic values are tried, so each logic base parameter is checked with a
                // match and a non-match.
                conditions.push_back(Condition(s.DBId, s.Id, pstLogic, 0, 0, QString(), s.Logic));
                conditions.push_back(Condition(s.DBId, s.Id, pstLogic, 0, 0, QString(), !s.Logic));
            }
            // pstAny is tried on every base parameter, with or without values.
            conditions.push_back(Condition(s.DBId, s.Id, pstAny));
            for (const TKVParamSearchData &c : conditions) {
                TKVParamSearchList list;
                list.SetPSClassData(s.ClassDBId, s.ClassId);
                list.AddData(c);
                const int n = check(list);
                QVERIFY2(n >= 0, qPrintable(QStringLiteral("type %1 on %2").arg(int(c.SearchType)).arg(s.Id)));
                if (n > 0)
                    ++found[c.SearchType];
            }
        }
        // Every search type must have found something on at least one base parameter, so no kind
        // agrees only by finding nothing.
        for (int type = 0; type < KVParamSearchTypeCount; ++type)
            QVERIFY2(found[type] > 0, qPrintable(QStringLiteral("no result for type %1").arg(type)));

        // Two conditions of one class under both unions.
        for (size_t i = 0; i + 1 < samples.size(); ++i) {
            const TSample &a = samples[i];
            const TSample &b = samples[i + 1];
            if (a.ClassId != b.ClassId || !a.HasNumber || !b.HasNumber)
                continue;
            for (TKVParamSearchUnion u : {psuMatchAll, psuAny}) {
                TKVParamSearchList list;
                list.SetPSClassData(a.ClassDBId, a.ClassId);
                list.SetParamSearchUnion(u);
                // At least a's number and at most b's number, so under the "all" union a type must
                // satisfy both conditions.
                list.AddData(Condition(a.DBId, a.Id, pstGoENumeric, a.Number));
                list.AddData(Condition(b.DBId, b.Id, pstLoENumeric, b.Number));
                QVERIFY(check(list) >= 0);
            }
        }
    }
};

// Runs without widgets, since these tests only use databases and data objects.
QTEST_GUILESS_MAIN(TestParamSearch)
#include "test_paramsearch.moc"
