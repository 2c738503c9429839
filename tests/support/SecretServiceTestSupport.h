#pragma once

#include <QProcess>
#include <QString>

#include <memory>

namespace KVTest {

// A session bus of the test program's own, and on it, on request, the
// desktop's keyring (Debian's gnome-keyring-daemon) with an unlocked login
// keyring kept in a private folder: remembered passwords are tested without
// the user's desktop and without leaving anything in it.
//
// Start() points DBUS_SESSION_BUS_ADDRESS of this process at the bus. The
// session bus of a process is fixed at its first successful use, so a test
// program uses at most one such bus, started before anything talks to a bus.
// The bus starts no service on demand. Both daemons are stopped with the
// object.
class TPrivateSecretService
{
public:
    TPrivateSecretService() = default;
    ~TPrivateSecretService();
    TPrivateSecretService(const TPrivateSecretService &) = delete;
    TPrivateSecretService &operator=(const TPrivateSecretService &) = delete;

    // The bus alone; false with the reason in AError (a missing package
    // names the package).
    bool Start(QString &AError);
    // The keyring on the bus (started first when it is not), ready once a store of the program finds it
    // available; false with the reason in AError.
    bool StartKeyring(QString &AError);

    const QString &Folder() const { return FFolder; }

private:
    QString FFolder;
    std::unique_ptr<QProcess> FBus;
    std::unique_ptr<QProcess> FKeyring;
};

} // namespace KVTest
