#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The statements that turn an empty database (default character set UTF8)
// into a Kovrin database. They run in two groups, each committed before the
// next: routines are compiled against committed tables only.
//
// Tables: the 21 tables with their keys, the generators, the indices on every
// key and reference pair the program looks rows up by, the exception raised
// when the database has no DBID.
// Routines: UPCASE and UDF_KVF_GETBIT as database functions, the 17 insert
// procedures and the triggers that number rows inserted without an ID.
const QStringList &KVSchemaTableStatements();
const QStringList &KVSchemaRoutineStatements();

// UPCASE takes and returns text of at most this many characters: the longest
// column it is applied to (type names and markings). A longer parameter makes
// every call dearer, a shorter one fails on long names.
constexpr int KVUpcaseTextLength = 128;

// A generator and the table whose IDs it hands out.
struct TKVGeneratorOf
{
    QString Generator;
    QString Table;
};
const std::vector<TKVGeneratorOf> &KVSchemaGenerators();

// Indices added after the first builds, which a database made earlier gets
// when it is opened (KVEnsureSchemaAdditions): on an expression of a table's
// columns, or on plain columns (Columns). The program's statements must use
// an expression exactly as written here for the engine to take the index:
// name lookups of the price import compare UPPER(S_TYPENAME). They use no
// routine of the database, so that a backup restores them in any order.
struct TKVExpressionIndex
{
    QString Name;
    QString Table;
    QString Expression;
    // Expression is a plain list of columns (an index added after the first
    // builds, made the same way for old files as for new ones).
    bool Columns = false;
};
const std::vector<TKVExpressionIndex> &KVSchemaExpressionIndices();
QString KVExpressionIndexStatement(const TKVExpressionIndex &AIndex);
