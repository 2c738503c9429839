#pragma once

#include "model/KVTypes.h"
#include "model/RecordList.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// A supplier (T_SUPPLIER): a shop or distributor parts are bought from.
// Suppliers are local records, keyed by ID alone. The name is cut to 128
// characters, address, telephone and site to 255; the text has no limit.
class TKVSupplier
{
public:
    explicit TKVSupplier(quint32 AId = 0) : FId(AId) {}

    TKVPKey PKey() const { return KVLocalKey(FId); }
    quint32 Id() const { return FId; }
    const QString &Name() const { return FName; }
    const QString &Address() const { return FAddress; }
    const QString &Phone() const { return FPhone; }
    const QString &Url() const { return FUrl; }
    const QString &Text() const { return FText; }
    const QDateTime &CreateDateTime() const { return FCreateDateTime; }
    const QDateTime &UpdateDateTime() const { return FUpdateDateTime; }

    // Sets the key only while the record has none; answers whether it did.
    bool SetPKey(quint32 AId);
    void UpdateData(const QString &AName, const QString &AAddress, const QString &APhone, const QString &AUrl,
                    const QString &AText, const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime);

private:
    quint32 FId = 0;
    QString FName;       // TKVName
    QString FAddress;    // TKVDescription
    QString FPhone;      // TKVDescription
    QString FUrl;        // TKVDescription
    QString FText;       // no limit
    QDateTime FCreateDateTime;
    QDateTime FUpdateDateTime;
};

// The suppliers of a list; owns its records.
class TKVSupplierList : public TKVRecordList<TKVSupplier>
{
public:
    TKVSupplierList() = default;

    TKVSupplier *AddData(quint32 AId, const QString &AName, const QString &AAddress, const QString &APhone,
                         const QString &AUrl, const QString &AText, const QDateTime &ACreateDateTime,
                         const QDateTime &AUpdateDateTime);
    // False when no record has the key.
    bool UpdateDataByPKey(quint32 AId, const QString &AName, const QString &AAddress, const QString &APhone,
                          const QString &AUrl, const QString &AText, const QDateTime &ACreateDateTime,
                          const QDateTime &AUpdateDateTime);
};
