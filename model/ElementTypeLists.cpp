/*
 * Builds element type lists and parameter lists, and keeps their cached names in step when a
 * class, case, maker, supplier, base parameter or unit is renamed. Each element type list comes
 * from one factory that fixes its select mode and the IDs that mode filters on. Records enter
 * through AddData or Add and are refreshed through UpdateDataByPKey. Rename methods cut the name
 * once and update the header where the list's mode owns that name. They then change each record
 * whose DB ID and ID both match. Parameter lists always stamp records with the list's own element
 * type.
 */
#include "model/ElementTypeLists.h"

// ---- TKVElementTypeList

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnTypeName(const QString &ATypeNameStr)
{
    // Only the search text is kept; every owner ID stays 0.
    std::unique_ptr<TKVElementTypeList> list(new TKVElementTypeList(etsdmOnElementTypeName));
    list->FTypeNameStr = ATypeNameStr;
    return list;
}

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnClass(quint32 AETClassDBId, quint32 AETClassId,
                                                                      bool AViewBaseParam)
{
    // One factory serves two modes: with AViewBaseParam the list is etsdmOnClassWithBaseParam,
    // otherwise etsdmOnClass. Both modes store the class IDs.
    std::unique_ptr<TKVElementTypeList> list(
        new TKVElementTypeList(AViewBaseParam ? etsdmOnClassWithBaseParam : etsdmOnClass));
    list->FETClassDBId = AETClassDBId;
    list->FETClassId = AETClassId;
    return list;
}

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnMaker(quint32 AMakerDBId, quint32 AMakerId)
{
    std::unique_ptr<TKVElementTypeList> list(new TKVElementTypeList(etsdmOnMaker));
    list->FMakerDBId = AMakerDBId;
    list->FMakerId = AMakerId;
    return list;
}

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnSupplier(quint32 ASupplierId)
{
    std::unique_ptr<TKVElementTypeList> list(new TKVElementTypeList(etsdmOnSupplier));
    list->FSupplierId = ASupplierId;
    return list;
}

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnParamSearch()
{
    // Parameter search has no owner, so no header field is set.
    return std::unique_ptr<TKVElementTypeList>(new TKVElementTypeList(etsdmOnParamSearch));
}

std::unique_ptr<TKVElementTypeList> TKVElementTypeList::CreateOnMarking(const QString &AMarkingStr)
{
    std::unique_ptr<TKVElementTypeList> list(new TKVElementTypeList(etsdmOnMarking));
    list->FMarkingStr = AMarkingStr;
    return list;
}

TKVElementType *TKVElementTypeList::AddData(
    quint32 ADBId, quint32 AId, quint32 AETClassDBId, quint32 AETClassId, quint32 ACaseDBId, quint32 ACaseId,
    quint32 AMakerDBId, quint32 AMakerId, const QString &ATypeName, const QString &AMarking,
    const QString &ADescription, const QString &ADataSheet, const QDateTime &ACreateDateTime,
    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime, const QString &AETClassName,
    const QString &ACaseName, const QString &AMakerName, qint32 AElementTypeIconId)
{
    // The class IDs go to the constructor and again to UpdateData, so both places receive the same
    // class.
    auto *record = new TKVElementType(ADBId, AId, AETClassDBId, AETClassId);
    record->UpdateData(AETClassDBId, AETClassId, ACaseDBId, ACaseId, AMakerDBId, AMakerId, ATypeName, AMarking,
                       ADescription, ADataSheet, ACreateDateTime, AUpdateDateTime, AReplDateTime,
                       AETClassName, ACaseName, AMakerName, AElementTypeIconId);
    AppendRecord(record);
    return record;
}

bool TKVElementTypeList::UpdateDataByPKey(
    quint32 ADBId, quint32 AId, quint32 AETClassDBId, quint32 AETClassId, quint32 ACaseDBId, quint32 ACaseId,
    quint32 AMakerDBId, quint32 AMakerId, const QString &ATypeName, const QString &AMarking,
    const QString &ADescription, const QString &ADataSheet, const QDateTime &ACreateDateTime,
    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime, const QString &AETClassName,
    const QString &ACaseName, const QString &AMakerName, qint32 AElementTypeIconId)
{
    // The lookup needs both the DB ID and the ID; with no match it returns false and no record
    // changes.
    TKVElementType *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    record->UpdateData(AETClassDBId, AETClassId, ACaseDBId, ACaseId, AMakerDBId, AMakerId, ATypeName, AMarking,
                       ADescription, ADataSheet, ACreateDateTime, AUpdateDateTime, AReplDateTime,
                       AETClassName, ACaseName, AMakerName, AElementTypeIconId);
    return true;
}

int TKVElementTypeList::Add(std::unique_ptr<TKVElementType> AElementType)
{
    // The list takes ownership by releasing the pointer into AppendRecord and returns its result;
    // a null pointer adds nothing and gives -1.
    if (!AElementType)
        return -1;
    return AppendRecord(AElementType.release());
}

void TKVElementTypeList::SetClassData(quint32 AETClassDBId, quint32 AETClassId, const QString &AETClassName,
                                      qint32 AETClassIconId)
{
    // Class ID 0 stands for no class. Without this check, every record with class ID 0 and a
    // matching DB ID would get the name.
    if (AETClassId == 0)
        return;
    const QString name = KVName(AETClassName);
    // The header's name and icon change only in a class mode showing exactly this class. Records
    // are updated whatever the mode.
    if (IsClassMode() && FETClassDBId == AETClassDBId && FETClassId == AETClassId) {
        FETClassName = name;
        FETClassIconId = AETClassIconId;
    }
    ForEach([&](TKVElementType &ARecord) {
        if (ARecord.ETClassDBId() == AETClassDBId && ARecord.ETClassId() == AETClassId)
            ARecord.SetClassNameAndIcon(name, AETClassIconId);
    });
}

void TKVElementTypeList::SetCaseName(quint32 ACaseDBId, quint32 ACaseId, const QString &ACaseName)
{
    // Case ID 0 means no case; skipping it keeps caseless records from taking the name.
    if (ACaseId == 0)
        return;
    const QString name = KVName(ACaseName);
    ForEach([&](TKVElementType &ARecord) {
        if (ARecord.CaseDBId() == ACaseDBId && ARecord.CaseId() == ACaseId)
            ARecord.SetCaseName(name);
    });
}

void TKVElementTypeList::SetMakerName(quint32 AMakerDBId, quint32 AMakerId, const QString &AMakerName)
{
    // Maker ID 0 means no maker; skipping it keeps records without a maker unnamed.
    if (AMakerId == 0)
        return;
    const QString name = KVName(AMakerName);
    // The header holds a maker name only in the maker view, and only for the maker it shows.
    if (FListSelectDataMode == etsdmOnMaker && FMakerDBId == AMakerDBId && FMakerId == AMakerId)
        FMakerName = name;
    ForEach([&](TKVElementType &ARecord) {
        if (ARecord.MakerDBId() == AMakerDBId && ARecord.MakerId() == AMakerId)
            ARecord.SetMakerName(name);
    });
}

void TKVElementTypeList::SetSupplierName(const QString &ASupplierName)
{
    // Only the header changes, and only in the supplier view; records keep their names.
    if (FListSelectDataMode == etsdmOnSupplier)
        FSupplierName = KVName(ASupplierName);
}

// ---- TKVParamList

TKVParam *TKVParamList::AddData(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                                quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                                const QString &ADescription, TKVOptionalNumber AMinVal,
                                TKVOptionalNumber ATypeVal, TKVOptionalNumber AMaxVal, const QString &ATextVal,
                                TKVOptionalNumber ABoolVal, const QString &ATestCond, const QString &AUPId,
                                quint32 AFlag, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                                quint32 AElementTypeClassDBId, quint32 AElementTypeClassId,
                                const QString &AElementTypeClassName, const QString &AUnitPrefix,
                                const QString &ABaseParamName, quint32 ABaseParamClassDBId,
                                quint32 ABaseParamClassId, const QString &ABaseParamClassName)
{
    // The element type IDs and name come from the list, not the arguments, so every parameter
    // added belongs to the element type the list shows.
    auto *record = new TKVParam(ADBId, AId, FElementTypeDBId, FElementTypeId);
    record->UpdateData(FElementTypeDBId, FElementTypeId, ABaseParamDBId, ABaseParamId, AUnitDBId, AUnitId, AName,
                       ADescription, AMinVal, ATypeVal, AMaxVal, ATextVal, ABoolVal, ATestCond, AUPId, AFlag,
                       ACreateDateTime, AUpdateDateTime, AReplDateTime, FElementTypeName,
                       AElementTypeClassDBId, AElementTypeClassId, AElementTypeClassName, AUnitPrefix,
                       ABaseParamName, ABaseParamClassDBId, ABaseParamClassId, ABaseParamClassName);
    AppendRecord(record);
    return record;
}

bool TKVParamList::UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                                    quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                                    const QString &ADescription, TKVOptionalNumber AMinVal,
                                    TKVOptionalNumber ATypeVal, TKVOptionalNumber AMaxVal,
                                    const QString &ATextVal, TKVOptionalNumber ABoolVal,
                                    const QString &ATestCond, const QString &AUPId, quint32 AFlag,
                                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                    const QDateTime &AReplDateTime, quint32 AElementTypeClassDBId,
                                    quint32 AElementTypeClassId, const QString &AElementTypeClassName,
                                    const QString &AUnitPrefix, const QString &ABaseParamName,
                                    quint32 ABaseParamClassDBId, quint32 ABaseParamClassId,
                                    const QString &ABaseParamClassName)
{
    TKVParam *record = ItemByPKey(ADBId, AId);
    if (!record)
        return false;
    // As in AddData, the list's element type is used, so an update never moves a parameter to
    // another element type.
    record->UpdateData(FElementTypeDBId, FElementTypeId, ABaseParamDBId, ABaseParamId, AUnitDBId, AUnitId, AName,
                       ADescription, AMinVal, ATypeVal, AMaxVal, ATextVal, ABoolVal, ATestCond, AUPId, AFlag,
                       ACreateDateTime, AUpdateDateTime, AReplDateTime, FElementTypeName,
                       AElementTypeClassDBId, AElementTypeClassId, AElementTypeClassName, AUnitPrefix,
                       ABaseParamName, ABaseParamClassDBId, ABaseParamClassId, ABaseParamClassName);
    return true;
}

void TKVParamList::SetElementTypeName(const QString &AElementTypeName)
{
    FElementTypeName = KVName(AElementTypeName);
    ForEach([this](TKVParam &ARecord) {
        // Only records whose element type matches the list's are renamed; any other keeps its
        // name.
        if (ARecord.ElementTypeDBId() == FElementTypeDBId && ARecord.ElementTypeId() == FElementTypeId)
            ARecord.SetElementTypeName(FElementTypeName);
    });
}

void TKVParamList::SetElementTypeClassName(quint32 AETClassDBId, quint32 AETClassId,
                                           const QString &AETClassName)
{
    // Class ID 0 means no class, so no record is renamed for it.
    if (AETClassId == 0)
        return;
    const QString name = KVName(AETClassName);
    ForEach([&](TKVParam &ARecord) {
        if (ARecord.ElementTypeClassDBId() == AETClassDBId && ARecord.ElementTypeClassId() == AETClassId)
            ARecord.SetElementTypeClassName(name);
    });
}

void TKVParamList::SetBaseParamName(quint32 ABaseParamDBId, quint32 ABaseParamId,
                                    const QString &ABaseParamName)
{
    // Base parameter ID 0 means none; skipping it leaves parameters without a base parameter
    // untouched.
    if (ABaseParamId == 0)
        return;
    const QString name = KVName(ABaseParamName);
    ForEach([&](TKVParam &ARecord) {
        if (ARecord.BaseParamDBId() == ABaseParamDBId && ARecord.BaseParamId() == ABaseParamId)
            ARecord.SetBaseParamName(name);
    });
}

void TKVParamList::SetUnitPrefix(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix)
{
    if (AUnitId == 0)
        return;
    // Unit prefixes are cut by KVSmallName, where the other names here use KVName.
    const QString prefix = KVSmallName(AUnitPrefix);
    ForEach([&](TKVParam &ARecord) {
        if (ARecord.UnitDBId() == AUnitDBId && ARecord.UnitId() == AUnitId)
            ARecord.SetUnitPrefix(prefix);
    });
}
