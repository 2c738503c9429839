/*
 * Picks the reader of a price list file by its first bytes and, failing that, by its extension,
 * and picks the writer by extension alone. Reading goes from KVReadSheetFile through
 * KVSheetFileKind and Signature to one of three readers, and each reader raises its own
 * EFileError.
 */
#include "exchange/SheetFile.h"

#include "exchange/CsvReader.h"
#include "exchange/ExportGrid.h"
#include "exchange/XlsReader.h"
#include "exchange/XlsWriter.h"
#include "exchange/XlsxReader.h"
#include "exchange/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of a regular file; nothing for anything else (a pipe is
// not opened for reading, so it cannot block).
QByteArray Signature(const QString &AFileName)
{
    // O_NONBLOCK keeps open from waiting on a pipe with no writer; the type check below then skips
    // anything that is not a regular file.
    const int fd = ::open(QFile::encodeName(AFileName).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(8);
        const ssize_t got = ::read(fd, bytes.data(), size_t(bytes.size()));
        // A short file gives fewer bytes and a failed read (-1) gives none, so the signature
        // checks simply fail.
        bytes.resize(got > 0 ? qsizetype(got) : 0);
    }
    ::close(fd);
    return bytes;
}

} // namespace

TKVSheetFileKind KVSheetFileKind(const QString &AFileName)
{
    const QByteArray head = Signature(AFileName);
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return sfkXls;
    if (head.startsWith("PK\x03\x04"))
        return sfkXlsx;
    // Reached only when neither signature matches, so a workbook named .csv is still read as a
    // workbook.
    const QString suffix = QFileInfo(AFileName).suffix().toLower();
    if (suffix == u"xls")
        return sfkXls;
    if (suffix == u"xlsx" || suffix == u"xlsm")
        return sfkXlsx;
    return sfkCsv;
}

TKVExportGrid KVReadSheetFile(const QString &AFileName)
{
    switch (KVSheetFileKind(AFileName)) {
    case sfkXls: return KVReadXls(AFileName);
    case sfkXlsx: return KVReadXlsx(AFileName);
    case sfkCsv: break;
    }
    return KVReadCsv(AFileName);
}

void KVWriteSheetFile(const TKVExportGrid &AGrid, const QString &AFileName)
{
    // Only the suffix counts here, case ignored: "xlsm", which reading takes as Excel 2007+, is
    // written as Excel 97-2003.
    if (QFileInfo(AFileName).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        KVWriteXlsx(AGrid, AFileName);
    else
        KVWriteXls(AGrid, AFileName);
}
