#pragma once

#include "model/CatalogueEnums.h"
#include "model/CatalogueRecord.h"
#include "model/KVTypes.h"

#include <QString>
#include <functional>
#include <vector>

// Records of the tables T_ELEMENT_TYPE and T_PARAM, and the criterion of a
// parametric search that an element type is tested against.

// One parameter value of an element type, loaded with the element type for
// list columns and parametric search. The presence flags tell which values
// came from a non-NULL column.
struct TKVElementTypeParam
{
    quint32 DBId = 0;
    quint32 Id = 0;
    quint32 BaseParamDBId = 0;
    quint32 BaseParamId = 0;
    quint32 UnitDBId = 0;
    quint32 UnitId = 0;
    QString UnitPrefix;     // at most KVSmallNameLength
    double MinVal = 0;
    double TypeVal = 0;
    double MaxVal = 0;
    QString StrVal;         // at most KVNameLength
    bool BoolVal = false;
    quint32 Flag = 0;
    bool UsageMinVal = false;
    bool UsageTypeVal = false;
    bool UsageMaxVal = false;
    bool UsageBoolVal = false;
};

// One criterion of a parametric search. UPID and SearchOnUPID are carried for
// the search profiles; TestParamOnPS goes by the base parameter key and
// SearchType alone.
struct TKVParamSearchData
{
    quint32 BaseParamDBId = 0;
    quint32 BaseParamId = 0;
    QString UPID;           // at most KVSmallNameLength
    bool SearchOnUPID = false;
    TKVParamSearchType SearchType = pstNumeric;
    double Float1Val = 0;
    double Float2Val = 0;   // upper bound of pstNumericInRange and pstRangeOverlaps
    QString StrVal;         // at most KVDescriptionLength
    bool LogicVal = false;
    bool SearchAnyVal = false;
};

// A component type (T_ELEMENT_TYPE). Besides its columns it may carry the
// values of its parameters (only when the list window asked for them) and
// whether it passes the current parametric filter.
class TKVElementType : public TKVCatalogueRecord
{
public:
    TKVElementType(quint32 ADBId, quint32 AId, quint32 AETClassDBId, quint32 AETClassId)
        : TKVCatalogueRecord(ADBId, AId), FETClassDBId(AETClassDBId), FETClassId(AETClassId) {}

    const std::vector<TKVElementTypeParam> &ParamList() const { return FParamList; }
    bool Showing() const { return FShowing; }
    quint32 ETClassDBId() const { return FETClassDBId; }
    quint32 ETClassId() const { return FETClassId; }
    quint32 CaseDBId() const { return FCaseDBId; }
    quint32 CaseId() const { return FCaseId; }
    quint32 MakerDBId() const { return FMakerDBId; }
    quint32 MakerId() const { return FMakerId; }
    const QString &TypeName() const { return FTypeName; }
    const QString &Marking() const { return FMarking; }
    const QString &Description() const { return FDescription; }
    const QString &DataSheet() const { return FDataSheet; }
    const QString &ETClassName() const { return FETClassName; }
    const QString &CaseName() const { return FCaseName; }
    const QString &MakerName() const { return FMakerName; }
    qint32 ElementTypeIconId() const { return FElementTypeIconId; } // -1: none

    void UpdateData(quint32 AETClassDBId, quint32 AETClassId, quint32 ACaseDBId, quint32 ACaseId,
                    quint32 AMakerDBId, quint32 AMakerId, const QString &ATypeName,
                    const QString &AMarking, const QString &ADescription, const QString &ADataSheet,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, const QString &AETClassName,
                    const QString &ACaseName, const QString &AMakerName, qint32 AElementTypeIconId);
    // The type's own values and the class icon; class, case, maker and their
    // names stay.
    void UpdateData(const QString &ATypeName, const QString &AMarking, const QString &ADescription,
                    const QString &ADataSheet, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                    qint32 AElementTypeIconId);
    void UpdateClassData(quint32 AETClassDBId, quint32 AETClassId, const QString &AETClassName);
    void UpdateCaseData(quint32 ACaseDBId, quint32 ACaseId, const QString &ACaseName);
    void UpdateMakerData(quint32 AMakerDBId, quint32 AMakerId, const QString &AMakerName);
    // Display copies only, for name propagation by the lists.
    void SetClassNameAndIcon(const QString &AETClassName, qint32 AElementTypeIconId);
    void SetCaseName(const QString &ACaseName) { FCaseName = KVName(ACaseName); }
    void SetMakerName(const QString &AMakerName) { FMakerName = KVName(AMakerName); }

    // Appends a parameter value exactly as given (the presence flags are not
    // derived from the values).
    void AddParam(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                  quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix, double AMinVal,
                  double ATypeVal, double AMaxVal, const QString &AStrVal, bool ABoolVal,
                  quint32 AFlag, bool AUsageMinVal, bool AUsageTypeVal, bool AUsageMaxVal,
                  bool AUsageBoolVal);
    // The first parameter value of that base parameter, or nullptr. The
    // pointer is valid until the parameter list changes.
    const TKVElementTypeParam *GetParamByBaseParamPKey(quint32 ABaseParamDBId, quint32 ABaseParamId) const;
    // Whether a loaded parameter value is the parameter (ADBId, AId).
    bool HasParam(quint32 ADBId, quint32 AId) const;
    // Whether the first parameter value of the criterion's base parameter
    // satisfies the criterion; false when the type has no such value.
    // The numbers are compared as stored.
    bool TestParamOnPS(const TKVParamSearchData &AParamSearchData) const;
    // The criterion's bounds (Float1Val, Float2Val) brought into the unit a
    // parameter value is stored in; false when that value does not compare
    // with the criterion at all (a unit of another quantity).
    using TBoundsInUnit = std::function<bool(const TKVElementTypeParam &AParam, double &AFloat1, double &AFloat2)>;
    // The numeric tests run on the bounds ABoundsInUnit gives for the value.
    bool TestParamOnPS(const TKVParamSearchData &AParamSearchData, const TBoundsInUnit &ABoundsInUnit) const;
    void ClearParamList() { FParamList.clear(); }
    bool GetParamEmpty() const { return FParamList.empty(); }
    void SetShowing(bool AShowing) { FShowing = AShowing; }

private:
    std::vector<TKVElementTypeParam> FParamList;
    bool FShowing = true;
    quint32 FETClassDBId;
    quint32 FETClassId;
    quint32 FCaseDBId = 0;
    quint32 FCaseId = 0;
    quint32 FMakerDBId = 0;
    quint32 FMakerId = 0;
    QString FTypeName;
    QString FMarking;
    QString FDescription;
    QString FDataSheet;
    QString FETClassName;
    QString FCaseName;
    QString FMakerName;
    qint32 FElementTypeIconId = 0;
};

// One parameter of one element type (T_PARAM). The minimum, typical, maximum
// and logical values come from nullable columns: an absent value is held as
// 0 with its presence flag (Usage...) cleared.
class TKVParam : public TKVCatalogueRecord
{
public:
    TKVParam(quint32 ADBId, quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId)
        : TKVCatalogueRecord(ADBId, AId), FElementTypeDBId(AElementTypeDBId),
          FElementTypeId(AElementTypeId) {}

    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    quint32 BaseParamDBId() const { return FBaseParamDBId; }
    quint32 BaseParamId() const { return FBaseParamId; }
    quint32 UnitDBId() const { return FUnitDBId; }
    quint32 UnitId() const { return FUnitId; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    double MinVal() const { return FMinVal; }
    double TypeVal() const { return FTypeVal; }
    double MaxVal() const { return FMaxVal; }
    const QString &TextVal() const { return FTextVal; }
    bool BoolVal() const { return FBoolVal; }
    const QString &TestCond() const { return FTestCond; }
    const QString &UPId() const { return FUPId; }
    quint32 Flag() const { return FFlag; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    quint32 ElementTypeClassDBId() const { return FElementTypeClassDBId; }
    quint32 ElementTypeClassId() const { return FElementTypeClassId; }
    const QString &ElementTypeClassName() const { return FElementTypeClassName; }
    const QString &UnitPrefix() const { return FUnitPrefix; }
    const QString &BaseParamName() const { return FBaseParamName; }
    quint32 BaseParamClassDBId() const { return FBaseParamClassDBId; }
    quint32 BaseParamClassId() const { return FBaseParamClassId; }
    const QString &BaseParamClassName() const { return FBaseParamClassName; }
    bool UsageMinVal() const { return FUsageMinVal; }
    bool UsageTypeVal() const { return FUsageTypeVal; }
    bool UsageMaxVal() const { return FUsageMaxVal; }
    bool UsageBoolVal() const { return FUsageBoolVal; }

    void UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ABaseParamDBId,
                    quint32 ABaseParamId, quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                    const QString &ADescription, TKVOptionalNumber AMinVal, TKVOptionalNumber ATypeVal,
                    TKVOptionalNumber AMaxVal, const QString &ATextVal, TKVOptionalNumber ABoolVal,
                    const QString &ATestCond, const QString &AUPId, quint32 AFlag,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, const QString &AElementTypeName,
                    quint32 AElementTypeClassDBId, quint32 AElementTypeClassId,
                    const QString &AElementTypeClassName, const QString &AUnitPrefix,
                    const QString &ABaseParamName, quint32 ABaseParamClassDBId,
                    quint32 ABaseParamClassId, const QString &ABaseParamClassName);
    // The parameter's own values; references and display names stay.
    void UpdateData(const QString &AName, const QString &ADescription, TKVOptionalNumber AMinVal,
                    TKVOptionalNumber ATypeVal, TKVOptionalNumber AMaxVal, const QString &ATextVal,
                    TKVOptionalNumber ABoolVal, const QString &ATestCond, const QString &AUPId,
                    quint32 AFlag, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime);
    void UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                               const QString &AElementTypeName);
    void UpdateElementTypeClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName);
    void UpdateUnitData(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix);
    void UpdateBaseParamData(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &ABaseParamName);
    void UpdateBaseParamClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName);
    // Display copies only, for name propagation by the list.
    void SetElementTypeName(const QString &AName) { FElementTypeName = KVName(AName); }
    void SetElementTypeClassName(const QString &AName) { FElementTypeClassName = KVName(AName); }
    void SetBaseParamName(const QString &AName) { FBaseParamName = KVName(AName); }
    void SetUnitPrefix(const QString &APrefix) { FUnitPrefix = KVSmallName(APrefix); }

private:
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    quint32 FBaseParamDBId = 0;
    quint32 FBaseParamId = 0;
    quint32 FUnitDBId = 0;
    quint32 FUnitId = 0;
    QString FName;
    QString FDescription;
    double FMinVal = 0;
    double FTypeVal = 0;
    double FMaxVal = 0;
    QString FTextVal;
    bool FBoolVal = false;
    QString FTestCond;
    QString FUPId;
    quint32 FFlag = 0;
    QString FElementTypeName;
    quint32 FElementTypeClassDBId = 0;
    quint32 FElementTypeClassId = 0;
    QString FElementTypeClassName;
    QString FUnitPrefix;
    QString FBaseParamName;
    quint32 FBaseParamClassDBId = 0;
    quint32 FBaseParamClassId = 0;
    QString FBaseParamClassName;
    bool FUsageMinVal = false;
    bool FUsageTypeVal = false;
    bool FUsageMaxVal = false;
    bool FUsageBoolVal = false;
};
