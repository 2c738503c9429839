#pragma once

// Database files for the tests of the data module and the unit of work.

#include "db/KVConnection.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

namespace KVConnTest {

constexpr quint32 TestDBId = 1011;
inline QString TestDescription() { return QStringLiteral("Тестовая база"); }

// A new empty folder inside the test program's temporary folder.
inline QString NewFolder(const QString &APrefix)
{
    return KVTest::NewFolder(APrefix);
}

// A complete database made once per test program; tests work on copies.
inline const QString &TemplateDatabase()
{
    static const QString file = KVTest::CreateDatabase(TestDBId, TestDescription());
    return file;
}

// A copy of the template database in AFolder (the temporary folder when
// empty) under AName (a fresh name when empty).
inline QString NewDatabase(const QString &AFolder = QString(), const QString &AName = QString())
{
    static int counter = 0;
    const QString folder = AFolder.isEmpty() ? KVTest::TempDir().path() : AFolder;
    const QString name = AName.isEmpty() ? QStringLiteral("db%1.fdb").arg(++counter) : AName;
    const QString file = QDir(folder).filePath(name);
    if (!QFile::copy(TemplateDatabase(), file))
        qFatal("Cannot copy the template database to %s", qPrintable(file));
    return file;
}

// Runs each statement in a transaction of its own on a connection of its own.
inline void Execute(const QString &AFileName, const QStringList &AStatements)
{
    TKVConnection connection;
    connection.Attach(AFileName);
    for (const QString &sql : AStatements) {
        connection.Transaction().Start();
        connection.ExecuteImmediate(sql);
        connection.Transaction().Commit();
    }
    connection.Detach();
}

// The first column of the first row of a query, or a null variant.
inline QVariant Scalar(const QString &AFileName, const QString &ASql)
{
    TKVConnection connection;
    connection.Attach(AFileName);
    connection.Transaction().Start(true);
    QVariant value;
    {
        TKVQuery query(connection, ASql);
        query.Open();
        if (!query.Eof())
            value = query.Value(0);
    }
    connection.Transaction().Commit();
    connection.Detach();
    return value;
}

} // namespace KVConnTest
