#pragma once

// What the tests of package exchange share: a catalogue database of DBID
// 1011 (the demonstration content written under that DBID), the source
// connection with its descriptor, and small readers of package files.

#include "core/KVProgress.h"
#include "core/KVUnitOfWork.h"
#include "db/KVConnection.h"
#include "exchange/core/KVPackageExport.h"
#include "model/DataBase.h"
#include "model/Errors.h"
#include "schema/KVDemoData.h"
#include "schema/KVSchema.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QStringList>
#include <QtTest>

namespace KVExchangeTest {

constexpr quint32 SourceDBId = 1011;

inline QString NewSourceDatabase()
{
    static const QString templateFile = [] {
        const QString file = KVTest::TempPath(QStringLiteral("source-template"));
        KVCreateDatabase(file, SourceDBId, QStringLiteral("Каталог мастерской"), KVFillDemoDatabase);
        return file;
    }();
    const QString file = KVTest::TempPath(QStringLiteral("source"));
    if (!QFile::copy(templateFile, file))
        qFatal("Cannot copy the source database to %s", qPrintable(file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

// A catalogue database of DBID 1012 with the same base-level records as the
// source (the demonstration content written under 1012): where packages of
// the source are imported.
inline QString NewTargetDatabase()
{
    static const QString templateFile = [] {
        const QString file = KVTest::TempPath(QStringLiteral("target-template"));
        KVCreateDatabase(file, 1012, QStringLiteral("Другая мастерская"), KVFillDemoDatabase);
        return file;
    }();
    const QString file = KVTest::TempPath(QStringLiteral("target"));
    if (!QFile::copy(templateFile, file))
        qFatal("Cannot copy the target database to %s", qPrintable(file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}

class TLogLines final : public IKVLog
{
public:
    void AddLogLine(const QString &ALine) override { Lines << ALine; }
    QStringList Lines;
};

// The source database opened for an export.
struct TSource
{
    explicit TSource(const QString &AFileName) : Work(Connection)
    {
        Connection.Attach(AFileName);
        if (!KVReadDataBaseDescriptor(Work, AFileName, DataBase, [](const EKVError &e) { qWarning() << e.Message(); }))
            qFatal("Cannot read the descriptor of %s", qPrintable(AFileName));
    }
    ~TSource()
    {
        Work.ClearStatements();
        Connection.Detach();
    }

    // Runs an export of AItems into AFileName; the log lands in Log.
    bool Export(const QString &AFileName, const TKVExportItemList &AItems,
                const QDateTime &AMoment = QDateTime(QDate(2015, 1, 1), QTime(10, 20, 30)))
    {
        TKVConnection package;
        TKVPackageExport exporter(Work, DataBase, package, QStringLiteral("SYSDBA"), nullptr, &Log);
        return exporter.ExportData(AFileName, AMoment, AItems);
    }

    TKVConnection Connection;
    TKVUnitOfWork Work;
    TKVDataBase DataBase;
    TLogLines Log;
};

// The rows of a query on a file as text, one "a|b|c" per row.
inline QStringList Rows(const QString &AFileName, const QString &ASql)
{
    TKVConnection connection;
    connection.Attach(AFileName);
    connection.Transaction().Start(true);
    QStringList rows;
    {
        TKVQuery query(connection, ASql);
        for (query.Open(); !query.Eof(); query.Next()) {
            QStringList values;
            for (int i = 0; i < query.FieldCount(); ++i) {
                const QVariant v = query.Value(i);
                values << (v.isNull() ? QStringLiteral("<null>")
                           : v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                           : v.typeId() == QMetaType::QDateTime  ? v.toDateTime().toString(Qt::ISODateWithMs)
                                                                 : v.toString());
            }
            rows << values.join(QLatin1Char('|'));
        }
    }
    connection.Transaction().Commit();
    connection.Detach();
    return rows;
}

inline QString Scalar(const QString &AFileName, const QString &ASql)
{
    const QStringList rows = Rows(AFileName, ASql);
    return rows.isEmpty() ? QString() : rows.first();
}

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

// Two classes of the source's own DBID that hold element types, the first a
// child of another class of that DBID: "DBID|ID" each.
inline QStringList TwoClasses(const QString &ASource)
{
    return Rows(ASource, QStringLiteral(
        "SELECT FIRST 2 C.DBID, C.ID FROM T_CLASS C WHERE C.DBID = 1011 AND C.PARENTDBID = 1011 AND "
        "(SELECT COUNT(*) FROM T_ELEMENT_TYPE E WHERE E.CLASSDBID = C.DBID AND E.CLASSID = C.ID) > 0 "
        "ORDER BY (SELECT COUNT(*) FROM T_ELEMENT_TYPE E WHERE E.CLASSDBID = C.DBID AND E.CLASSID = C.ID) DESC, C.ID"));
}

} // namespace KVExchangeTest
