#pragma once

#include <QByteArray>
#include <QString>

class IKVProgress;
class TKVExportGrid;

// The HTML page of the list export: a table of the grid in windows-1251 with
// lines ended by CR LF, headed by the title and followed by a line that
// names the program with a link to its web site.

// The program's web site, the target of the page's foot link.
extern const QString KVProgramSiteUrl;

// Text made safe for an HTML page: & < > " ' become entity references, so
// that a cell holding markup shows as text.
QString KVHtmlEscape(const QString &AText);

// Text in windows-1251; a character the code page has no place for is
// written as a numeric character reference (Ω as &#937;), so that none is
// lost.
QByteArray KVHtmlEncodeCp1251(const QString &AText);

// The whole page, encoded. Progress, when given, runs over the grid's rows
// and moves on every 100th row.
QByteArray KVBuildHtmlPage(const TKVExportGrid &AGrid, IKVProgress *AProgress = nullptr);

// Writes the page to AFileName through a temporary file that replaces the
// old one only once complete and on disk (see SafeFile.h). Raises EFileError
// on failure; the old file then stays as it was.
void KVWriteHtml(const TKVExportGrid &AGrid, const QString &AFileName, IKVProgress *AProgress = nullptr);
