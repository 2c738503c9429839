#pragma once

#include "books/core/BookData.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

class IKVProgress;
class TdmMain;
class TKVProject;

// The write-off of stock for the devices of a project that were built: the
// parts of the new devices leave the stock items the project's lines are
// bound to. Lines naming only an element type, or only a free name, take no
// part. A stock item may end at 0 or below: the write-off takes what the
// lines ask for, whatever the stock holds.
//
// The write-off goes in two steps, so that the user can look at it first:
// the plan reads, in one transaction, what the lines ask for per stock item
// (lines of one stock item summed) with the items' counts; applying it
// reduces every item of the plan in one other transaction, all or none, and
// stamps each reduced item's revision time (U_TIMESTAMP), so that a stock
// card that read the item before asks before writing its old count back.
// The project card applies the plan in the transaction that stores the
// project's new built count: both are stored, or neither.

// One stock item of a write-off.
struct TKVWriteOffLine
{
    quint32 ElementAvailId = 0;
    QString Name;        // the bound element type's name, else the item's own
    QString Marking;
    QString StorageName; // empty: no place
    QString Cell;
    QString UnitPrefix;  // unit of the quantity
    double PerDevice = 0;  // the sum of the lines bound to the item
    double Reduction = 0;  // PerDevice times the number of devices
    double CountBefore = 0;
    // The stock item is gone (the line refers to a deleted item): nothing
    // can be written off it.
    bool Missing = false;

    double CountAfter() const { return CountBefore - Reduction; }
    bool GoesNegative() const { return !Missing && CountAfter() < 0; }
};

struct TKVWriteOffPlan
{
    quint32 ProjectId = 0;
    quint32 DeviceCount = 0;
    // In the order of the stock items' IDs.
    std::vector<TKVWriteOffLine> Lines;

    bool Empty() const { return Lines.empty(); }
    // How many stock items would end below 0.
    int NegativeCount() const;
};

// The number of devices whose parts a save of ARecord writes off, given the
// built count as loaded or last written off (AOldComplete): the growth of
// the built count for a stored project in progress, else 0.
quint32 KVWriteOffDeviceCount(const TKVProject &ARecord, quint32 AOldComplete);

// Reads the plan of writing off ADeviceCount devices of project
// AProjectId in one read-only transaction. False on a database error
// (shown), which leaves APlan empty. An empty plan (no line bound to a
// stock item) is not an error.
bool KVPlanWriteOff(TdmMain &ADm, quint32 AProjectId, quint32 ADeviceCount, TKVWriteOffPlan &APlan);

// Reduces every stock item of the plan by its reduction and sets its
// revision time to AMoment, in one transaction, with progress every hundred
// items. On a database error (shown) the transaction rolls back, no item is
// reduced, and the answer is false. An empty plan changes nothing and
// answers true.
bool KVApplyWriteOff(TdmMain &ADm, const TKVWriteOffPlan &APlan, IKVProgress &AProgress,
                     const QDateTime &AMoment = QDateTime::currentDateTime());

// Stores the stored project ARecord (as KVUpdateProject) and applies APlan
// (as KVApplyWriteOff, AMoment as the items' revision time) in one
// transaction: brDone when both were written; brNotFound when the project
// is gone (nothing written); brFailed on a database error (shown; nothing
// written). An empty plan stores the project alone.
TKVBookResult KVUpdateProjectWithWriteOff(TdmMain &ADm, const TKVProject &ARecord, const TKVWriteOffPlan &APlan,
                                          IKVProgress &AProgress,
                                          const QDateTime &AMoment = QDateTime::currentDateTime());

// "Добавлено новых устройств: %d. Произвести списание элементов из наличия?"
QString KVWriteOffQuestion(quint32 ADeviceCount);
// What the project card says when the user would not write off without a
// backup: the save is cancelled, the card keeps its changes.
QString KVWriteOffCancelledText();
