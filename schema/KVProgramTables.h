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
//
// KV_PARAM_CHANGE: notes of the writes to T_PARAM, made by the trigger
// KV_T_PARAM_CHANGED (through the procedure KV_NOTE_PARAM_CHANGE) for every
// writer, this program or any other: a transaction that inserts, changes or
// deletes parameter rows of a base parameter adds at least one row naming
// that base parameter, with an ID no earlier row had; rows are never
// changed or removed. So the notes of a base parameter one transaction sees
// grow in number whenever it sees a write to its parameters it did not see
// before: what is kept in memory about a base parameter's values stays
// valid while its notes (their count and greatest ID) stay the same.
const QStringList &KVProgramTableNames();

// Creates each program table the database lacks, each in a transaction of
// its own (no transaction may be active). Raises EDatabaseError when the
// engine refuses (a read-only database, a user without the right to create
// tables); the tables made before stay.
void KVEnsureProgramTables(TKVConnection &AConnection);

// Whether the change notes of T_PARAM are made: the table, its index, the
// procedure and the trigger (no transaction may be active).
bool KVParamChangesNoted(TKVConnection &AConnection);

// Whether the table exists (no transaction may be active).
bool KVTableExists(TKVConnection &AConnection, const QString &ATable);
