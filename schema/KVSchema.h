#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class TKVConnection;

// The structure version of the databases this program works with.
constexpr int KVDBMajorVersion = 1;
constexpr int KVDBMinorVersion = 2;
constexpr int KVDBBuildVersion = 1;

// The 21 tables a database must have, no more and no fewer.
const QStringList &KVRequiredTableNames();

// True when the names are exactly the required tables: 21 names, each equal
// to one of the required ones ignoring letter case, and none of them twice;
// beside them the program's own tables (KVProgramTableNames) may stand.
bool KVTableNamesValid(const QStringList &ANames);

// Result codes of checking a database file; the schema tool's check ends
// with them as its exit code. 0 to 3 are those of the connection.
enum TKVDatabaseCheckResult {
    kvdcOk = 0,
    kvdcFileNotFound = 1,
    kvdcUnknownType = 2,          // not a database, a damaged one, or the wrong tables
    kvdcUnsupportedVersion = 3,
    kvdcLocked = 4,               // a lock file (".dblock") stands beside it
    kvdcBusy = 5,                 // open in another program
    kvdcNoAccess = 6,             // the user may not read or write it
    kvdcReadOnlyMedium = 7,       // on a medium mounted read-only
    kvdcLockFolder = 8,           // the engine's lock folder cannot be used
    kvdcCutShort = 9,             // vanished or cut short
    kvdcEngineError = 10,         // another error of the engine
};

// The message shown for a result code; empty for kvdcOk.
QString KVDatabaseCheckMessage(int AResult);

// What a check of a database file found.
struct TKVDatabaseFileInfo
{
    int Result = kvdcFileNotFound;
    QString Message;         // KVDatabaseCheckMessage(Result)
    QString Detail;          // the engine's own words when it could not open or read the file
    bool HasDBId = false;
    quint32 DBId = 0;
    QString Description;
    int MajorVersion = 0;    // an absent variable counts as 0
    int MinorVersion = 0;
    int BuildVersion = 0;
};

// Checks a database file the way the program opens one: the name is
// resolved to the real file (links followed); a lock file beside the real
// file refuses it, as does a file whose first pages are not those of a whole
// database (such a file is never handed to the engine, which would write
// into it). Then the file is opened, its tables and structure version (the
// system variables MAJORVERSION, MINORVERSION and BUILDVERSION, names
// compared exactly, must be 1, 2, 1) tested, and it is closed again. An
// error of the engine gives the result of its case (KVClassifyEngineError).
TKVDatabaseFileInfo KVInspectDatabaseFile(const QString &AFileName);

// The same check giving the result code, and the message when AMessage is set.
int KVCheckDatabaseFile(const QString &AFileName, QString *AMessage);

// Makes a new database file with the full structure: SYS_VAR holds DBID,
// DBDESCRIPTION and the version. The file is built under a hidden temporary
// name in the target folder (".NAME.PID-N.part", NAME shortened where the
// whole would pass the file system's limit on a name) and renamed into
// place only when complete; on failure nothing is left behind. The
// structure version is written last, so that a file left by a process
// killed on the way never passes the check. Temporary files that processes
// no longer running left in the folder are removed first
// (KVRemoveStalePartFiles). An existing file is never touched. Raises
// EFileError for paths and names, EDatabaseError when the engine fails
// (messages in Russian, with the engine's own text appended).
void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription);

// As above, and AFill runs on the new database (attached, no transaction
// active) before the version is written and the file put in place; an
// error raised by AFill removes the file too.
using TKVDatabaseFiller = std::function<void(TKVConnection &)>;
void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription,
                      const TKVDatabaseFiller &AFill);

// Runs the statements in one transaction; a failing statement rolls the
// whole group back.
void KVRunStatementGroup(TKVConnection &AConnection, const QStringList &AStatements);
// Builds the structure in a new, empty database the connection is attached
// to: tables, routines, and the SYS_VAR rows DBID and DBDESCRIPTION. The
// structure version is not written here.
void KVCreateSchema(TKVConnection &AConnection, quint32 ADBId, const QString &ADescription);
// Writes the structure version rows of SYS_VAR (no transaction active).
void KVWriteStructureVersion(TKVConnection &AConnection);

// Adds to a database made by an earlier build what later builds create with
// every new database and what leaves its structure version as it is: the
// expression indices. Each missing one is created and committed on its own.
// Raises EDatabaseError when the engine refuses (a read-only database); the
// database then stays as it was, and works, only slower.
// Ends with KVRefreshSearchStatistics.
void KVEnsureSchemaAdditions(TKVConnection &AConnection);

// Recomputes the engine's statistics of the parameter indices. The engine
// keeps them from the moment an index was made (for a new database: empty)
// and chooses between the base parameter key and the value ranges of the
// parametric search by them; refreshed, a search reads only the rows in
// range. Takes a fraction of a second on a catalogue of half a million
// parameter values. Raises EDatabaseError when the engine refuses.
void KVRefreshSearchStatistics(TKVConnection &AConnection);

// The hidden temporary name a new database file AFileName is built under
// (attempt AAttempt of process APid), within the file system's limit on the
// length of a name.
QString KVTemporaryDatabaseName(const QString &AFileName, qint64 APid, int AAttempt);

// Removes from AFolder the temporary files of new databases
// (".NAME.PID-N.part") whose process no longer runs and which no engine
// holds open. Answers how many were removed.
int KVRemoveStalePartFiles(const QString &AFolder);

// The DBID of the attached database (the SYS_VAR row named exactly DBID);
// raises EDatabaseError when there is none. Uses the active transaction.
quint32 KVReadDBId(TKVConnection &AConnection);

// Moves every generator up to the highest ID of its table, so that the insert
// procedures go on after rows written with explicit keys. Uses the active
// transaction; generators are never moved back.
void KVSyncGenerators(TKVConnection &AConnection);
