/*
 * Runs a private D-Bus session bus and, on request, a gnome-keyring-daemon on it, both as child
 * processes kept in a new temporary folder. Start() writes the bus configuration, starts
 * dbus-daemon, reads the address it prints and exports it to this process. StartKeyring() starts
 * the bus first when there is none and gives the keyring its own home and runtime folders in the
 * same folder. It then polls until the program's desktop secret store reports the keyring
 * available. The destructor stops the keyring before the bus.
 */
#include "tests/support/SecretServiceTestSupport.h"

#include "core/KVSecretStore.h"
#include "tests/support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

namespace KVTest {

namespace {

// Asks the process to end, waits up to three seconds, then kills it and waits again; a null
// pointer or a process that already ended is only released.
void Stop(std::unique_ptr<QProcess> &AProcess)
{
    if (!AProcess)
        return;
    if (AProcess->state() != QProcess::NotRunning) {
        AProcess->terminate();
        if (!AProcess->waitForFinished(3000)) {
            AProcess->kill();
            AProcess->waitForFinished(3000);
        }
    }
    AProcess.reset();
}

} // namespace

TPrivateSecretService::~TPrivateSecretService()
{
    // The keyring is a client of the bus, so it is stopped before the bus goes.
    Stop(FKeyring);
    Stop(FBus);
}

bool TPrivateSecretService::Start(QString &AError)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        AError = QStringLiteral("dbus-daemon is missing: install dbus-daemon (scripts/setup.sh)");
        return false;
    }
    // Each call makes a new numbered folder, so the bus socket, the configuration and the
    // keyring's files never mix with those of an earlier start.
    FFolder = NewFolder(QStringLiteral("secrets"));
    const QString config = QDir(FFolder).filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        AError = file.errorString();
        return false;
    }
    // A session bus that only passes messages: no service files, so nothing
    // is started on demand (the user's own keyring least of all).
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig>\n"
                   "  <type>session</type>\n"
                   "  <listen>unix:path=%1</listen>\n"
                   "  <auth>EXTERNAL</auth>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n"
                   "    <allow own=\"*\"/>\n"
                   "  </policy>\n"
                   "</busconfig>\n")
                   .arg(QDir(FFolder).filePath(QStringLiteral("bus")))
                   .toUtf8());
    file.close();

    FBus = std::make_unique<QProcess>();
    FBus->setProcessChannelMode(QProcess::SeparateChannels);
    // --nofork keeps the daemon itself as the child, so Stop() reaches it, and --print-address=1
    // writes the bus address to standard output, where the loop below reads it.
    FBus->start(daemon, {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                         QStringLiteral("--print-address=1")});
    if (!FBus->waitForStarted(5000)) {
        AError = FBus->errorString();
        return false;
    }
    QByteArray address;
    const QDeadlineTimer deadline(5000);
    // Reads in 100 ms slices until a whole line has come, five seconds have passed or the daemon
    // has stopped.
    while (!address.contains('\n') && !deadline.hasExpired() && FBus->state() == QProcess::Running) {
        FBus->waitForReadyRead(100);
        address += FBus->readAllStandardOutput();
    }
    // Trimming drops the closing newline; an empty address means the daemon stopped or stayed
    // silent, and its standard error gives the reason.
    address = address.trimmed();
    if (address.isEmpty()) {
        AError = QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(FBus->readAllStandardError());
        return false;
    }
    // Changes this process's environment, so the keyring started later inherits the address
    // through systemEnvironment().
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return true;
}

bool TPrivateSecretService::StartKeyring(QString &AError)
{
    // A running keyring is reused, so repeated calls are cheap.
    if (FKeyring && FKeyring->state() == QProcess::Running)
        return true;
    // The bus is started only when none exists; a running bus is reused.
    if (!FBus && !Start(AError))
        return false;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        AError = QStringLiteral("gnome-keyring-daemon is missing: install gnome-keyring (scripts/setup.sh)");
        return false;
    }
    const QDir folder(FFolder);
    const QString home = folder.filePath(QStringLiteral("home"));
    const QString runtime = folder.filePath(QStringLiteral("run"));
    folder.mkpath(QStringLiteral("home/.local/share"));
    folder.mkpath(QStringLiteral("home/.config"));
    folder.mkpath(QStringLiteral("run"));
    // The runtime folder is owner-only, as XDG_RUNTIME_DIR is expected to be.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // With no display variables, the daemon cannot reach the user's desktop session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    FKeyring = std::make_unique<QProcess>();
    FKeyring->setProcessEnvironment(environment);
    // Merged channels let readAll() give both outputs when the daemon fails.
    FKeyring->setProcessChannelMode(QProcess::MergedChannels);
    // --unlock reads the password of the login keyring from the standard
    // input and creates the keyring, unlocked, when there is none.
    FKeyring->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                             QStringLiteral("--components=secrets")});
    if (!FKeyring->waitForStarted(5000)) {
        AError = FKeyring->errorString();
        return false;
    }
    // Written out at once: nothing runs an event loop here.
    FKeyring->write("kovrin-keyring");
    FKeyring->waitForBytesWritten(5000);
    FKeyring->closeWriteChannel();

    // Polls for up to ten seconds; a daemon that stops meanwhile fails at once with its own output
    // as the reason.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (FKeyring->state() != QProcess::Running) {
            AError = QStringLiteral("gnome-keyring-daemon stopped: ") + QString::fromLocal8Bit(FKeyring->readAll());
            return false;
        }
        // A new store is made on each try, so every check asks the bus afresh.
        if (KVNewDesktopSecretStore(1000)->Available())
            return true;
        QThread::msleep(20);
    }
    AError = QStringLiteral("The keyring did not come up: ") + QString::fromLocal8Bit(FKeyring->readAll());
    return false;
}

} // namespace KVTest
