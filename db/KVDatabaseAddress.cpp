/*
 * Splits a database name into host, port and server path, and rebuilds from them the text shown to
 * the user and the name handed to the client library; for example, "db1/3051:/data/a.fdb" parses
 * to host "db1", port 3051 and path "/data/a.fdb".
 */
#include "db/KVDatabaseAddress.h"

#include <QRegularExpression>

QString TKVDatabaseAddress::ServerText() const
{
    if (!IsServer())
        return QString();
    // The port follows a colon here, while ConnectionString puts it after a slash.
    return Port > 0 ? Host + QLatin1Char(':') + QString::number(Port) : Host;
}

QString TKVDatabaseAddress::ConnectionString() const
{
    if (!IsServer())
        return Path;
    QString result = Host;
    if (Port > 0)
        result += QLatin1Char('/') + QString::number(Port);
    return result + QLatin1Char(':') + Path;
}

TKVDatabaseAddress KVParseDatabaseAddress(const QString &AName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9](?:[A-Za-z0-9.\\-]*[A-Za-z0-9])?|\\[[0-9A-Fa-f:.]+\\])"
                       "(?:/([0-9]{1,5}))?:(/.*)$"));
    TKVDatabaseAddress address;
    const QRegularExpressionMatch match = pattern.match(AName);
    if (match.hasMatch()) {
        const int port = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
        // A port of 0 or above 65535, as in "h/70000:/x", fails this test, so the whole name
        // becomes a local path.
        if (match.captured(2).isEmpty() || (port > 0 && port <= 65535)) {
            address.Host = match.captured(1);
            address.Port = port;
            address.Path = match.captured(3);
            return address;
        }
    }
    address.Path = AName;
    return address;
}
