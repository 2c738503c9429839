#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

class TdmMain;

// "Избранное": records the user put aside to open again quickly, kept in
// the database they belong to (the program's own table KV_FAVORITE, see
// schema/KVProgramTables.h), so that each database has its own list. Every
// call goes through the main unit of work; a failure is shown through the
// message service as every database error is.

enum TKVFavoriteKind : qint16 {
    fvkElementType = 1, // key DBID, ID
    fvkStockItem = 2,   // local key: ID (DBID 0)
    fvkStorage = 3,
    fvkProject = 4,
};

// The kind of a book's records ("ElementType", "ElementAvail", "Storage",
// "Project"); false for books whose records cannot be favorites.
bool KVFavoriteKindOfBook(const QString &ABookKind, TKVFavoriteKind *AKind);
// "Тип элемента", "Элемент в наличии", "Место хранения", "Проект".
QString KVFavoriteKindName(TKVFavoriteKind AKind);

struct TKVFavorite
{
    qint32 Id = 0; // the row of the favorites table
    TKVFavoriteKind Kind = fvkElementType;
    quint32 DBId = 0;
    quint32 ObjId = 0;
    // The record's name as it is now, or the one it had when it was added
    // when the record is gone (Exists false).
    QString Name;
    bool Exists = false;
};

enum TKVFavoriteResult {
    fvrAdded,
    fvrAlreadyThere,
    fvrUnavailable, // the database has no favorites table or cannot be changed; see the text
    fvrFailed,      // the database refused (told through the message service)
};

// Whether the connected database keeps favorites (its table exists). With
// a reason for the user when it does not.
bool KVFavoritesAvailable(TdmMain &ADm, QString *AReason = nullptr);

// Adds the record with its caption (cut to 255 characters). A record that
// is there already is left as it is. In AReason the text for the user when
// the answer is fvrUnavailable.
TKVFavoriteResult KVAddFavorite(TdmMain &ADm, TKVFavoriteKind AKind, quint32 ADBId, quint32 AId, const QString &AName,
                                QString *AReason = nullptr);

// The favorites of the connected database in the order they were added,
// with the records' current names. False when reading failed (told); an
// empty list, true, when the database keeps none.
bool KVLoadFavorites(TdmMain &ADm, QVector<TKVFavorite> &AList);

// Removes one favorite (its row ID); the record itself stays.
bool KVRemoveFavorite(TdmMain &ADm, qint32 AId);
