#pragma once

// What the tests of the catalogue share: the demonstration database.

#include "db/KVConnection.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QMap>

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

// Every table's row count, by table: what a copy of a database must match.
inline QMap<QString, qint64> RowCounts(const QString &AFileName)
{
    QMap<QString, qint64> counts;
    TKVConnection connection;
    connection.Attach(AFileName);
    connection.Transaction().Start(true);
    for (const QString &table : connection.UserTableNames()) {
        TKVQuery count(connection, QStringLiteral("SELECT COUNT(*) AS N FROM \"%1\"").arg(table));
        count.Open();
        counts.insert(table, count.AsInt(QStringLiteral("N")));
    }
    connection.Transaction().Commit();
    connection.Detach();
    return counts;
}

} // namespace KVCatalogueTest
