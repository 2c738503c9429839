#include "core/SafeFile.h"

#include "core/KVStaleFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString SCannotCreate = QStringLiteral("Не удалось создать файл %1: %2");
const QString SCannotWrite = QStringLiteral("Не удалось записать файл %1: %2");
const QString SCannotRead = QStringLiteral("Не удалось прочитать файл %1: %2");

qint64 GWriteLimitForTest = -1;

QString Shown(const QString &AFileName)
{
    return QDir::toNativeSeparators(AFileName);
}

// The reason a file that exists is not taken as a regular file.
QString NotRegularText(mode_t AMode)
{
    return S_ISDIR(AMode) ? QStringLiteral("это папка, а не файл")
                          : QStringLiteral("это не обычный файл (канал, сокет или устройство)");
}

} // namespace

QString KVSystemErrorText(int AErrno)
{
    switch (AErrno) {
    case ENOSPC:
        return QStringLiteral("на диске нет свободного места");
    case EDQUOT:
        return QStringLiteral("исчерпана дисковая квота");
    case EACCES:
        return QStringLiteral("нет прав доступа");
    case EPERM:
        return QStringLiteral("операция не разрешена");
    case EROFS:
        return QStringLiteral("носитель доступен только для чтения");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EFBIG:
        return QStringLiteral("файл слишком велик");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case ETXTBSY:
        return QStringLiteral("файл занят");
    default:
        return QString::fromLocal8Bit(std::strerror(AErrno));
    }
}

void KVSetSafeFileWriteLimitForTest(qint64 ABytes)
{
    GWriteLimitForTest = ABytes;
}

// ---------------------------------------------------------------- TKVSafeFile

struct TKVSafeFile::TPrivate
{
    // Opened unbuffered: every write goes straight to the temporary file
    // through its descriptor, so no failure can hide in a buffer that is
    // flushed later.
    std::unique_ptr<QSaveFile> File;
    int Handle = -1;
    qint64 Written = 0;
    qint64 Limit = -1;
};

TKVSafeFile::TKVSafeFile(const QString &AFileName) : D(new TPrivate), FFileName(AFileName) {}

TKVSafeFile::~TKVSafeFile()
{
    Cancel();
}

void TKVSafeFile::Fail(const QString &AFormat, const QString &AReason, int AErrno)
{
    // The first failure is the one to report.
    if (FErrorText.isEmpty()) {
        FErrorText = AFormat.arg(Shown(FFileName), AReason);
        FErrorCode = AErrno;
    }
}

void TKVSafeFile::FailErrno(const QString &AFormat, int AErrno)
{
    Fail(AFormat, KVSystemErrorText(AErrno), AErrno);
}

bool TKVSafeFile::Open()
{
    if (isOpen() || D->File)
        return false;
    FErrorText.clear();
    FErrorCode = 0;
    const QByteArray path = QFile::encodeName(FFileName);
    struct stat old {};
    const bool exists = ::stat(path.constData(), &old) == 0;
    if (!exists && errno != ENOENT) {
        FailErrno(SCannotWrite, errno);
        return false;
    }
    if (exists && !S_ISREG(old.st_mode)) {
        Fail(SCannotWrite, NotRegularText(old.st_mode), S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    if (exists && ::access(path.constData(), W_OK) != 0) {
        FailErrno(SCannotWrite, errno);
        return false;
    }

    auto file = std::make_unique<QSaveFile>(FFileName);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // errno still holds the reason the temporary file was refused.
        const int error = errno;
        if (error != 0)
            FailErrno(SCannotCreate, error);
        else
            Fail(SCannotCreate, file->errorString());
        return false;
    }
    D->Handle = file->handle();
    if (exists) {
        // Owner first: changing it may clear set-id bits that the mode
        // then restores. A user who may not give the file away keeps it.
        if (::fchown(D->Handle, old.st_uid, old.st_gid) != 0) {
            // Not an error: the new file belongs to the user who wrote it.
        }
        if (::fchmod(D->Handle, old.st_mode & 07777) != 0) {
            // Not an error either: the temporary file keeps the mode that
            // the save file copied from the target.
        }
    }
    D->File = std::move(file);
    D->Written = 0;
    D->Limit = GWriteLimitForTest;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
}

bool TKVSafeFile::Write(const QByteArray &ABytes)
{
    return write(ABytes) == ABytes.size() && FErrorText.isEmpty();
}

qint64 TKVSafeFile::readData(char *AData, qint64 AMaxSize)
{
    Q_UNUSED(AData) Q_UNUSED(AMaxSize)
    return -1;
}

qint64 TKVSafeFile::writeData(const char *AData, qint64 ASize)
{
    if (!D->File || !FErrorText.isEmpty())
        return -1;
    qint64 done = 0;
    while (done < ASize) {
        qint64 chunk = ASize - done;
        if (D->Limit >= 0) {
            chunk = qMin(chunk, D->Limit - D->Written);
            if (chunk <= 0) {
                FailErrno(SCannotWrite, ENOSPC);
                return -1;
            }
        }
        const ssize_t written = ::write(D->Handle, AData + done, size_t(chunk));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            FailErrno(SCannotWrite, written < 0 ? errno : ENOSPC);
            return -1;
        }
        done += written;
        D->Written += written;
    }
    return done;
}

bool TKVSafeFile::Commit()
{
    if (!D->File) {
        Fail(SCannotWrite, QStringLiteral("файл не был открыт для записи"));
        return false;
    }
    if (!FErrorText.isEmpty()) {
        Cancel();
        return false;
    }
    // Data the system still holds may fail to reach the disk (a network
    // file system, a thin volume): only what the sync confirmed replaces the
    // old file. A file system that cannot sync says so with EINVAL.
    if (::fsync(D->Handle) != 0 && errno != EINVAL && errno != ENOTSUP) {
        FailErrno(SCannotWrite, errno);
        Cancel();
        return false;
    }
    errno = 0;
    if (!D->File->commit()) {
        // errno holds the reason the rename was refused, when it had one.
        Fail(SCannotWrite, D->File->errorString(), errno);
        Cancel();
        return false;
    }
    D->File.reset();
    D->Handle = -1;
    QIODevice::close();
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFileInfo(FFileName).canonicalFilePath()).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TKVSafeFile::Cancel()
{
    // A save file destroyed before its commit removes its temporary file.
    D->File.reset();
    D->Handle = -1;
    if (isOpen())
        QIODevice::close();
}

// ---------------------------------------------------------------- TKVSafePathFile

TKVSafePathFile::TKVSafePathFile(const QString &AFileName) : FFileName(AFileName) {}

TKVSafePathFile::~TKVSafePathFile()
{
    Cancel();
}

void TKVSafePathFile::FailWith(const QString &AFormat, const QString &AReason, int AErrno)
{
    if (FErrorText.isEmpty()) {
        FErrorText = AFormat.arg(Shown(FFileName), AReason);
        FErrorCode = AErrno;
    }
}

void TKVSafePathFile::Fail(const QString &AReason, int AErrno)
{
    FailWith(SCannotWrite, AReason, AErrno);
}

bool TKVSafePathFile::Open()
{
    if (!FTemporary.isEmpty())
        return false;
    FErrorText.clear();
    FErrorCode = 0;
    struct stat old {};
    FTargetExists = ::stat(QFile::encodeName(FFileName).constData(), &old) == 0;
    if (!FTargetExists && errno != ENOENT) {
        FailWith(SCannotWrite, KVSystemErrorText(errno), errno);
        return false;
    }
    if (FTargetExists && !S_ISREG(old.st_mode)) {
        FailWith(SCannotWrite, NotRegularText(old.st_mode), S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    if (FTargetExists && ::access(QFile::encodeName(FFileName).constData(), W_OK) != 0) {
        FailWith(SCannotWrite, KVSystemErrorText(errno), errno);
        return false;
    }
    // A symbolic link stays: the file it points to is replaced.
    FTarget = FTargetExists ? QFileInfo(FFileName).canonicalFilePath() : QFileInfo(FFileName).absoluteFilePath();
    const QFileInfo target(FTarget);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target.absolutePath() + QStringLiteral("/.") + target.fileName()
                           + QStringLiteral(".%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        // Mode 0666 less the umask: what a new file of the user gets.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            FTemporary = name;
            // A run killed while writing leaves the temporary; the record
            // lets the next start remove it.
            FRecord = KVRecordTemporaryFile(name);
            return true;
        }
        if (errno != EEXIST) {
            FailWith(SCannotCreate, KVSystemErrorText(errno), errno);
            return false;
        }
    }
    FailWith(SCannotCreate, KVSystemErrorText(EEXIST), EEXIST);
    return false;
}

bool TKVSafePathFile::Commit()
{
    if (FTemporary.isEmpty()) {
        Fail(QStringLiteral("файл не был открыт для записи"));
        return false;
    }
    const QByteArray temporary = QFile::encodeName(FTemporary);
    const int fd = FErrorText.isEmpty() ? ::open(temporary.constData(), O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        if (FErrorText.isEmpty())
            Fail(KVSystemErrorText(errno), errno);
        Cancel();
        return false;
    }
    struct stat written {};
    if (::fstat(fd, &written) == 0 && GWriteLimitForTest >= 0 && written.st_size > GWriteLimitForTest)
        Fail(KVSystemErrorText(ENOSPC), ENOSPC);
    if (FErrorText.isEmpty() && ::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        Fail(KVSystemErrorText(errno), errno);
    struct stat old {};
    if (FErrorText.isEmpty() && FTargetExists && ::stat(QFile::encodeName(FTarget).constData(), &old) == 0) {
        // As for TKVSafeFile: owner first, then the mode; neither is an
        // error when the system refuses it.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        }
        if (::fchmod(fd, old.st_mode & 07777) != 0) {
        }
    }
    ::close(fd);
    if (FErrorText.isEmpty() && ::rename(temporary.constData(), QFile::encodeName(FTarget).constData()) != 0)
        Fail(KVSystemErrorText(errno), errno);
    if (!FErrorText.isEmpty()) {
        Cancel();
        return false;
    }
    FTemporary.clear();
    KVForgetTemporaryFile(FRecord);
    FRecord.clear();
    const QByteArray folder = QFile::encodeName(QFileInfo(FTarget).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void TKVSafePathFile::Cancel()
{
    if (!FTemporary.isEmpty())
        ::unlink(QFile::encodeName(FTemporary).constData());
    FTemporary.clear();
    KVForgetTemporaryFile(FRecord);
    FRecord.clear();
}

// ---------------------------------------------------------------- free functions

bool KVWriteFileSafely(const QString &AFileName, const QByteArray &ABytes, QString *AError)
{
    TKVSafeFile file(AFileName);
    const bool written = file.Open() && file.Write(ABytes) && file.Commit();
    if (AError)
        *AError = written ? QString() : file.ErrorText();
    return written;
}

bool KVReadRegularFile(const QString &AFileName, QByteArray &ABytes, QString *AError, bool *AExists)
{
    ABytes.clear();
    auto fail = [&](const QString &AReason, bool AThere) {
        if (AError)
            *AError = SCannotRead.arg(Shown(AFileName), AReason);
        if (AExists)
            *AExists = AThere;
        return false;
    };
    // Not blocking: opening a pipe for reading would otherwise wait for a
    // writer. Nothing is read before the type is known.
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return fail(KVSystemErrorText(error), error != ENOENT && error != ENOTDIR);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(KVSystemErrorText(error), true);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(NotRegularText(info.st_mode), true);
    }
    // One byte more than the size: the read that fills it is the end.
    QByteArray data(qMax<qint64>(info.st_size, 0) + 1, Qt::Uninitialized);
    qint64 used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t got = ::read(fd, data.data() + used, size_t(data.size() - used));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(fd);
            return fail(KVSystemErrorText(error), true);
        }
        if (got == 0)
            break;
        used += got;
    }
    ::close(fd);
    data.truncate(used);
    ABytes = data;
    if (AError)
        AError->clear();
    if (AExists)
        *AExists = true;
    return true;
}

bool KVOpenRegularFile(const QString &AFileName, QFile &AFile, QString *AError)
{
    const auto fail = [&](const QString &AReason) {
        if (AError)
            *AError = SCannotRead.arg(Shown(AFileName), AReason);
        return false;
    };
    // Not blocking while the type is unknown, as KVReadRegularFile.
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(KVSystemErrorText(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        const QString reason = S_ISREG(info.st_mode) || info.st_mode == 0 ? KVSystemErrorText(error)
                                                                          : NotRegularText(info.st_mode);
        ::close(fd);
        return fail(reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!AFile.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(AFile.errorString());
    }
    if (AError)
        AError->clear();
    return true;
}
