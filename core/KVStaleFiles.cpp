#include "core/KVStaleFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString RecordSuffix = QStringLiteral(".record");

QMutex &RecordLock()
{
    static QMutex lock;
    return lock;
}

QString &RecordFolder()
{
    static QString folder;
    return folder;
}

bool ProcessRuns(qint64 APid)
{
    return APid > 0 && (::kill(pid_t(APid), 0) == 0 || errno == EPERM);
}

// The name a temporary of TKVSafePathFile has: a dot, the target's name, a
// dot and eight hexadecimal digits.
bool IsTemporaryName(const QString &AName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{8}$"));
    return pattern.match(AName).hasMatch();
}

// The files any process of this user has open, as absolute names; the
// processes of other users are not visible and their files not ours.
QStringList OpenFiles()
{
    QStringList files;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number)
            continue;
        const QDir fds(proc.filePath(pid + QStringLiteral("/fd")));
        // Every kind of entry: a link to a regular file counts as a file.
        for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Unsorted)) {
            char target[4096];
            const ssize_t length = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target);
            if (length > 0 && target[0] == '/')
                files << QFile::decodeName(QByteArray(target, length));
        }
    }
    return files;
}

bool AnyOpenUnder(const QStringList &AOpenFiles, const QString &APath)
{
    const QString folder = APath + QLatin1Char('/');
    for (const QString &file : AOpenFiles)
        if (file == APath || file.startsWith(folder))
            return true;
    return false;
}

// Whether a process holds a lock on the file, as the database engine does
// on a database it has open (a file on a share may be used by another
// machine, which /proc does not show).
bool Locked(const QString &AFile)
{
    const int fd = ::open(QFile::encodeName(AFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

} // namespace

void KVSetTemporaryFileRecordFolder(const QString &AFolder)
{
    QMutexLocker locker(&RecordLock());
    RecordFolder() = AFolder;
}

QString KVTemporaryFileRecordFolder()
{
    QMutexLocker locker(&RecordLock());
    return RecordFolder();
}

QString KVRecordTemporaryFile(const QString &ATemporary)
{
    const QString folder = KVTemporaryFileRecordFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString record = QDir(folder).filePath(QStringLiteral("%1-%2%3")
                                                     .arg(QCoreApplication::applicationPid())
                                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
                                                     .arg(RecordSuffix));
    QFile file(record);
    // A record that cannot be written costs only the cleanup of a killed run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || file.write(QFile::encodeName(QFileInfo(ATemporary).absoluteFilePath())) < 0) {
        file.remove();
        return QString();
    }
    file.close();
    return record;
}

void KVForgetTemporaryFile(const QString &ARecord)
{
    if (!ARecord.isEmpty())
        QFile::remove(ARecord);
}

int KVRemoveStaleTemporaryFiles(const QString &AFolder)
{
    const QDir dir(AFolder);
    if (AFolder.isEmpty() || !dir.exists())
        return 0;
    static const QRegularExpression recordName(QStringLiteral("^(\\d+)-[0-9a-f]{8}\\.record$"));
    int removed = 0;
    QStringList openFiles;
    bool openFilesRead = false;
    for (const QString &name : dir.entryList({QLatin1Char('*') + RecordSuffix}, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = recordName.match(name);
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || ProcessRuns(pid))
            continue;
        QFile record(dir.filePath(name));
        if (!record.open(QIODevice::ReadOnly))
            continue;
        const QString temporary = QFile::decodeName(record.read(4096));
        record.close();
        struct stat info {};
        const QByteArray path = QFile::encodeName(temporary);
        if (QFileInfo(temporary).isAbsolute() && IsTemporaryName(QFileInfo(temporary).fileName())
            && ::lstat(path.constData(), &info) == 0 && S_ISREG(info.st_mode)) {
            if (!openFilesRead) {
                openFiles = OpenFiles();
                openFilesRead = true;
            }
            if (AnyOpenUnder(openFiles, QFileInfo(temporary).canonicalFilePath()))
                continue; // the record stays for a later start
            if (::unlink(path.constData()) == 0)
                ++removed;
        }
        record.remove();
    }
    return removed;
}

int KVRemoveStaleImportFolders(const QString &ATempFolder)
{
    const QDir dir(ATempFolder);
    static const QRegularExpression copyName(QStringLiteral("^kovrin-import-[A-Za-z0-9]{6}$"));
    QStringList candidates;
    for (const QString &name : dir.entryList({QStringLiteral("kovrin-import-*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        struct stat info {};
        // Only folders of this user, never a link to somewhere else.
        if (copyName.match(name).hasMatch() && ::lstat(QFile::encodeName(path).constData(), &info) == 0
            && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
            candidates << path;
    }
    if (candidates.isEmpty())
        return 0;
    const QStringList openFiles = OpenFiles();
    int removed = 0;
    for (const QString &path : std::as_const(candidates)) {
        // A running import holds its copy open from the moment it copies.
        if (AnyOpenUnder(openFiles, QFileInfo(path).canonicalFilePath()) || AnyOpenUnder(openFiles, path))
            continue;
        const QDir copy(path);
        bool locked = false;
        for (const QString &file : copy.entryList(QDir::Files | QDir::Hidden))
            locked = locked || Locked(copy.filePath(file));
        if (!locked && QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}

void KVRemoveStartUpLeftovers(const QString &AProgramFolder)
{
    if (!AProgramFolder.isEmpty()) {
        const QString records = QDir(AProgramFolder).filePath(QStringLiteral(".kovrin-temporaries"));
        KVRemoveStaleTemporaryFiles(records);
        KVSetTemporaryFileRecordFolder(records);
    }
    KVRemoveStaleImportFolders(QDir::tempPath());
}
