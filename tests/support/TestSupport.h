#pragma once

#include <QString>
#include <QTemporaryDir>

// Helpers shared by the test programs.
namespace KVTest {

// A temporary folder that lives as long as the test program, for database
// files, options files and the like.
QTemporaryDir &TempDir();

// A fresh path inside TempDir() with the given file name prefix and suffix.
QString TempPath(const QString &APrefix, const QString &ASuffix = QStringLiteral(".fdb"));

// A new, empty Kovrin database (full structure, version 1.2.1) at a fresh
// temporary path; returns the path. Raises EKVError when it cannot be made.
QString CreateDatabase(quint32 ADBId = 1011, const QString &ADescription = {});

// Damages a database file the way the engine notices only on reading: the
// first data page of its table of tables is marked as an index page. The
// file still attaches; reading the table names fails ("wrong page type").
// Raises EFileError when the file has no such page.
void DamageTableOfTables(const QString &AFileName);

} // namespace KVTest
