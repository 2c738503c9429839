/*
 * Declares one in-memory record class per catalogue table, each built on TKVCatalogueRecord, which
 * receives the DBID and ID in its constructor. Fields are read through const accessors and are
 * changed only through the UpdateData overloads and the narrower Update...Data methods. The long
 * UpdateData overload sets a whole row as it is read with its joins. The short overload sets an
 * edit of the record's own values. Each Update...Data method takes a reference together with its
 * display copy, so the two are set in one call. ElementTypeRecords.h is included after these
 * classes, so its declarations see them as complete types.
 */
#pragma once

#include "model/CatalogueEnums.h"
#include "model/CatalogueRecord.h"

#include <QString>

// Records of the catalogue tables T_CLASS, T_UNIT, T_MAKER, T_CASE,
// T_BASE_PARAM, T_PIN and T_ELEMENT_ANALOG. Element types and their
// parameters live in ElementTypeRecords.h, included at the end.
//
// A reference to another catalogue record is a DBID and an ID; ID 0 means
// "none". Display fields are copies of a referenced record's name, filled
// from joins when the row is read and never written back. Text arguments are
// cut to the field's length (KVSmallName, KVName, KVDescription); fields
// without a length keep the whole text.

// A class of the component classification (T_CLASS); classes form a tree.
class TKVClass : public TKVCatalogueRecord
{
public:
    // Sets only the identity. Parent, texts, icon and count keep their defaults until an
    // UpdateData overload fills them.
    TKVClass(quint32 ADBId, quint32 AId) : TKVCatalogueRecord(ADBId, AId) {}

    quint32 ParentDBId() const { return FParentDBId; }
    quint32 ParentId() const { return FParentId; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    qint32 IconId() const { return FIconId; }                 // -1: no icon
    const QString &ParentClassName() const { return FParentClassName; }
    qint32 ElementTypesCount() const { return FElementTypesCount; } // -1: not counted

    // Sets every field, including the parent reference and its display name, as a row read
    // together with its joins carries them.
    void UpdateData(quint32 AParentDBId, quint32 AParentId, const QString &AName,
                    const QString &ADescription, qint32 AIconId, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                    const QString &AParentClassName, qint32 AElementTypesCount);
    // The class's own values; the parent and its name stay.
    void UpdateData(const QString &AName, const QString &ADescription, qint32 AIconId,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, qint32 AElementTypesCount);
    // Moves the class under another parent. ParentClassName is only a copy, so the caller supplies
    // the name together with the new reference.
    void UpdateParentClassData(quint32 AParentDBId, quint32 AParentId, const QString &AParentClassName);
    // Sets the count alone and touches no other value.
    void UpdateElementTypesCount(qint32 ACount) { FElementTypesCount = ACount; }

private:
    // Both parent parts are zero until set, so a newly built class reads as a root of the tree
    // with an empty ParentClassName.
    quint32 FParentDBId = 0;
    quint32 FParentId = 0;
    QString FName;
    QString FDescription;
    // Starts at -1, the no-icon value named on IconId.
    qint32 FIconId = -1;
    QString FParentClassName;
    qint32 FElementTypesCount = 0;
};

// A unit of measure (T_UNIT).
class TKVUnit : public TKVCatalogueRecord
{
public:
    // Identity only; the four texts stay empty until UpdateData.
    TKVUnit(quint32 ADBId, quint32 AId) : TKVCatalogueRecord(ADBId, AId) {}

    const QString &Prefix() const { return FPrefix; }
    const QString &NameDef() const { return FNameDef; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }

    // Replaces all four texts and the moments at once. A unit holds no references, so it has no
    // narrower overload.
    void UpdateData(const QString &APrefix, const QString &ANameDef, const QString &AName,
                    const QString &ADescription, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);

private:
    QString FPrefix;
    QString FNameDef;
    QString FName;
    QString FDescription;
};

// A manufacturer (T_MAKER).
class TKVMaker : public TKVCatalogueRecord
{
public:
    TKVMaker(quint32 ADBId, quint32 AId) : TKVCatalogueRecord(ADBId, AId) {}

    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    const QString &Url() const { return FUrl; }

    // Name, description and Url are set together with the moments; a maker has no references to
    // keep in step.
    void UpdateData(const QString &AName, const QString &ADescription, const QString &AUrl,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime);

private:
    QString FName;
    QString FDescription;
    QString FUrl;
};

// A package (T_CASE).
class TKVCase : public TKVCatalogueRecord
{
public:
    TKVCase(quint32 ADBId, quint32 AId) : TKVCatalogueRecord(ADBId, AId) {}

    const QString &TypeName() const { return FTypeName; }
    const QString &Description() const { return FDescription; }
    // Held as quint16, so a package counts at most 65535 pins.
    quint16 PinCount() const { return FPinCount; }
    TKVCaseMountType MountType() const { return FMountType; }
    // Yields the mount type's enumerator as an int. A new record holds cmtUnknown.
    int GetMountTypeIndex() const { return FMountType; }

    void UpdateData(const QString &ATypeName, const QString &ADescription, quint16 APinCount,
                    TKVCaseMountType AMountType, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);

private:
    QString FTypeName;
    QString FDescription;
    quint16 FPinCount = 0;
    TKVCaseMountType FMountType = cmtUnknown;
};

// A parameter a class defines for all its element types (T_BASE_PARAM).
class TKVBaseParam : public TKVCatalogueRecord
{
public:
    // The owning class is given here and has no default initializer, so this constructor is what
    // gives FBPClassDBId and FBPClassId their first value.
    TKVBaseParam(quint32 ADBId, quint32 AId, quint32 ABPClassDBId, quint32 ABPClassId)
        : TKVCatalogueRecord(ADBId, AId), FBPClassDBId(ABPClassDBId), FBPClassId(ABPClassId) {}

    quint32 BPClassDBId() const { return FBPClassDBId; }
    quint32 BPClassId() const { return FBPClassId; }
    quint32 UnitDBId() const { return FUnitDBId; }
    quint32 UnitId() const { return FUnitId; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    TKVSelectValueType SelectValueType() const { return FSelectValueType; }
    // Yields the selection type's enumerator as an int; a new record holds svtDefault.
    int GetSelectValueTypeIndex() const { return FSelectValueType; }
    const QString &UPId() const { return FUPId; }
    const QString &UnitPrefix() const { return FUnitPrefix; }
    const QString &BPClassName() const { return FBPClassName; }
    // Whether the base parameter is a criterion of the current parametric search.
    bool SBP() const { return FSBP; }

    // Every data field; the search mark stays.
    void UpdateData(quint32 ABPClassDBId, quint32 ABPClassId, quint32 AUnitDBId, quint32 AUnitId,
                    const QString &AName, const QString &ADescription,
                    TKVSelectValueType ASelectValueType, const QString &AUPId,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, const QString &AUnitPrefix,
                    const QString &ABPClassName);
    // The record's own values; class, unit and display names stay.
    void UpdateData(const QString &AName, const QString &ADescription,
                    TKVSelectValueType ASelectValueType, const QString &AUPId,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime);
    // Moves the parameter to another class and sets the BPClassName copy in the same call.
    void UpdateClassData(quint32 ABPClassDBId, quint32 ABPClassId, const QString &ABPClassName);
    // Points the parameter at another unit; UnitPrefix is the display copy of that unit and
    // arrives with it.
    void UpdateUnitData(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix);
    // The only setter of the search mark shown here; neither UpdateData overload takes it.
    void SetSBP(bool ASBP) { FSBP = ASBP; }

private:
    quint32 FBPClassDBId;
    quint32 FBPClassId;
    // Both unit parts are zero until a unit is set, which reads as the parameter having no unit.
    quint32 FUnitDBId = 0;
    quint32 FUnitId = 0;
    QString FName;
    QString FDescription;
    TKVSelectValueType FSelectValueType = svtDefault;
    QString FUPId;
    QString FUnitPrefix;
    QString FBPClassName;
    bool FSBP = false;
};

// One pin of an element type (T_PIN).
class TKVPin : public TKVCatalogueRecord
{
public:
    // Element type and pin number are fixed at creation. The short UpdateData keeps both. Only the
    // long overload changes the number, and the long overload or UpdateElementTypeData change the
    // element type.
    TKVPin(quint32 ADBId, quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint16 APinNum)
        : TKVCatalogueRecord(ADBId, AId), FElementTypeDBId(AElementTypeDBId),
          FElementTypeId(AElementTypeId), FNum(APinNum) {}

    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    // quint16, so numbers run from 0 to 65535.
    quint16 Num() const { return FNum; }
    const QString &Name() const { return FName; }
    const QString &Description() const { return FDescription; }
    TKVPinType PinType() const { return FPinType; }
    int GetPinTypeIndex() const { return FPinType; }
    const QString &ElementTypeName() const { return FElementTypeName; }

    void UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint16 ANum,
                    const QString &AName, const QString &ADescription, TKVPinType APinType,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, const QString &AElementTypeName);
    // Name, description, type and moments; the element type and the number stay.
    void UpdateData(const QString &AName, const QString &ADescription, TKVPinType APinType,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime);
    // Re-points the pin at another element type with its name copy; the pin number stays.
    void UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                               const QString &AElementTypeName);

private:
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    quint16 FNum;
    QString FName;
    QString FDescription;
    // ptUnknown until an UpdateData overload sets a type.
    TKVPinType FPinType = ptUnknown;
    QString FElementTypeName;
};

// A statement that one element type can replace another (T_ELEMENT_ANALOG).
class TKVElementAnalog : public TKVCatalogueRecord
{
public:
    // Identity only. Both element type references start at zero, so a new record refers to no
    // element type until UpdateData runs.
    TKVElementAnalog(quint32 ADBId, quint32 AId) : TKVCatalogueRecord(ADBId, AId) {}

    quint32 PrimaryElementTypeDBId() const { return FPrimaryElementTypeDBId; }
    quint32 PrimaryElementTypeId() const { return FPrimaryElementTypeId; }
    quint32 AnalogElementTypeDBId() const { return FAnalogElementTypeDBId; }
    quint32 AnalogElementTypeId() const { return FAnalogElementTypeId; }
    TKVSimilalFunctionalType SimilalFunctionalType() const { return FSimilalFunctionalType; }
    TKVSimilalFeaturesType SimilalFeaturesType() const { return FSimilalFeaturesType; }
    TKVSimilalCaseType SimilalCaseType() const { return FSimilalCaseType; }
    TKVSimilalPinoutType SimilalPinoutType() const { return FSimilalPinoutType; }
    // These four accessors give each grade's enumerator as an int.
    int GetSimilalFunctionalTypeIndex() const { return FSimilalFunctionalType; }
    int GetSimilalFeaturesTypeIndex() const { return FSimilalFeaturesType; }
    int GetSimilalCaseTypeIndex() const { return FSimilalCaseType; }
    int GetSimilalPinoutTypeIndex() const { return FSimilalPinoutType; }
    const QString &Text() const { return FText; }
    const QString &PrimaryElementTypeName() const { return FPrimaryElementTypeName; }
    quint32 PrimaryElementTypeClassDBId() const { return FPrimaryElementTypeClassDBId; }
    quint32 PrimaryElementTypeClassId() const { return FPrimaryElementTypeClassId; }
    const QString &PrimaryElementTypeClassName() const { return FPrimaryElementTypeClassName; }
    const QString &AnalogElementTypeName() const { return FAnalogElementTypeName; }
    quint32 AnalogElementTypeClassDBId() const { return FAnalogElementTypeClassDBId; }
    quint32 AnalogElementTypeClassId() const { return FAnalogElementTypeClassId; }
    const QString &AnalogElementTypeClassName() const { return FAnalogElementTypeClassName; }

    // For both sides, takes the element type reference and its name, plus that type's class
    // reference with its name. It also takes the four grades, the remark and all three moments.
    void UpdateData(quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                    quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId,
                    TKVSimilalFunctionalType ASimilalFunctionalType,
                    TKVSimilalFeaturesType ASimilalFeaturesType, TKVSimilalCaseType ASimilalCaseType,
                    TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    const QDateTime &AReplDateTime, const QString &APrimaryElementTypeName,
                    quint32 APrimaryElementTypeClassDBId, quint32 APrimaryElementTypeClassId,
                    const QString &APrimaryElementTypeClassName, const QString &AAnalogElementTypeName,
                    quint32 AAnalogElementTypeClassDBId, quint32 AAnalogElementTypeClassId,
                    const QString &AAnalogElementTypeClassName);
    // The four grades, the remark and the creation and change moments; the
    // import moment, both element types and their names stay.
    void UpdateData(TKVSimilalFunctionalType ASimilalFunctionalType,
                    TKVSimilalFeaturesType ASimilalFeaturesType, TKVSimilalCaseType ASimilalCaseType,
                    TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
                    const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);
    // Takes no class, so the class fields of the primary side are set separately, through
    // UpdatePrimaryElementTypeClassData or the long UpdateData.
    void UpdatePrimaryElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                      const QString &AElementTypeName);
    void UpdatePrimaryElementTypeClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName);
    // As for the primary side: the analog type's class fields are set through
    // UpdateAnalogElementTypeClassData or the long UpdateData.
    void UpdateAnalogElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                     const QString &AElementTypeName);
    void UpdateAnalogElementTypeClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName);

private:
    // Both sides start at zero, so a new record names no primary and no analog element type.
    quint32 FPrimaryElementTypeDBId = 0;
    quint32 FPrimaryElementTypeId = 0;
    quint32 FAnalogElementTypeDBId = 0;
    quint32 FAnalogElementTypeId = 0;
    // Each grade starts at its own Unknown enumerator until an UpdateData overload sets it.
    TKVSimilalFunctionalType FSimilalFunctionalType = sfntUnknown;
    TKVSimilalFeaturesType FSimilalFeaturesType = sfttUnknown;
    TKVSimilalCaseType FSimilalCaseType = sctUnknown;
    TKVSimilalPinoutType FSimilalPinoutType = spotUnknown;
    QString FText;
    QString FPrimaryElementTypeName;
    // The primary type's class reference starts at zero, like every reference in this record.
    quint32 FPrimaryElementTypeClassDBId = 0;
    quint32 FPrimaryElementTypeClassId = 0;
    QString FPrimaryElementTypeClassName;
    QString FAnalogElementTypeName;
    quint32 FAnalogElementTypeClassDBId = 0;
    quint32 FAnalogElementTypeClassId = 0;
    QString FAnalogElementTypeClassName;
};

#include "model/ElementTypeRecords.h"
