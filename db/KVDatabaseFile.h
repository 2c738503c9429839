#pragma once

#include <QString>
#include <QtGlobal>

// What can be told about a database file without handing it to the engine:
// its real path, the lock file beside it, and whether its first pages are
// those of a database the engine can open. The engine writes into every file
// it attaches (the header page at least), so a file that is not a whole
// database of its on-disk structure must be refused before it gets there.

// The on-disk structure version of the engine the program uses.
constexpr unsigned KVEngineOdsMajor = 12;

enum class TKVHeaderVerdict {
    Ok,
    Missing,      // no such file
    Unreadable,   // cannot be opened or read; OsError tells why
    NotADatabase, // not a regular file, or its first pages are not those of a database
    WrongOds,     // a database of another on-disk structure version
    CutShort,     // too short for its header and first page inventory
    // Ends before pages its page inventory marks as in use. A writer that
    // met a full disk leaves such a file whole: the engine reserved the
    // pages but never wrote them, and nothing refers to them yet. A copy
    // cut short lacks pages that hold data. Only the engine can tell which.
    PagesPastTheEnd,
};

struct TKVDatabaseHeader
{
    TKVHeaderVerdict Verdict = TKVHeaderVerdict::Missing;
    int OsError = 0;
    unsigned PageSize = 0;
    unsigned OdsMajor = 0;
    unsigned OdsMinor = 0;
    qint64 FileSize = 0;
    qint64 ExpectedSize = 0; // bytes up to the end of the last page in use; 0 when not known
};

// Reads the header page (page 0: page type 1, page size, on-disk structure
// version with the engine's flag) and the first page inventory page (page
// 1: page type 2, which of its pages are in use) of AFileName. Pages the
// engine reserved past the end of the file but left free (a write that met
// a full disk) do not make the file short. Only reads; a FIFO or a device
// is never opened for reading.
TKVDatabaseHeader KVReadDatabaseHeader(const QString &AFileName);

// Raises EDatabaseError unless the header is Ok or PagesPastTheEnd (which
// it answers, for the caller to have the engine check the file). The error
// carries the
// engine's codes for the same failure (isc_bad_db_format, isc_wrong_ods,
// isc_io_error with isc_io_open_err or isc_io_read_err and the system's
// error number), so it is classified like one the engine raised.
TKVHeaderVerdict KVRequireDatabaseHeader(const QString &AFileName);

// The path the file really has: symbolic links resolved, absolute. A file
// that does not exist keeps its absolute path.
QString KVCanonicalDatabasePath(const QString &AFileName);

// Whether no file stands under the name (following links): the name or a
// folder on its way does not exist. A file the user may not even look at
// is not missing; opening it says what is wrong.
bool KVDatabaseFileMissing(const QString &AFileName);

// The lock file of a database: the same path with ".dblock" appended.
QString KVDatabaseLockFileName(const QString &ADataBaseFileName);
// Whether anything at all stands under the lock file's name: a file, a
// folder, even a dangling link. Any of them marks the database as in use.
bool KVDatabaseLockFileTaken(const QString &ADataBaseFileName);
