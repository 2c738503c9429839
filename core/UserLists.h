#pragma once

#include <QString>
#include <QStringList>

// The four user-editable lists kept as text files in the program folder, one
// entry per line.
enum class TKVUserList {
    PinNameDesc,         // pindesc.txt: proposed pin names
    ClassIconDesc,       // classdesc.txt: line i describes class icon i
    ProjectCategoryDesc, // projcatdesc.txt: proposed project categories
    ProjectIconDesc,     // projdesc.txt: line i describes project icon i
};

// The file name of a list, without folder.
QString KVUserListFileName(TKVUserList AList);

// Reads a list file: one entry per line, lines ending with "\n" or "\r\n",
// each line UTF-8 or windows-1251. A missing or unreadable file, or one that
// is not a regular file (never opened), gives an empty list.
QStringList KVLoadUserListFile(const QString &AFileName);
// Writes a list file as UTF-8, one entry per line, replacing the old file
// only when the new one is complete and on disk; a pipe or a folder in its
// place is not replaced. Returns whether it was written; AError gives the
// reason when not, AErrorCode the system error number (0 when none).
bool KVSaveUserListFile(const QString &AFileName, const QStringList &AItems, QString *AError = nullptr,
                        int *AErrorCode = nullptr);

// The description of icon AIndex from a list of icon descriptions: its line,
// or "Иконка " followed by the index when the line is missing or blank.
QString KVIconDescription(const QStringList &ADescriptions, int AIndex);

// The lists of the program, read from the program folder at start.
// FindHotItems collects recent search strings and is never stored.
struct TKVUserLists
{
    QStringList PinNameDesc;
    QStringList ClassIconDesc;
    QStringList ProjectCategoryDesc;
    QStringList ProjectIconDesc;
    QStringList FindHotItems;

    QStringList &List(TKVUserList AList);
    const QStringList &List(TKVUserList AList) const;

    // Reads all four files of AProgramDir; FindHotItems is left as it is.
    void Load(const QString &AProgramDir);
    // Rereads one file, after the list editor has saved it.
    void Reload(const QString &AProgramDir, TKVUserList AList);
};
