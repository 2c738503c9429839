#pragma once

#include <QStringList>

class TKVConnection;

// Tables the program adds to a database beside the 21 required ones, for
// data of its own that no other program reads: made when the program opens
// a writable database (KVEnsureProgramTables); a file with or without them
// is a valid database (KVTableNamesValid lets each of them stand once).
//
// KV_FAVORITE: the records the user put into "Избранное". OBJ_KIND is a
// TKVFavoriteKind (search/core/Favorites.h), OBJ_DBID and OBJ_ID the
// record's key (OBJ_DBID 0 for records with a local key), S_NAME its
// caption when it was added. One row per record.
const QStringList &KVProgramTableNames();

// Creates each program table the database lacks, each in a transaction of
// its own (no transaction may be active). Raises EDatabaseError when the
// engine refuses (a read-only database, a user without the right to create
// tables); the tables made before stay.
void KVEnsureProgramTables(TKVConnection &AConnection);

// Whether the table exists (no transaction may be active).
bool KVTableExists(TKVConnection &AConnection, const QString &ATable);
