#pragma once

#include <QString>

// Where a database lies: a local file opened by the embedded engine, or a
// file on a Firebird server named as the client names it, "host:/path" or
// "host/port:/path". A host is a name or an IPv4 address, or an IPv6
// address in brackets; the path on the server is absolute. Anything else,
// any name beginning with "/" included, is a local file.
struct TKVDatabaseAddress
{
    QString Host;      // empty for a local file
    int Port = 0;      // 0: the server's default port
    QString Path;      // the file: local, or on the server

    bool IsServer() const { return !Host.isEmpty(); }
    // "host" or "host:port" as the status bar shows it; empty when local.
    QString ServerText() const;
    // The name handed to the client library.
    QString ConnectionString() const;
};

TKVDatabaseAddress KVParseDatabaseAddress(const QString &AName);
inline bool KVIsServerDatabase(const QString &AName) { return KVParseDatabaseAddress(AName).IsServer(); }

// The user name and password a server database is reached with, as the user
// gave them for the connection. Empty for a local file.
struct TKVServerLogin
{
    QString UserName;
    QString Password;
};
