#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

// Finding the thematic databases of one folder: every "*.fdb" file that the
// program could connect to, with its DBID and description.

// A database file that qualifies for the thematic list.
struct TKVTDBAFile
{
    QString FullPath;
    QString FileName;     // without the folder
    quint32 DBId = 0;     // never 0
    QString Description;  // empty when the database has none
};

// The folder to scan: ATDBADir when that folder exists, else AProgramDir.
QString KVTDBAFolder(const QString &ATDBADir, const QString &AProgramDir);

// Full paths of the entries of AFolder whose names match "*.fdb" (any letter
// case, no subfolders, folders themselves left out), in the order the file
// system lists them. A missing folder gives an empty list.
QStringList KVTDBAFolderFiles(const QString &AFolder);

// Opens the file briefly with a connection of its own and tells whether it
// qualifies: exactly the required tables, and SYS_VAR rows (names compared
// ignoring letter case) with a non-zero DBID and all three version parts,
// giving the structure version this program works with. Whatever goes wrong
// (not a database, opened elsewhere, a table missing) leaves the file out;
// nothing is raised and nothing is reported.
std::optional<TKVTDBAFile> KVProbeTDBAFile(const QString &AFullPath);
