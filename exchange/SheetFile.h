#pragma once

#include <QString>

class TKVExportGrid;

// Price lists as the price import opens and saves them: Excel 97-2003
// (.xls), Excel 2007+ (.xlsx) and text with separated values (.csv).

enum TKVSheetFileKind { sfkXls, sfkXlsx, sfkCsv };

// The kind of a file, told by its first bytes (a compound file is an .xls
// workbook, a zip archive an .xlsx one), else by its extension; text of any
// other name is taken for separated values.
TKVSheetFileKind KVSheetFileKind(const QString &AFileName);

// Reads the active worksheet of a workbook, or a whole .csv file, into a
// grid. Raises EFileError with a message for the user naming the file when
// it cannot be read; nothing is returned then.
TKVExportGrid KVReadSheetFile(const QString &AFileName);

// Writes the grid as a workbook: Excel 2007+ when the name ends in ".xlsx",
// else Excel 97-2003. Raises EFileError; an old file stays as it was.
void KVWriteSheetFile(const TKVExportGrid &AGrid, const QString &AFileName);
