#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Text files kept beside the program (the options file, the user lists, the
// web search patterns). They are written as UTF-8. On reading, the encoding
// is decided line by line: a line that is valid UTF-8 is UTF-8, any other
// line is windows-1251, the encoding such files carry when they come from
// older installations. A stray byte thus garbles nothing but its own line.

// Decodes one line (bytes without a line break): UTF-8 when they are valid
// UTF-8, windows-1251 otherwise. AUtf8 tells which.
QString KVDecodeLine(const QByteArray &ALine, bool *AUtf8 = nullptr);

// Decodes file contents line by line (see KVDecodeLine), keeping the line
// breaks as they are; a leading UTF-8 byte order mark is dropped.
QString KVDecodeText(const QByteArray &ABytes);

// Reads a whole text file. Returns false, leaving AText empty, when the file
// does not exist, is not a regular file (a pipe or a folder is never opened
// for reading) or cannot be read; AExists tells a missing file from the
// others, AError gives the reason in Russian.
bool KVReadTextFile(const QString &AFileName, QString &AText, bool *AExists = nullptr, QString *AError = nullptr);

// Writes AText as UTF-8 through a temporary file that replaces AFileName only
// once it is complete and on disk (see SafeFile.h), so a failed write leaves
// the old file as it was. AError gives the reason of a failure in Russian.
bool KVWriteTextFile(const QString &AFileName, const QString &AText, QString *AError = nullptr);

// Splits text into lines at "\n", "\r\n" or a lone "\r". A line break at the
// very end does not start another line; empty text gives no lines.
QStringList KVSplitLines(const QString &AText);
// The same for bytes, with the line break that ends the first line ("\n",
// "\r\n" or "\r"; empty when there is none) in AFirstBreak.
QList<QByteArray> KVSplitLines(const QByteArray &ABytes, QByteArray *AFirstBreak = nullptr);

// The UTF-8 byte order mark.
inline QByteArray KVUtf8Bom() { return QByteArrayLiteral("\xEF\xBB\xBF"); }
