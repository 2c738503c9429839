#include "db/KVSqlParams.h"

namespace {

bool IsNameStart(QChar c)
{
    // A name must begin with a letter or '_', so "::" and ":1" stay as text; '$' may appear only
    // after the first character.
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

TKVSqlWithParams KVParseNamedParams(const QString &ASql)
{
    TKVSqlWithParams result;
    result.Sql.reserve(ASql.size());
    const int n = int(ASql.size());
    int i = 0;
    while (i < n) {
        const QChar c = ASql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text or identifier; a doubled quote stays inside.
            int j = i + 1;
            while (j < n) {
                if (ASql.at(j) == c) {
                    if (j + 1 < n && ASql.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // If the closing quote is missing, j reaches n and the rest of the text is copied
            // whole; i then passes n and the loop ends.
            result.Sql += ASql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && ASql.at(i + 1) == QLatin1Char('-')) {
            int j = ASql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            // The newline is left out here and copied by the last branch.
            result.Sql += ASql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('/') && i + 1 < n && ASql.at(i + 1) == QLatin1Char('*')) {
            int j = ASql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            result.Sql += ASql.mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n && IsNameStart(ASql.at(i + 1))) {
            int j = i + 1;
            while (j < n && IsNameChar(ASql.at(j)))
                ++j;
            // For "a = :X or b = ':Y'" the result is "a = ? or b = ':Y'", and Names is ["X"].
            result.Names << ASql.mid(i + 1, j - i - 1);
            result.Sql += QLatin1Char('?');
            i = j;
        } else {
            result.Sql += c;
            ++i;
        }
    }
    return result;
}
