/*
 * Keeps the typed record lists for places of storage, stock entries, projects, project items and
 * notes. Each AddData makes a record, fills it through the same UpdateData call that
 * UpdateDataByPKey uses, and hands it to AppendRecord, after which the list owns it.
 * UpdateDataByPKey rewrites a record found by its local ID in place and answers false when no
 * record has that ID. The Set...Name and Set...Prefix operations push a new display text into
 * every record that refers to the renamed entity, calling the list's optional change hook once for
 * each changed record. The stock list's factories fix a selection mode together with its
 * parameters, and that mode decides which header fields a rename also updates.
 */
#include "model/StockLists.h"

#include "model/Errors.h"

#include <QHash>

namespace {

// Whether a record's reference (ADBId, AId) names the given record; a
// reference with ID 0 is "none" and names nothing.
bool SameReference(quint32 ARecordDBId, quint32 ARecordId, quint32 ADBId, quint32 AId)
{
    // ID 0 names nothing, even in a record whose reference is also 0, and the DBID must match as
    // well: (5, 7) does not name (6, 7).
    return AId != 0 && ARecordId == AId && ARecordDBId == ADBId;
}

template <typename TSender, typename THook>
void NotifyChange(const THook &AHook, TSender *ASender, quint32 AId, const QString &AStr)
{
    // An unset hook is skipped, so a rename works the same with or without a listener.
    if (AHook)
        AHook(ASender, AId, AStr);
}

// Gives every record of AList whose reference ((ARecord.*ADBIdOf)(),
// (ARecord.*AIdOf)()) names (ADBId, AId) the display name AName through
// ASetName(ARecord, AName) and tells AHook about each one.
template <typename TList, typename TRecord, typename TSetName, typename THook>
void PropagateName(TList &AList, quint32 (TRecord::*ADBIdOf)() const, quint32 (TRecord::*AIdOf)() const,
                   const TSetName &ASetName, quint32 ADBId, quint32 AId, const QString &AName,
                   const THook &AHook)
{
    // ForEach walks by position and leaves the cursor where it is; the setter must not change a
    // record's key, which the record list requires while the record is in it.
    AList.ForEach([&](TRecord &ARecord) {
        if (SameReference((ARecord.*ADBIdOf)(), (ARecord.*AIdOf)(), ADBId, AId)) {
            ASetName(ARecord, AName);
            // The hook is given the ID of the changed record, not the ID of the renamed entity.
            NotifyChange(AHook, &AList, ARecord.Id(), AName);
        }
    });
}

} // namespace

// TKVStorageList

TKVStorage *TKVStorageList::AddData(quint32 AId, quint32 AParentId, const QString &AName,
                                    const QString &ADescription, const QString &ACellList, qint32 AIconId,
                                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                    const QString &AParentStorageName, qint32 AElementAvailsCount)
{
    // The ID is fixed by the constructor and everything else goes through UpdateData, so adding
    // and updating fill a record the same way. A duplicate ID is not refused here; later lookups
    // find the first record with that ID.
    auto *record = new TKVStorage(AId);
    record->UpdateData(AParentId, AName, ADescription, ACellList, AIconId, ACreateDateTime, AUpdateDateTime,
                       AParentStorageName, AElementAvailsCount);
    // From here on the list owns the record; the returned pointer stays usable while the record is
    // in the list.
    AppendRecord(record);
    return record;
}

bool TKVStorageList::UpdateDataByPKey(quint32 AId, quint32 AParentId, const QString &AName,
                                      const QString &ADescription, const QString &ACellList, qint32 AIconId,
                                      const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                      const QString &AParentStorageName, qint32 AElementAvailsCount)
{
    // A missing ID adds nothing; the caller is told by false.
    TKVStorage *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateData(AParentId, AName, ADescription, ACellList, AIconId, ACreateDateTime, AUpdateDateTime,
                       AParentStorageName, AElementAvailsCount);
    return true;
}

TKVStorage *TKVStorageList::GetItemByPKey(quint32 AId) const
{
    // ID 0 means "no place" and answers nullptr without a lookup.
    return AId == 0 ? nullptr : ItemByPKey(KVLocalKey(AId));
}

void TKVStorageList::SetExcludeItemPKey(quint32 AId)
{
    // The previous exclusion is dropped first, so an ID of 0, or one not in the list, leaves
    // nothing excluded.
    FExcludeItemList.clear();
    FExcludeItemSet.clear();
    FExcludeItemId = 0;
    if (AId == 0 || !ExistsItemByPKey(KVLocalKey(AId)))
        return;

    FExcludeItemId = AId;
    FExcludeItemList.append(AId);
    FExcludeItemSet.insert(AId);
    // One pass builds a map from each parent ID to the IDs of its children in list order, so the
    // walk below does not scan the whole list at each level. Top-level places are filed under
    // parent 0.
    QHash<quint32, QVector<quint32>> children;
    ForEach([&children](const TKVStorage &AStorage) { children[AStorage.ParentId()].append(AStorage.Id()); });
    // Breadth first over the entries appended on the way. An ID already
    // excluded is not taken again, so a loop in the stored parent links
    // (a place that is its own ancestor) ends the walk instead of hanging it.
    for (int i = 0; i < FExcludeItemList.size(); ++i) {
        // The size is read on each pass because the list grows during the walk. For example, with
        // 2 under 1 and 3 under 2, excluding 1 gives [1], then [1, 2], then [1, 2, 3].
        const auto found = children.constFind(FExcludeItemList.at(i));
        if (found == children.constEnd())
            continue;
        for (const quint32 childId : found.value()) {
            if (!FExcludeItemSet.contains(childId)) {
                FExcludeItemList.append(childId);
                FExcludeItemSet.insert(childId);
            }
        }
    }
}

qint32 TKVStorageList::GetElementAvailsCountByPKey(quint32 AId) const
{
    const TKVStorage *record = ItemByPKey(KVLocalKey(AId));
    // Unlike the update operations, which answer false, a missing ID here is an error.
    if (!record)
        throw EListError(QStringLiteral("Item [ID: %1] not found.").arg(AId));
    return record->ElementAvailsCount();
}

bool TKVStorageList::SetElementAvailsCountByPKey(quint32 AId, qint32 ACount)
{
    TKVStorage *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    // Only the count changes; the place's other data stay as they are.
    record->UpdateElementAvailsCount(ACount);
    return true;
}

// TKVElementAvailList

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::Create()
{
    return std::make_unique<TKVElementAvailList>();
}

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::CreateOnTypeName(const QString &ATypeNameStr)
{
    auto list = Create();
    // Each factory sets its mode and only that mode's parameters; the other header fields keep the
    // values Create gave them.
    list->FListSelectDataMode = easdmOnElementTypeName;
    list->FTypeNameStr = ATypeNameStr;
    return list;
}

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::CreateOnStorage(quint32 AStorageId)
{
    auto list = Create();
    list->FListSelectDataMode = easdmOnStorage;
    list->FStorageId = AStorageId;
    return list;
}

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::CreateOnElementType(quint32 AElementTypeDBId,
                                                                              quint32 AElementTypeId)
{
    auto list = Create();
    list->FListSelectDataMode = easdmOnElementType;
    list->FElementTypeDBId = AElementTypeDBId;
    list->FElementTypeId = AElementTypeId;
    return list;
}

std::unique_ptr<TKVElementAvailList>
TKVElementAvailList::CreateOnNominal(TKVElementAvailNominalSearchType ANominalSearchType,
                                     double ANominalSearchValue1, double ANominalSearchValue2,
                                     quint32 ANominalSearchUnitDBId, quint32 ANominalSearchUnitId)
{
    auto list = Create();
    list->FListSelectDataMode = easdmOnNominal;
    list->FNominalSearchType = ANominalSearchType;
    list->FNominalSearchValue1 = ANominalSearchValue1;
    list->FNominalSearchValue2 = ANominalSearchValue2;
    list->FNominalSearchUnitDBId = ANominalSearchUnitDBId;
    list->FNominalSearchUnitId = ANominalSearchUnitId;
    return list;
}

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::CreateOnRevDate(const QDate &ARevDateBegin,
                                                                          const QDate &ARevDateEnd,
                                                                          quint32 AStorageId)
{
    auto list = Create();
    list->FListSelectDataMode = easdmOnRevDate;
    list->FRevDateBegin = ARevDateBegin;
    list->FRevDateEnd = ARevDateEnd;
    // The place is kept in revision date mode too, but SetStorageName updates the header's place
    // only in easdmOnStorage mode.
    list->FStorageId = AStorageId;
    return list;
}

std::unique_ptr<TKVElementAvailList> TKVElementAvailList::CreateOnMarking(const QString &AMarkingStr)
{
    auto list = Create();
    list->FListSelectDataMode = easdmOnMarking;
    list->FMarkingStr = AMarkingStr;
    return list;
}

TKVElementAvail *TKVElementAvailList::AddData(
    quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AUnitNominalDBId,
    quint32 AUnitNominalId, quint32 AUnitCountDBId, quint32 AUnitCountId, quint32 AStorageId,
    const TKVOptionalNumber &ANominal, double ACount, const QString &AMarking, const QString &ACell,
    const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
    quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName, const QString &AElementTypeName,
    qint32 AElementTypeIconId, const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
    const QString &AStorageName, const QString &ACaseTypeName)
{
    // The element type key is passed to the constructor and again to UpdateData.
    auto *record = new TKVElementAvail(AId, AElementTypeDBId, AElementTypeId);
    record->UpdateData(AElementTypeDBId, AElementTypeId, AUnitNominalDBId, AUnitNominalId, AUnitCountDBId,
                       AUnitCountId, AStorageId, ANominal, ACount, AMarking, ACell, AText, ACreateDateTime,
                       AUpdateDateTime, AEAClassDBId, AEAClassId, AEAClassName, AElementTypeName,
                       AElementTypeIconId, AUnitPrefixNominal, AUnitPrefixCount, AStorageName, ACaseTypeName);
    AppendRecord(record);
    return record;
}

bool TKVElementAvailList::UpdateDataByPKey(
    quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AUnitNominalDBId,
    quint32 AUnitNominalId, quint32 AUnitCountDBId, quint32 AUnitCountId, quint32 AStorageId,
    const TKVOptionalNumber &ANominal, double ACount, const QString &AMarking, const QString &ACell,
    const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
    quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName, const QString &AElementTypeName,
    qint32 AElementTypeIconId, const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
    const QString &AStorageName, const QString &ACaseTypeName)
{
    // Found by local ID alone; the element type key passed in is written to the record, not used
    // to find it.
    TKVElementAvail *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateData(AElementTypeDBId, AElementTypeId, AUnitNominalDBId, AUnitNominalId, AUnitCountDBId,
                       AUnitCountId, AStorageId, ANominal, ACount, AMarking, ACell, AText, ACreateDateTime,
                       AUpdateDateTime, AEAClassDBId, AEAClassId, AEAClassName, AElementTypeName,
                       AElementTypeIconId, AUnitPrefixNominal, AUnitPrefixCount, AStorageName, ACaseTypeName);
    return true;
}

TKVElementAvail *TKVElementAvailList::GetItemByPKey(quint32 AId) const
{
    return AId == 0 ? nullptr : ItemByPKey(KVLocalKey(AId));
}

void TKVElementAvailList::SetElementTypeName(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                             const QString &AElementTypeName)
{
    // Cut once, so the header and every record get the same name of at most 128 characters.
    const QString name = KVName(AElementTypeName);
    // Only a list selected by element type holds an element type in its header.
    if (FListSelectDataMode == easdmOnElementType) {
        FElementTypeDBId = AElementTypeDBId;
        FElementTypeId = AElementTypeId;
        FElementTypeName = name;
    }
    PropagateName(
        *this, &TKVElementAvail::ElementTypeDBId, &TKVElementAvail::ElementTypeId,
        [](TKVElementAvail &ARecord, const QString &AName) {
            // The record's own type key is passed back, so only the name changes.
            ARecord.UpdateElementTypeData(ARecord.ElementTypeDBId(), ARecord.ElementTypeId(), AName);
        },
        AElementTypeDBId, AElementTypeId, name, OnChangeElementTypeName);
}

void TKVElementAvailList::SetUnitPrefixNominal(quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                                               const QString &AUnitPrefixNominal)
{
    // Only records whose nominal unit is this (non-zero) unit match, so the
    // operation keeps their nominal value.
    PropagateName(
        *this, &TKVElementAvail::UnitNominalDBId, &TKVElementAvail::UnitNominalId,
        [](TKVElementAvail &ARecord, const QString &APrefix) {
            // The record's own unit key is passed back, so only the prefix changes.
            ARecord.UpdateNominalUnitData(ARecord.UnitNominalDBId(), ARecord.UnitNominalId(), APrefix);
        },
        AUnitNominalDBId, AUnitNominalId, KVSmallName(AUnitPrefixNominal), OnChangeUnitPrefixNominalName);
}

void TKVElementAvailList::SetUnitPrefixCount(quint32 AUnitCountDBId, quint32 AUnitCountId,
                                             const QString &AUnitPrefixCount)
{
    // Only records whose quantity unit is this (non-zero) unit match, so the
    // operation keeps their quantity.
    PropagateName(
        *this, &TKVElementAvail::UnitCountDBId, &TKVElementAvail::UnitCountId,
        [](TKVElementAvail &ARecord, const QString &APrefix) {
            // As for the nominal unit: the record's own unit key is passed back, so only the
            // prefix changes.
            ARecord.UpdateCountUnitData(ARecord.UnitCountDBId(), ARecord.UnitCountId(), APrefix);
        },
        AUnitCountDBId, AUnitCountId, KVSmallName(AUnitPrefixCount), OnChangeUnitPrefixCountName);
}

void TKVElementAvailList::SetStorageName(quint32 AStorageId, const QString &AStorageName)
{
    // Cut to the name length before it reaches the header or any record.
    const QString name = KVName(AStorageName);
    if (FListSelectDataMode == easdmOnStorage) {
        FStorageId = AStorageId;
        FStorageName = name;
    }
    // Records are matched against the place being renamed, not against the
    // header: in the other modes the header's place is unrelated (or 0).
    ForEach([&](TKVElementAvail &ARecord) {
        // Place 0 matches no record, as in SameReference; places are keyed by local ID, so no DBID
        // is compared.
        if (AStorageId != 0 && ARecord.StorageId() == AStorageId) {
            ARecord.UpdateStorageData(AStorageId, name);
            NotifyChange(OnChangeStorageName, this, ARecord.Id(), name);
        }
    });
}

void TKVElementAvailList::SetNominalSearchUnitPrefix(const QString &ANominalSearchUnitPrefix)
{
    // Only stored, cut to 16 characters; no record changes.
    FNominalSearchUnitPrefix = KVSmallName(ANominalSearchUnitPrefix);
}

// TKVProjectList

TKVProject *TKVProjectList::AddData(quint32 AId, const QString &AName, const QString &ADescription,
                                    qint32 ACountDeviceScheduled, qint32 ACountDeviceComplete,
                                    const QString &ACategory, const QDate &ADateBegin, const QDate &ADateEnd,
                                    bool AInProgress, qint32 AIconId, const QDateTime &ACreateDateTime,
                                    const QDateTime &AUpdateDateTime)
{
    auto *record = new TKVProject(AId);
    // The project's ID is fixed by the constructor and the rest is filled by UpdateData.
    record->UpdateData(AName, ADescription, ACountDeviceScheduled, ACountDeviceComplete, ACategory, ADateBegin,
                       ADateEnd, AInProgress, AIconId, ACreateDateTime, AUpdateDateTime);
    AppendRecord(record);
    return record;
}

bool TKVProjectList::UpdateDataByPKey(quint32 AId, const QString &AName, const QString &ADescription,
                                      qint32 ACountDeviceScheduled, qint32 ACountDeviceComplete,
                                      const QString &ACategory, const QDate &ADateBegin, const QDate &ADateEnd,
                                      bool AInProgress, qint32 AIconId, const QDateTime &ACreateDateTime,
                                      const QDateTime &AUpdateDateTime)
{
    TKVProject *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateData(AName, ADescription, ACountDeviceScheduled, ACountDeviceComplete, ACategory, ADateBegin,
                       ADateEnd, AInProgress, AIconId, ACreateDateTime, AUpdateDateTime);
    return true;
}

// TKVProjectItemList

TKVProjectItem *TKVProjectItemList::AddData(
    quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AElementAvailId,
    const QString &AElementTypeName, double ACount, const QString &AText, const QDateTime &ACreateDateTime,
    const QDateTime &AUpdateDateTime, const QString &AProjectName, quint32 APIClassDBId, quint32 APIClassId,
    const QString &APIClassName, qint32 AElementTypeIconId, const TKVOptionalNumber &ACountAvail,
    quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitCountPrefix,
    const TKVOptionalNumber &ANominal, quint32 AUnitNominalDBId, quint32 AUnitNominalId,
    const QString &AUnitNominalPrefix, const QString &ACaseTypeName)
{
    // Each item takes the list's project ID, and the in-progress flag comes from the list rather
    // than from the arguments, while the project name comes from the argument.
    auto *record = new TKVProjectItem(AId, FProjectId);
    record->UpdateElementTypeData(AElementTypeDBId, AElementTypeId, AElementTypeIconId);
    record->UpdateData(AElementAvailId, AElementTypeName, ACount, AText, ACreateDateTime, AUpdateDateTime,
                       APIClassDBId, APIClassId, APIClassName, AElementTypeIconId, ACountAvail, AUnitCountDBId,
                       AUnitCountId, AUnitCountPrefix, ANominal, AUnitNominalDBId, AUnitNominalId,
                       AUnitNominalPrefix, ACaseTypeName);
    record->UpdateProjectData(AProjectName, FProjectInProgress);
    AppendRecord(record);
    return record;
}

bool TKVProjectItemList::UpdateDataByPKey(
    quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AElementAvailId,
    const QString &AElementTypeName, double ACount, const QString &AText, const QDateTime &ACreateDateTime,
    const QDateTime &AUpdateDateTime, const QString &AProjectName, quint32 APIClassDBId, quint32 APIClassId,
    const QString &APIClassName, qint32 AElementTypeIconId, const TKVOptionalNumber &ACountAvail,
    quint32 AUnitCountDBId, quint32 AUnitCountId, const QString &AUnitCountPrefix,
    const TKVOptionalNumber &ANominal, quint32 AUnitNominalDBId, quint32 AUnitNominalId,
    const QString &AUnitNominalPrefix, const QString &ACaseTypeName)
{
    // The project name is not rewritten here; it reaches items only through AddData and
    // SetProjectName.
    Q_UNUSED(AProjectName);
    TKVProjectItem *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateClassData(APIClassDBId, APIClassId, APIClassName);
    record->UpdateElementTypeData(AElementTypeDBId, AElementTypeId, AElementTypeIconId);
    record->UpdateElementAvailData(AElementAvailId, ACountAvail, AUnitCountDBId, AUnitCountId, AUnitCountPrefix,
                                   ANominal, AUnitNominalDBId, AUnitNominalId, AUnitNominalPrefix);
    // This UpdateData takes no element type name, so the name is set by the next call.
    record->UpdateData(ACount, AText, ACreateDateTime, AUpdateDateTime, ACaseTypeName);
    record->UpdateElementTypeName(AElementTypeName);
    return true;
}

void TKVProjectItemList::SetProjectName(const QString &AProjectName)
{
    // The cut name is kept on the list and written into every item, each keeping its own
    // in-progress flag.
    FProjectName = KVName(AProjectName);
    ForEach([this](TKVProjectItem &ARecord) {
        ARecord.UpdateProjectData(FProjectName, ARecord.ProjectInProgress());
    });
}

void TKVProjectItemList::SetProjectInProgress(bool AProjectInProgress)
{
    // Each item keeps its own project name; only the flag is replaced.
    FProjectInProgress = AProjectInProgress;
    ForEach([this](TKVProjectItem &ARecord) {
        ARecord.UpdateProjectData(ARecord.ProjectName(), FProjectInProgress);
    });
}

void TKVProjectItemList::SetElementTypeName(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                            const QString &AElementTypeName)
{
    // Only the name changes; the element type key stays, so key lookups are not disturbed.
    PropagateName(
        *this, &TKVProjectItem::ElementTypeDBId, &TKVProjectItem::ElementTypeId,
        [](TKVProjectItem &ARecord, const QString &AName) { ARecord.UpdateElementTypeName(AName); },
        AElementTypeDBId, AElementTypeId, KVName(AElementTypeName), OnChangeElementTypeName);
}

void TKVProjectItemList::SetUnitCountPrefix(quint32 AUnitCountDBId, quint32 AUnitCountId,
                                            const QString &AUnitCountPrefix)
{
    PropagateName(
        *this, &TKVProjectItem::UnitCountDBId, &TKVProjectItem::UnitCountId,
        [](TKVProjectItem &ARecord, const QString &APrefix) { ARecord.FUnitCountPrefix = APrefix; },
        AUnitCountDBId, AUnitCountId, KVSmallName(AUnitCountPrefix), OnChangeUnitCountPrefix);
}

void TKVProjectItemList::SetUnitNominalPrefix(quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                                              const QString &AUnitNominalPrefix)
{
    PropagateName(
        *this, &TKVProjectItem::UnitNominalDBId, &TKVProjectItem::UnitNominalId,
        [](TKVProjectItem &ARecord, const QString &APrefix) { ARecord.FUnitNominalPrefix = APrefix; },
        AUnitNominalDBId, AUnitNominalId, KVSmallName(AUnitNominalPrefix), OnChangeUnitNominalPrefix);
}

// TKVNoteList

TKVNote *TKVNoteList::AddData(quint32 AId, int AMarker, const QString &AText, const QDateTime &ACreateDateTime,
                              const QDateTime &AUpdateDateTime)
{
    // The ID is fixed by the constructor and the rest is filled by UpdateData.
    auto *record = new TKVNote(AId);
    record->UpdateData(AMarker, AText, ACreateDateTime, AUpdateDateTime);
    AppendRecord(record);
    return record;
}

bool TKVNoteList::UpdateDataByPKey(quint32 AId, int AMarker, const QString &AText,
                                   const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    // A missing ID changes nothing and answers false.
    TKVNote *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateData(AMarker, AText, ACreateDateTime, AUpdateDateTime);
    return true;
}
