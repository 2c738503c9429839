/*
 * Typed record lists of the catalogue: classes, units, makers, cases, base parameters, pins and
 * analogues. In every list, AddData creates a record with only its key, fills the rest through the
 * record's UpdateData, hands it to AppendRecord and returns the pointer. UpdateDataByPKey finds
 * the record by (DBId, Id) and runs the same UpdateData, returning false when no record has that
 * key. Base-parameter, pin and analogue lists keep an owner key and name in their own fields and
 * copy them into every record they add or update; the base-parameter and pin lists can later push
 * a new owner name into the records they already hold. The class list can also work out a class
 * together with all of its descendants, so callers can exclude that subtree.
 */
#include "model/CatalogueLists.h"

#include "model/Errors.h"

#include <QHash>

// ---- TKVClassList

TKVClass *TKVClassList::AddData(quint32 ADBId, quint32 AId, quint32 AParentDBId, quint32 AParentId,
                                const QString &AName, const QString &ADescription, qint32 AIconId,
                                const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                const QDateTime &AReplDateTime, const QString &AParentClassName,
                                qint32 AElementTypesCount)
{
    // Only the key goes to the constructor; every other field goes through UpdateData, so adding
    // and updating fill a record the same way.
    auto *record = new TKVClass(ADBId, AId);
    record->UpdateData(AParentDBId, AParentId, AName, ADescription, AIconId, ACreateDateTime,
                       AUpdateDateTime, AReplDateTime, AParentClassName, AElementTypesCount);
    AppendRecord(record);
    return record;
}

bool TKVClassList::UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AParentDBId, quint32 AParentId,
                                    const QString &AName, const QString &ADescription, qint32 AIconId,
                                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                    const QDateTime &AReplDateTime, const QString &AParentClassName,
                                    qint32 AElementTypesCount)
{
    // When the key is absent, nothing is added and the caller gets false.
    TKVClass *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(AParentDBId, AParentId, AName, ADescription, AIconId, ACreateDateTime,
                       AUpdateDateTime, AReplDateTime, AParentClassName, AElementTypesCount);
    return true;
}

TKVClass *TKVClassList::GetItemByPKey(quint32 ADBId, quint32 AId) const
{
    // An empty list or an Id of 0 returns nullptr without any lookup; Id 0 is treated as "no
    // class".
    if (Empty() || AId == 0)
        return nullptr;
    return ItemByPKey(ADBId, AId);
}

// Stores the subtree rooted at the given class in FExcludeItemList (breadth-first order) and
// FExcludeItemSet (membership), which IsExcludeByPKey reads. An empty list or an Id of 0 returns
// before anything is cleared, so the previous exclusion stays in place.
void TKVClassList::SetExcludeItemPKey(quint32 ADBId, quint32 AId)
{
    if (Empty() || AId == 0)
        return;
    FExcludeItemList.clear();
    FExcludeItemSet.clear();
    // Reached with both containers already emptied, so an unknown key leaves no class excluded and
    // FExcludeItemId set to 0.
    if (!ExistsItemByPKey(ADBId, AId)) {
        FExcludeItemId = 0;
        return;
    }
    FExcludeItemDBId = ADBId;
    FExcludeItemId = AId;

    // Children by parent key, built in one pass so that the walk below stays
    // linear in the size of the list.
    QHash<TKVPKey, std::vector<TKVPKey>> children;
    // Classes whose ParentId is 0 are roots and are never anyone's child. For roots A, B with
    // parent A, and C with parent B, the map is {A: [B], B: [C]}.
    ForEach([&children](const TKVClass &AClass) {
        if (AClass.ParentId() != 0)
            children[KVCatalogueKey(AClass.ParentDBId(), AClass.ParentId())].push_back(AClass.PKey());
    });

    // Breadth first over the entries, including those appended on the way.
    // A key is taken once, so a parent loop in the data cannot make the walk
    // run forever.
    const TKVPKey root = KVCatalogueKey(ADBId, AId);
    FExcludeItemList.push_back(root);
    FExcludeItemSet.insert(root);
    // size() is read again on every pass, so entries appended during the walk are visited too;
    // indexing instead of holding an iterator keeps the loop valid while the list grows. Tracing
    // the example from A: [A] adds B, B adds C, C has no children, and the set ends as {A, B, C}.
    for (size_t i = 0; i < FExcludeItemList.size(); ++i) {
        const auto found = children.constFind(FExcludeItemList[i]);
        if (found == children.constEnd())
            continue;
        for (const TKVPKey child : found.value()) {
            // This membership test stops duplicates and cycles. If A were also a child of C, A
            // would already be in the set and would be skipped.
            if (!FExcludeItemSet.contains(child)) {
                FExcludeItemSet.insert(child);
                FExcludeItemList.push_back(child);
            }
        }
    }
}

// A pure set lookup; it is false for every key when no exclusion has been computed or when it was
// cleared.
bool TKVClassList::IsExcludeByPKey(quint32 ADBId, quint32 AId) const
{
    return FExcludeItemSet.contains(KVCatalogueKey(ADBId, AId));
}

qint32 TKVClassList::GetElementTypesCountByPKey(quint32 ADBId, quint32 AId) const
{
    const TKVClass *record = ItemByPKey(ADBId, AId);
    // Unlike the setter below, a missing key is an error here and raises EListError with the key
    // in the message, because there is no count to return.
    if (!record)
        throw EListError(QStringLiteral("Item [DBID: %1; ID: %2] not found.").arg(ADBId).arg(AId));
    return record->ElementTypesCount();
}

bool TKVClassList::SetElementTypesCountByPKey(quint32 ADBId, quint32 AId, qint32 ACount)
{
    TKVClass *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    // Returns false rather than throwing when the key is absent, so callers can ignore classes
    // that are not loaded.
    record->UpdateElementTypesCount(ACount);
    return true;
}

// ---- TKVUnitList

TKVUnit *TKVUnitList::AddData(quint32 ADBId, quint32 AId, const QString &APrefix, const QString &ANameDef,
                              const QString &AName, const QString &ADescription,
                              const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                              const QDateTime &AReplDateTime)
{
    auto *record = new TKVUnit(ADBId, AId);
    record->UpdateData(APrefix, ANameDef, AName, ADescription, ACreateDateTime, AUpdateDateTime,
                       AReplDateTime);
    AppendRecord(record);
    return record;
}

bool TKVUnitList::UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &APrefix,
                                   const QString &ANameDef, const QString &AName,
                                   const QString &ADescription, const QDateTime &ACreateDateTime,
                                   const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime)
{
    TKVUnit *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(APrefix, ANameDef, AName, ADescription, ACreateDateTime, AUpdateDateTime,
                       AReplDateTime);
    return true;
}

// ---- TKVMakerList

TKVMaker *TKVMakerList::AddData(quint32 ADBId, quint32 AId, const QString &AName, const QString &ADescription,
                                const QString &AUrl, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime)
{
    auto *record = new TKVMaker(ADBId, AId);
    record->UpdateData(AName, ADescription, AUrl, ACreateDateTime, AUpdateDateTime, AReplDateTime);
    AppendRecord(record);
    return record;
}

bool TKVMakerList::UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &AName,
                                    const QString &ADescription, const QString &AUrl,
                                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                    const QDateTime &AReplDateTime)
{
    TKVMaker *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(AName, ADescription, AUrl, ACreateDateTime, AUpdateDateTime, AReplDateTime);
    return true;
}

// ---- TKVCaseList

TKVCase *TKVCaseList::AddData(quint32 ADBId, quint32 AId, const QString &ATypeName, const QString &ADescription,
                              quint16 APinCount, TKVCaseMountType AMountType,
                              const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                              const QDateTime &AReplDateTime)
{
    auto *record = new TKVCase(ADBId, AId);
    record->UpdateData(ATypeName, ADescription, APinCount, AMountType, ACreateDateTime, AUpdateDateTime,
                       AReplDateTime);
    AppendRecord(record);
    return record;
}

bool TKVCaseList::UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &ATypeName,
                                   const QString &ADescription, quint16 APinCount,
                                   TKVCaseMountType AMountType, const QDateTime &ACreateDateTime,
                                   const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime)
{
    TKVCase *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(ATypeName, ADescription, APinCount, AMountType, ACreateDateTime, AUpdateDateTime,
                       AReplDateTime);
    return true;
}

// ---- TKVBaseParamList

TKVBaseParam *TKVBaseParamList::AddData(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                                        const QString &AName, const QString &ADescription,
                                        TKVSelectValueType ASelectValueType, const QString &AUPId,
                                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                        const QDateTime &AReplDateTime, const QString &AUnitPrefix)
{
    // This overload uses the list's own class key and name, so the new record belongs to the class
    // the list was loaded for.
    return AddDataWithClass(ADBId, AId, FBPClassDBId, FBPClassId, AUnitDBId, AUnitId, AName, ADescription,
                            ASelectValueType, AUPId, ACreateDateTime, AUpdateDateTime, AReplDateTime,
                            AUnitPrefix, FBPClassName);
}

TKVBaseParam *TKVBaseParamList::AddData(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                                        const QString &AName, const QString &ADescription,
                                        TKVSelectValueType ASelectValueType, const QString &AUPId,
                                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                        const QDateTime &AReplDateTime, const QString &AUnitPrefix, bool ASBP)
{
    TKVBaseParam *record = AddData(ADBId, AId, AUnitDBId, AUnitId, AName, ADescription, ASelectValueType,
                                   AUPId, ACreateDateTime, AUpdateDateTime, AReplDateTime, AUnitPrefix);
    // The SBP flag is set after AddData has already appended the record, so for a short time the
    // list holds the record with the flag not yet set.
    record->SetSBP(ASBP);
    return record;
}

TKVBaseParam *TKVBaseParamList::AddDataWithClass(quint32 ADBId, quint32 AId, quint32 ABPClassDBId,
                                                 quint32 ABPClassId, quint32 AUnitDBId, quint32 AUnitId,
                                                 const QString &AName, const QString &ADescription,
                                                 TKVSelectValueType ASelectValueType, const QString &AUPId,
                                                 const QDateTime &ACreateDateTime,
                                                 const QDateTime &AUpdateDateTime,
                                                 const QDateTime &AReplDateTime, const QString &AUnitPrefix,
                                                 const QString &ABPClassName)
{
    // The class key is part of the construction here, and UpdateData receives the same key again,
    // so a record can belong to a class other than the list's own.
    auto *record = new TKVBaseParam(ADBId, AId, ABPClassDBId, ABPClassId);
    record->UpdateData(ABPClassDBId, ABPClassId, AUnitDBId, AUnitId, AName, ADescription, ASelectValueType,
                       AUPId, ACreateDateTime, AUpdateDateTime, AReplDateTime, AUnitPrefix, ABPClassName);
    AppendRecord(record);
    return record;
}

bool TKVBaseParamList::UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                                        const QString &AName, const QString &ADescription,
                                        TKVSelectValueType ASelectValueType, const QString &AUPId,
                                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                        const QDateTime &AReplDateTime, const QString &AUnitPrefix)
{
    TKVBaseParam *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    // Writes the list's current class key and name, not the record's own. A record added by
    // AddDataWithClass for another class is therefore moved to the list's class once it is
    // updated.
    record->UpdateData(FBPClassDBId, FBPClassId, AUnitDBId, AUnitId, AName, ADescription, ASelectValueType,
                       AUPId, ACreateDateTime, AUpdateDateTime, AReplDateTime, AUnitPrefix, FBPClassName);
    return true;
}

void TKVBaseParamList::SetClassName(const QString &ABPClassName)
{
    // Stores KVName of the given text. Only records whose class key equals the list's own get the
    // new name; records of other classes keep the name they were added with.
    FBPClassName = KVName(ABPClassName);
    ForEach([this](TKVBaseParam &ARecord) {
        if (ARecord.BPClassDBId() == FBPClassDBId && ARecord.BPClassId() == FBPClassId)
            ARecord.UpdateClassData(FBPClassDBId, FBPClassId, FBPClassName);
    });
}

void TKVBaseParamList::SetUnitPrefix(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix)
{
    // A unit Id of 0 means no unit, so the call does nothing. Otherwise every record using that
    // unit gets the prefix, computed once before the loop with KVSmallName.
    if (AUnitId == 0)
        return;
    const QString prefix = KVSmallName(AUnitPrefix);
    ForEach([&](TKVBaseParam &ARecord) {
        if (ARecord.UnitDBId() == AUnitDBId && ARecord.UnitId() == AUnitId)
            ARecord.UpdateUnitData(AUnitDBId, AUnitId, prefix);
    });
}

// ---- TKVPinList

TKVPin *TKVPinList::AddData(quint32 ADBId, quint32 AId, quint16 ANum, const QString &AName,
                            const QString &ADescription, TKVPinType APinType,
                            const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                            const QDateTime &AReplDateTime)
{
    // Each pin is built with the list's element type key and the pin number, in addition to its
    // own key.
    auto *record = new TKVPin(ADBId, AId, FElementTypeDBId, FElementTypeId, ANum);
    record->UpdateData(FElementTypeDBId, FElementTypeId, ANum, AName, ADescription, APinType,
                       ACreateDateTime, AUpdateDateTime, AReplDateTime, FElementTypeName);
    AppendRecord(record);
    return record;
}

bool TKVPinList::UpdateDataByPKey(quint32 ADBId, quint32 AId, quint16 ANum, const QString &AName,
                                  const QString &ADescription, TKVPinType APinType,
                                  const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                  const QDateTime &AReplDateTime)
{
    TKVPin *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    // As with base parameters, an update writes the list's element type key and name into the
    // record.
    record->UpdateData(FElementTypeDBId, FElementTypeId, ANum, AName, ADescription, APinType,
                       ACreateDateTime, AUpdateDateTime, AReplDateTime, FElementTypeName);
    return true;
}

void TKVPinList::SetElementTypeName(const QString &AElementTypeName)
{
    // Rewrites the name only in pins whose element type key matches the list's; the same key is
    // passed back, so only the name changes.
    FElementTypeName = KVName(AElementTypeName);
    ForEach([this](TKVPin &ARecord) {
        if (ARecord.ElementTypeDBId() == FElementTypeDBId && ARecord.ElementTypeId() == FElementTypeId)
            ARecord.UpdateElementTypeData(FElementTypeDBId, FElementTypeId, FElementTypeName);
    });
}

// ---- TKVElementAnalogList

TKVElementAnalogList::TKVElementAnalogList(TKVElementAnalogListSelectDataMode AElementAnalogListSelectDataMode,
                                           quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                                           quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId)
    : FElementAnalogListSelectDataMode(AElementAnalogListSelectDataMode),
      FPrimaryElementTypeDBId(APrimaryElementTypeDBId), FPrimaryElementTypeId(APrimaryElementTypeId)
{
    // The analogue element-type key given to the constructor is not kept; each record gets its
    // analogue side from the AddData or UpdateDataByPKey arguments.
    Q_UNUSED(AAnalogElementTypeDBId);
    Q_UNUSED(AAnalogElementTypeId);
}

TKVElementAnalog *TKVElementAnalogList::AddData(
    quint32 ADBId, quint32 AId, quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId,
    TKVSimilalFunctionalType ASimilalFunctionalType, TKVSimilalFeaturesType ASimilalFeaturesType,
    TKVSimilalCaseType ASimilalCaseType, TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
    const QString &AAnalogElementTypeName, quint32 AAnalogElementTypeClassDBId,
    quint32 AAnalogElementTypeClassId, const QString &AAnalogElementTypeClassName)
{
    auto *record = new TKVElementAnalog(ADBId, AId);
    // The primary side comes from the list's fields and the analogue side from the arguments. The
    // primary name and class must therefore be set before records are added, because they are
    // copied into each record at that moment.
    record->UpdateData(FPrimaryElementTypeDBId, FPrimaryElementTypeId, AAnalogElementTypeDBId,
                       AAnalogElementTypeId, ASimilalFunctionalType, ASimilalFeaturesType, ASimilalCaseType,
                       ASimilalPinoutType, AText, ACreateDateTime, AUpdateDateTime, AReplDateTime,
                       FPrimaryElementTypeName, FPrimaryElementTypeClassDBId, FPrimaryElementTypeClassId,
                       FPrimaryElementTypeClassName, AAnalogElementTypeName, AAnalogElementTypeClassDBId,
                       AAnalogElementTypeClassId, AAnalogElementTypeClassName);
    AppendRecord(record);
    return record;
}

bool TKVElementAnalogList::UpdateDataByPKey(
    quint32 ADBId, quint32 AId, quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId,
    TKVSimilalFunctionalType ASimilalFunctionalType, TKVSimilalFeaturesType ASimilalFeaturesType,
    TKVSimilalCaseType ASimilalCaseType, TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
    const QString &AAnalogElementTypeName, quint32 AAnalogElementTypeClassDBId,
    quint32 AAnalogElementTypeClassId, const QString &AAnalogElementTypeClassName)
{
    TKVElementAnalog *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(FPrimaryElementTypeDBId, FPrimaryElementTypeId, AAnalogElementTypeDBId,
                       AAnalogElementTypeId, ASimilalFunctionalType, ASimilalFeaturesType, ASimilalCaseType,
                       ASimilalPinoutType, AText, ACreateDateTime, AUpdateDateTime, AReplDateTime,
                       FPrimaryElementTypeName, FPrimaryElementTypeClassDBId, FPrimaryElementTypeClassId,
                       FPrimaryElementTypeClassName, AAnalogElementTypeName, AAnalogElementTypeClassDBId,
                       AAnalogElementTypeClassId, AAnalogElementTypeClassName);
    return true;
}

void TKVElementAnalogList::SetPrimaryElementTypeName(const QString &APrimaryElementTypeName)
{
    // Only the field changes; records already in the list keep the name they were given, until
    // UpdateDataByPKey writes them again.
    FPrimaryElementTypeName = KVName(APrimaryElementTypeName);
}

void TKVElementAnalogList::SetPrimaryElementTypeClassData(quint32 AClassDBId, quint32 AClassId,
                                                          const QString &AClassName)
{
    // As with the name, this affects only records added or updated after the call.
    FPrimaryElementTypeClassDBId = AClassDBId;
    FPrimaryElementTypeClassId = AClassId;
    FPrimaryElementTypeClassName = KVName(AClassName);
}
