#pragma once

#include <QString>
#include <QtGlobal>

// What the sheet readers (.csv, .xlsx, .xls) take into a grid at most. The
// grid keeps every cell of the used rectangle (about 50 bytes each, text
// aside), so these bound what reading any file can ask of memory: well
// under 1 GB. A reader counts while it reads and stops at the first limit
// passed, so a hostile file is refused before it is read whole.
namespace KVSheetLimits {

constexpr int MaxRows = 1048576;                     // as many as a worksheet has
constexpr int MaxCols = 16384;                       // likewise
constexpr qint64 MaxCells = qint64(4) * 1000 * 1000; // the rectangle: rows × columns
constexpr qint64 MaxTextChars = qint64(64) * 1000 * 1000; // the texts of all cells together
// No part of a workbook's archive comes near this unpacked; a larger one is
// taken for a damaged or hostile archive.
constexpr qint64 MaxPartBytes = qint64(256) * 1024 * 1024;
// An .xls workbook is read whole by its reader.
constexpr qint64 MaxXlsFileBytes = qint64(256) * 1024 * 1024;

inline QString TooManyRows()
{
    return QStringLiteral("в файле больше %1 строк").arg(MaxRows);
}
inline QString TooManyCols()
{
    return QStringLiteral("в строке больше %1 столбцов").arg(MaxCols);
}
// AWhat: "файл" for a text file, "лист" for a workbook's sheet.
inline QString TooManyCells(const QString &AWhat, qint64 ARows, qint64 ACols)
{
    return QStringLiteral("%1 слишком велик (%2 строк, %3 столбцов; допускается не больше %4 ячеек)")
        .arg(AWhat)
        .arg(ARows)
        .arg(ACols)
        .arg(MaxCells);
}
inline QString TooMuchText()
{
    return QStringLiteral("текст ячеек длиннее %1 символов").arg(MaxTextChars);
}

} // namespace KVSheetLimits
