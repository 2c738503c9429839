/*
 * Fills and queries the in-memory records of element types and their parameters. Each record's
 * full UpdateData first sets its references and display names through the smaller Update...Data
 * setters, then calls the overload that holds the record's own values. Text passes through KVName,
 * KVSmallName or KVDescription before it is stored. An element type keeps the parameter values
 * appended by AddParam. TestParamOnPS finds the first such value for a criterion's base parameter
 * and runs the test that the search type picks, optionally after bringing the criterion's bounds
 * into that value's unit.
 */
#include "model/ElementTypeRecords.h"

namespace {

// Stores an optional number and answers whether it was present.
bool TakeOptional(const TKVOptionalNumber &AValue, double &AField)
{
    // An absent value is stored as 0.0, so the field never keeps a stale number; for example
    // nullopt stores 0.0 and returns false, and 4.7 stores 4.7 and returns true.
    AField = AValue.value_or(0.0);
    return AValue.has_value();
}

} // namespace

// ---- TKVElementType

void TKVElementType::UpdateData(quint32 AETClassDBId, quint32 AETClassId, quint32 ACaseDBId, quint32 ACaseId,
                                quint32 AMakerDBId, quint32 AMakerId, const QString &ATypeName,
                                const QString &AMarking, const QString &ADescription,
                                const QString &ADataSheet, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                                const QString &AETClassName, const QString &ACaseName,
                                const QString &AMakerName, qint32 AElementTypeIconId)
{
    // Replaces every column of the record; only the record keys passed to the constructor stay.
    UpdateClassData(AETClassDBId, AETClassId, AETClassName);
    UpdateCaseData(ACaseDBId, ACaseId, ACaseName);
    UpdateMakerData(AMakerDBId, AMakerId, AMakerName);
    UpdateData(ATypeName, AMarking, ADescription, ADataSheet, ACreateDateTime, AUpdateDateTime,
               AReplDateTime, AElementTypeIconId);
}

void TKVElementType::UpdateData(const QString &ATypeName, const QString &AMarking,
                                const QString &ADescription, const QString &ADataSheet,
                                const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                const QDateTime &AReplDateTime, qint32 AElementTypeIconId)
{
    FTypeName = KVName(ATypeName);
    FMarking = KVName(AMarking);
    FDescription = ADescription;
    FDataSheet = KVDescription(ADataSheet);
    // The three timestamps go to the base record.
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
    // The icon belongs to the type's own values, so the class, case and maker setters above leave
    // it alone.
    FElementTypeIconId = AElementTypeIconId;
}

void TKVElementType::UpdateClassData(quint32 AETClassDBId, quint32 AETClassId, const QString &AETClassName)
{
    FETClassDBId = AETClassDBId;
    FETClassId = AETClassId;
    FETClassName = KVName(AETClassName);
}

void TKVElementType::UpdateCaseData(quint32 ACaseDBId, quint32 ACaseId, const QString &ACaseName)
{
    FCaseDBId = ACaseDBId;
    FCaseId = ACaseId;
    FCaseName = KVName(ACaseName);
}

void TKVElementType::UpdateMakerData(quint32 AMakerDBId, quint32 AMakerId, const QString &AMakerName)
{
    FMakerDBId = AMakerDBId;
    FMakerId = AMakerId;
    FMakerName = KVName(AMakerName);
}

// Used for name propagation: the class ids stay as they are and only the copied name and icon
// change.
void TKVElementType::SetClassNameAndIcon(const QString &AETClassName, qint32 AElementTypeIconId)
{
    FETClassName = KVName(AETClassName);
    FElementTypeIconId = AElementTypeIconId;
}

void TKVElementType::AddParam(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                              quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix,
                              double AMinVal, double ATypeVal, double AMaxVal, const QString &AStrVal,
                              bool ABoolVal, quint32 AFlag, bool AUsageMinVal, bool AUsageTypeVal,
                              bool AUsageMaxVal, bool AUsageBoolVal)
{
    // No duplicate check is made, so a second value for the same base parameter is appended, and
    // lookups by base parameter only ever see the first one.
    TKVElementTypeParam param;
    param.DBId = ADBId;
    param.Id = AId;
    param.BaseParamDBId = ABaseParamDBId;
    param.BaseParamId = ABaseParamId;
    param.UnitDBId = AUnitDBId;
    param.UnitId = AUnitId;
    param.UnitPrefix = KVSmallName(AUnitPrefix);
    param.MinVal = AMinVal;
    param.TypeVal = ATypeVal;
    param.MaxVal = AMaxVal;
    param.StrVal = KVName(AStrVal);
    param.BoolVal = ABoolVal;
    param.Flag = AFlag;
    param.UsageMinVal = AUsageMinVal;
    param.UsageTypeVal = AUsageTypeVal;
    param.UsageMaxVal = AUsageMaxVal;
    param.UsageBoolVal = AUsageBoolVal;
    // push_back may reallocate the vector, which invalidates pointers already returned by
    // GetParamByBaseParamPKey.
    FParamList.push_back(std::move(param));
}

const TKVElementTypeParam *TKVElementType::GetParamByBaseParamPKey(quint32 ABaseParamDBId,
                                                                   quint32 ABaseParamId) const
{
    // A linear scan that returns the earliest match in load order.
    for (const TKVElementTypeParam &param : FParamList) {
        if (param.BaseParamDBId == ABaseParamDBId && param.BaseParamId == ABaseParamId)
            return &param;
    }
    return nullptr;
}

bool TKVElementType::HasParam(quint32 ADBId, quint32 AId) const
{
    for (const TKVElementTypeParam &param : FParamList) {
        if (param.DBId == ADBId && param.Id == AId)
            return true;
    }
    return false;
}

bool TKVElementType::TestParamOnPS(const TKVParamSearchData &AParamSearchData) const
{
    // An empty std::function means no conversion, so the criterion's bounds are compared with the
    // stored numbers unchanged.
    return TestParamOnPS(AParamSearchData, {});
}

bool TKVElementType::TestParamOnPS(const TKVParamSearchData &AParamSearchData,
                                   const TBoundsInUnit &ABoundsInUnit) const
{
    // Only the first value of the base parameter is tested; a type without one fails every search
    // type, pstAny included.
    const TKVElementTypeParam *param =
        GetParamByBaseParamPKey(AParamSearchData.BaseParamDBId, AParamSearchData.BaseParamId);
    if (!param)
        return false;

    // These are local copies, so the unit converter can rewrite them without changing the caller's
    // criterion.
    double v = AParamSearchData.Float1Val;
    double w = AParamSearchData.Float2Val;
    // True when any present numeric value passes the test.
    const auto anyNumeric = [param](auto ATest) {
        return (param->UsageMinVal && ATest(param->MinVal))
            || (param->UsageTypeVal && ATest(param->TypeVal))
            || (param->UsageMaxVal && ATest(param->MaxVal));
    };
    // The stored range meets v…w: open where a bound is missing, the typical
    // value alone where both are.
    const auto rangeMeets = [param](double ALow, double AHigh) {
        // With Min 2 and Max absent, the range is open above: a query of 100..100 gives 2 <= 100
        // and no max check, so it matches. With neither bound, a typical 3 matches 1..5, and no
        // typical matches nothing.
        if (!param->UsageMinVal && !param->UsageMaxVal)
            return param->UsageTypeVal && ALow <= param->TypeVal && param->TypeVal <= AHigh;
        return (!param->UsageMinVal || param->MinVal <= AHigh) && (!param->UsageMaxVal || param->MaxVal >= ALow);
    };

    // Unit conversion runs only for the numeric search types. Text, logic and pstAny never call
    // the converter.
    switch (AParamSearchData.SearchType) {
    case pstNumeric:
    case pstGoENumeric:
    case pstLoENumeric:
    case pstNumericInRange:
    case pstAllowsValue:
    case pstRangeOverlaps:
        // An empty converter converts to false and is skipped. A converter that returns false
        // rejects the type before any comparison is made.
        if (ABoundsInUnit && !ABoundsInUnit(*param, v, w))
            return false;
        break;
    default:
        break;
    }

    switch (AParamSearchData.SearchType) {
    case pstNumeric:
        return anyNumeric([v](double AValue) { return AValue == v; });
    case pstGoENumeric:
        return anyNumeric([v](double AValue) { return AValue >= v; });
    case pstLoENumeric:
        return anyNumeric([v](double AValue) { return AValue <= v; });
    case pstNumericInRange:
        return anyNumeric([v, w](double AValue) { return v <= AValue && AValue <= w; });
    case pstAllowsValue:
        return rangeMeets(v, v);
    case pstRangeOverlaps:
        return rangeMeets(v, w);
    // Both sides are upper-cased, so the substring test ignores case.
    case pstSubString:
        // An empty text is no condition on the text and matches nothing.
        return !AParamSearchData.StrVal.isEmpty()
            && param->StrVal.toUpper().contains(AParamSearchData.StrVal.toUpper());
    case pstLogic:
        // An absent logical value never matches, even when the criterion asks for false.
        return param->UsageBoolVal && param->BoolVal == AParamSearchData.LogicVal;
    // Passes when the value has any present number, a present logical value or a non-empty text.
    case pstAny:
        return param->UsageMinVal || param->UsageTypeVal || param->UsageMaxVal || param->UsageBoolVal
            || !param->StrVal.isEmpty();
    }
    // Reached only for a search type that none of the cases handle.
    return false;
}

// ---- TKVParam

void TKVParam::UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ABaseParamDBId,
                          quint32 ABaseParamId, quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                          const QString &ADescription, TKVOptionalNumber AMinVal, TKVOptionalNumber ATypeVal,
                          TKVOptionalNumber AMaxVal, const QString &ATextVal, TKVOptionalNumber ABoolVal,
                          const QString &ATestCond, const QString &AUPId, quint32 AFlag,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AElementTypeName,
                          quint32 AElementTypeClassDBId, quint32 AElementTypeClassId,
                          const QString &AElementTypeClassName, const QString &AUnitPrefix,
                          const QString &ABaseParamName, quint32 ABaseParamClassDBId,
                          quint32 ABaseParamClassId, const QString &ABaseParamClassName)
{
    // The references and their display names are set first, then the parameter's own values
    // through the smaller overload.
    UpdateElementTypeData(AElementTypeDBId, AElementTypeId, AElementTypeName);
    UpdateElementTypeClassData(AElementTypeClassDBId, AElementTypeClassId, AElementTypeClassName);
    UpdateBaseParamData(ABaseParamDBId, ABaseParamId, ABaseParamName);
    UpdateBaseParamClassData(ABaseParamClassDBId, ABaseParamClassId, ABaseParamClassName);
    UpdateUnitData(AUnitDBId, AUnitId, AUnitPrefix);
    UpdateData(AName, ADescription, AMinVal, ATypeVal, AMaxVal, ATextVal, ABoolVal, ATestCond, AUPId, AFlag,
               ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

void TKVParam::UpdateData(const QString &AName, const QString &ADescription, TKVOptionalNumber AMinVal,
                          TKVOptionalNumber ATypeVal, TKVOptionalNumber AMaxVal, const QString &ATextVal,
                          TKVOptionalNumber ABoolVal, const QString &ATestCond, const QString &AUPId,
                          quint32 AFlag, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime)
{
    FName = KVName(AName);
    FDescription = KVDescription(ADescription);
    // The value and its presence flag are set together, so a later call with nullopt clears both.
    FUsageMinVal = TakeOptional(AMinVal, FMinVal);
    FUsageTypeVal = TakeOptional(ATypeVal, FTypeVal);
    FUsageMaxVal = TakeOptional(AMaxVal, FMaxVal);
    FTextVal = KVDescription(ATextVal);
    FUsageBoolVal = ABoolVal.has_value();
    // Any positive number counts as true: 1.0 gives true, while 0 or -1 give false. An absent
    // value gives false with the presence flag cleared.
    FBoolVal = FUsageBoolVal && *ABoolVal > 0;
    FTestCond = ATestCond;
    // The test condition is stored as given, while the UP id passes through KVSmallName.
    FUPId = KVSmallName(AUPId);
    FFlag = AFlag;
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

void TKVParam::UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                     const QString &AElementTypeName)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FElementTypeName = KVName(AElementTypeName);
}

void TKVParam::UpdateElementTypeClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName)
{
    FElementTypeClassDBId = AClassDBId;
    FElementTypeClassId = AClassId;
    FElementTypeClassName = KVName(AClassName);
}

void TKVParam::UpdateUnitData(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix)
{
    FUnitDBId = AUnitDBId;
    FUnitId = AUnitId;
    FUnitPrefix = KVSmallName(AUnitPrefix);
}

void TKVParam::UpdateBaseParamData(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &ABaseParamName)
{
    FBaseParamDBId = ABaseParamDBId;
    FBaseParamId = ABaseParamId;
    FBaseParamName = KVName(ABaseParamName);
}

void TKVParam::UpdateBaseParamClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName)
{
    FBaseParamClassDBId = AClassDBId;
    FBaseParamClassId = AClassId;
    FBaseParamClassName = KVName(AClassName);
}
