#pragma once

#include <QByteArray>
#include <QString>

class TKVExportGrid;

// Excel 97-2003 workbooks (BIFF8 in a compound file) of the list export: one
// worksheet named after the grid's title, every non-empty cell a text cell,
// column widths, fonts, alignment, fills and borders as the grid holds them.

// The largest grid a worksheet holds, the header row included.
constexpr int KVXlsMaxRows = 65536;
constexpr int KVXlsMaxCols = 256;
// The longest text of one cell; longer texts are cut to it.
constexpr int KVXlsMaxCellText = 32767;

// The "Workbook" stream of the grid. Raises EFileError when the grid is
// larger than a worksheet.
QByteArray KVBuildXlsWorkbook(const TKVExportGrid &AGrid);

// Column width in 1/256 of the width of a digit of the default font (7
// pixels), from a width in pixels.
quint16 KVXlsColumnWidth(int APixels);

// The worksheet's name: the title without the characters a sheet name may
// not hold, at most 31 characters; "Лист1" for an empty title.
QString KVXlsSheetName(const QString &ATitle);

// Writes the grid as a workbook to AFileName through a temporary file that
// replaces the old one only once complete and on disk (see SafeFile.h).
// Raises EFileError on failure; the old file then stays as it was.
void KVWriteXls(const TKVExportGrid &AGrid, const QString &AFileName);
