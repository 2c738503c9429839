#pragma once

#include "model/CatalogueEnums.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TKVWork;

// What the record information dialog shows of one record: the rows of its
// general page and the records it refers to and that refer to it. Read in
// one unit of work; no widgets.

// The rights that decide whether a record may be changed, deleted and
// exported, taken from the open database and the options.
struct TKVRecordInfoRights
{
    quint32 CurrentDBId = 0;
    bool ReadOnly = false;         // the option ReadOnly in force
    bool DataBaseReadOnly = false; // the database (or its file) is read-only
    bool BLIMod = false;
    bool NSIMod = false;
};

struct TKVRecordInfoRow
{
    QString Name;
    QString Value; // empty: the row is the name alone
};

// A group of linked records: a node named after their kind with one entry
// per record ("%s [ DBID: %d; ID: %d ]", or "%s [ ID: %d ]" for stock items).
struct TKVRecordLinkGroup
{
    QString Caption;
    QStringList Entries;
};

struct TKVRecordInfo
{
    QList<TKVRecordInfoRow> General;
    // Whether the record was read (kinds 3-7 only); the links exist only then.
    bool Found = false;
    QList<TKVRecordLinkGroup> RefersTo;
    QList<TKVRecordLinkGroup> ReferredBy;

    // The text copied to the clipboard: the general page, then the links
    // heading and the tree's entries, one a line, indented by depth.
    QString ClipboardText() const;
};

// The text of the kind ("Класс", ...); "Неизвестная запись" for any other.
QString KVRecordKindText(TKVItemType AKind);
// The kind of the records of a book (by its book kind: "Class", "Maker",
// ...); itUnknown for a book this dialog does not know.
TKVItemType KVItemTypeOfBookKind(const QString &ABookKind);

// Fills AInfo for the record (ADBId, AId) of kind AKind. Reads the database
// only for kinds 3-7; raises the database's errors.
void KVReadRecordInfo(TKVWork &AWork, const TKVRecordInfoRights &ARights, TKVItemType AKind, quint32 ADBId,
                      quint32 AId, TKVRecordInfo &AInfo);

// The roots of the links tree.
inline QString KVRecordRefersToCaption() { return QStringLiteral("Запись ссылается на ->"); }
inline QString KVRecordReferredByCaption() { return QStringLiteral("На запись ссылаются <-"); }
