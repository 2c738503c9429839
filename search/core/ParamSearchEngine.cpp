#include "search/core/ParamSearchEngine.h"

#include "catalogue/core/ElementTypeBook.h"
#include "catalogue/core/UnitScale.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "model/CatalogueEnums.h"
#include "search/core/KeptParamValues.h"

#include <QStringList>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace {

// The positions of the conditions the search uses: the first one of each
// base parameter.
std::vector<int> UsedConditions(const TKVParamSearchList &AConditions)
{
    std::vector<int> used;
    for (int i = 0; i < AConditions.Count(); ++i) {
        const TKVParamSearchData &data = AConditions.Items(i);
        if (AConditions.FindIndexByPKey(data.BaseParamDBId, data.BaseParamId) == i)
            used.push_back(i);
    }
    return used;
}

bool IsNumeric(TKVParamSearchType AType)
{
    switch (AType) {
    case pstNumeric:
    case pstGoENumeric:
    case pstLoENumeric:
    case pstNumericInRange:
    case pstAllowsValue:
    case pstRangeOverlaps:
        return true;
    default:
        return false;
    }
}

QString Name(const char *APrefix, int AIndex)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(APrefix)).arg(AIndex);
}

QString Name(const char *APrefix, int AIndex, int ABranch)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(APrefix)).arg(AIndex).arg(ABranch);
}

QString UnitName(const char *APrefix, int AIndex, int ABranch, int AUnit)
{
    return QStringLiteral("%1_%2_%3_%4").arg(QLatin1String(APrefix)).arg(AIndex).arg(ABranch).arg(AUnit);
}

// The ID first: every row of the class has the same DBID, so a row of
// another condition fails on the first test.
QString KeyTest(int AIndex)
{
    return QStringLiteral("TPR.BASEPARAMID = :%1 AND TPR.BASEPARAMDBID = :%2")
        .arg(Name("VAR_BPID", AIndex), Name("VAR_BPDBID", AIndex));
}

// The units of a branch; empty for every unit.
QString UnitTest(const TKVParamSearchBranch &ABranch, int AIndex, int ABranchIndex)
{
    if (ABranch.AnyUnit)
        return QString();
    QStringList units;
    if (ABranch.NoUnit)
        units << QStringLiteral("TPR.UNITID IS NULL");
    for (int k = 0; k < int(ABranch.Units.size()); ++k)
        units << QStringLiteral("(TPR.UNITID = :%1 AND TPR.UNITDBID = :%2)")
                     .arg(UnitName("VAR_UID", AIndex, ABranchIndex, k), UnitName("VAR_UDBID", AIndex, ABranchIndex, k));
    return QStringLiteral("(") + units.join(QStringLiteral(" OR ")) + QStringLiteral(")");
}

// The value tests of one numeric condition in one unit, alternatives that
// each start with a range of one value column, so that every one of them is
// answered by a range of that column's index on the base parameter key.
QStringList NumericTests(TKVParamSearchType AType, const QString &AF1, const QString &AF2)
{
    const QStringList columns{QStringLiteral("TPR.V_MINVAL"), QStringLiteral("TPR.V_TYPEVAL"),
                              QStringLiteral("TPR.V_MAXVAL")};
    QStringList tests;
    const auto each = [&](const QString &ATest) {
        for (const QString &column : columns)
            tests << ATest.arg(column);
    };
    switch (AType) {
    case pstNumeric:
        each(QStringLiteral("%1 = :") + AF1);
        break;
    case pstGoENumeric:
        each(QStringLiteral("%1 >= :") + AF1);
        break;
    case pstLoENumeric:
        each(QStringLiteral("%1 <= :") + AF1);
        break;
    case pstNumericInRange:
        each(QStringLiteral("%1 BETWEEN :%2 AND :%3").arg(QStringLiteral("%1"), AF1, AF2));
        break;
    case pstAllowsValue:
    case pstRangeOverlaps: {
        // The stored minimum…maximum meets :F1…:F2; an absent bound leaves
        // the range open; with neither the typical value is the range.
        const QString high = pstAllowsValue == AType ? AF1 : AF2;
        tests << QStringLiteral("(TPR.V_MINVAL <= :%1 AND (TPR.V_MAXVAL >= :%2 OR TPR.V_MAXVAL IS NULL))")
                     .arg(high, AF1);
        tests << QStringLiteral("(TPR.V_MAXVAL >= :%1 AND TPR.V_MINVAL IS NULL)").arg(AF1);
        tests << QStringLiteral("(TPR.V_TYPEVAL BETWEEN :%1 AND :%2 AND TPR.V_MINVAL IS NULL AND "
                                "TPR.V_MAXVAL IS NULL)")
                     .arg(AF1, high);
        break;
    }
    default:
        break;
    }
    return tests;
}

// The tests of one condition that take no unit.
QString OtherTest(const TKVParamSearchData &AData, int AIndex)
{
    switch (AData.SearchType) {
    case pstSubString:
        // An empty text finds nothing.
        if (AData.StrVal.isEmpty())
            return QStringLiteral("1 = 0");
        return QStringLiteral("TPR.S_STRVAL CONTAINING :%1").arg(Name("VAR_S", AIndex));
    case pstLogic:
        return AData.LogicVal ? QStringLiteral("TPR.V_BOOLVAL > 0") : QStringLiteral("TPR.V_BOOLVAL <= 0");
    case pstAny:
        return QStringLiteral("(TPR.V_MINVAL IS NOT NULL OR TPR.V_TYPEVAL IS NOT NULL OR TPR.V_MAXVAL IS NOT NULL "
                              "OR TPR.V_BOOLVAL IS NOT NULL OR TPR.S_STRVAL <> '')");
    default:
        break;
    }
    return QStringLiteral("1 = 0");
}

// The unit of a base parameter (Id 0 when it has none or is gone).
TKVUnitRef BaseParamUnit(TKVWork &AWork, quint32 ADBId, quint32 AId)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT FIRST 1 SKIP 0 TBP.UNITDBID, TBP.UNITID, TU.S_PREFIX FROM T_BASE_PARAM TBP "
        "LEFT JOIN T_UNIT TU ON TU.DBID = TBP.UNITDBID AND TU.ID = TBP.UNITID "
        "WHERE TBP.DBID = :VAR_DBID AND TBP.ID = :VAR_ID"));
    query.SetInt(QStringLiteral("VAR_DBID"), qint32(ADBId));
    query.SetInt(QStringLiteral("VAR_ID"), qint32(AId));
    query.Open();
    TKVUnitRef unit;
    if (!query.Eof() && !query.IsNull(QStringLiteral("UNITID"))) {
        unit.DBId = query.AsUInt(QStringLiteral("UNITDBID"));
        unit.Id = query.AsUInt(QStringLiteral("UNITID"));
        unit.Symbol = query.AsString(QStringLiteral("S_PREFIX"));
    }
    query.Close();
    return unit;
}

} // namespace

TKVParamSearchPlan KVPlanParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions)
{
    TKVParamSearchPlan plan;
    plan.Union = AConditions.ParamSearchUnion();
    const std::vector<int> used = UsedConditions(AConditions);
    bool unitsRead = false;
    TKVUnitScales units;
    for (int i : used) {
        TKVParamSearchPart part;
        part.Index = i;
        part.Data = AConditions.Items(i);
        TKVParamSearchBranch any;
        any.AnyUnit = true;
        any.Float1Val = part.Data.Float1Val;
        any.Float2Val = part.Data.Float2Val;
        const TKVUnitRef base = IsNumeric(part.Data.SearchType)
                                    ? BaseParamUnit(AWork, part.Data.BaseParamDBId, part.Data.BaseParamId)
                                    : TKVUnitRef();
        if (base.Id == 0) {
            part.Branches.push_back(any);
            plan.Parts.push_back(part);
            continue;
        }
        if (!unitsRead) {
            units = KVReadUnitScales(AWork);
            unitsRead = true;
        }
        if (!units.Find(base.DBId, base.Id))
            units.Set(base.DBId, base.Id, base.Symbol);
        // One branch per scale: the units the values translate into alike
        // share their bounds, so each index range is read once.
        std::map<int, TKVParamSearchBranch> byShift;
        TKVParamSearchBranch &own = byShift[0];
        own.NoUnit = true;
        for (const TKVUnitScales::TEntry &unit : units.Entries()) {
            const std::optional<int> shift = KVConditionShift(base, {unit.DBId, unit.Id, unit.Symbol});
            if (shift)
                byShift[*shift].Units.emplace_back(unit.DBId, unit.Id);
        }
        for (auto &[shift, branch] : byShift) {
            branch.Float1Val = KVShiftDecimal(part.Data.Float1Val, shift);
            branch.Float2Val = KVShiftDecimal(part.Data.Float2Val, shift);
            part.Branches.push_back(branch);
        }
        plan.Parts.push_back(part);
    }
    return plan;
}

QString KVParamSearchSql(const TKVParamSearchPlan &APlan)
{
    // Per condition its key, then per branch its units, then the value
    // tests: the engine carries the key's equalities into every value test
    // and answers each by a range of that column's index on the key, while a
    // row is tested against only the few comparisons of its own branch.
    QStringList where;
    int driver = -1;
    for (const TKVParamSearchPart &part : APlan.Parts) {
        if (driver < 0 && IsNumeric(part.Data.SearchType))
            driver = int(where.size());
        const int i = part.Index;
        const QString key = KeyTest(i);
        if (!IsNumeric(part.Data.SearchType)) {
            where << QStringLiteral("(%1 AND %2)").arg(key, OtherTest(part.Data, i));
            continue;
        }
        QStringList branches;
        for (int b = 0; b < int(part.Branches.size()); ++b) {
            const QString tests =
                NumericTests(part.Data.SearchType, Name("VAR_F1", i, b), Name("VAR_F2", i, b)).join(QStringLiteral(" OR "));
            const QString unit = UnitTest(part.Branches[b], i, b);
            branches << (unit.isEmpty() ? QStringLiteral("(%1)").arg(tests)
                                        : QStringLiteral("(%1 AND (%2))").arg(unit, tests));
        }
        where << QStringLiteral("(%1 AND (%2))").arg(key, branches.join(QStringLiteral(" OR ")));
    }
    if (where.isEmpty())
        where << QStringLiteral("1 = 0");
    if (APlan.Union == psuMatchAll && where.size() > 1) {
        // One condition reads its passing rows through the value indices (a
        // numeric one when there is one: its ranges are the narrowest); each
        // other is tested per found row on the one parameter row of its
        // element type and base parameter (the index on both), so only the
        // rows of one condition are read and only the passing ones sorted.
        // The index on element type and base parameter matches a test on all
        // its columns, so the engine answers it by that alone (with fresh
        // statistics it adds no value range, which would cost a range read
        // per row).
        if (driver < 0)
            driver = 0;
        QStringList probes;
        for (int k = 0; k < where.size(); ++k) {
            if (k == driver)
                continue;
            const QString alias = QStringLiteral("P%1").arg(k);
            QString test = where[k];
            test.replace(QStringLiteral("TPR."), alias + QStringLiteral("."));
            probes << QStringLiteral("EXISTS (SELECT 1 FROM T_PARAM %1 WHERE %1.ELEMENTTYPEID = TPR.ELEMENTTYPEID AND "
                                     "%1.ELEMENTTYPEDBID = TPR.ELEMENTTYPEDBID AND %2)")
                          .arg(alias, test);
        }
        // DISTINCT sorts the passing rows; a grouping would walk the whole
        // element type index in its order instead.
        return QStringLiteral("SELECT DISTINCT TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID FROM T_PARAM TPR WHERE %1 AND %2")
            .arg(where[driver], probes.join(QStringLiteral(" AND ")));
    }
    // The rows are those of the class's base parameters, so they belong to
    // the element types of the class.
    QString sql = QStringLiteral("SELECT TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID FROM T_PARAM TPR WHERE ")
                  + where.join(QStringLiteral(" OR "))
                  + QStringLiteral(" GROUP BY TPR.ELEMENTTYPEDBID, TPR.ELEMENTTYPEID");
    return sql;
}

void KVBindParamSearch(TKVQuery &AQuery, const TKVParamSearchPlan &APlan)
{
    const auto setInt = [&AQuery](const QString &AName, quint32 AValue) {
        if (AQuery.HasParam(AName))
            AQuery.SetInt(AName, qint32(AValue));
    };
    const auto setDouble = [&AQuery](const QString &AName, double AValue) {
        if (AQuery.HasParam(AName))
            AQuery.SetDouble(AName, AValue);
    };
    for (const TKVParamSearchPart &part : APlan.Parts) {
        const int i = part.Index;
        setInt(Name("VAR_BPDBID", i), part.Data.BaseParamDBId);
        setInt(Name("VAR_BPID", i), part.Data.BaseParamId);
        if (AQuery.HasParam(Name("VAR_S", i)))
            AQuery.SetText(Name("VAR_S", i), part.Data.StrVal);
        for (int b = 0; b < int(part.Branches.size()); ++b) {
            const TKVParamSearchBranch &branch = part.Branches[b];
            for (int k = 0; k < int(branch.Units.size()); ++k) {
                setInt(UnitName("VAR_UDBID", i, b, k), branch.Units[k].first);
                setInt(UnitName("VAR_UID", i, b, k), branch.Units[k].second);
            }
            setDouble(Name("VAR_F1", i, b), branch.Float1Val);
            setDouble(Name("VAR_F2", i, b), branch.Float2Val);
        }
    }
}

namespace {

// Whether the row's unit belongs to the branch, as UnitTest says.
bool InBranch(const TKVParamSearchBranch &ABranch, const TKVKeptParamRow &ARow)
{
    if (ABranch.AnyUnit)
        return true;
    if (!(ARow.Present & TKVKeptParamRow::HasUnitId))
        return ABranch.NoUnit;
    if (!(ARow.Present & TKVKeptParamRow::HasUnitDBId))
        return false;
    for (const auto &[dbid, id] : ABranch.Units) {
        if (ARow.UnitId == id && ARow.UnitDBId == dbid)
            return true;
    }
    return false;
}

// The value tests of NumericTests on a kept row: a NULL value passes no
// comparison.
bool PassesNumeric(TKVParamSearchType AType, const TKVKeptParamRow &ARow, double AF1, double AF2)
{
    const bool hasMin = ARow.Present & TKVKeptParamRow::HasMin;
    const bool hasTyp = ARow.Present & TKVKeptParamRow::HasTyp;
    const bool hasMax = ARow.Present & TKVKeptParamRow::HasMax;
    const auto each = [&](auto ATest) {
        return (hasMin && ATest(ARow.Min)) || (hasTyp && ATest(ARow.Typ)) || (hasMax && ATest(ARow.Max));
    };
    switch (AType) {
    case pstNumeric:
        return each([AF1](double AValue) { return AValue == AF1; });
    case pstGoENumeric:
        return each([AF1](double AValue) { return AValue >= AF1; });
    case pstLoENumeric:
        return each([AF1](double AValue) { return AValue <= AF1; });
    case pstNumericInRange:
        return each([AF1, AF2](double AValue) { return AValue >= AF1 && AValue <= AF2; });
    case pstAllowsValue:
    case pstRangeOverlaps: {
        const double high = pstAllowsValue == AType ? AF1 : AF2;
        if (hasMin && ARow.Min <= high && (!hasMax || ARow.Max >= AF1))
            return true;
        if (hasMax && !hasMin && ARow.Max >= AF1)
            return true;
        return hasTyp && !hasMin && !hasMax && ARow.Typ >= AF1 && ARow.Typ <= high;
    }
    default:
        return false;
    }
}

// The element types (sorted keys) whose rows of the part's base parameter
// pass it.
std::vector<TKVPKey> PassingTypes(const TKVParamSearchPart &APart, const TKVKeptParamRows &ARows)
{
    std::vector<TKVPKey> keys;
    for (const TKVKeptParamRow &row : ARows) {
        for (const TKVParamSearchBranch &branch : APart.Branches) {
            if (InBranch(branch, row)
                && PassesNumeric(APart.Data.SearchType, row, branch.Float1Val, branch.Float2Val)) {
                keys.push_back(KVCatalogueKey(row.ElementTypeDBId, row.ElementTypeId));
                break;
            }
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// The search of the plan on the parameter rows kept in memory, when every
// condition is numeric and the database notes its parameter changes;
// nothing when the statement must answer. Agrees with KVParamSearchSql on
// every row.
std::optional<std::vector<TKVPKey>> SearchKept(TKVWork &AWork, const TKVParamSearchPlan &APlan)
{
    if (APlan.Parts.empty())
        return std::nullopt;
    for (const TKVParamSearchPart &part : APlan.Parts) {
        if (!IsNumeric(part.Data.SearchType))
            return std::nullopt;
    }
    if (!TKVKeptParamValues::Available(AWork))
        return std::nullopt;
    std::vector<TKVPKey> keys;
    bool first = true;
    for (const TKVParamSearchPart &part : APlan.Parts) {
        const auto rows = TKVKeptParamValues::Rows(AWork, part.Data.BaseParamDBId, part.Data.BaseParamId);
        std::vector<TKVPKey> passing = PassingTypes(part, *rows);
        if (first) {
            keys = std::move(passing);
            first = false;
            continue;
        }
        std::vector<TKVPKey> joined;
        if (APlan.Union == psuMatchAll) {
            std::set_intersection(keys.begin(), keys.end(), passing.begin(), passing.end(), std::back_inserter(joined));
            keys = std::move(joined);
            if (keys.empty())
                break;
        } else {
            std::set_union(keys.begin(), keys.end(), passing.begin(), passing.end(), std::back_inserter(joined));
            keys = std::move(joined);
        }
    }
    return keys;
}

} // namespace

std::vector<TKVPKey> KVFindElementTypesByParamSearch(TKVWork &AWork, const TKVParamSearchList &AConditions)
{
    std::vector<TKVPKey> keys;
    if (AConditions.Empty())
        return keys;
    const TKVParamSearchPlan plan = KVPlanParamSearch(AWork, AConditions);
    if (std::optional<std::vector<TKVPKey>> kept = SearchKept(AWork, plan))
        return std::move(*kept);
    return KVFindElementTypesByStatement(AWork, plan);
}

std::vector<TKVPKey> KVFindElementTypesByStatement(TKVWork &AWork, const TKVParamSearchPlan &APlan)
{
    std::vector<TKVPKey> keys;
    if (APlan.Parts.empty())
        return keys;
    TKVQuery &query = AWork.Query(KVParamSearchSql(APlan));
    KVBindParamSearch(query, APlan);
    const TKVField dbid = query.Field(QStringLiteral("ELEMENTTYPEDBID"));
    const TKVField id = query.Field(QStringLiteral("ELEMENTTYPEID"));
    for (query.Open(); !query.Eof(); query.Next())
        keys.push_back(KVCatalogueKey(query.AsUInt(dbid), query.AsUInt(id)));
    query.Close();
    return keys;
}

namespace {

// The search of one load of the element type list: the keys found on the
// kept rows, or the statement when the kept rows cannot answer.
class TKVPlannedSearch : public IKVParamSearchStatement
{
public:
    TKVPlannedSearch(TKVWork &AWork, TKVParamSearchPlan APlan, bool AUseKept) : FPlan(std::move(APlan))
    {
        if (AUseKept) {
            if (std::optional<std::vector<TKVPKey>> kept = SearchKept(AWork, FPlan)) {
                FKeys.emplace();
                FKeys->reserve(qsizetype(kept->size()));
                for (const TKVPKey key : *kept)
                    FKeys->insert(key);
                return;
            }
        }
        FSql = KVParamSearchSql(FPlan);
    }
    const QSet<TKVPKey> *FoundKeys() const override { return FKeys ? &*FKeys : nullptr; }
    QString Sql() const override { return FSql; }
    void Bind(TKVQuery &AQuery) const override { KVBindParamSearch(AQuery, FPlan); }

private:
    TKVParamSearchPlan FPlan;
    std::optional<QSet<TKVPKey>> FKeys;
    QString FSql;
};

} // namespace

void KVInstallParamSearchStatement(bool AUseKept)
{
    KVParamSearchStatement().Prepare = [AUseKept](TKVWork &AWork, const TKVParamSearchList &AConditions) {
        return std::shared_ptr<const IKVParamSearchStatement>(
            std::make_shared<TKVPlannedSearch>(AWork, KVPlanParamSearch(AWork, AConditions), AUseKept));
    };
}
