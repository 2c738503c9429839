/*
 * Implements the update methods of the stock records. Each record splits its columns into small
 * Update* groups, and the full-row UpdateData overloads call those groups in a fixed order. Text
 * goes through KVName, KVSmallName or KVDescription before it is stored, except the place cell
 * list, the project description and the note text, which are stored as given. Optional numbers
 * from nullable columns become a value plus a usage flag, and a project line keeps stock item
 * values only while it is bound to a stock item. SetPKey on every record assigns the key only
 * once, through SetLocalPKey.
 */
#include "model/StockRecords.h"

namespace {

// Stores an optional number read from a nullable column: a present value and
// its flag, or 0 and a cleared flag.
void StoreOptional(const TKVOptionalNumber &AValue, double &AField, bool &AUsage)
{
    // The flag is set first so the value can follow it: an empty optional leaves AUsage false and
    // AField 0.0, never a stale value.
    AUsage = AValue.has_value();
    AField = AUsage ? *AValue : 0.0;
}

// A stock item's values on a project line count only while the line is bound
// to a stock item.
void StoreOptionalOfAvail(quint32 AElementAvailId, const TKVOptionalNumber &AValue, double &AField,
                          bool &AUsage)
{
    // E.g. AElementAvailId 0 with AValue 5.0 stores 0.0 and a cleared flag, the same as a null
    // column.
    StoreOptional(AElementAvailId != 0 ? AValue : TKVOptionalNumber(), AField, AUsage);
}

// A record's ID is given once: a record that has one keeps it.
bool SetLocalPKey(quint32 &ARecordId, quint32 AId)
{
    // 0 is the not-yet-stored ID. E.g. after a call with 5, a call with 7 returns false and keeps
    // 5; a call with 0 on a fresh record stores 0, returns true and leaves the record still
    // assignable.
    if (ARecordId != 0)
        return false;
    ARecordId = AId;
    return true;
}

// Count of valid marker values, 0 through 15.
constexpr int NoteMarkerCount = 16;

qint8 NoteMarker(int AMarker)
{
    // The range check comes before the cast, so a value such as 300 cannot wrap into a valid qint8
    // marker; e.g. 3 stays 3, while 16 or -2 become -1.
    return (AMarker >= 0 && AMarker < NoteMarkerCount) ? qint8(AMarker) : qint8(-1);
}

} // namespace

// TKVStorage

bool TKVStorage::SetPKey(quint32 AId)
{
    return SetLocalPKey(FId, AId);
}

void TKVStorage::UpdateData(quint32 AParentId, const QString &AName, const QString &ADescription,
                            const QString &ACellList, qint32 AIconId, const QDateTime &ACreateDateTime,
                            const QDateTime &AUpdateDateTime, const QString &AParentStorageName,
                            qint32 AElementAvailsCount)
{
    // Parent first; the shorter overload leaves the parent fields alone, so edits of the place's
    // own columns keep its parent.
    UpdateParentStorageData(AParentId, AParentStorageName);
    UpdateData(AName, ADescription, ACellList, AIconId, ACreateDateTime, AUpdateDateTime, AElementAvailsCount);
}

void TKVStorage::UpdateData(const QString &AName, const QString &ADescription, const QString &ACellList,
                            qint32 AIconId, const QDateTime &ACreateDateTime,
                            const QDateTime &AUpdateDateTime, qint32 AElementAvailsCount)
{
    FName = KVName(AName);
    FDescription = KVDescription(ADescription);
    FCellList = ACellList;
    FIconId = AIconId;
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
    FElementAlailsCount = AElementAvailsCount;
}

void TKVStorage::UpdateParentStorageData(quint32 AParentStorageId, const QString &AParentStorageName)
{
    FParentId = AParentStorageId;
    // The parent name is passed through KVName, the same as the place's own name.
    FParentStorageName = KVName(AParentStorageName);
}

// TKVElementAvail

bool TKVElementAvail::SetPKey(quint32 AId)
{
    return SetLocalPKey(FId, AId);
}

void TKVElementAvail::UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 AUnitNominalDBId,
                                 quint32 AUnitNominalId, quint32 AUnitCountDBId, quint32 AUnitCountId,
                                 quint32 AStorageId, const TKVOptionalNumber &ANominal, double ACount,
                                 const QString &AMarking, const QString &ACell, const QString &AText,
                                 const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                 quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName,
                                 const QString &AElementTypeName, qint32 AElementTypeIconId,
                                 const QString &AUnitPrefixNominal, const QString &AUnitPrefixCount,
                                 const QString &AStorageName, const QString &ACaseTypeName)
{
    // Stored as read: the unit rules of UpdateNominalUnitData and
    // UpdateCountUnitData apply to edits, not to rows taken from the table.
    FUnitNominalDBId = AUnitNominalDBId;
    FUnitNominalId = AUnitNominalId;
    FUnitPrefixNominal = KVSmallName(AUnitPrefixNominal);
    FUnitCountDBId = AUnitCountDBId;
    FUnitCountId = AUnitCountId;
    FUnitPrefixCount = KVSmallName(AUnitPrefixCount);
    // The order of these groups does not change the result: each writes its own fields, and the
    // seven-argument UpdateData touches none of them.
    UpdateElementTypeData(AElementTypeDBId, AElementTypeId, AElementTypeName);
    UpdateStorageData(AStorageId, AStorageName);
    UpdateClassData(AEAClassDBId, AEAClassId, AEAClassName);
    FElementTypeIconId = AElementTypeIconId;
    UpdateData(ANominal, ACount, AMarking, ACell, AText, ACreateDateTime, AUpdateDateTime);
    FCaseTypeName = KVName(ACaseTypeName);
}

void TKVElementAvail::UpdateData(const TKVOptionalNumber &ANominal, double ACount, const QString &AMarking,
                                 const QString &ACell, const QString &AText,
                                 const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    // A null nominal column leaves FUsageNominal false and FNominal 0.
    StoreOptional(ANominal, FNominal, FUsageNominal);
    FCount = ACount;
    FMarking = KVName(AMarking);
    FCell = KVName(ACell);
    FText = KVDescription(AText);
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
}

// Edit path for the item's own columns plus its element type name; the unit, place and class keys
// stay as they are.
void TKVElementAvail::UpdateData(const QString &AElementTypeName, const TKVOptionalNumber &ANominal,
                                 double ACount, const QString &AMarking, const QString &ACell,
                                 const QString &AText, const QDateTime &ACreateDateTime,
                                 const QDateTime &AUpdateDateTime, const QString &ACaseTypeName)
{
    FElementTypeName = KVName(AElementTypeName);
    UpdateData(ANominal, ACount, AMarking, ACell, AText, ACreateDateTime, AUpdateDateTime);
    FCaseTypeName = KVName(ACaseTypeName);
}

void TKVElementAvail::UpdateClassData(quint32 AEAClassDBId, quint32 AEAClassId, const QString &AEAClassName)
{
    FEAClassDBId = AEAClassDBId;
    FEAClassId = AEAClassId;
    FEAClassName = KVName(AEAClassName);
}

void TKVElementAvail::UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                            const QString &AElementTypeName)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FElementTypeName = KVName(AElementTypeName);
}

void TKVElementAvail::UpdateStorageData(quint32 AStorageId, const QString &AStorageName)
{
    FStorageId = AStorageId;
    FStorageName = KVName(AStorageName);
}

void TKVElementAvail::UpdateNominalUnitData(quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                                            const QString &AUnitPrefixNominal)
{
    FUnitNominalDBId = AUnitNominalDBId;
    FUnitNominalId = AUnitNominalId;
    FUnitPrefixNominal = KVSmallName(AUnitPrefixNominal);
    // Dropping the unit also clears the nominal and its flag; only the ID is tested, so ID 0
    // clears them whatever the DB ID is.
    if (FUnitNominalId == 0) {
        FNominal = 0;
        FUsageNominal = false;
    }
}

void TKVElementAvail::UpdateNominalData(double ANominal)
{
    // Needs a unit, so when setting both, call UpdateNominalUnitData first. E.g. unit ID 0 with
    // 4.7 leaves FNominal and FUsageNominal as they were.
    if (FUnitNominalId == 0)
        return;
    FNominal = ANominal;
    FUsageNominal = true;
}

void TKVElementAvail::UpdateCountUnitData(quint32 AUnitCountDBId, quint32 AUnitCountId,
                                          const QString &AUnitPrefixCount)
{
    FUnitCountDBId = AUnitCountDBId;
    FUnitCountId = AUnitCountId;
    FUnitPrefixCount = KVSmallName(AUnitPrefixCount);
    // The count is zeroed, but unlike the nominal it has no usage flag to clear.
    if (FUnitCountId == 0)
        FCount = 0;
}

// The revision moment is kept as the update time; FCreateDateTime stays, so RevisionDateTime
// returns the later of the two.
void TKVElementAvail::UpdateCountAndRevDate(double ACount, const QDateTime &ARevDateTime)
{
    FCount = ACount;
    FUpdateDateTime = ARevDateTime;
}

QDateTime TKVElementAvail::RevisionDateTime() const
{
    // E.g. create 10:00 with an update time that KVIsZeroMoment rejects gives 10:00; both rejected
    // gives a null QDateTime; both set gives the later one, as qMax compares QDateTime values.
    if (KVIsZeroMoment(FUpdateDateTime))
        return KVIsZeroMoment(FCreateDateTime) ? QDateTime() : FCreateDateTime;
    if (KVIsZeroMoment(FCreateDateTime))
        return FUpdateDateTime;
    return qMax(FCreateDateTime, FUpdateDateTime);
}

// TKVProject

bool TKVProject::SetPKey(quint32 AId)
{
    return SetLocalPKey(FId, AId);
}

void TKVProject::UpdateData(const QString &AName, const QString &ADescription, qint32 ACountDeviceScheduled,
                            qint32 ACountDeviceComplete, const QString &ACategory, const QDate &ADateBegin,
                            const QDate &ADateEnd, bool AInProgress, qint32 AIconId,
                            const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    FName = KVName(AName);
    FDescription = ADescription;
    FCountDeviceScheduled = ACountDeviceScheduled;
    FCountDeviceComplete = ACountDeviceComplete;
    FCategory = KVDescription(ACategory);
    FDateBegin = ADateBegin;
    FDateEnd = ADateEnd;
    FInProgress = AInProgress;
    FIconId = AIconId;
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
}

// TKVProjectItem

bool TKVProjectItem::SetPKey(quint32 AId)
{
    return SetLocalPKey(FId, AId);
}

void TKVProjectItem::UpdateData(quint32 AElementAvailId, const QString &AElementTypeName, double ACount,
                                const QString &AText, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, quint32 APIClassDBId, quint32 APIClassId,
                                const QString &APIClassName, qint32 AElementTypeIconId,
                                const TKVOptionalNumber &ACountAvail, quint32 AUnitCountDBId,
                                quint32 AUnitCountId, const QString &AUnitCountPrefix,
                                const TKVOptionalNumber &ANominal, quint32 AUnitNominalDBId,
                                quint32 AUnitNominalId, const QString &AUnitNominalPrefix,
                                const QString &ACaseTypeName)
{
    // This overload leaves FElementTypeDBId, FElementTypeId and FUsageElementType as they are;
    // only UpdateElementTypeData sets them. The calls here write disjoint fields, so their order
    // does not change the result.
    UpdateElementAvailData(AElementAvailId, ACountAvail, AUnitCountDBId, AUnitCountId, AUnitCountPrefix,
                           ANominal, AUnitNominalDBId, AUnitNominalId, AUnitNominalPrefix);
    UpdateElementTypeName(AElementTypeName);
    UpdateClassData(APIClassDBId, APIClassId, APIClassName);
    FElementTypeIconId = AElementTypeIconId;
    UpdateData(ACount, AText, ACreateDateTime, AUpdateDateTime, ACaseTypeName);
}

void TKVProjectItem::UpdateData(double ACount, const QString &AText, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, const QString &ACaseTypeName)
{
    // FCount is the line's own count; the bound stock item's count is FCountAvail.
    FCount = ACount;
    FText = KVDescription(AText);
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
    FCaseTypeName = KVName(ACaseTypeName);
}

void TKVProjectItem::UpdateElementTypeName(const QString &AElementTypeName)
{
    FElementTypeName = KVName(AElementTypeName);
}

void TKVProjectItem::UpdateClassData(quint32 APIClassDBId, quint32 APIClassId, const QString &APIClassName)
{
    FPIClassDBId = APIClassDBId;
    FPIClassId = APIClassId;
    FPIClassName = KVName(APIClassName);
}

void TKVProjectItem::UpdateProjectData(const QString &AProjectName, bool AProjectInProgress)
{
    FProjectName = KVName(AProjectName);
    // Name and in-progress flag are always written together.
    FProjectInProgress = AProjectInProgress;
}

void TKVProjectItem::UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                           qint32 AElementTypeIconId)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FElementTypeIconId = AElementTypeIconId;
    // E.g. element type ID 0 clears FUsageElementType whatever the DB ID is.
    FUsageElementType = AElementTypeId != 0;
}

void TKVProjectItem::UpdateElementAvailData(quint32 AElementAvailId, const TKVOptionalNumber &ACountAvail,
                                            quint32 AUnitCountDBId, quint32 AUnitCountId,
                                            const QString &AUnitCountPrefix, const TKVOptionalNumber &ANominal,
                                            quint32 AUnitNominalDBId, quint32 AUnitNominalId,
                                            const QString &AUnitNominalPrefix)
{
    FElementAvailId = AElementAvailId;
    // Count and nominal follow the bound ID, but the unit keys and prefixes below are stored even
    // when AElementAvailId is 0.
    StoreOptionalOfAvail(AElementAvailId, ACountAvail, FCountAvail, FUsageAvail);
    FUnitCountDBId = AUnitCountDBId;
    FUnitCountId = AUnitCountId;
    FUnitCountPrefix = KVSmallName(AUnitCountPrefix);
    StoreOptionalOfAvail(AElementAvailId, ANominal, FNominal, FUsageNominal);
    FUnitNominalDBId = AUnitNominalDBId;
    FUnitNominalId = AUnitNominalId;
    FUnitNominalPrefix = KVSmallName(AUnitNominalPrefix);
}

// TKVNote

bool TKVNote::SetPKey(quint32 AId)
{
    return SetLocalPKey(FId, AId);
}

void TKVNote::UpdateData(int AMarker, const QString &AText, const QDateTime &ACreateDateTime,
                         const QDateTime &AUpdateDateTime)
{
    // Marker first, then text and dates; the two parts write different fields.
    UpdateMarkerData(AMarker);
    UpdateData(AText, ACreateDateTime, AUpdateDateTime);
}

void TKVNote::UpdateData(const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    FText = AText;
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
}

void TKVNote::UpdateMarkerData(int AMarker)
{
    // After this, FMarker holds 0 through 15 or -1.
    FMarker = NoteMarker(AMarker);
}
