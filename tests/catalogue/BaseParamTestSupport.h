#pragma once

// A database with two classes, their base parameters and parameters bound
// to them, for the tests of the base parameter book.

#include "db/KVConnection.h"
#include "tests/books/BookTestSupport.h"

#include <QStringList>

namespace KVBaseParamTest {

// Units (base level, and one of the demonstration database that a user
// database may not refer to).
enum TUnitId : quint32 { uV = 1, umV = 2, uA = 3, ukV = 4 };

// Base parameters of class (1011, 1) "Транзисторы":
//   1 "Uce" in V, UPID "UCE", bound to parameters 1..5;
//   2 "h21" without unit, UPID "hfe" (lower case as stored by an older
//     program), bound to parameters 6 and 7;
//   3 "Ic" in A, no description, nothing bound.
// Class (1011, 2) "Резисторы" has base parameter 4 "R".
//
// Parameters of base parameter 1: 1 (DBID 1011) in V, 2 (1011) in mV,
// 3 (1011) without unit, 4 (thematic DBID 500) in V, 5 (base level) in V.
// Parameters of base parameter 2: 6 (1011) without unit, 7 (1011) in mV.
inline QString NewBaseParamDatabase()
{
    const QString file = KVConnTest::NewDatabase();
    KVConnTest::Execute(file, {
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 1, 'V', 'Вольт')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 2, 'mV', 'Милливольт')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (0, 3, 'A', 'Ампер')"),
        QStringLiteral("INSERT INTO T_UNIT (DBID, ID, S_PREFIX, S_NAME) VALUES (1000, 4, 'kV', 'Киловольт')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 1, 'Транзисторы')"),
        QStringLiteral("INSERT INTO T_CLASS (DBID, ID, S_NAME) VALUES (1011, 2, 'Резисторы')"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                       "S_DESCRIPTION, V_SELVALTYPE, UPID, V_FLAG, C_TIMESTAMP) VALUES (1011, 1, 1011, 1, 0, 1, "
                       "'Uce', 'Напряжение коллектор-эмиттер', 3, 'UCE', 0, CURRENT_TIMESTAMP)"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, S_DESCRIPTION, "
                       "V_SELVALTYPE, UPID, V_FLAG) VALUES (1011, 2, 1011, 1, 'h21', 'Коэффициент усиления', 2, "
                       "'hfe', 0)"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, UNITDBID, UNITID, S_NAME, "
                       "V_SELVALTYPE, UPID, V_FLAG) VALUES (1011, 3, 1011, 1, 0, 3, 'Ic', 99, 'IC', 0)"),
        QStringLiteral("INSERT INTO T_BASE_PARAM (DBID, ID, CLASSDBID, CLASSID, S_NAME, UPID) "
                       "VALUES (1011, 4, 1011, 2, 'R', 'R')"),
        QStringLiteral("INSERT INTO T_ELEMENT_TYPE (DBID, ID, CLASSDBID, CLASSID, S_TYPENAME) "
                       "VALUES (1011, 1, 1011, 1, 'KT315')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, UPID) VALUES (1011, 1, 1011, 1, 1011, 1, 0, 1, 'Uce', 'UCE')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, UPID) VALUES (1011, 2, 1011, 1, 1011, 1, 0, 2, 'Uce', 'P2')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "S_NAME) VALUES (1011, 3, 1011, 1, 1011, 1, 'Uce')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, UPID) VALUES (500, 4, 1011, 1, 1011, 1, 0, 1, 'Uce', 'P4')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, UPID) VALUES (0, 5, 1011, 1, 1011, 1, 0, 1, 'Uce', 'P5')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "S_NAME, UPID) VALUES (1011, 6, 1011, 1, 1011, 2, 'h21', 'P6')"),
        QStringLiteral("INSERT INTO T_PARAM (DBID, ID, ELEMENTTYPEDBID, ELEMENTTYPEID, BASEPARAMDBID, BASEPARAMID, "
                       "UNITDBID, UNITID, S_NAME, UPID) VALUES (1011, 7, 1011, 1, 1011, 2, 0, 2, 'h21', 'P7')"),
        QStringLiteral("SET GENERATOR GEN_T_BASE_PARAM_ID TO 100"),
    });
    return file;
}

// The rows of a query, their columns joined by "|", NULL as "-".
inline QStringList Rows(const QString &AFile, const QString &ASql)
{
    TKVConnection connection;
    connection.Attach(AFile);
    connection.Transaction().Start(true);
    QStringList rows;
    {
        TKVQuery query(connection, ASql);
        for (query.Open(); !query.Eof(); query.Next()) {
            QStringList cells;
            for (int i = 0; i < query.FieldCount(); ++i) {
                const QVariant value = query.Value(i);
                cells << (value.isNull() ? QStringLiteral("-") : value.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
    }
    connection.Transaction().Commit();
    connection.Detach();
    return rows;
}

// The unit prefix ("-" for none) and UPID of each parameter bound to the
// base parameter (1011, ABaseParamId), in the order of their IDs:
// "V|UCE" and the like.
inline QStringList BoundParams(const QString &AFile, quint32 ABaseParamId)
{
    return Rows(AFile, QStringLiteral("SELECT TU.S_PREFIX, P.UPID FROM T_PARAM P LEFT JOIN T_UNIT TU "
                                      "ON TU.DBID = P.UNITDBID AND TU.ID = P.UNITID "
                                      "WHERE P.BASEPARAMDBID = 1011 AND P.BASEPARAMID = %1 ORDER BY P.ID")
                           .arg(ABaseParamId));
}

} // namespace KVBaseParamTest
