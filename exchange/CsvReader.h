#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

class TKVExportGrid;

// Reading of price lists saved as text with separated values (.csv) into
// the grid of the list export, the same grid the workbook readers give.
//
// The encoding is told from the bytes: a byte order mark (UTF-8, UTF-16),
// else UTF-8 when the text is valid UTF-8, else windows-1251. The separator
// is the one of ';', ',' and tab that cuts the first lines into the same
// number of cells (a first line "sep=X" names it outright). A cell in
// double quotes may hold separators, line breaks and doubled quotes.
//
// The text is read a piece at a time; a file past the limits of
// KVSheetLimits (rows, columns, cells, characters) is refused as soon as
// the limit is passed, before the rest is read.

// The separator the text uses, by the rule above; ';' when none of the
// three cuts the first line.
QChar KVCsvSeparator(const QString &AText);

// The text of the file's bytes in the encoding told by the rule above.
QString KVCsvDecode(const QByteArray &ABytes);

// Cuts the bytes of a file into a grid titled ATitle. Raises EFileError with
// the reason (no file name) when the bytes are not such a text: empty,
// binary, or ending inside a quoted cell.
TKVExportGrid KVParseCsv(const QByteArray &ABytes, const QString &ATitle);

// Reads AFileName into a grid titled with the file's base name. Raises
// EFileError with a message for the user naming the file when it is
// missing, unreadable or not such a text.
TKVExportGrid KVReadCsv(const QString &AFileName);
