/*
 * Implements the update operations of the catalogue records. Each record with references has a
 * full UpdateData that first sets each reference (parent class, base parameter class, unit,
 * element type) through its own narrow Update...Data method and then calls a shorter UpdateData
 * for the record's own fields and timestamps. Names go through KVName, descriptions through
 * KVDescription and short codes through KVSmallName before they are stored, and enum arguments
 * pass through the IndexTo... converters. Because the narrow methods change one reference and
 * nothing else, a list can carry a renamed class, unit or element type into its records without
 * touching their other fields.
 */
#include "model/CatalogueRecords.h"

// ---- TKVClass

void TKVClass::UpdateData(quint32 AParentDBId, quint32 AParentId, const QString &AName,
                          const QString &ADescription, qint32 AIconId, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                          const QString &AParentClassName, qint32 AElementTypesCount)
{
    // The full form is the parent update followed by the own-field update. Neither step reads a
    // field the other writes, so their order does not change the result.
    UpdateParentClassData(AParentDBId, AParentId, AParentClassName);
    UpdateData(AName, ADescription, AIconId, ACreateDateTime, AUpdateDateTime, AReplDateTime,
               AElementTypesCount);
}

// Own fields only: the parent key and name stay as they were. The count is stored as given, so -1
// keeps the meaning "not counted yet".
void TKVClass::UpdateData(const QString &AName, const QString &ADescription, qint32 AIconId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, qint32 AElementTypesCount)
{
    FName = KVName(AName);
    FDescription = KVDescription(ADescription);
    FIconId = AIconId;
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
    FElementTypesCount = AElementTypesCount;
}

// Stores the parent key as given, so ID 0 means no parent under the list contract. Only the name
// is cut, by the same KVName as the class's own name.
void TKVClass::UpdateParentClassData(quint32 AParentDBId, quint32 AParentId, const QString &AParentClassName)
{
    FParentDBId = AParentDBId;
    FParentId = AParentId;
    FParentClassName = KVName(AParentClassName);
}

// ---- TKVUnit

void TKVUnit::UpdateData(const QString &APrefix, const QString &ANameDef, const QString &AName,
                         const QString &ADescription, const QDateTime &ACreateDateTime,
                         const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime)
{
    // The prefix and the default name get the short KVSmallName cut and the name gets the KVName
    // cut. The description is stored as given.
    FPrefix = KVSmallName(APrefix);
    FNameDef = KVSmallName(ANameDef);
    FName = KVName(AName);
    FDescription = ADescription;
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// ---- TKVMaker

void TKVMaker::UpdateData(const QString &AName, const QString &ADescription, const QString &AUrl,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime)
{
    // Here the URL takes the KVDescription cut, while the description is stored as given.
    FName = KVName(AName);
    FDescription = ADescription;
    FUrl = KVDescription(AUrl);
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// ---- TKVCase

void TKVCase::UpdateData(const QString &ATypeName, const QString &ADescription, quint16 APinCount,
                         TKVCaseMountType AMountType, const QDateTime &ACreateDateTime,
                         const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime)
{
    // The package keeps its own pin count. TKVPinList holds the count of its case separately in
    // its header and gets it through SetPinCount.
    FTypeName = KVName(ATypeName);
    FDescription = KVDescription(ADescription);
    FPinCount = APinCount;
    FMountType = IndexToMountType(AMountType);
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// ---- TKVBaseParam

void TKVBaseParam::UpdateData(quint32 ABPClassDBId, quint32 ABPClassId, quint32 AUnitDBId, quint32 AUnitId,
                              const QString &AName, const QString &ADescription,
                              TKVSelectValueType ASelectValueType, const QString &AUPId,
                              const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                              const QDateTime &AReplDateTime, const QString &AUnitPrefix,
                              const QString &ABPClassName)
{
    // Sets the class, then the unit, then the own fields. The search mark is not a parameter here,
    // so a full update keeps the mark the record already had.
    UpdateClassData(ABPClassDBId, ABPClassId, ABPClassName);
    UpdateUnitData(AUnitDBId, AUnitId, AUnitPrefix);
    UpdateData(AName, ADescription, ASelectValueType, AUPId, ACreateDateTime, AUpdateDateTime,
               AReplDateTime);
}

// Own fields only: the class and unit references and the search mark stay.
void TKVBaseParam::UpdateData(const QString &AName, const QString &ADescription,
                              TKVSelectValueType ASelectValueType, const QString &AUPId,
                              const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                              const QDateTime &AReplDateTime)
{
    FName = KVName(AName);
    FDescription = KVDescription(ADescription);
    FSelectValueType = IndexToSelectValueType(ASelectValueType);
    FUPId = KVSmallName(AUPId);
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// Changes only the class reference. This lets a class rename reach the records without resetting
// their units or texts.
void TKVBaseParam::UpdateClassData(quint32 ABPClassDBId, quint32 ABPClassId, const QString &ABPClassName)
{
    FBPClassDBId = ABPClassDBId;
    FBPClassId = ABPClassId;
    FBPClassName = KVName(ABPClassName);
}

// The prefix takes the same KVSmallName cut as TKVUnit's own prefix, so a prefix carried over from
// a unit matches the unit's stored one.
void TKVBaseParam::UpdateUnitData(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix)
{
    FUnitDBId = AUnitDBId;
    FUnitId = AUnitId;
    FUnitPrefix = KVSmallName(AUnitPrefix);
}

// ---- TKVPin

void TKVPin::UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint16 ANum,
                        const QString &AName, const QString &ADescription, TKVPinType APinType,
                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                        const QDateTime &AReplDateTime, const QString &AElementTypeName)
{
    // The pin number is set only in this full form. The shorter UpdateData below leaves both the
    // number and the element type as they were.
    UpdateElementTypeData(AElementTypeDBId, AElementTypeId, AElementTypeName);
    FNum = ANum;
    UpdateData(AName, ADescription, APinType, ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// Own fields only: the element type reference and the pin number stay.
void TKVPin::UpdateData(const QString &AName, const QString &ADescription, TKVPinType APinType,
                        const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                        const QDateTime &AReplDateTime)
{
    FName = KVName(AName);
    FDescription = KVDescription(ADescription);
    FPinType = IndexToPinType(APinType);
    SetTimestamps(ACreateDateTime, AUpdateDateTime, AReplDateTime);
}

// The element type name takes the KVName cut, as names do on every record in this file.
void TKVPin::UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                   const QString &AElementTypeName)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FElementTypeName = KVName(AElementTypeName);
}

// ---- TKVElementAnalog

void TKVElementAnalog::UpdateData(quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                                  quint32 AAnalogElementTypeDBId, quint32 AAnalogElementTypeId,
                                  TKVSimilalFunctionalType ASimilalFunctionalType,
                                  TKVSimilalFeaturesType ASimilalFeaturesType,
                                  TKVSimilalCaseType ASimilalCaseType,
                                  TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
                                  const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                  const QDateTime &AReplDateTime, const QString &APrimaryElementTypeName,
                                  quint32 APrimaryElementTypeClassDBId, quint32 APrimaryElementTypeClassId,
                                  const QString &APrimaryElementTypeClassName,
                                  const QString &AAnalogElementTypeName,
                                  quint32 AAnalogElementTypeClassDBId, quint32 AAnalogElementTypeClassId,
                                  const QString &AAnalogElementTypeClassName)
{
    // Sets the four reference groups (primary type, its class, analogue type, its class) and then
    // the own fields. The shorter form does not take the replication time, so that is written
    // last, separately.
    UpdatePrimaryElementTypeData(APrimaryElementTypeDBId, APrimaryElementTypeId, APrimaryElementTypeName);
    UpdatePrimaryElementTypeClassData(APrimaryElementTypeClassDBId, APrimaryElementTypeClassId,
                                      APrimaryElementTypeClassName);
    UpdateAnalogElementTypeData(AAnalogElementTypeDBId, AAnalogElementTypeId, AAnalogElementTypeName);
    UpdateAnalogElementTypeClassData(AAnalogElementTypeClassDBId, AAnalogElementTypeClassId,
                                     AAnalogElementTypeClassName);
    UpdateData(ASimilalFunctionalType, ASimilalFeaturesType, ASimilalCaseType, ASimilalPinoutType, AText,
               ACreateDateTime, AUpdateDateTime);
    // Without this line a full update would keep the old R_TIMESTAMP, because the shorter form
    // sets only the creation and update moments.
    FReplDateTime = AReplDateTime;
}

// Takes no replication moment, so it cannot use SetTimestamps. A call to this form alone keeps
// R_TIMESTAMP as it was.
void TKVElementAnalog::UpdateData(TKVSimilalFunctionalType ASimilalFunctionalType,
                                  TKVSimilalFeaturesType ASimilalFeaturesType,
                                  TKVSimilalCaseType ASimilalCaseType,
                                  TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
                                  const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    FSimilalFunctionalType = IndexToSimilalFunctionalType(ASimilalFunctionalType);
    FSimilalFeaturesType = IndexToSimilalFeaturesType(ASimilalFeaturesType);
    FSimilalCaseType = IndexToSimilalCaseType(ASimilalCaseType);
    FSimilalPinoutType = IndexToSimilalPinoutType(ASimilalPinoutType);
    // The statement text takes the KVDescription cut, like descriptions elsewhere.
    FText = KVDescription(AText);
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
}

void TKVElementAnalog::UpdatePrimaryElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                                    const QString &AElementTypeName)
{
    FPrimaryElementTypeDBId = AElementTypeDBId;
    FPrimaryElementTypeId = AElementTypeId;
    FPrimaryElementTypeName = KVName(AElementTypeName);
}

// TKVElementAnalogList::SetPrimaryElementTypeClassData changes only the list header. A record's
// copy of the primary class changes only through this method or the full UpdateData.
void TKVElementAnalog::UpdatePrimaryElementTypeClassData(quint32 AClassDBId, quint32 AClassId,
                                                         const QString &AClassName)
{
    FPrimaryElementTypeClassDBId = AClassDBId;
    FPrimaryElementTypeClassId = AClassId;
    FPrimaryElementTypeClassName = KVName(AClassName);
}

void TKVElementAnalog::UpdateAnalogElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                                   const QString &AElementTypeName)
{
    FAnalogElementTypeDBId = AElementTypeDBId;
    FAnalogElementTypeId = AElementTypeId;
    FAnalogElementTypeName = KVName(AElementTypeName);
}

// The list's AddData and UpdateDataByPKey default these to 0 and an empty name. A class ID of 0
// means "none" under the list contract, so the analogue's class then stays unset.
void TKVElementAnalog::UpdateAnalogElementTypeClassData(quint32 AClassDBId, quint32 AClassId,
                                                        const QString &AClassName)
{
    FAnalogElementTypeClassDBId = AClassDBId;
    FAnalogElementTypeClassId = AClassId;
    FAnalogElementTypeClassName = KVName(AClassName);
}
