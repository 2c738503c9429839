/*
 * Classifies the storage under a path for the program's read-only rules. KVDriveInfoOfPath makes
 * the path absolute against the program folder and lets an installed override answer first.
 * Otherwise it examines the nearest existing folder with QStorageInfo, maps its file system type
 * and device to a drive type, and asks access() whether the user may create files there. The two
 * KVDriveCounts functions turn that information into the app and database read-only decisions. The
 * drive override and the program folder override are function-local statics shared by all calls.
 */
#include "core/DriveInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <unistd.h>

namespace {

TKVDriveOverride &DriveOverride()
{
    // The static is created on first use, so the hook exists, empty, before any caller sets or
    // reads it.
    static TKVDriveOverride hook;
    return hook;
}

QString &ProgramFolderOverride()
{
    static QString folder;
    return folder;
}

QString WithTrailingSeparator(const QString &AFolder)
{
    return AFolder.endsWith(QLatin1Char('/')) ? AFolder : AFolder + QLatin1Char('/');
}

bool IsInside(const QString &APath, const QString &AFolder)
{
    // The root folder already ends in a slash, so every absolute path is inside it. Any other
    // folder matches only itself or a path that continues with a slash, so /data does not contain
    // /database.
    if (AFolder == QLatin1String("/"))
        return APath.startsWith(AFolder);
    return APath == AFolder || APath.startsWith(AFolder + QLatin1Char('/'));
}

// A path from another system: "\\server\share\...".
bool IsWindowsNetworkPath(const QString &APath)
{
    // This is tested before AbsolutePath, which would otherwise join such a path to the program
    // folder as a relative name.
    return APath.startsWith(QLatin1String("\\\\"));
}

QString AbsolutePath(const QString &APath)
{
    if (QDir::isAbsolutePath(APath))
        return QDir::cleanPath(APath);
    // A relative path is joined to KVProgramFolder, so overriding that folder also changes where
    // relative paths point.
    return QDir::cleanPath(QDir(KVProgramFolder()).absoluteFilePath(APath));
}

// The path itself when it is an existing folder, else the nearest existing
// folder above it; empty when none exists.
QString NearestExistingFolder(const QString &AAbsolutePath)
{
    QString path = AAbsolutePath;
    while (!path.isEmpty()) {
        const QFileInfo info(path);
        if (info.isDir())
            return path;
        // At the root, path() answers the root itself, which ends the loop. For example,
        // /mnt/usb/new/db.fdb with only /mnt/usb existing yields /mnt/usb.
        const QString parent = info.path();
        if (parent == path)
            break;
        path = parent;
    }
    return QString();
}

// The block device folder in /sys of a device such as /dev/sdb1; for a
// partition, the folder of its disk.
QString SysBlockDiskFolder(const QByteArray &ADevice)
{
    if (!ADevice.startsWith("/dev/"))
        return QString();
    // The device is resolved through symlinks, so a name under /dev/disk/by-uuid turns into its
    // kernel name, such as sdb1.
    const QString name = QFileInfo(QString::fromLocal8Bit(ADevice)).canonicalFilePath().section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return QString();
    const QString folder = QFileInfo(QStringLiteral("/sys/class/block/") + name).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    // A partition's sysfs folder holds a partition file and lies inside its disk's folder. So sdb1
    // resolves below the sdb folder, and that parent is taken.
    return QFile::exists(folder + QLatin1String("/partition")) ? QFileInfo(folder).path() : folder;
}

bool IsRemovableDevice(const QByteArray &ADevice)
{
    const QString disk = SysBlockDiskFolder(ADevice);
    if (disk.isEmpty())
        return false;
    // A disk reached through USB has /usb in its resolved sysfs path and counts as removable even
    // when its removable flag reads 0.
    if (disk.contains(QLatin1String("/usb")))
        return true;
    QFile removable(disk + QLatin1String("/removable"));
    // Otherwise the kernel's removable flag must read exactly 1; a flag that cannot be read counts
    // as fixed.
    return removable.open(QIODevice::ReadOnly) && removable.readAll().trimmed() == "1";
}

} // namespace

TKVDriveType KVDriveTypeOfFileSystem(const QByteArray &AFileSystemType, const QByteArray &ADevice)
{
    // Matching ignores case, and an empty type means nothing is known.
    const QByteArray type = AFileSystemType.toLower();
    if (type.isEmpty())
        return TKVDriveType::Unknown;

    static const QByteArrayList network = {
        "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "9p", "afs", "ceph", "glusterfs",
        "davfs", "ncpfs", "ncp", "lustre", "beegfs", "gpfs",
    };
    static const QByteArrayList networkFuse = {
        "sshfs", "glusterfs", "ceph", "rclone", "s3fs", "gcsfuse", "smbnetfs",
    };
    if (network.contains(type))
        return TKVDriveType::Network;
    // FUSE mounts are named fuse.<subtype>: fuse.sshfs or fuse.rclone is a network drive, and so
    // is any subtype containing dav.
    if (type.startsWith("fuse.")) {
        const QByteArray subtype = type.mid(5);
        if (networkFuse.contains(subtype) || subtype.contains("dav"))
            return TKVDriveType::Network;
    }

    // A /dev/sr device counts as optical whatever file system it carries.
    if (type == "iso9660" || type == "udf" || ADevice.startsWith("/dev/sr"))
        return TKVDriveType::Optical;
    if (type == "tmpfs" || type == "ramfs" || type == "devtmpfs")
        return TKVDriveType::RamDisk;

    static const QByteArrayList pseudo = {
        "proc", "sysfs", "devpts", "cgroup", "cgroup2", "debugfs", "tracefs", "securityfs",
        "pstore", "bpf", "configfs", "mqueue", "hugetlbfs", "fusectl", "binfmt_misc",
    };
    // Pseudo file systems answer Unknown, which the app and database rules both treat as
    // read-only.
    if (pseudo.contains(type))
        return TKVDriveType::Unknown;

    // A device name outside /dev never reaches sysfs and answers Fixed.
    return IsRemovableDevice(ADevice) ? TKVDriveType::Removable : TKVDriveType::Fixed;
}

TKVDriveInfo KVDriveInfoOfPath(const QString &APath)
{
    TKVDriveInfo info;
    // A blank path answers the default: Unknown, not mounted read-only, not writable.
    if (APath.trimmed().isEmpty())
        return info;
    if (IsWindowsNetworkPath(APath)) {
        info.Type = TKVDriveType::NoRoot;
        return info;
    }
    const QString path = AbsolutePath(APath);
    // The override receives the absolute, cleaned path and may answer before the file system is
    // touched; an empty function is skipped.
    if (const TKVDriveOverride &hook = DriveOverride()) {
        if (const std::optional<TKVDriveInfo> answer = hook(path))
            return *answer;
    }

    const QString folder = NearestExistingFolder(path);
    // When not even the root exists, the default info is returned.
    if (folder.isEmpty())
        return info;
    const QStorageInfo storage(folder);
    if (!storage.isValid())
        return info;
    info.Type = KVDriveTypeOfFileSystem(storage.fileSystemType(), storage.device());
    info.ReadOnlyMount = storage.isReadOnly();
    // access() also answers "no" on a read-only file system, whoever asks.
    info.Writable = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
    return info;
}

TKVDriveType KVDriveTypeOfPath(const QString &APath)
{
    return KVDriveInfoOfPath(APath).Type;
}

bool KVDriveCountsReadOnlyForApp(const QString &AFolder)
{
    const TKVDriveInfo info = KVDriveInfoOfPath(AFolder);
    // Types that cannot hold the program's files count read-only outright; the others depend on
    // the mount flag and on write access.
    switch (info.Type) {
    case TKVDriveType::Unknown:
    case TKVDriveType::NoRoot:
    case TKVDriveType::Network:
    case TKVDriveType::Optical:
        return true;
    case TKVDriveType::Removable:
    case TKVDriveType::Fixed:
    case TKVDriveType::RamDisk:
        break;
    }
    return info.ReadOnlyMount || !info.Writable;
}

bool KVDriveCountsReadOnlyForDatabase(const QString &AFileName)
{
    const TKVDriveInfo info = KVDriveInfoOfPath(AFileName);
    // Unlike the app rule, the user's write access is not looked at, only the drive type and the
    // mount flag.
    return info.Type == TKVDriveType::Unknown || info.Type == TKVDriveType::Optical || info.ReadOnlyMount;
}

void KVSetDriveOverride(TKVDriveOverride AOverride)
{
    DriveOverride() = std::move(AOverride);
}

TKVDriveOverride KVDriveOverrideUnder(const QString &AFolder, const TKVDriveInfo &AInfo)
{
    // The folder is made absolute and cleaned once, when the hook is built, to compare with the
    // cleaned paths the hook receives.
    const QString folder = QDir::cleanPath(QDir(AFolder).absolutePath());
    return [folder, AInfo](const QString &APath) -> std::optional<TKVDriveInfo> {
        if (IsInside(APath, folder))
            return AInfo;
        return std::nullopt;
    };
}

QString KVProgramFolder()
{
    // An override is returned as stored, already cleaned and ending in a separator.
    if (!ProgramFolderOverride().isEmpty())
        return ProgramFolderOverride();
    return WithTrailingSeparator(QCoreApplication::applicationDirPath());
}

void KVSetProgramFolderOverride(const QString &AFolder)
{
    // The folder is cleaned before the separator is added, so tmp/x/ and tmp/x both give tmp/x/.
    ProgramFolderOverride() = AFolder.isEmpty() ? QString() : WithTrailingSeparator(QDir::cleanPath(AFolder));
}

bool KVProgramFolderOverridden()
{
    return !ProgramFolderOverride().isEmpty();
}
