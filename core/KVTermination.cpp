#include "core/KVTermination.h"

#include "db/KVConnection.h"
#include "model/Errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int SignalPipe[2] = {-1, -1};
std::atomic<bool> TerminationRequested{false};
std::function<void(int)> &OnSignal()
{
    static std::function<void(int)> handler;
    return handler;
}

// Only async-signal-safe calls here. A second signal while the first is
// still being handled ends the program at once, the way the signal would
// without a handler: a program stuck outside its event loop can still be
// stopped.
extern "C" void TerminationSignalHandler(int ASignal)
{
    const int savedErrno = errno;
    if (TerminationRequested.exchange(true)) {
        ::signal(ASignal, SIG_DFL);
        ::raise(ASignal);
    }
    const unsigned char number = static_cast<unsigned char>(ASignal);
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &number, 1);
    errno = savedErrno;
}

void ReadSignals()
{
    unsigned char numbers[32];
    for (;;) {
        const ssize_t count = ::read(SignalPipe[0], numbers, sizeof numbers);
        if (count <= 0)
            break;
        for (ssize_t i = 0; i < count; ++i) {
            if (OnSignal())
                OnSignal()(numbers[i]);
            else
                QCoreApplication::quit();
        }
    }
}

// The engine installs its handlers at the first attach, even one that fails,
// and never again. Its handler shuts the engine down from a thread of its own
// while the program goes on: the connection is dead before the program can
// close it, and the engine's unloaded code may then be called at exit. So the
// engine is made to install its handlers first, and ours replace them.
void LetTheEngineInstallItsHandlers()
{
    KVPrepareEmbeddedEngine();
    const QString nowhere = QDir::temp().filePath(
        QStringLiteral("kovrin-no-such-folder-%1/none.fdb").arg(QCoreApplication::applicationPid()));
    TKVConnection probe;
    try {
        probe.Attach(nowhere);
        probe.Detach();
    } catch (const EKVError &) {
        // Expected: there is no such file.
    }
}

} // namespace

bool KVInstallTerminationHandlers(std::function<void(int ASignal)> AOnSignal)
{
    OnSignal() = std::move(AOnSignal);
    if (SignalPipe[0] >= 0)
        return true; // installed already; only the callback changes
    if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        SignalPipe[0] = SignalPipe[1] = -1;
        return false;
    }
    // The notifier belongs to the application and lives as long as it does.
    auto *notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ReadSignals(); });

    LetTheEngineInstallItsHandlers();
    struct sigaction action = {};
    action.sa_handler = TerminationSignalHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int signal : {SIGINT, SIGTERM}) {
        if (::sigaction(signal, &action, nullptr) != 0)
            ok = false;
    }
    return ok;
}

bool KVTerminationRequested()
{
    return TerminationRequested.load();
}
