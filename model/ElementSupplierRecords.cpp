/*
 * Builds and updates element price records and the lists that hold one view of them. A list comes
 * only from its three factories, each setting the view and just that view's owner IDs. AddData and
 * UpdateDataByPKey fill a record through its full UpdateData, which runs the short UpdateData,
 * then UpdateClassData, then the names. The list's name setters cut a name once and push it into
 * every record held.
 */
#include "model/ElementSupplierRecords.h"

bool TKVElementSupplier::SetPKey(quint32 AId)
{
    // A record built with ID 0 takes the first key given and refuses any later one; setting 0
    // leaves it open to another.
    if (FId != 0)
        return false;
    FId = AId;
    return true;
}

void TKVElementSupplier::SetPrice(const QVariant &APrice)
{
    // Only a number is a price; NULL, text and the rest mean none.
    switch (APrice.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        // A numeric variant can still be null, and that also means no price. For example
        // QVariant(12.5) gives 12.5 and given, and QVariant(0) gives 0 and given. QVariant("12")
        // or QVariant() gives 0 and not given.
        if (!APrice.isNull()) {
            FPrice = APrice.toDouble();
            FUsagePrice = true;
            return;
        }
        break;
    default:
        break;
    }
    // Every non-number or null number lands here, so clearing a price never leaves an old value
    // behind.
    FPrice = 0;
    FUsagePrice = false;
}

void TKVElementSupplier::UpdateData(quint32 AElementTypeDBId, quint32 AElementTypeId, quint32 ASupplierId,
                                    const QVariant &APrice, const QString &AText, const QDateTime &ACreateDateTime,
                                    const QDateTime &AUpdateDateTime, quint32 AESClassDBId, quint32 AESClassId,
                                    const QString &AESClassName, const QString &AElementTypeName,
                                    const QString &ASupplierName, qint32 AElementTypeIconId)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FSupplierId = ASupplierId;
    // Keys are set first, then price, text, times and icon, then class data, and last the display
    // names cut by KVName.
    UpdateData(APrice, AText, ACreateDateTime, AUpdateDateTime, AElementTypeIconId);
    UpdateClassData(AESClassDBId, AESClassId, AESClassName);
    FElementTypeName = KVName(AElementTypeName);
    FSupplierName = KVName(ASupplierName);
}

void TKVElementSupplier::UpdateData(const QVariant &APrice, const QString &AText, const QDateTime &ACreateDateTime,
                                    const QDateTime &AUpdateDateTime, qint32 AElementTypeIconId)
{
    SetPrice(APrice);
    FText = KVDescription(AText);
    FCreateDateTime = ACreateDateTime;
    FUpdateDateTime = AUpdateDateTime;
    FElementTypeIconId = AElementTypeIconId;
}

void TKVElementSupplier::UpdateClassData(quint32 AESClassDBId, quint32 AESClassId, const QString &AESClassName)
{
    FESClassDBId = AESClassDBId;
    FESClassId = AESClassId;
    FESClassName = KVName(AESClassName);
}

void TKVElementSupplier::UpdateElementTypeData(quint32 AElementTypeDBId, quint32 AElementTypeId,
                                               const QString &AElementTypeName)
{
    FElementTypeDBId = AElementTypeDBId;
    FElementTypeId = AElementTypeId;
    FElementTypeName = KVName(AElementTypeName);
}

void TKVElementSupplier::UpdateSupplierData(quint32 ASupplierId, const QString &ASupplierName)
{
    FSupplierId = ASupplierId;
    FSupplierName = KVName(ASupplierName);
}

// ---------------------------------------------------------------- list

std::unique_ptr<TKVElementSupplierList> TKVElementSupplierList::CreateOnElementType(quint32 AElementTypeDBId,
                                                                                   quint32 AElementTypeId)
{
    // The constructor is private, so these factories are the only way to make a list. This view
    // sets just the two element type IDs; supplier and class stay 0.
    std::unique_ptr<TKVElementSupplierList> list(new TKVElementSupplierList);
    list->FListSelectDataMode = essdmOnElementType;
    list->FElementTypeDBId = AElementTypeDBId;
    list->FElementTypeId = AElementTypeId;
    return list;
}

std::unique_ptr<TKVElementSupplierList> TKVElementSupplierList::CreateOnSupplier(quint32 ASupplierId)
{
    std::unique_ptr<TKVElementSupplierList> list(new TKVElementSupplierList);
    list->FListSelectDataMode = essdmOnSupplier;
    list->FSupplierId = ASupplierId;
    return list;
}

std::unique_ptr<TKVElementSupplierList> TKVElementSupplierList::CreateOnClass(quint32 AETClassDBId,
                                                                             quint32 AETClassId)
{
    std::unique_ptr<TKVElementSupplierList> list(new TKVElementSupplierList);
    list->FListSelectDataMode = essdmOnClass;
    list->FESClassDBId = AETClassDBId;
    list->FESClassId = AETClassId;
    return list;
}

TKVElementSupplier *TKVElementSupplierList::AddData(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                                    quint32 ASupplierId, const QVariant &APrice,
                                                    const QString &AText, const QDateTime &ACreateDateTime,
                                                    const QDateTime &AUpdateDateTime,
                                                    const QString &AElementTypeName, const QString &ASupplierName,
                                                    qint32 AElementTypeIconId)
{
    auto *record = new TKVElementSupplier(AId);
    // Records added here carry no class: class IDs 0 and an empty name, until UpdateClassData or
    // SetESClassName fills them.
    record->UpdateData(AElementTypeDBId, AElementTypeId, ASupplierId, APrice, AText, ACreateDateTime,
                       AUpdateDateTime, 0, 0, QString(), AElementTypeName, ASupplierName, AElementTypeIconId);
    AppendRecord(record);
    return record;
}

bool TKVElementSupplierList::UpdateDataByPKey(quint32 AId, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                              quint32 ASupplierId, const QVariant &APrice, const QString &AText,
                                              const QDateTime &ACreateDateTime, const QDateTime &AUpdateDateTime,
                                              const QString &AElementTypeName, const QString &ASupplierName,
                                              qint32 AElementTypeIconId)
{
    // The lookup uses the local key of the ID alone, as TKVElementSupplier::PKey does. With no
    // match the method returns false and changes nothing.
    TKVElementSupplier *record = ItemByPKey(KVLocalKey(AId));
    if (!record)
        return false;
    // Passing the record's own class fields back keeps the class data set earlier, since this
    // update brings no class values.
    record->UpdateData(AElementTypeDBId, AElementTypeId, ASupplierId, APrice, AText, ACreateDateTime,
                       AUpdateDateTime, record->ESClassDBId(), record->ESClassId(), record->ESClassName(),
                       AElementTypeName, ASupplierName, AElementTypeIconId);
    return true;
}

void TKVElementSupplierList::SetElementTypeName(const QString &AElementTypeName)
{
    FElementTypeName = KVName(AElementTypeName);
    for (int i = 0; i < Count(); ++i) {
        TKVElementSupplier *record = Items(i);
        // Each record keeps its own element type IDs; only the name becomes the header's.
        record->UpdateElementTypeData(record->ElementTypeDBId(), record->ElementTypeId(), FElementTypeName);
    }
}

void TKVElementSupplierList::SetSupplierName(const QString &ASupplierName)
{
    FSupplierName = KVName(ASupplierName);
    for (int i = 0; i < Count(); ++i) {
        TKVElementSupplier *record = Items(i);
        // Each record keeps its supplier ID; only the name becomes the header's.
        record->UpdateSupplierData(record->SupplierId(), FSupplierName);
    }
}

void TKVElementSupplierList::SetESClassName(const QString &AESClassName)
{
    FESClassName = KVName(AESClassName);
    for (int i = 0; i < Count(); ++i) {
        TKVElementSupplier *record = Items(i);
        // Unlike the other two setters, this one also writes the header's class IDs into each
        // record. Outside the class view those IDs are 0.
        record->UpdateClassData(FESClassDBId, FESClassId, FESClassName);
    }
}
