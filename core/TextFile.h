#pragma once

#include <QString>
#include <QStringList>

// Text files kept beside the program (the options file, the user lists, the
// web search patterns). They are written as UTF-8; on reading, a file that is
// not valid UTF-8 is taken as windows-1251, the encoding such files carry
// when they come from older installations.

// Decodes file contents: UTF-8 (a leading byte order mark is dropped) when the
// bytes are valid UTF-8, windows-1251 otherwise.
QString KVDecodeText(const QByteArray &ABytes);

// Reads a whole text file. Returns false, leaving AText empty, when the file
// does not exist or cannot be read; AExists tells the two apart.
bool KVReadTextFile(const QString &AFileName, QString &AText, bool *AExists = nullptr);

// Writes AText as UTF-8 through a temporary file that replaces AFileName only
// once it is complete, so a failed write leaves the old file as it was.
bool KVWriteTextFile(const QString &AFileName, const QString &AText);

// Splits text into lines at "\n", "\r\n" or a lone "\r". A line break at the
// very end does not start another line; empty text gives no lines.
QStringList KVSplitLines(const QString &AText);
