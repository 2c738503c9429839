#include "db/KVDatabaseFile.h"

#include "model/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Layout of the first two pages (all numbers little-endian on this machine,
// as the engine writes them).
constexpr unsigned PageTypeHeader = 1;
constexpr unsigned PageTypeInventory = 2;
constexpr qint64 OffsetPageSize = 16;  // header: page size, 16 bits
constexpr qint64 OffsetOdsVersion = 18; // header: ODS major | 0x8000, 16 bits
constexpr qint64 OffsetNextHeader = 24; // header: first page of the next file, 32 bits
constexpr qint64 OffsetOdsMinor = 64;   // header: ODS minor, 16 bits
constexpr unsigned OdsEngineFlag = 0x8000;
constexpr qint64 OffsetPagesUsed = 24;  // inventory: pages in use from the start, 32 bits
constexpr qint64 OffsetInventoryBits = 28;
constexpr qint64 HeaderBytes = 72;

quint32 Read16(const unsigned char *AData) { return quint32(AData[0]) | quint32(AData[1]) << 8; }
quint32 Read32(const unsigned char *AData)
{
    return quint32(AData[0]) | quint32(AData[1]) << 8 | quint32(AData[2]) << 16 | quint32(AData[3]) << 24;
}

bool ValidPageSize(quint32 ASize)
{
    return ASize >= 1024 && ASize <= 32768 && (ASize & (ASize - 1)) == 0;
}

// Reads exactly ACount bytes at AOffset; false on a short read or an error
// (errno then tells which; 0 for a short read).
bool ReadAt(int AFd, qint64 AOffset, unsigned char *ABuffer, qint64 ACount)
{
    qint64 done = 0;
    while (done < ACount) {
        const ssize_t got = ::pread(AFd, ABuffer + done, size_t(ACount - done), off_t(AOffset + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0) {
            errno = 0;
            return false;
        }
        done += got;
    }
    return true;
}

class TFd
{
public:
    explicit TFd(int AFd) : FFd(AFd) {}
    ~TFd()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Get() const { return FFd; }

private:
    int FFd;
};

QString Native(const QString &AFileName)
{
    return QDir::toNativeSeparators(AFileName);
}

} // namespace

TKVDatabaseHeader KVReadDatabaseHeader(const QString &AFileName)
{
    TKVDatabaseHeader header;
    auto verdict = [&header](TKVHeaderVerdict AVerdict, int AOsError = 0) {
        header.Verdict = AVerdict;
        header.OsError = AOsError;
        return header;
    };
    // Non-blocking, so that a FIFO does not wait for a writer.
    const TFd fd(::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0)
        return verdict(errno == ENOENT ? TKVHeaderVerdict::Missing : TKVHeaderVerdict::Unreadable, errno);
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0)
        return verdict(TKVHeaderVerdict::Unreadable, errno);
    if (!S_ISREG(info.st_mode))
        return verdict(TKVHeaderVerdict::NotADatabase);
    header.FileSize = qint64(info.st_size);

    unsigned char first[HeaderBytes] = {};
    if (!ReadAt(fd.Get(), 0, first, HeaderBytes)) {
        if (errno != 0)
            return verdict(TKVHeaderVerdict::Unreadable, errno);
        // Too short to hold a header: a database cut short, or anything else.
        return verdict(header.FileSize > 0 && first[0] == PageTypeHeader ? TKVHeaderVerdict::CutShort
                                                                          : TKVHeaderVerdict::NotADatabase);
    }
    const quint32 pageSize = Read16(first + OffsetPageSize);
    const quint32 ods = Read16(first + OffsetOdsVersion);
    if (first[0] != PageTypeHeader || !ValidPageSize(pageSize) || (ods & OdsEngineFlag) == 0)
        return verdict(TKVHeaderVerdict::NotADatabase);
    header.PageSize = pageSize;
    header.OdsMajor = ods & ~OdsEngineFlag;
    header.OdsMinor = Read16(first + OffsetOdsMinor);
    if (header.OdsMajor != KVEngineOdsMajor)
        return verdict(TKVHeaderVerdict::WrongOds);

    // The pages in use should all be there. The first inventory page has a
    // bit for each of its pages from page 0 (set: free) and counts how far
    // pages were ever handed out. That count runs ahead of the file when
    // the engine reserved pages it then could not write (a full disk);
    // those it took back are free, and the file is whole. Pages in use past
    // the end are missing from a copy cut short, and may be unwritten
    // reserved ones: the engine decides. A database of several files (a
    // next header page named) or one beyond the first inventory page is not
    // measured.
    header.ExpectedSize = 2 * qint64(pageSize);
    if (header.FileSize < header.ExpectedSize)
        return verdict(TKVHeaderVerdict::CutShort);
    QByteArray inventory(int(pageSize), Qt::Uninitialized);
    auto *page = reinterpret_cast<unsigned char *>(inventory.data());
    if (!ReadAt(fd.Get(), pageSize, page, pageSize))
        return verdict(errno != 0 ? TKVHeaderVerdict::Unreadable : TKVHeaderVerdict::CutShort, errno);
    if (page[0] != PageTypeInventory)
        return verdict(TKVHeaderVerdict::NotADatabase);
    const quint64 pagesHandedOut = Read32(page + OffsetPagesUsed);
    const quint64 pagesPerInventory = quint64(pageSize - OffsetInventoryBits) * 8;
    if (Read32(first + OffsetNextHeader) == 0 && pagesHandedOut <= pagesPerInventory) {
        const unsigned char *bits = page + OffsetInventoryBits;
        quint64 pagesInUse = 0; // one past the last page in use
        for (quint64 number = pagesHandedOut; number > 0; --number) {
            if ((bits[(number - 1) / 8] & (1u << ((number - 1) % 8))) == 0) {
                pagesInUse = number;
                break;
            }
        }
        header.ExpectedSize = std::max<qint64>(header.ExpectedSize, qint64(pagesInUse * pageSize));
        if (header.FileSize < header.ExpectedSize)
            return verdict(TKVHeaderVerdict::PagesPastTheEnd);
    }
    return verdict(TKVHeaderVerdict::Ok);
}

TKVHeaderVerdict KVRequireDatabaseHeader(const QString &AFileName)
{
    const TKVDatabaseHeader header = KVReadDatabaseHeader(AFileName);
    const QString name = Native(AFileName);
    const QString reason = QString::fromLocal8Bit(std::strerror(header.OsError));
    switch (header.Verdict) {
    case TKVHeaderVerdict::Ok:
    case TKVHeaderVerdict::PagesPastTheEnd:
        return header.Verdict;
    case TKVHeaderVerdict::Missing:
    case TKVHeaderVerdict::Unreadable:
        throw EDatabaseError(QStringLiteral("Не удалось открыть файл %1: %2").arg(name, reason),
                             {isc_io_error, isc_io_open_err}, {QStringLiteral("open"), name}, header.OsError);
    case TKVHeaderVerdict::NotADatabase:
        throw EDatabaseError(QStringLiteral("Файл %1 не является базой данных: его первые страницы не страницы "
                                            "заголовка и учёта страниц базы данных").arg(name),
                             {isc_bad_db_format}, {name}, 0);
    case TKVHeaderVerdict::WrongOds:
        throw EDatabaseError(QStringLiteral("Файл %1 имеет структуру на диске версии %2.%3, сервер базы данных "
                                            "работает с версией %4")
                                 .arg(name, QString::number(header.OdsMajor), QString::number(header.OdsMinor),
                                      QString::number(KVEngineOdsMajor)),
                             {isc_wrong_ods}, {name}, 0);
    case TKVHeaderVerdict::CutShort:
        throw EDatabaseError(QStringLiteral("Файл %1 короче, чем требуют его страницы: %2 байт, нужно не менее %3")
                                 .arg(name, QString::number(header.FileSize),
                                      QString::number(std::max(header.ExpectedSize, qint64(HeaderBytes)))),
                             {isc_io_error, isc_io_read_err}, {QStringLiteral("read"), name}, 0);
    }
    return header.Verdict;
}

QString KVCanonicalDatabasePath(const QString &AFileName)
{
    const QFileInfo info(AFileName);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool KVDatabaseFileMissing(const QString &AFileName)
{
    struct stat info;
    if (AFileName.isEmpty())
        return true;
    if (::stat(QFile::encodeName(AFileName).constData(), &info) == 0)
        return false;
    return errno == ENOENT || errno == ENOTDIR;
}

QString KVDatabaseLockFileName(const QString &ADataBaseFileName)
{
    return ADataBaseFileName + QStringLiteral(".dblock");
}

bool KVDatabaseLockFileTaken(const QString &ADataBaseFileName)
{
    struct stat info;
    return ::lstat(QFile::encodeName(KVDatabaseLockFileName(ADataBaseFileName)).constData(), &info) == 0;
}
