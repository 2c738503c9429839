/*
 * Writes off stock for the devices of a project that were newly built. KVWriteOffDeviceCount gives
 * the number of new devices. KVPlanWriteOff reads, in a read unit of work, the sum of the
 * project's line quantities per bound stock item and turns it into a plan. KVApplyWriteOff, or
 * KVUpdateProjectWithWriteOff together with the project's save, runs ApplyLines in a write unit of
 * work. The plan's CountBefore serves only for showing the result beforehand; the update subtracts
 * from whatever count the item holds when it runs.
 */
#include "stock/core/ProjectWriteOff.h"

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "core/dmMain.h"
#include "db/KVConnection.h"
#include "model/StockRecords.h"
#include "stock/core/ProjectBook.h"

#include <algorithm>

int TKVWriteOffPlan::NegativeCount() const
{
    // Missing stock items never count, because GoesNegative excludes them.
    return int(std::count_if(Lines.cbegin(), Lines.cend(),
                             [](const TKVWriteOffLine &ALine) { return ALine.GoesNegative(); }));
}

quint32 KVWriteOffDeviceCount(const TKVProject &ARecord, quint32 AOldComplete)
{
    // A project not yet stored, not in progress, or with no built devices writes nothing off.
    if (ARecord.Id() == 0 || !ARecord.InProgress() || ARecord.CountDeviceComplete() <= 0)
        return 0;
    const quint32 complete = quint32(ARecord.CountDeviceComplete());
    // A built count of 7 against 5 gives 2. A built count of 3 against 5 gives 0, so a lowered
    // count puts nothing back.
    return complete > AOldComplete ? complete - AOldComplete : 0;
}

bool KVPlanWriteOff(TdmMain &ADm, quint32 AProjectId, quint32 ADeviceCount, TKVWriteOffPlan &APlan)
{
    // The plan is reset and given its project and device count before the checks, so a false
    // answer leaves it empty. A project ID of 0 or a device count of 0 also answers false.
    APlan = TKVWriteOffPlan();
    APlan.ProjectId = AProjectId;
    APlan.DeviceCount = ADeviceCount;
    if (!ADm.GetDBConnected() || AProjectId == 0 || ADeviceCount == 0)
        return false;
    std::vector<TKVWriteOffLine> lines;
    const bool ok = ADm.MainWork().Read([&](TKVWork &AWork) {
        // The lines of one stock item are summed first; the stock item's
        // own columns are joined to the sums.
        TKVQuery &query = AWork.Query(QStringLiteral(
            "SELECT S.ELEMENTAVAILID, S.ITEMCOUNT, TEA.ID AS AVAILID, TEA.V_COUNT_FLOAT, TEA.S_CELL, "
            "TEA.S_TYPENAME, TEA.S_MARKING, TET.S_TYPENAME AS ELEMENTTYPENAME, TET.S_MARKING AS ELEMENTTYPEMARKING, "
            "TS.S_NAME AS STORAGENAME, TU.S_PREFIX AS UNITCOUNTPREFIX "
            "FROM (SELECT TPI.ELEMENTAVAILID, SUM(TPI.V_COUNT_FLOAT) AS ITEMCOUNT FROM T_PROJECT_ITEM TPI "
            "WHERE TPI.ELEMENTAVAILID IS NOT NULL AND TPI.PROJECTID = :VAR_PROJECTID "
            "GROUP BY TPI.ELEMENTAVAILID) S "
            "LEFT JOIN T_ELEMENT_AVAIL TEA ON TEA.ID = S.ELEMENTAVAILID "
            "LEFT JOIN T_ELEMENT_TYPE TET ON TET.DBID = TEA.ELEMENTTYPEDBID AND TET.ID = TEA.ELEMENTTYPEID "
            "LEFT JOIN T_STORAGE TS ON TS.ID = TEA.STORAGEID "
            "LEFT JOIN T_UNIT TU ON TU.DBID = TEA.UNITCOUNTDBID AND TU.ID = TEA.UNITCOUNTID "
            "ORDER BY S.ELEMENTAVAILID"));
        query.SetInt(QStringLiteral("VAR_PROJECTID"), qint32(AProjectId));
        query.Open();
        // Fields are looked up once after Open and reused for every row.
        const TKVField availId = query.Field(QStringLiteral("ELEMENTAVAILID"));
        const TKVField itemCount = query.Field(QStringLiteral("ITEMCOUNT"));
        const TKVField present = query.Field(QStringLiteral("AVAILID"));
        const TKVField count = query.Field(QStringLiteral("V_COUNT_FLOAT"));
        const TKVField cell = query.Field(QStringLiteral("S_CELL"));
        const TKVField ownName = query.Field(QStringLiteral("S_TYPENAME"));
        const TKVField ownMarking = query.Field(QStringLiteral("S_MARKING"));
        const TKVField typeName = query.Field(QStringLiteral("ELEMENTTYPENAME"));
        const TKVField typeMarking = query.Field(QStringLiteral("ELEMENTTYPEMARKING"));
        const TKVField storage = query.Field(QStringLiteral("STORAGENAME"));
        const TKVField unit = query.Field(QStringLiteral("UNITCOUNTPREFIX"));
        for (; !query.Eof(); query.Next()) {
            TKVWriteOffLine line;
            line.ElementAvailId = query.AsUInt(availId);
            line.PerDevice = query.AsDouble(itemCount);
            // Lines of 1 and 2 per device on one item sum to 3; with 4 devices the reduction is
            // 12.
            line.Reduction = line.PerDevice * double(ADeviceCount);
            // A null AVAILID from the left join means the stock item no longer exists.
            line.Missing = query.IsNull(present);
            line.CountBefore = query.AsDouble(count);
            // The name prefers the element type, while the marking prefers the item's own, falling
            // back to the type's.
            line.Name = query.IsNull(typeName) ? query.AsString(ownName) : query.AsString(typeName);
            line.Marking = query.AsString(ownMarking);
            if (line.Marking.isEmpty())
                line.Marking = query.AsString(typeMarking);
            line.StorageName = query.AsString(storage);
            line.Cell = query.AsString(cell);
            line.UnitPrefix = query.AsString(unit);
            lines.push_back(std::move(line));
        }
        query.Close();
    });
    // Lines are moved into the plan only on success.
    if (ok)
        APlan.Lines = std::move(lines);
    return ok;
}

namespace {

// The reductions of APlan inside the running unit of work AWork.
void ApplyLines(TKVWork &AWork, const TKVWriteOffPlan &APlan, IKVProgress &AProgress, const QDateTime &AMoment)
{
    // Subtracting inside the statement keeps any change made to the count after the plan was read.
    TKVQuery &update = AWork.Query(
        QStringLiteral("UPDATE T_ELEMENT_AVAIL SET V_COUNT_FLOAT = V_COUNT_FLOAT - :VAR_V_COUNT_FLOAT, "
                       "U_TIMESTAMP = :VAR_U_TIMESTAMP WHERE ID = :VAR_ID"));
    int done = 0;
    for (const TKVWriteOffLine &line : APlan.Lines) {
        // Missing items are skipped but still counted for progress.
        if (!line.Missing) {
            update.SetDouble(QStringLiteral("VAR_V_COUNT_FLOAT"), line.Reduction);
            update.SetDateTime(QStringLiteral("VAR_U_TIMESTAMP"), AMoment);
            update.SetInt(QStringLiteral("VAR_ID"), qint32(line.ElementAvailId));
            update.Execute();
            update.Close();
        }
        // Progress is reported every hundred lines, and the remainder is reported at the end. 250
        // lines report 100, 200 and 250.
        if (++done % 100 == 0)
            AProgress.ChangeProgress(done);
    }
    if (done % 100 != 0)
        AProgress.ChangeProgress(done);
}

} // namespace

bool KVApplyWriteOff(TdmMain &ADm, const TKVWriteOffPlan &APlan, IKVProgress &AProgress, const QDateTime &AMoment)
{
    // An empty plan answers true even without a connection.
    if (APlan.Empty())
        return true;
    if (!ADm.GetDBConnected())
        return false;
    AProgress.InitProgress(0, int(APlan.Lines.size()), witCreating, 0);
    return ADm.MainWork().Write([&](TKVWork &AWork) { ApplyLines(AWork, APlan, AProgress, AMoment); });
}

TKVBookResult KVUpdateProjectWithWriteOff(TdmMain &ADm, const TKVProject &ARecord, const TKVWriteOffPlan &APlan,
                                          IKVProgress &AProgress, const QDateTime &AMoment)
{
    if (!ADm.GetDBConnected())
        return brFailed;
    // Progress is set up only when there are lines to reduce.
    if (!APlan.Empty())
        AProgress.InitProgress(0, int(APlan.Lines.size()), witCreating, 0);
    TKVBookResult stored = brFailed;
    const bool ok = ADm.MainWork().Write([&](TKVWork &AWork) {
        // The project's statement joins this transaction; its errors roll
        // the whole of it back.
        stored = KVUpdateProject(ADm, ARecord);
        // The write-off runs only when the project row was stored. brNotFound writes nothing off.
        if (stored == brDone && !APlan.Empty())
            ApplyLines(AWork, APlan, AProgress, AMoment);
    });
    // A failed transaction answers brFailed even when the project statement had reported brDone.
    return ok ? stored : brFailed;
}

QString KVWriteOffQuestion(quint32 ADeviceCount)
{
    // The placeholder takes the number of new devices.
    return QStringLiteral("Добавлено новых устройств: %1. Произвести списание элементов из наличия?")
        .arg(ADeviceCount);
}

QString KVWriteOffCancelledText()
{
    return QStringLiteral("Проект не сохранён: без резервной копии списание элементов из наличия не выполняется.\n"
                          "Изменения остались в карточке проекта; сохраните её снова, когда резервная копия "
                          "будет возможна, или верните прежнее количество созданных устройств.");
}
