/*
 * Implements the supplier record and its list. A record's key can be set only while it is still 0,
 * and UpdateData cuts each text to its type's length before storing it. The list either builds a
 * new record and appends it, or finds an existing one by its local key and overwrites its data.
 */
#include "model/SupplierRecords.h"

bool TKVSupplier::SetPKey(quint32 AId)
{
    // An ID of 0 means the record has no key yet; once a key is set, later calls leave it and
    // answer false.
    if (FId != 0)
        return false;
    FId = AId;
    return true;
}

void TKVSupplier::UpdateData(const QString &AName, const QString &AAddress, const QString &APhone,
                             const QString &AUrl, const QString &AText, const QDateTime &ACreateDateTime,
                             const QDateTime &AUpdateDateTime)
{
    FName = KVName(AName);
    FAddress = KVDescription(AAddress);
    FPhone = KVDescription(APhone);
    FUrl = KVDescription(AUrl);
    FText = AText;
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
}

TKVSupplier *TKVSupplierList::AddData(quint32 AId, const QString &AName, const QString &AAddress,
                                      const QString &APhone, const QString &AUrl, const QString &AText,
                                      const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    auto *record = new TKVSupplier(AId);
    // The data is filled in before the record is appended, so it enters the list already complete.
    record->UpdateData(AName, AAddress, APhone, AUrl, AText, ACreateDateTime, AUpdateDateTime);
    AppendRecord(record);
    return record;
}

bool TKVSupplierList::UpdateDataByPKey(quint32 AId, const QString &AName, const QString &AAddress,
                                       const QString &APhone, const QString &AUrl, const QString &AText,
                                       const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime)
{
    // Suppliers are keyed by ID alone, so the lookup key is built from AId only.
    TKVSupplier *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    record->UpdateData(AName, AAddress, APhone, AUrl, AText, ACreateDateTime, AUpdateDateTime);
    return true;
}
