#pragma once

#include "model/CatalogueRecordList.h"
#include "model/CatalogueRecords.h"

#include <QSet>
#include <vector>

// Typed lists of the catalogue records. A list owns its records, keeps them
// in insertion order and finds them by key through an index, so adding and
// looking up stay constant time on lists of a hundred thousand records.
//
// Common contract:
// - AddData (ADBId, AId, then the fields) creates a record from the
//   arguments and the list's header, appends it and returns it (the list
//   keeps ownership);
// - UpdateDataByPKey (ADBId, AId, then the same fields as AddData) applies
//   the full UpdateData to the first record with the key, the header giving
//   what AddData takes from it; false when no record has the key;
// - name propagation walks the list once and changes only the records whose
//   reference matches. A reference ID of 0 means "none" and never matches.
// The lists offer no change hooks for propagated names: nothing would
// listen to them.

// The classes of the tree (T_CLASS), with the exclusion set used when a new
// parent is picked and the element type counts of the classes.
class TKVClassList : public TKVCatalogueRecordList<TKVClass>
{
public:
    TKVClass *AddData(quint32 ADBId, quint32 AId, quint32 AParentDBId, quint32 AParentId,
                      const QString &AName, const QString &ADescription, qint32 AIconId,
                      const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                      const QDateTime &AReplDateTime, const QString &AParentClassName,
                      qint32 AElementTypesCount);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AParentDBId, quint32 AParentId,
                          const QString &AName, const QString &ADescription, qint32 AIconId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AParentClassName,
                          qint32 AElementTypesCount);
    // The class with the key; nullptr for ID 0 or a key not in the list.
    TKVClass *GetItemByPKey(quint32 ADBId, quint32 AId) const;

    // Excludes the class and all its descendants (breadth first), so that
    // none of them can be picked as the class's new parent. Does nothing for
    // ID 0 or an empty list; a key that is not loaded excludes nothing.
    void SetExcludeItemPKey(quint32 ADBId, quint32 AId);
    bool IsExcludeByPKey(quint32 ADBId, quint32 AId) const;
    quint32 ExcludeItemDBId() const { return FExcludeItemDBId; }
    quint32 ExcludeItemId() const { return FExcludeItemId; }
    // The excluded keys in the order they were found: the class, then its
    // descendants level by level.
    const std::vector<TKVPKey> &ExcludeItemList() const { return FExcludeItemList; }

    // The stored element type count of the class (-1: not counted yet).
    // Raises EListError "Item [DBID: %d; ID: %d] not found." for a key that
    // is not in the list.
    qint32 GetElementTypesCountByPKey(quint32 ADBId, quint32 AId) const;
    bool SetElementTypesCountByPKey(quint32 ADBId, quint32 AId, qint32 ACount);

private:
    std::vector<TKVPKey> FExcludeItemList;
    QSet<TKVPKey> FExcludeItemSet;
    quint32 FExcludeItemDBId = 0;
    quint32 FExcludeItemId = 0;
};

// Units of measure (T_UNIT).
class TKVUnitList : public TKVCatalogueRecordList<TKVUnit>
{
public:
    TKVUnit *AddData(quint32 ADBId, quint32 AId, const QString &APrefix, const QString &ANameDef,
                     const QString &AName, const QString &ADescription, const QDateTime &ACreateDateTime,
                     const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &APrefix, const QString &ANameDef,
                          const QString &AName, const QString &ADescription,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime);
};

// Manufacturers (T_MAKER).
class TKVMakerList : public TKVCatalogueRecordList<TKVMaker>
{
public:
    TKVMaker *AddData(quint32 ADBId, quint32 AId, const QString &AName, const QString &ADescription,
                      const QString &AUrl, const QDateTime &ACreateDateTime,
                      const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &AName, const QString &ADescription,
                          const QString &AUrl, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);
};

// Packages (T_CASE).
class TKVCaseList : public TKVCatalogueRecordList<TKVCase>
{
public:
    TKVCase *AddData(quint32 ADBId, quint32 AId, const QString &ATypeName, const QString &ADescription,
                     quint16 APinCount, TKVCaseMountType AMountType, const QDateTime &ACreateDateTime,
                     const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, const QString &ATypeName,
                          const QString &ADescription, quint16 APinCount, TKVCaseMountType AMountType,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime);
};

// The base parameters of one class (T_BASE_PARAM); the header names the class.
class TKVBaseParamList : public TKVCatalogueRecordList<TKVBaseParam>
{
public:
    TKVBaseParamList(quint32 ABPClassDBId, quint32 ABPClassId)
        : FBPClassDBId(ABPClassDBId), FBPClassId(ABPClassId) {}

    quint32 BPClassDBId() const { return FBPClassDBId; }
    quint32 BPClassId() const { return FBPClassId; }
    const QString &BPClassName() const { return FBPClassName; }

    // A base parameter of the header's class.
    TKVBaseParam *AddData(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                          const QString &AName, const QString &ADescription,
                          TKVSelectValueType ASelectValueType, const QString &AUPId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AUnitPrefix);
    // The same, marked as a criterion of the current parametric search or not.
    TKVBaseParam *AddData(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                          const QString &AName, const QString &ADescription,
                          TKVSelectValueType ASelectValueType, const QString &AUPId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AUnitPrefix, bool ASBP);
    // A base parameter of any class, its class given with it.
    TKVBaseParam *AddDataWithClass(quint32 ADBId, quint32 AId, quint32 ABPClassDBId, quint32 ABPClassId,
                                   quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                                   const QString &ADescription, TKVSelectValueType ASelectValueType,
                                   const QString &AUPId, const QDateTime &ACreateDateTime,
                                   const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                                   const QString &AUnitPrefix, const QString &ABPClassName);
    // Class key and name come from the header; the search mark stays.
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AUnitDBId, quint32 AUnitId,
                          const QString &AName, const QString &ADescription,
                          TKVSelectValueType ASelectValueType, const QString &AUPId,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AUnitPrefix);

    // The header's class name, and the class name of every record of the
    // header's class.
    void SetClassName(const QString &ABPClassName);
    // The prefix of every record with that unit.
    void SetUnitPrefix(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix);

private:
    quint32 FBPClassDBId;
    quint32 FBPClassId;
    QString FBPClassName;
};

// The pins of one element type (T_PIN); the header names the element type
// and holds the pin count of its case.
class TKVPinList : public TKVCatalogueRecordList<TKVPin>
{
public:
    TKVPinList(quint32 AElementTypeDBId, quint32 AElementTypeId)
        : FElementTypeDBId(AElementTypeDBId), FElementTypeId(AElementTypeId) {}

    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    quint16 PinCount() const { return FPinCount; }

    // A pin of the header's element type, named after it.
    TKVPin *AddData(quint32 ADBId, quint32 AId, quint16 ANum, const QString &AName,
                    const QString &ADescription, TKVPinType APinType, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint16 ANum, const QString &AName,
                          const QString &ADescription, TKVPinType APinType,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime);

    // The header's name and that of every pin of the header's element type.
    void SetElementTypeName(const QString &AElementTypeName);
    void SetPinCount(quint16 APinCount) { FPinCount = APinCount; }

private:
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    QString FElementTypeName;
    quint16 FPinCount = 0;
};

// Analogue statements of one primary element type (T_ELEMENT_ANALOG); the
// header holds the primary element type, its name and class.
class TKVElementAnalogList : public TKVCatalogueRecordList<TKVElementAnalog>
{
public:
    // The analogue key is accepted for the modes that would select by it; the
    // header keeps only the mode and the primary key.
    TKVElementAnalogList(TKVElementAnalogListSelectDataMode AElementAnalogListSelectDataMode,
                         quint32 APrimaryElementTypeDBId, quint32 APrimaryElementTypeId,
                         quint32 AAnalogElementTypeDBId = 0, quint32 AAnalogElementTypeId = 0);

    TKVElementAnalogListSelectDataMode ElementAnalogListSelectDataMode() const
    {
        return FElementAnalogListSelectDataMode;
    }
    quint32 PrimaryElementTypeDBId() const { return FPrimaryElementTypeDBId; }
    quint32 PrimaryElementTypeId() const { return FPrimaryElementTypeId; }
    const QString &PrimaryElementTypeName() const { return FPrimaryElementTypeName; }
    quint32 PrimaryElementTypeClassDBId() const { return FPrimaryElementTypeClassDBId; }
    quint32 PrimaryElementTypeClassId() const { return FPrimaryElementTypeClassId; }
    const QString &PrimaryElementTypeClassName() const { return FPrimaryElementTypeClassName; }

    // A statement about the header's primary element type.
    TKVElementAnalog *AddData(quint32 ADBId, quint32 AId, quint32 AAnalogElementTypeDBId,
                              quint32 AAnalogElementTypeId, TKVSimilalFunctionalType ASimilalFunctionalType,
                              TKVSimilalFeaturesType ASimilalFeaturesType,
                              TKVSimilalCaseType ASimilalCaseType, TKVSimilalPinoutType ASimilalPinoutType,
                              const QString &AText, const QDateTime &ACreateDateTime,
                              const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                              const QString &AAnalogElementTypeName, quint32 AAnalogElementTypeClassDBId = 0,
                              quint32 AAnalogElementTypeClassId = 0,
                              const QString &AAnalogElementTypeClassName = QString());
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AAnalogElementTypeDBId,
                          quint32 AAnalogElementTypeId, TKVSimilalFunctionalType ASimilalFunctionalType,
                          TKVSimilalFeaturesType ASimilalFeaturesType, TKVSimilalCaseType ASimilalCaseType,
                          TKVSimilalPinoutType ASimilalPinoutType, const QString &AText,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, const QString &AAnalogElementTypeName,
                          quint32 AAnalogElementTypeClassDBId = 0, quint32 AAnalogElementTypeClassId = 0,
                          const QString &AAnalogElementTypeClassName = QString());

    // Header only; records already in the list keep their copies.
    void SetPrimaryElementTypeName(const QString &APrimaryElementTypeName);
    void SetPrimaryElementTypeClassData(quint32 AClassDBId, quint32 AClassId, const QString &AClassName);

private:
    TKVElementAnalogListSelectDataMode FElementAnalogListSelectDataMode;
    quint32 FPrimaryElementTypeDBId;
    quint32 FPrimaryElementTypeId;
    QString FPrimaryElementTypeName;
    quint32 FPrimaryElementTypeClassDBId = 0;
    quint32 FPrimaryElementTypeClassId = 0;
    QString FPrimaryElementTypeClassName;
};

#include "model/ElementTypeLists.h"
