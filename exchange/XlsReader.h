#pragma once

#include <QString>

class TKVExportGrid;

// Reading of Excel 97-2003 workbooks (.xls) into the grid of the list
// export, one worksheet at a time.

// The text a cell shows in the regional settings of the program (the
// default QLocale): texts as stored, numbers in the general format (no
// group separators, the regional decimal sign, as many digits as the value
// needs), dates, times and date-times in the short format. Formula cells
// give their cached value, which the reader hands over as such.
QString KVXlsNumberText(double AValue);

// The worksheet the workbook marks as the selected tab, counted among its
// worksheets; 0 when the file marks none or it cannot be told.
int KVXlsSelectedSheet(const QString &AFileName);

// Reads the worksheet the workbook marks as selected (else the first) of
// AFileName into a grid: one grid cell per cell, the displayed text of each,
// the sheet's name as the title. Raises EFileError with a message for the
// user when the file is missing, not a workbook of that kind, damaged,
// protected or holds no worksheet; nothing is returned then.
TKVExportGrid KVReadXls(const QString &AFileName);
