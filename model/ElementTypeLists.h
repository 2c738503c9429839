#pragma once

#include "model/CatalogueRecordList.h"
#include "model/ElementTypeRecords.h"

#include <memory>

// Lists of element types and of the parameters of one element type. The
// common contract of the catalogue lists is stated in CatalogueLists.h.

// Element types (T_ELEMENT_TYPE) loaded for one view. The view is chosen by
// the named constructor and kept as the list's mode; the header holds the
// view's criterion (class, maker, supplier or search strings).
class TKVElementTypeList : public TKVCatalogueRecordList<TKVElementType>
{
public:
    static std::unique_ptr<TKVElementTypeList> CreateOnTypeName(const QString &ATypeNameStr);
    static std::unique_ptr<TKVElementTypeList> CreateOnClass(quint32 AETClassDBId, quint32 AETClassId,
                                                             bool AViewBaseParam);
    static std::unique_ptr<TKVElementTypeList> CreateOnMaker(quint32 AMakerDBId, quint32 AMakerId);
    static std::unique_ptr<TKVElementTypeList> CreateOnSupplier(quint32 ASupplierId);
    static std::unique_ptr<TKVElementTypeList> CreateOnParamSearch();
    static std::unique_ptr<TKVElementTypeList> CreateOnMarking(const QString &AMarkingStr);

    TKVElementTypeListSelectDataMode ListSelectDataMode() const { return FListSelectDataMode; }
    quint32 ETClassDBId() const { return FETClassDBId; }
    quint32 ETClassId() const { return FETClassId; }
    const QString &ETClassName() const { return FETClassName; }
    qint32 ETClassIconId() const { return FETClassIconId; }
    quint32 MakerDBId() const { return FMakerDBId; }
    quint32 MakerId() const { return FMakerId; }
    const QString &MakerName() const { return FMakerName; }
    quint32 SupplierId() const { return FSupplierId; }
    const QString &SupplierName() const { return FSupplierName; }
    const QString &TypeNameStr() const { return FTypeNameStr; }
    const QString &MarkingStr() const { return FMarkingStr; }

    TKVElementType *AddData(quint32 ADBId, quint32 AId, quint32 AETClassDBId, quint32 AETClassId,
                            quint32 ACaseDBId, quint32 ACaseId, quint32 AMakerDBId, quint32 AMakerId,
                            const QString &ATypeName, const QString &AMarking, const QString &ADescription,
                            const QString &ADataSheet, const QDateTime &ACreateDateTime,
                            const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                            const QString &AETClassName, const QString &ACaseName, const QString &AMakerName,
                            qint32 AElementTypeIconId);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 AETClassDBId, quint32 AETClassId,
                          quint32 ACaseDBId, quint32 ACaseId, quint32 AMakerDBId, quint32 AMakerId,
                          const QString &ATypeName, const QString &AMarking, const QString &ADescription,
                          const QString &ADataSheet, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                          const QString &AETClassName, const QString &ACaseName, const QString &AMakerName,
                          qint32 AElementTypeIconId);
    // Appends a ready record and takes it over; a null record is ignored.
    // Returns the record's position, or -1 when nothing was added.
    int Add(std::unique_ptr<TKVElementType> AElementType);
    TKVElementType *GetItemByPKey(quint32 ADBId, quint32 AId) const { return ItemByPKey(ADBId, AId); }

    // Every record of the class gets the new name and icon; in the class
    // views the header follows when it names that class.
    void SetClassData(quint32 AETClassDBId, quint32 AETClassId, const QString &AETClassName,
                      qint32 AETClassIconId);
    void SetCaseName(quint32 ACaseDBId, quint32 ACaseId, const QString &ACaseName);
    // Every record of the maker; in the maker view the header follows when
    // it names that maker.
    void SetMakerName(quint32 AMakerDBId, quint32 AMakerId, const QString &AMakerName);
    // Header only, and only in the supplier view.
    void SetSupplierName(const QString &ASupplierName);

private:
    explicit TKVElementTypeList(TKVElementTypeListSelectDataMode AListSelectDataMode)
        : FListSelectDataMode(AListSelectDataMode) {}

    bool IsClassMode() const
    {
        return FListSelectDataMode == etsdmOnClass || FListSelectDataMode == etsdmOnClassWithBaseParam;
    }

    TKVElementTypeListSelectDataMode FListSelectDataMode;
    quint32 FETClassDBId = 0;
    quint32 FETClassId = 0;
    QString FETClassName;
    qint32 FETClassIconId = -1;
    quint32 FMakerDBId = 0;
    quint32 FMakerId = 0;
    QString FMakerName;
    quint32 FSupplierId = 0;
    QString FSupplierName;
    QString FTypeNameStr;
    QString FMarkingStr;
};

// The parameters of one element type (T_PARAM); the header names the
// element type.
class TKVParamList : public TKVCatalogueRecordList<TKVParam>
{
public:
    TKVParamList(quint32 AElementTypeDBId, quint32 AElementTypeId)
        : FElementTypeDBId(AElementTypeDBId), FElementTypeId(AElementTypeId) {}

    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    const QString &ElementTypeName() const { return FElementTypeName; }

    // A parameter of the header's element type. The optional values follow
    // the presence rule of TKVParam.
    TKVParam *AddData(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                      quint32 AUnitDBId, quint32 AUnitId, const QString &AName, const QString &ADescription,
                      TKVOptionalNumber AMinVal, TKVOptionalNumber ATypeVal, TKVOptionalNumber AMaxVal,
                      const QString &ATextVal, TKVOptionalNumber ABoolVal, const QString &ATestCond,
                      const QString &AUPId, quint32 AFlag, const QDateTime &ACreateDateTime,
                      const QDateTime &AUpdateDateTime, const QDateTime &AReplDateTime,
                      quint32 AElementTypeClassDBId, quint32 AElementTypeClassId,
                      const QString &AElementTypeClassName, const QString &AUnitPrefix,
                      const QString &ABaseParamName, quint32 ABaseParamClassDBId, quint32 ABaseParamClassId,
                      const QString &ABaseParamClassName);
    bool UpdateDataByPKey(quint32 ADBId, quint32 AId, quint32 ABaseParamDBId, quint32 ABaseParamId,
                          quint32 AUnitDBId, quint32 AUnitId, const QString &AName,
                          const QString &ADescription, TKVOptionalNumber AMinVal, TKVOptionalNumber ATypeVal,
                          TKVOptionalNumber AMaxVal, const QString &ATextVal, TKVOptionalNumber ABoolVal,
                          const QString &ATestCond, const QString &AUPId, quint32 AFlag,
                          const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                          const QDateTime &AReplDateTime, quint32 AElementTypeClassDBId,
                          quint32 AElementTypeClassId, const QString &AElementTypeClassName,
                          const QString &AUnitPrefix, const QString &ABaseParamName,
                          quint32 ABaseParamClassDBId, quint32 ABaseParamClassId,
                          const QString &ABaseParamClassName);

    // The header's name and that of every parameter of the header's element type.
    void SetElementTypeName(const QString &AElementTypeName);
    // Every record whose element type belongs to that class.
    void SetElementTypeClassName(quint32 AETClassDBId, quint32 AETClassId, const QString &AETClassName);
    // Every record of that base parameter.
    void SetBaseParamName(quint32 ABaseParamDBId, quint32 ABaseParamId, const QString &ABaseParamName);
    // Every record with that unit.
    void SetUnitPrefix(quint32 AUnitDBId, quint32 AUnitId, const QString &AUnitPrefix);

private:
    quint32 FElementTypeDBId;
    quint32 FElementTypeId;
    QString FElementTypeName;
};
