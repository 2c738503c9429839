#pragma once

#include <QString>

#include <memory>

// Passwords of database servers remembered for the user. A password is
// keyed by the database's name as the client library is given it
// ("host:/path" or "host/port:/path") and the user name; it is never
// written to a file of the program.
//
// A store may be unavailable at any moment (no desktop session, a locked
// keyring): then nothing is remembered or found, and no member reports an
// error; the caller simply asks for the password. All members are called on
// the main thread.
class TKVSecretStore
{
public:
    virtual ~TKVSecretStore() = default;

    // Whether passwords can be remembered and found now.
    virtual bool Available() = 0;
    // The password remembered for the database and user; false when none
    // is, or the store is unavailable.
    virtual bool Lookup(const QString &ADatabase, const QString &AUserName, QString &APassword) = 0;
    // Remembers the password, replacing one remembered before; false when
    // the store is unavailable or refused it.
    virtual bool Store(const QString &ADatabase, const QString &AUserName, const QString &APassword) = 0;
    // Forgets the password of the database and user; true also when none
    // was remembered, false when the store is unavailable.
    virtual bool Forget(const QString &ADatabase, const QString &AUserName) = 0;
};

// The desktop's secret store: the Secret Service on the session bus
// (the desktop's keyring), reached through libsecret. The passwords are
// kept in the default collection (the user's login keyring) under a schema
// of the program's own.
//
// Nothing is done before the first member is called: a program that never
// connects to a server never talks to the bus. The store counts unavailable
// when there is no session bus, nobody serves the Secret Service there, the
// default collection is missing or locked (the store never asks to unlock
// it: that would put a prompt of the desktop in front of the program), or a
// call to the service took longer than ATimeoutMs (from then on for the
// rest of the run).
std::unique_ptr<TKVSecretStore> KVNewDesktopSecretStore(int ATimeoutMs = 5000);

// The name of the store's schema: its items carry it as the attribute
// "xdg:schema", with the attributes "database" and "user".
QString KVSecretSchemaName();
