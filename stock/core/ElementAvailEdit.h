#pragma once

#include "books/core/BookData.h"
#include "model/StockRecords.h"

#include <QDateTime>

class TdmMain;
class TKVMessageService;

// The statements of the stock item card and of the quick count change.
// Each runs as one unit of work of the data module's main connection; a
// database error is shown by the unit of work and answered with brFailed
// or false, as is a data module that is not connected.

// Reads the item AId into ARecord's fields (its key stays): the bound
// element type's name or the item's own type name, the class of the bound
// type, the units, the place, and the place's cell list into ACellList.
// brNotFound when there is no such row.
TKVBookResult KVLoadElementAvail(TdmMain &ADm, quint32 AId, TKVElementAvail &ARecord, QString &ACellList);

// What a new item takes from its preset element type: the type's name and
// class. brNotFound when the element type is gone.
struct TKVElementAvailTypePreset
{
    QString TypeName;
    quint32 ClassDBId = 0;
    quint32 ClassId = 0;
    QString ClassName;
};
TKVBookResult KVReadElementAvailTypePreset(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                                           TKVElementAvailTypePreset &APreset);
// The name and the cell list of a place; brNotFound when it is gone.
TKVBookResult KVReadElementAvailStoragePreset(TdmMain &ADm, quint32 AStorageId, QString &AName, QString &ACellList);
// The cell list of a place (empty when it is gone or has none).
bool KVReadStorageCellList(TdmMain &ADm, quint32 AStorageId, QString &ACellList);

// A unit reference with its symbol; Id 0 means none.
struct TKVUnitRef
{
    quint32 DBId = 0;
    quint32 Id = 0;
    QString Prefix;
};
// The first unit of the unit table (lowest DBID, then lowest ID): the
// quantity unit of a new item. Id 0 when the table is empty.
bool KVReadFirstUnit(TdmMain &ADm, TKVUnitRef &AUnit);

// The nominal value an element type suggests: its parameter with a unit
// that carries the nominal flag (mask 8); the value is the parameter's
// typical value, else its minimum, else its maximum.
struct TKVNominalDefault
{
    bool Found = false;
    TKVUnitRef Unit;
    TKVOptionalNumber Value;
};
bool KVReadNominalDefault(TdmMain &ADm, quint32 AElementTypeDBId, quint32 AElementTypeId,
                          TKVNominalDefault &ADefault);

// Writes the card's record to its row. A bound item writes its element
// type key and NULL as type name, a free item NULL as key and its name;
// without a nominal value the nominal unit and value are NULL; a place of 0
// and an empty marking, cell or remark are NULL; V_FLAG 0. brNotFound when
// no row changed (the item was deleted meanwhile): nothing is saved.
TKVBookResult KVUpdateElementAvail(TdmMain &ADm, const TKVElementAvail &ARecord);
// Inserts the record through INSERT_ELEMENT_AVAIL and gives it the new ID.
bool KVInsertElementAvail(TdmMain &ADm, TKVElementAvail &ARecord);

// The rule for emptied items, shared by the card and the quick count
// change. It applies only when all of these hold: the option LocalConfig
// is on, a storage place for emptied stock is chosen, the new quantity is 0
// or below, the option MoveEmptyAvailToSpecStorage is "ask" (1) or
// "automatically" (2) (any other value counts as "never"), and the item
// is not in that place already.
bool KVEmptiedItemRuleApplies(const TdmMain &ADm, double ANewCount, quint32 AStorageId);
// Runs the rule and answers whether the item goes to the place for emptied
// stock (TdmMain::StorageForEmptyId). When the place no longer exists the
// user is told "Не удалось переместить записи" and the item stays; with
// the option at "ask" the user is asked first.
bool KVMoveEmptiedItem(TdmMain &ADm, TKVMessageService &AMessages, double ANewCount, quint32 AStorageId);

// The quick count change: sets the quantity of the item AId to ACount and
// its revision to AMoment, and with AMoveToStorageId not 0 its place too,
// in one transaction. brNotFound when no row changed (the item was deleted
// meanwhile).
TKVBookResult KVChangeElementAvailCount(TdmMain &ADm, quint32 AId, double ACount, quint32 AMoveToStorageId,
                                        const QDateTime &AMoment);

namespace KVElementAvailText {
inline QString NewElementAvailName() { return QStringLiteral("Новый элемент в наличии"); }
inline QString MoveFailed() { return QStringLiteral("Не удалось переместить записи"); }
inline QString MoveQuestion()
{
    return QStringLiteral("Найдены пустые записи элементов в наличии.\r\n"
                          "Переместить их в место хранения для пустых записей?");
}
inline QString CountCaption() { return QStringLiteral("Количество элементов"); }
} // namespace KVElementAvailText
