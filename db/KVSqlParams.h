#pragma once

#include <QString>
#include <QStringList>

// A statement with its named parameters (":VAR_NAME") replaced by the
// engine's positional markers; Names holds one entry per marker, in order,
// so a name used twice appears twice. Text in quotes and comments is left
// alone.
struct TKVSqlWithParams
{
    QString Sql;
    QStringList Names;
};

TKVSqlWithParams KVParseNamedParams(const QString &ASql);
