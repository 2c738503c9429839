#pragma once

#include <QByteArray>
#include <QString>

class TKVExportGrid;

// Reading of Excel 2007+ workbooks (.xlsx: a zip archive of XML parts) into
// the grid of the list export, one worksheet at a time, as KVReadXls does
// for Excel 97-2003 workbooks.
//
// The worksheet read is the one the workbook marks as active (its view's
// active tab, else a sheet view marked as selected), else the first. Cells
// are placed by their references, gaps left empty. A cell shows its text as
// stored (shared strings with their rich-text runs joined, inline strings),
// numbers in the regional general format (KVXlsNumberText), booleans as
// "ИСТИНА" and "ЛОЖЬ", formula cells by their cached value, and numbers
// whose cell style has a date or time format (the built-in formats 14 to 22
// and 45 to 47, or a format of the workbook's own made of date and time
// parts) as short dates, times or date-times.
//
// Parts are unpacked as they are read, never whole; a part larger than
// KVSheetLimits::MaxPartBytes, or a sheet past the limits of rows, cells
// or characters, is refused as soon as that shows.

// Reads the bytes of a workbook. Raises EFileError with the reason (no file
// name) when they are not a readable workbook of that kind.
TKVExportGrid KVParseXlsx(const QByteArray &ABytes);

// Reads AFileName; the grid's title is the worksheet's name. Raises
// EFileError with a message for the user naming the file when the file is
// missing, not such a workbook, damaged or holds no worksheet.
TKVExportGrid KVReadXlsx(const QString &AFileName);
