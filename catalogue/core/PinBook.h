#pragma once

#include "books/core/BookData.h"
#include "model/CatalogueLists.h"

#include <QString>
#include <vector>

class TdmMain;
class IKVProgress;

// One row of the pins window: a pin number, and the position of its stored
// pin in the list (-1 for an empty numbered row).
struct TKVPinRow
{
    quint16 Num = 0;
    int Pin = -1;
};

// The pins of one element type as the pins window shows them. Without a
// filter there is one row per pin number 1 .. the case's pin count, filled
// where a pin is stored, and after them a row for every stored pin whose
// number lies outside that range (0, or above the count). With a filter
// only the stored pins whose name passes it are shown. Pins are never added
// as such: a new pin is saved from an empty numbered row, and deleting a
// pin of a numbered row leaves that row empty.
class TKVPinBookData
{
public:
    TKVPinBookData(quint32 AElementTypeDBId, quint32 AElementTypeId) : FPinList(AElementTypeDBId, AElementTypeId) {}

    static QString Kind() { return QStringLiteral("Pin"); }
    static QString ElementTypeKind() { return QStringLiteral("ElementType"); }
    static QString BookTitle() { return QStringLiteral("Выводы"); }
    static QString HelpTopic() { return QStringLiteral("RBPin"); }
    static QList<TKVBookColumn> Columns();

    quint32 ElementTypeDBId() const { return FPinList.ElementTypeDBId(); }
    quint32 ElementTypeId() const { return FPinList.ElementTypeId(); }
    const QString &ElementTypeName() const { return FPinList.ElementTypeName(); }
    quint16 PinCount() const { return FPinList.PinCount(); }
    const TKVPinList &PinList() const { return FPinList; }
    // "<element type> - Выводы (<pin count>)".
    QString WindowCaption() const;
    TKVLocalConfigKey LocalConfigKey() const;

    // Reads the element type's name and case pin count, then its pins, in
    // one transaction, and rebuilds the rows. A missing element type is
    // reported ("Object DBID:%d, ID:%d not found in DataBase") and its pins
    // are read all the same. False on a database error (shown).
    bool LoadData(TdmMain &ADm, IKVProgress &AProgress);

    // The filter the rows follow (normalised text; empty: none); rebuilds.
    void SetFilter(const QString &AFilterUpper, TFilterType AType);
    bool Filtered() const { return !FFilterUpper.isEmpty(); }

    // ---- rows
    int RowCount() const { return int(FRows.size()); }
    const TKVPinRow &Row(int ARow) const { return FRows[size_t(ARow)]; }
    // The stored pin of the row, or nullptr for an empty numbered row.
    const TKVPin *RowPin(int ARow) const;
    // Columns: number, name, description, type caption.
    QString Cell(int ARow, int AColumn) const;
    // "<name> [<number>]", empty for an empty row.
    QString CopyNameText(int ARow) const;
    // The row of the stored pin, or -1.
    int RowOfKey(quint32 ADBId, quint32 AId) const;
    // The row of the number, or -1.
    int RowOfNum(quint16 ANum) const;

    // ---- changes
    // Deletes the stored pin in one transaction: brDone, brFailed (shown).
    TKVBookResult DeleteRecord(TdmMain &ADm, quint32 ADBId, quint32 AId) const;
    // Forgets a pin that is gone: its numbered row becomes empty, another
    // row is removed. False when the list does not hold it.
    bool RemoveByKey(quint32 ADBId, quint32 AId);
    // Re-reads one pin of this element type: the record is updated or
    // appended and its row filled (its numbered row, a row of its own, or
    // under a filter a row only when the name passes). brNotFound when the
    // pin is gone (it is then removed as by RemoveByKey), brFailed on a
    // database error (shown).
    TKVBookResult ReloadOne(TdmMain &ADm, quint32 ADBId, quint32 AId);

private:
    void BuildRows();
    bool Passes(const TKVPin &APin) const;
    void PlacePin(int APinIndex);

    TKVPinList FPinList;
    std::vector<TKVPinRow> FRows;
    QString FFilterUpper;
    TFilterType FFilterType = ftContaining;
};

// The statements of the pin card; each runs as one unit of work and a
// database error is shown and answered with brFailed or false.
//
// Reads the stored pin (ADBId, AId) with its element type's name into
// ARecord (key, element type and number stay); brNotFound when missing.
TKVBookResult KVLoadPin(TdmMain &ADm, quint32 ADBId, quint32 AId, TKVPin &ARecord);
// Reads the name of an element type; brNotFound when it is missing.
TKVBookResult KVLoadElementTypeName(TdmMain &ADm, quint32 ADBId, quint32 AId, QString &AName);
// Inserts the pin through INSERT_PIN (empty description as NULL, the type
// as its ordinal) and gives it the returned key.
bool KVInsertPin(TdmMain &ADm, TKVPin &ARecord);
// Writes name, description, type and update moment of a stored pin; its
// number and element type never change. A pin that is no longer there is
// a failure ("Object DBID:%d, ID:%d not found in DataBase").
bool KVUpdatePin(TdmMain &ADm, const TKVPin &ARecord);
