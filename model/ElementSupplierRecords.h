#pragma once

#include "model/KVTypes.h"
#include "model/RecordList.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <memory>

// The views of the prices window: the prices of one element type, of one
// supplier, or of the element types of one class.
enum TKVElementSupplierListSelectDataMode : int {
    essdmOnElementType = 0,
    essdmOnSupplier = 1,
    essdmOnClass = 2,
};

// An element price (T_ELEMENT_SUPPLIER): one element type at one supplier,
// with an optional price and a note. Local record, keyed by ID alone.
//
// The price arrives as a variant: a number sets it and marks it given
// (UsagePrice); NULL or anything else leaves 0 and not given, so that a
// price of 0 stays distinct from none. The class fields are filled by the
// card only; the names are for display, cut to 128 characters.
class TKVElementSupplier
{
public:
    explicit TKVElementSupplier(quint32 AId = 0, quint32 AElementTypeDBId = 0, quint32 AElementTypeId = 0)
        : FId(AId), FElementTypeDBId(AElementTypeDBId), FElementTypeId(AElementTypeId)
    {
    }

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    quint32 SupplierId() const { return FSupplierId; }
    double Price() const { return FPrice; }
    bool UsagePrice() const { return FUsagePrice; }
    const QString &Text() const { return FText; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }
    quint32 ESClassDBId() const { return FESClassDBId; }
    quint32 ESClassId() const { return FESClassId; }
    const QString &ESClassName() const { return FESClassName; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    const QString &SupplierName() const { return FSupplierName; }
    qint32 ElementTypeIconId() const { return FElementTypeIconId; }
    // The price as the database stores it: NULL when none is given.
    QVariant PriceValue() const { return FUsagePrice ? QVariant(FPrice) : QVariant(); }

    // Sets the key only while the record has none; answers whether it did.
    bool SetPKey(quint32 AId);
    void UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ASupplierId, const QVariant &APrice,
                    const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                    quint32 AESClassDBId, quint32 AESClassId, const QString &AESClassName,
                    const QString &AElementTypeName, const QString &ASupplierName, qint32 AElementTypeIconId);
    void UpdateData(const QVariant &APrice, const QString &AText, const QDateTime &ACreateDateTime,
                    const QDateTime &AUpdateDateTime, qint32 AElementTypeIconId);
    void UpdateClassData(quint32 AESClassDBId, quint32 AESClassId, const QString &AESClassName);
    void UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId, const QString &AElementTypeName);
    void UpdateSupplierData(quint32 ASupplierId, const QString &ASupplierName);

private:
    void SetPrice(const QVariant &APrice);

    quint32 FId = 0;
    quint32 FElementTypeDBId = 0;
    quint32 FElementTypeId = 0;
    quint32 FSupplierId = 0;
    double FPrice = 0;
    QString FText; // TKVDescription
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
    quint32 FESClassDBId = 0;
    quint32 FESClassId = 0;
    QString FESClassName;     // TKVName
    QString FElementTypeName; // TKVName
    QString FSupplierName;    // TKVName
    qint32 FElementTypeIconId = -1;
    bool FUsagePrice = false;
};

// The prices of one view; owns its records. The header holds the view and
// its owner (element type, supplier or class); only the owner of the view
// is set, the others stay 0 and empty.
class TKVElementSupplierList : public TKVRecordList<TKVElementSupplier>
{
public:
    static std::unique_ptr<TKVElementSupplierList> CreateOnElementType(quint32 AElementTypeDBId,
                                                                       quint32 AElementTypeId);
    static std::unique_ptr<TKVElementSupplierList> CreateOnSupplier(quint32 ASupplierId);
    static std::unique_ptr<TKVElementSupplierList> CreateOnClass(quint32 AETClassDBId, quint32 AETClassId);

    TKVElementSupplier *AddData(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ASupplierId,
                                const QVariant &APrice, const QString &AText, const QDateTime &ACreateDateTime,
                                const QDateTime &AUpdateDateTime, const QString &AElementTypeName,
                                const QString &ASupplierName, qint32 AElementTypeIconId);
    // False when no record has the key.
    bool UpdateDataByPKey(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ASupplierId,
                          const QVariant &APrice, const QString &AText, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime, const QString &AElementTypeName,
                          const QString &ASupplierName, qint32 AElementTypeIconId);

    // Each sets the header's name and copies it into every record.
    void SetElementTypeName(const QString &AElementTypeName);
    void SetSupplierName(const QString &ASupplierName);
    void SetESClassName(const QString &AESClassName);

    TKVElementSupplierListSelectDataMode ListSelectDataMode() const { return FListSelectDataMode; }
    quint32 ElementTypeDBId() const { return FElementTypeDBId; }
    quint32 ElementTypeId() const { return FElementTypeId; }
    const QString &ElementTypeName() const { return FElementTypeName; }
    quint32 SupplierId() const { return FSupplierId; }
    const QString &SupplierName() const { return FSupplierName; }
    quint32 ESClassDBId() const { return FESClassDBId; }
    quint32 ESClassId() const { return FESClassId; }
    const QString &ESClassName() const { return FESClassName; }

private:
    TKVElementSupplierList() = default;

    TKVElementSupplierListSelectDataMode FListSelectDataMode = essdmOnElementType;
    quint32 FElementTypeDBId = 0;
    quint32 FElementTypeId = 0;
    QString FElementTypeName;
    quint32 FSupplierId = 0;
    QString FSupplierName;
    quint32 FESClassDBId = 0;
    quint32 FESClassId = 0;
    QString FESClassName;
};
