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

} // namespace KVTest
