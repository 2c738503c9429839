#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The kind of storage a path lies on, which decides whether the program may
// write its files there and whether a database there needs a lock file.
enum class TKVDriveType {
    Unknown,   // no file system could be found, or a pseudo file system
    NoRoot,    // a Windows network path ("\\server\share\..."), not a local path
    Removable, // a removable disk (USB stick, card reader)
    Fixed,     // a local disk
    Network,   // a network file system (NFS, SMB, sshfs, WebDAV, ...)
    Optical,   // a CD or DVD
    RamDisk,   // tmpfs, ramfs
};

struct TKVDriveInfo
{
    TKVDriveType Type = TKVDriveType::Unknown;
    bool ReadOnlyMount = false; // the file system is mounted read-only
    bool Writable = false;      // this user may create files in the folder
};

// Classifies the file system a path lies on. The path need not exist: the
// nearest existing folder above it is examined. A relative path is taken
// relative to the program folder. Writable tells whether this user may
// create files in the path itself when it is a folder, else in the nearest
// existing folder above it.
TKVDriveInfo KVDriveInfoOfPath(const QString &APath);
TKVDriveType KVDriveTypeOfPath(const QString &APath);

// The classification by the type and device of a mounted file system, as
// /proc/self/mountinfo names them ("nfs4", "fuse.sshfs", "/dev/sr0").
TKVDriveType KVDriveTypeOfFileSystem(const QByteArray &AFileSystemType, const QByteArray &ADevice);

// Whether the program folder counts as read-only: the options file and the
// what's-new marker are then never written. An unknown drive, a path without
// root, a network drive or an optical drive counts read-only; so does a
// read-only mount or a folder this user cannot write to.
bool KVDriveCountsReadOnlyForApp(const QString &AFolder);

// Whether a database file counts as read-only because of where it lies: on a
// drive of unknown type, an optical drive or a read-only mount. A network
// drive does not: a database there is opened with a lock file.
bool KVDriveCountsReadOnlyForDatabase(const QString &AFileName);

// Test hook: a function that may answer KVDriveInfoOfPath for a path (which it
// receives absolute and cleaned) before the file system is asked; it returns
// std::nullopt to let the real classification answer. An empty function
// removes the hook. Used on the main thread only.
using TKVDriveOverride = std::function<std::optional<TKVDriveInfo>(const QString &APath)>;
void KVSetDriveOverride(TKVDriveOverride AOverride);
// A hook that answers AInfo for AFolder and every path inside it.
TKVDriveOverride KVDriveOverrideUnder(const QString &AFolder, const TKVDriveInfo &AInfo);

// The folder of the executable, with a trailing separator.
QString KVProgramFolder();
// Test hook: makes KVProgramFolder() answer AFolder (a trailing separator is
// added); an empty string restores the folder of the executable.
void KVSetProgramFolderOverride(const QString &AFolder);
// Whether the test hook above is in force.
bool KVProgramFolderOverridden();
