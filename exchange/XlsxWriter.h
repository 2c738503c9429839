#pragma once

#include <QString>

class TKVExportGrid;

// Excel 2007+ workbooks (.xlsx) of the list export and the price import:
// one worksheet named after the grid's title (as KVXlsSheetName makes it),
// every non-empty cell a text cell, column widths, row heights, bold,
// alignment, fills and borders as the grid holds them. Written with
// Debian's libxlsxwriter.

// The largest grid a worksheet holds, the header row included.
constexpr int KVXlsxMaxRows = 1048576;
constexpr int KVXlsxMaxCols = 16384;
// The longest text of one cell; longer texts are cut to it.
constexpr int KVXlsxMaxCellText = 32767;

// Writes the grid to AFileName through a temporary file beside it that
// replaces the old file only once complete and on disk (TKVSafePathFile).
// Raises EFileError on failure, the grid too large for a worksheet
// included; the old file then stays as it was.
void KVWriteXlsx(const TKVExportGrid &AGrid, const QString &AFileName);
