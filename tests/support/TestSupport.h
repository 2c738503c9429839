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

} // namespace KVTest
