#pragma once

// What the tests of the catalogue share: the demonstration database.

#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "tests/support/TestSupport.h"

#include <QFile>

namespace KVCatalogueTest {

// A writable copy of the demonstration database (DBID 1000), made once per
// test program and copied for each test.
inline QString NewDemoDatabase()
{
    static const QString templateFile = [] {
        const QString file = KVTest::TempPath(QStringLiteral("demo-template"));
        KVCreateDatabase(file, KVDemoDBId, KVDemoDescription(), KVFillDemoDatabase);
        return file;
    }();
    const QString file = KVTest::TempPath(QStringLiteral("demo"));
    if (!QFile::copy(templateFile, file))
        qFatal("Cannot copy the demonstration database to %s", qPrintable(file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

} // namespace KVCatalogueTest
