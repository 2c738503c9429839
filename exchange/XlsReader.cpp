/*
 * Reads one worksheet of an Excel 97-2003 workbook into a TKVExportGrid through the freexl
 * library, each cell as the text it shows. KVReadXls checks the file size and, with a
 * metadata-only open, the cells of all sheets. It then opens the file for its cells, takes the
 * sheet that KVXlsSelectedSheet finds by parsing the compound file itself, checks it against
 * KVSheetLimits and copies its cells. Failures leave through Fail as EFileError, and TFreeXlHandle
 * closes each handle on the way out.
 */
#include "exchange/XlsReader.h"

#include "exchange/ExportGrid.h"
#include "exchange/SheetLimits.h"
#include "model/Errors.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <QtEndian>

#include <freexl.h>

#include <cmath>

namespace {

// Closes the reader's handle however reading ends.
class TFreeXlHandle
{
public:
    ~TFreeXlHandle()
    {
        if (Handle)
            freexl_close(Handle);
    }
    const void *Handle = nullptr;
};

// Errors of the compound-file layer share one message; unlisted codes keep their number in the
// text.
QString ReaderErrorText(int ACode)
{
    switch (ACode) {
    case FREEXL_FILE_NOT_FOUND: return QStringLiteral("файл не найден");
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("недостаточно памяти");
    case FREEXL_BIFF_PASSWORD: return QStringLiteral("книга защищена паролем");
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("файл не является книгой Excel 97-2003 или поврежден");
    default: return QStringLiteral("содержимое книги повреждено или не поддерживается (код %1)").arg(ACode);
    }
}

[[noreturn]] void Fail(const QString &AFileName, const QString &AReason)
{
    throw EFileError(QStringLiteral("Не удалось открыть книгу \"%1\": %2.")
                         .arg(QFileInfo(AFileName).fileName(), AReason));
}

QLocale DisplayLocale()
{
    // Group separators are dropped so that a number reads as one token; the decimal sign stays
    // regional.
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString CellText(const QLocale &ALocale, const FreeXL_CellValue &AValue)
{
    // Dates, times and date-times arrive as text; each is parsed and shown in the short format, or
    // passed on unchanged when it does not parse.
    const auto text = [&AValue] { return QString::fromUtf8(AValue.value.text_value); };
    switch (AValue.type) {
    case FREEXL_CELL_INT: return ALocale.toString(AValue.value.int_value);
    case FREEXL_CELL_DOUBLE: return KVXlsNumberText(AValue.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return text();
    case FREEXL_CELL_DATE: {
        const QDate date = QDate::fromString(text(), Qt::ISODate);
        return date.isValid() ? ALocale.toString(date, QLocale::ShortFormat) : text();
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime moment = QDateTime::fromString(text(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return moment.isValid() ? ALocale.toString(moment, QLocale::ShortFormat) : text();
    }
    case FREEXL_CELL_TIME: {
        const QTime time = QTime::fromString(text(), QStringLiteral("HH:mm:ss"));
        return time.isValid() ? ALocale.toString(time, QLocale::ShortFormat) : text();
    }
    default: return QString();
    }
}

// The stream AName of a compound file, or an empty array when the file is
// not one or the stream cannot be followed. Chains are cut at the file's
// size, so a damaged file cannot loop.
QByteArray CompoundStream(const QByteArray &AFile, const QString &AName)
{
    // Reads past the end give 0 for 16 bits, which fails the shift check, and 0xFFFFFFFF for 32
    // bits, which is above every sector number and so ends any chain or loop.
    const auto u16 = [&AFile](qsizetype AAt) {
        return AAt + 2 <= AFile.size() ? qFromLittleEndian<quint16>(AFile.constData() + AAt) : quint16(0);
    };
    const auto u32 = [&AFile](qsizetype AAt) {
        return AAt + 4 <= AFile.size() ? qFromLittleEndian<quint32>(AFile.constData() + AAt) : quint32(0xFFFFFFFF);
    };
    if (AFile.size() < 512 || !AFile.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return {};
    const int shift = u16(0x1E);
    if (shift != 9 && shift != 12)
        return {};
    // Sectors are 512 or 4096 bytes, and sector n starts at (n + 1) × size, past the header:
    // sector 3 of 512 bytes starts at 2048. A 10240-byte file gives maxSectors 21, so numbers 0 to
    // 20 pass.
    const qsizetype sectorSize = qsizetype(1) << shift;
    const qsizetype maxSectors = AFile.size() / sectorSize + 1;
    const auto sectorAt = [&](quint32 ASector) { return (qsizetype(ASector) + 1) * sectorSize; };

    QVector<quint32> fatSectors;
    // The header lists 109 FAT sectors; more come from DIFAT sectors, each with sectorSize / 4 − 1
    // numbers and the next DIFAT sector in its last four bytes. The walk stops past the file or at
    // twice maxSectors numbers, so a looping chain ends.
    for (int i = 0; i < 109; ++i)
        fatSectors.append(u32(0x4C + i * 4));
    for (quint32 difat = u32(0x44); difat < quint32(maxSectors) && fatSectors.size() < maxSectors * 2;) {
        const qsizetype at = sectorAt(difat);
        for (qsizetype i = 0; i < sectorSize / 4 - 1; ++i)
            fatSectors.append(u32(at + i * 4));
        difat = u32(at + sectorSize - 4);
    }
    QVector<quint32> fat;
    for (quint32 sector : fatSectors) {
        if (sector >= quint32(maxSectors))
            continue;
        const qsizetype at = sectorAt(sector);
        for (qsizetype i = 0; i < sectorSize / 4; ++i)
            fat.append(u32(at + i * 4));
    }
    // Follows links from AStart through ATable while they stay inside it, for at most as many
    // steps as it has entries, so a cycle ends; ARead turns a sector number into bytes.
    const auto chain = [&](quint32 AStart, const QVector<quint32> &ATable, const auto &ARead) {
        QByteArray bytes;
        int steps = 0;
        for (quint32 s = AStart; s < quint32(ATable.size()) && steps < ATable.size(); s = ATable.at(s), ++steps)
            bytes += ARead(s);
        return bytes;
    };
    const auto readSector = [&](quint32 ASector) { return AFile.mid(sectorAt(ASector), sectorSize); };

    const QByteArray directory = chain(u32(0x30), fat, readSector);
    QByteArray rootStream;
    // Entries are 128 bytes; the name's byte length at offset 64 counts its terminating zero,
    // hence /2 − 1 characters, at most 31.
    for (qsizetype at = 0; at + 128 <= directory.size(); at += 128) {
        const int nameBytes = qMin<int>(qFromLittleEndian<quint16>(directory.constData() + at + 64), 64);
        const QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(directory.constData() + at),
                                                qMax(0, nameBytes / 2 - 1));
        const quint8 type = quint8(directory.at(at + 66));
        const quint32 start = qFromLittleEndian<quint32>(directory.constData() + at + 116);
        const quint32 size = qFromLittleEndian<quint32>(directory.constData() + at + 120);
        // The root entry's chain holds the mini sectors of small streams; it is kept for the
        // entries after it.
        if (type == 5) {
            rootStream = chain(start, fat, readSector);
            continue;
        }
        if (type != 2 || name.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        // A stream at least as long as the header value at 0x38 lies in ordinary sectors; a
        // shorter one lies in 64-byte mini sectors of the root stream, linked through the mini
        // FAT. Both are cut to the stored size, since last sectors are padded.
        if (size >= u32(0x38))
            return chain(start, fat, readSector).left(size);
        QVector<quint32> miniFat;
        const QByteArray miniFatBytes = chain(u32(0x3C), fat, readSector);
        for (qsizetype i = 0; i + 4 <= miniFatBytes.size(); i += 4)
            miniFat.append(qFromLittleEndian<quint32>(miniFatBytes.constData() + i));
        const QByteArray stream = chain(start, miniFat, [&rootStream](quint32 ASector) {
            return rootStream.mid(qsizetype(ASector) * 64, 64);
        });
        return stream.left(size);
    }
    return {};
}

} // namespace

int KVXlsSelectedSheet(const QString &AFileName)
{
    QFile file(AFileName);
    // Any failure here means no selection, not an error: KVReadXls then takes the first sheet and
    // reports its own errors.
    if (file.size() > KVSheetLimits::MaxXlsFileBytes || !file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    QByteArray book = CompoundStream(bytes, QStringLiteral("Workbook"));
    if (book.isEmpty())
        book = CompoundStream(bytes, QStringLiteral("Book"));
    // The workbook globals: the sheets in tab order (BOUNDSHEET, type 0 for
    // a worksheet) and the selected tab (WINDOW1), up to their EOF.
    QVector<bool> worksheet;
    int selectedTab = 0;
    // A record is a 16-bit type and a 16-bit length, then its data; one running past the stream
    // ends the scan as EOF does.
    for (qsizetype at = 0; at + 4 <= book.size();) {
        const quint16 type = qFromLittleEndian<quint16>(book.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(book.constData() + at + 2);
        const qsizetype data = at + 4;
        if (type == 0x000A || data + length > book.size())
            break;
        if (type == 0x0085 && length >= 6)
            worksheet.append(quint8(book.at(data + 5)) == 0);
        else if (type == 0x003D && length >= 12)
            selectedTab = qFromLittleEndian<quint16>(book.constData() + data + 10);
        at = data + length;
    }
    // A tab past the list or not a worksheet gives 0; otherwise only worksheets before it count:
    // tabs worksheet, other, worksheet with tab 2 selected give 1.
    if (selectedTab >= worksheet.size() || !worksheet.at(selectedTab))
        return 0;
    int index = 0;
    for (int i = 0; i < selectedTab; ++i)
        index += worksheet.at(i) ? 1 : 0;
    return index;
}

QString KVXlsNumberText(double AValue)
{
    const QLocale locale = DisplayLocale();
    const double magnitude = std::fabs(AValue);
    // Fixed notation for 0 and for magnitudes from 0.0001 to below 1e15, with the fewest digits
    // that give back the value; other values take the general form, which may use an exponent.
    if (AValue == 0 || (magnitude >= 1e-4 && magnitude < 1e15))
        return locale.toString(AValue, 'f', QLocale::FloatingPointShortest);
    return locale.toString(AValue, 'g', QLocale::FloatingPointShortest);
}

TKVExportGrid KVReadXls(const QString &AFileName)
{
    // The reader takes the whole file into memory, and more for its cells.
    if (QFileInfo(AFileName).size() > KVSheetLimits::MaxXlsFileBytes)
        Fail(AFileName, QStringLiteral("файл слишком велик (больше %1 МБ)").arg(KVSheetLimits::MaxXlsFileBytes >> 20));
    // The reader keeps a slot for every cell of every worksheet's rectangle
    // once it opens the file for its cells; the rectangles are looked at
    // first, without the cells.
    {
        // When this open or the sheet count fails, cells stays 0 and the full open below reports
        // the problem.
        TFreeXlHandle info;
        unsigned sheets = 0;
        qint64 cells = 0;
        if (freexl_open_info(QFile::encodeName(AFileName).constData(), &info.Handle) == FREEXL_OK
            && freexl_get_info(info.Handle, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK) {
            // Sheets that cannot be selected or measured add nothing; a book whose sheets together
            // pass 4 × MaxCells, 16 000 000 cells, is refused before any cell is loaded.
            for (unsigned i = 0; i < sheets && i < 65536; ++i) {
                unsigned sheetRows = 0;
                unsigned short sheetCols = 0;
                if (freexl_select_active_worksheet(info.Handle, quint16(i)) == FREEXL_OK
                    && freexl_worksheet_dimensions(info.Handle, &sheetRows, &sheetCols) == FREEXL_OK)
                    cells += qint64(sheetRows) * sheetCols;
            }
        }
        if (cells > 4 * KVSheetLimits::MaxCells)
            Fail(AFileName, QStringLiteral("книга слишком велика (%1 ячеек на листах)").arg(cells));
    }
    TFreeXlHandle file;
    int rc = freexl_open(QFile::encodeName(AFileName).constData(), &file.Handle);
    if (rc != FREEXL_OK)
        Fail(AFileName, ReaderErrorText(rc));
    unsigned sheetCount = 0;
    if (freexl_get_info(file.Handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0)
        Fail(AFileName, QStringLiteral("в книге нет ни одного листа"));
    // An index outside the reader's sheet count falls back to the first sheet.
    int sheet = KVXlsSelectedSheet(AFileName);
    if (sheet < 0 || unsigned(sheet) >= sheetCount)
        sheet = 0;
    rc = freexl_select_active_worksheet(file.Handle, quint16(sheet));
    unsigned rows = 0;
    unsigned short cols = 0;
    if (rc == FREEXL_OK)
        rc = freexl_worksheet_dimensions(file.Handle, &rows, &cols);
    if (rc != FREEXL_OK)
        Fail(AFileName, ReaderErrorText(rc));
    // Rows are checked alone, then the rectangle: 1 000 000 rows × 5 columns is 5 000 000 cells,
    // over MaxCells, and is refused.
    if (rows > unsigned(KVSheetLimits::MaxRows))
        Fail(AFileName, KVSheetLimits::TooManyRows());
    if (qint64(rows) * cols > KVSheetLimits::MaxCells)
        Fail(AFileName, KVSheetLimits::TooManyCells(QStringLiteral("лист"), rows, cols));

    TKVExportGrid grid(cols, int(rows));
    const char *name = nullptr;
    if (freexl_get_worksheet_name(file.Handle, quint16(sheet), &name) == FREEXL_OK && name)
        grid.Title = QString::fromUtf8(name);
    // The reader does not give the stored widths: a width that shows a
    // usual name or price, wider for the first and third columns, which hold
    // names and notes on a price list.
    for (int c = 0; c < cols; ++c)
        grid.SetColWidth(c, c == 0 ? 200 : c == 2 ? 300 : 100);
    // The text total grows as cells are read, so a sheet of huge texts stops at the first cell
    // passing MaxTextChars, not after the grid is full.
    const QLocale locale = DisplayLocale();
    qint64 chars = 0;
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            rc = freexl_get_cell_value(file.Handle, r, c, &value);
            if (rc != FREEXL_OK)
                Fail(AFileName, ReaderErrorText(rc));
            if (value.type == FREEXL_CELL_NULL)
                continue;
            const QString text = CellText(locale, value);
            chars += text.size();
            if (chars > KVSheetLimits::MaxTextChars)
                Fail(AFileName, KVSheetLimits::TooMuchText());
            grid.SetText(c, int(r), text);
        }
    return grid;
}
