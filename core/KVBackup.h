#pragma once

#include "db/KVDatabaseAddress.h"

#include <QDateTime>
#include <QFlags>
#include <QString>
#include <QStringList>

class IKVLog;
class IKVProgress;
class TdmMain;
struct TKVOptions;

// Backups of a database through the engine's own backup service, and
// restores of them into new database files.
//
// A backup is named after the database and the moment:
// "kovrin_2026-12-13_1530.fbk" for one the user asked for,
// "kovrin_auto_1a2b3c4d_2026-12-13_153012.fbk" for one made before a risky
// change, where "1a2b3c4d" stands for the database (KVBackupDatabaseKey), so
// that databases of the same name share a folder without touching each
// other's backups; "_2", "_3"... go before the extension when the name is
// taken. It is written under a hidden temporary name in its folder and gets
// its name only when the service has ended well, so a backup that is there
// is whole.
//
// Beside every backup stands its checksum, "NAME.fbk.sha256", one line
// "HEX  NAME.fbk" as the usual SHA-256 checksum tools write and check it.
// It is written (through a temporary file) once the backup has its name;
// a restore compares it with the backup before anything is made.
//
// A database on a Firebird server ("host:/path") is backed up by the
// server's service manager, with the login its connection used, and the
// backup file is streamed to this computer: the client keeps the backups of
// every database it works with. Restores always make a new local file.

// The number of automatic backups kept per database.
constexpr int KVAutoBackupsKept = 5;

// The folder of the backups: "Backup" beside the database file; for a
// database on a server, whose folder this computer may not see,
// "kovrin/Backup/<server>" in the user's data folder
// (~/.local/share/kovrin/Backup/lab-server_3050).
QString KVDefaultBackupFolder(const QString &ADataBaseFile);
// The folder the options name (BackupFolder), or the default one.
QString KVBackupFolder(const TKVOptions &AOptions, const QString &ADataBaseFile);

// The short mark of a database in the names of its automatic backups: the
// first 8 hex digits of the SHA-256 of its real path (links resolved), or
// of a server database's address (server, port and path on the server).
QString KVBackupDatabaseKey(const QString &ADataBaseFile);

// The name of the checksum file of ABackupFile ("NAME.fbk.sha256").
QString KVBackupChecksumFileName(const QString &ABackupFile);

// Whether a process (this one included) holds AFileName open as a database:
// the engine keeps a file lock on every database file it has open, and a
// lock file beside it (KVDatabaseLockFileName) marks one open in a program
// on another computer. Such a file is never replaced.
bool KVDatabaseFileHeld(const QString &AFileName);

// The name a new backup of ADataBaseFile made at AMoment gets in AFolder
// (the first one free, its checksum's name too).
QString KVBackupFileName(const QString &AFolder, const QString &ADataBaseFile, const QDateTime &AMoment,
                         bool AAutomatic);

// Writes a backup of ADataBaseFile (which may be the open database) into
// AFolder, made when missing; answers the backup's full name. The service's
// lines go to ALog, and AProgress counts them (witWait). Raises EKVError
// with a Russian message on failure; nothing is then left in the folder.
// ALogin is the login of a server database (unused for a local file).
QString KVBackupDataBase(const QString &ADataBaseFile, const QString &AFolder, bool AAutomatic,
                         IKVProgress *AProgress = nullptr, IKVLog *ALog = nullptr,
                         const QDateTime &AMoment = QDateTime::currentDateTime(),
                         const TKVServerLogin &ALogin = TKVServerLogin());

// Writes a backup of ADataBaseFile as ABackupFile, which must not exist;
// otherwise as KVBackupDataBase.
void KVBackupDataBaseTo(const QString &ADataBaseFile, const QString &ABackupFile, IKVProgress *AProgress = nullptr,
                        IKVLog *ALog = nullptr, const TKVServerLogin &ALogin = TKVServerLogin());

enum TKVRestoreOption {
    kvroReplace = 0x1,       // an existing ANewFile may be replaced (the user was asked)
    kvroNoChecksum = 0x2,    // a backup without its checksum file may be restored (the user was asked)
};
Q_DECLARE_FLAGS(TKVRestoreOptions, TKVRestoreOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TKVRestoreOptions)

// Restores ABackupFile into the new database ANewFile. First the backup is
// compared with its checksum file: a backup that differs is refused, one
// without the file only with kvroNoChecksum. Refused (EKVError) when
// ANewFile is AOpenFile, the database open in the program (also through
// another name of the same file), when ANewFile exists unless kvroReplace
// (the caller asked the user), and when an existing ANewFile is held by any
// process (KVDatabaseFileHeld). The database is built under a hidden
// temporary name beside ANewFile and takes its name only when complete: an
// existing file is replaced only by a whole restored one, and a failed
// restore leaves nothing behind. The replaced file is kept beside it
// ("NAME.fdb.old") until the engine has opened the new one, and is put back
// when it cannot. A file that is no backup or is damaged gives a Russian
// message saying so. Both files are local: a server name for either is
// refused. AOpenFile may be a server database; on this computer's own server
// its file counts as the open one.
void KVRestoreDataBase(const QString &ABackupFile, const QString &ANewFile, const QString &AOpenFile,
                       TKVRestoreOptions AOptions = {}, IKVProgress *AProgress = nullptr, IKVLog *ALog = nullptr);

// Removes the automatic backups of ADataBaseFile in AFolder (those named
// with its KVBackupDatabaseKey), with their checksum files, except the
// newest AKeep (by moment of writing, then name). The backups the user made,
// those of other databases and automatic ones named without a key (by older
// versions of the program, whose database cannot be told) are never touched.
// Answers the names removed.
QStringList KVRotateAutoBackups(const QString &AFolder, const QString &ADataBaseFile,
                                int AKeep = KVAutoBackupsKept);

// What KVBackupBeforeChange did.
struct TKVAutoBackup
{
    bool Proceed = true; // false: the user chose not to go on without a backup
    QString File;        // the backup written; empty when none was made
};

// Called before a real package import, a real price-list import and a
// write-off: when the option AutoBackup is on and a database is open, writes
// an automatic backup of it (of a server database through its connection's
// login) into the backup folder and removes the older
// automatic ones beyond KVAutoBackupsKept. When the backup fails, the user
// is asked (through the program's message service) whether to go on
// without it. Never raises.
TKVAutoBackup KVBackupBeforeChange(TdmMain &ADm, IKVProgress *AProgress = nullptr, IKVLog *ALog = nullptr);
