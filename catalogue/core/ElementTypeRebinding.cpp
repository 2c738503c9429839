// Binding the parameters of element types to the base parameters of their
// class (TKVElementTypeBookData::ParamRebinding).

#include "catalogue/core/ElementTypeBook.h"

#include "core/KVProgress.h"
#include "core/dmMain.h"

#include <algorithm>
#include <vector>

namespace {

// Base parameters per statement: the statement stays short whatever the
// class defines.
constexpr int KVRebindBlock = 50;

void BindUInt(TKVQuery &AQuery, const QString &AName, quint32 AValue)
{
    AQuery.SetInt(AName, qint32(AValue));
}

void BindNullableKey(TKVQuery &AQuery, const QString &AName, quint32 AValue, bool ANull)
{
    if (ANull)
        AQuery.SetNull(AName);
    else
        BindUInt(AQuery, AName, AValue);
}

// A base parameter a parameter can be bound to.
struct TRebindTarget
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString UpperUPID;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0;
    bool UnitDBIdNull = true;
    bool UnitIdNull = true;
};

// The base parameters of a class that carry a UPID, in database order.
std::vector<TRebindTarget> ReadRebindTargets(TKVWork &AWork, quint32 AClassDBId, quint32 AClassId)
{
    TKVQuery &query = AWork.Query(QStringLiteral(
        "SELECT TBP.DBID, TBP.ID, UPPER(TBP.UPID) AS UPPERUPID, TBP.UNITDBID, TBP.UNITID FROM T_BASE_PARAM TBP "
        "WHERE TBP.CLASSDBID = :VAR_CLASSDBID AND TBP.CLASSID = :VAR_CLASSID AND TBP.UPID IS NOT NULL"));
    BindUInt(query, QStringLiteral("VAR_CLASSDBID"), AClassDBId);
    BindUInt(query, QStringLiteral("VAR_CLASSID"), AClassId);
    std::vector<TRebindTarget> targets;
    for (query.Open(); !query.Eof(); query.Next()) {
        TRebindTarget target;
        target.DBId = query.AsUInt(QStringLiteral("DBID"));
        target.Id = query.AsUInt(QStringLiteral("ID"));
        target.UpperUPID = query.AsString(QStringLiteral("UPPERUPID"));
        target.UnitDBIdNull = query.IsNull(QStringLiteral("UNITDBID"));
        target.UnitIdNull = query.IsNull(QStringLiteral("UNITID"));
        target.UnitDBId = query.AsUInt(QStringLiteral("UNITDBID"));
        target.UnitId = query.AsUInt(QStringLiteral("UNITID"));
        targets.push_back(target);
    }
    query.Close();
    return targets;
}

// The targets of one statement grouped by their upper-cased UPID: groups in
// the order of their first target, targets in database order within a
// group (as positions into the target list).
using TRebindGroups = std::vector<std::vector<int>>;

TRebindGroups GroupByUPID(const std::vector<TRebindTarget> &ATargets, int AFirst, int ALast)
{
    TRebindGroups groups;
    for (int i = AFirst; i < ALast; ++i) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const std::vector<int> &AGroup) {
            return ATargets[size_t(AGroup.front())].UpperUPID == ATargets[size_t(i)].UpperUPID;
        });
        if (group == groups.end())
            groups.push_back({i});
        else
            group->push_back(i);
    }
    return groups;
}

enum TRebindScope { rbsClass, rbsElementType };

// One CASE over the groups: the parameter's upper-cased UPID picks the
// group, its unit (or the lack of one) the first target of the group with
// that unit; the branch of target n (counted from 1 in the statement) gives
// AThen with n for its %1 if it has one. The UPID is compared once per
// evaluation, not once per target.
QString RebindCase(const TRebindGroups &AGroups, int AFirst, const QString &AThen)
{
    QString text = QStringLiteral("CASE UPPER(TPR.UPID)");
    for (size_t g = 0; g < AGroups.size(); ++g) {
        text += QStringLiteral(" WHEN :VAR_UPID_%1 THEN CASE").arg(g + 1);
        for (const int i : AGroups[g]) {
            const int n = i - AFirst + 1;
            text += QStringLiteral(" WHEN TPR.UNITDBID IS NOT DISTINCT FROM :VAR_UNITDBID_%1 AND TPR.UNITID IS NOT "
                                   "DISTINCT FROM :VAR_UNITID_%1 THEN ")
                        .arg(n)
                    + (AThen.contains(QLatin1Char('%')) ? AThen.arg(n) : AThen);
        }
        text += QStringLiteral(" END");
    }
    return text + QStringLiteral(" END");
}

// The rebinding statement for one block of targets. A parameter that
// carries a UPID and no base parameter, is not marked against binding
// (flag mask 4) and is of an origin AOrigin allows takes the first target
// (in database order) with its upper-cased UPID and unit; only parameters
// that find one are changed, so the count of changed rows is the count of
// parameters bound. The matching is written as CASE over bound values
// instead of a subquery per row: every candidate row is read once.
QString RebindSql(const TRebindGroups &AGroups, int AFirst, TRebindScope AScope, const QString &AOrigin)
{
    const QString scope =
        AScope == rbsClass
            ? QStringLiteral(" AND EXISTS (SELECT 1 FROM T_ELEMENT_TYPE TET WHERE TET.DBID = TPR.ELEMENTTYPEDBID "
                             "AND TET.ID = TPR.ELEMENTTYPEID AND TET.CLASSDBID = :VAR_CLASSDBID "
                             "AND TET.CLASSID = :VAR_CLASSID) PLAN (TPR INDEX (IDX_T_PARAM_BASE_PARAM))")
            : QStringLiteral(" AND TPR.ELEMENTTYPEDBID = :VAR_ELEMENTTYPEDBID AND TPR.ELEMENTTYPEID = "
                             ":VAR_ELEMENTTYPEID PLAN (TPR INDEX (IDX_T_PARAM_ELEMENT_TYPE))");
    return QStringLiteral("UPDATE T_PARAM TPR SET TPR.BASEPARAMDBID = %1, TPR.BASEPARAMID = %2 "
                          "WHERE TPR.UPID IS NOT NULL AND TPR.BASEPARAMDBID IS NULL AND TPR.BASEPARAMID IS NULL "
                          "AND BIN_AND(COALESCE(TPR.V_FLAG, 0), 4) = 0 AND %3 = 1%4%5")
        .arg(RebindCase(AGroups, AFirst, QStringLiteral("CAST(:VAR_BPDBID_%1 AS INTEGER)")),
             RebindCase(AGroups, AFirst, QStringLiteral("CAST(:VAR_BPID_%1 AS INTEGER)")),
             RebindCase(AGroups, AFirst, QStringLiteral("1")), AOrigin, scope);
}

void BindRebindTargets(TKVQuery &AQuery, const std::vector<TRebindTarget> &ATargets, const TRebindGroups &AGroups,
                       int AFirst)
{
    for (size_t g = 0; g < AGroups.size(); ++g) {
        AQuery.SetText(QStringLiteral("VAR_UPID_%1").arg(g + 1), ATargets[size_t(AGroups[g].front())].UpperUPID);
        for (const int i : AGroups[g]) {
            const TRebindTarget &target = ATargets[size_t(i)];
            const int n = i - AFirst + 1;
            BindNullableKey(AQuery, QStringLiteral("VAR_UNITDBID_%1").arg(n), target.UnitDBId, target.UnitDBIdNull);
            BindNullableKey(AQuery, QStringLiteral("VAR_UNITID_%1").arg(n), target.UnitId, target.UnitIdNull);
            BindUInt(AQuery, QStringLiteral("VAR_BPDBID_%1").arg(n), target.DBId);
            BindUInt(AQuery, QStringLiteral("VAR_BPID_%1").arg(n), target.Id);
        }
    }
}

} // namespace

quint32 TKVElementTypeBookData::ParamRebinding(TdmMain &ADm, IKVProgress &AProgress, quint32 AElementTypeDBId,
                                               quint32 AElementTypeId, bool *AOk)
{
    if (AOk)
        *AOk = true;
    if (FElementTypeList->Empty() || !ADm.GetDBConnected() || ADm.GetCurrentDBReadOnly()
        || ADm.Options().ReadOnlyInForce)
        return 0;

    // The element types to rebind, by class: each is bound to the base
    // parameters of its own class (in the class modes, the list's class).
    struct TClassGroup
    {
        quint32 ClassDBId;
        quint32 ClassId;
        std::vector<TKVPKey> Types;
    };
    std::vector<TClassGroup> classes;
    QHash<TKVPKey, size_t> classOf;
    const auto add = [&](const TKVElementType &ARecord) {
        const TKVPKey classKey = KVCatalogueKey(ARecord.ETClassDBId(), ARecord.ETClassId());
        auto it = classOf.constFind(classKey);
        if (it == classOf.constEnd()) {
            it = classOf.insert(classKey, classes.size());
            classes.push_back({ARecord.ETClassDBId(), ARecord.ETClassId(), {}});
        }
        classes[it.value()].Types.push_back(ARecord.PKey());
    };
    if (AElementTypeId != 0) {
        const TKVElementType *record = FElementTypeList->ItemByPKey(AElementTypeDBId, AElementTypeId);
        if (!record)
            return 0;
        add(*record);
    } else {
        FElementTypeList->ForEach(add);
    }
    // A class list holds every element type of its class: one statement
    // for the class does the work of one per element type, with the same
    // result and count.
    const TKVElementTypeListSelectDataMode mode = ListSelectDataMode();
    const bool wholeClass = AElementTypeId == 0 && (mode == etsdmOnClass || mode == etsdmOnClassWithBaseParam);

    // The record origin of the parameters that may be changed.
    const TKVOptions &options = ADm.Options();
    QString origin;
    quint32 originDBId = 0;
    if (!options.NSIMod) {
        origin = QStringLiteral(" AND TPR.DBID = :VAR_DBID");
        originDBId = ADm.GetCurrentDBId();
    } else if (!options.BLIMod) {
        origin = QStringLiteral(" AND TPR.DBID <> :VAR_DBID");
    }

    quint32 changed = 0;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        const int total = wholeClass || AElementTypeId != 0 ? 1 : FElementTypeList->Count();
        AProgress.InitProgress(0, total, witCreating, 0);
        int done = 0;
        for (const TClassGroup &group : classes) {
            const std::vector<TRebindTarget> targets = ReadRebindTargets(AWork, group.ClassDBId, group.ClassId);
            const int count = int(targets.size());
            const auto run = [&](TRebindScope AScope, TKVPKey AType) {
                for (int first = 0; first < count; first += KVRebindBlock) {
                    const int last = qMin(first + KVRebindBlock, count);
                    const TRebindGroups groups = GroupByUPID(targets, first, last);
                    TKVQuery &update = AWork.Query(RebindSql(groups, first, AScope, origin));
                    BindRebindTargets(update, targets, groups, first);
                    if (!origin.isEmpty())
                        BindUInt(update, QStringLiteral("VAR_DBID"), originDBId);
                    if (AScope == rbsClass) {
                        BindUInt(update, QStringLiteral("VAR_CLASSDBID"), group.ClassDBId);
                        BindUInt(update, QStringLiteral("VAR_CLASSID"), group.ClassId);
                    } else {
                        BindUInt(update, QStringLiteral("VAR_ELEMENTTYPEDBID"), quint32(AType >> 32));
                        BindUInt(update, QStringLiteral("VAR_ELEMENTTYPEID"), quint32(AType & 0xFFFFFFFFu));
                    }
                    update.Execute();
                    changed += quint32(update.RowsAffected());
                    update.Close();
                }
            };
            if (wholeClass) {
                if (count > 0)
                    run(rbsClass, 0);
                continue;
            }
            for (const TKVPKey type : group.Types) {
                if (count > 0)
                    run(rbsElementType, type);
                if (++done % 100 == 0)
                    AProgress.ChangeProgress(done);
            }
        }
        AProgress.ChangeProgress(total);
    });
    if (!ok) {
        if (AOk)
            *AOk = false;
        return 0;
    }
    return changed;
}
