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
// to one of the required ones ignoring letter case, and none of them twice.
bool KVTableNamesValid(const QStringList &ANames);

// Result codes of opening a database file, shared with the connection.
enum TKVDatabaseCheckResult {
    kvdcOk = 0,
    kvdcFileNotFound = 1,
    kvdcUnknownType = 2,          // wrong tables, damaged, or not a database the engine can open
    kvdcUnsupportedVersion = 3,
};

// The message shown for a result code; empty for kvdcOk.
QString KVDatabaseCheckMessage(int AResult);

// What a check of a database file found.
struct TKVDatabaseFileInfo
{
    int Result = kvdcFileNotFound;
    QString Message;         // KVDatabaseCheckMessage(Result)
    QString Detail;          // the engine's own words when it could not open the file
    bool HasDBId = false;
    quint32 DBId = 0;
    QString Description;
    int MajorVersion = 0;    // an absent variable counts as 0
    int MinorVersion = 0;
    int BuildVersion = 0;
};

// Opens the file read-only, tests its tables and structure version (the
// system variables MAJORVERSION, MINORVERSION and BUILDVERSION, names
// compared exactly, must be 1, 2, 1) and closes it again.
TKVDatabaseFileInfo KVInspectDatabaseFile(const QString &AFileName);

// The same check giving the result code, and the message when AMessage is set.
int KVCheckDatabaseFile(const QString &AFileName, QString *AMessage);

// Makes a new database file with the full structure: SYS_VAR holds DBID,
// DBDESCRIPTION and the version. The file is built under a temporary name in
// the target folder and renamed into place only when complete; on failure
// nothing is left behind. An existing file is never touched. Raises EFileError
// for paths and names, EDatabaseError when the engine fails (messages in
// Russian, with the engine's own text appended).
void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription);

// As above, and AFill runs on the new database (attached, no transaction
// active) before the file is put in place; an error raised by AFill removes
// the file too.
using TKVDatabaseFiller = std::function<void(TKVConnection &)>;
void KVCreateDatabase(const QString &AFileName, quint32 ADBId, const QString &ADescription,
                      const TKVDatabaseFiller &AFill);

// Builds the structure in a new, empty database the connection is attached to.
void KVCreateSchema(TKVConnection &AConnection, quint32 ADBId, const QString &ADescription);

// The DBID of the attached database (the SYS_VAR row named exactly DBID);
// raises EDatabaseError when there is none. Uses the active transaction.
quint32 KVReadDBId(TKVConnection &AConnection);

// Moves every generator up to the highest ID of its table, so that the insert
// procedures go on after rows written with explicit keys. Uses the active
// transaction; generators are never moved back.
void KVSyncGenerators(TKVConnection &AConnection);
