#pragma once

#include <functional>

// Clean ending on SIGINT and SIGTERM. Our handlers only write the signal
// number to a pipe; a notifier on the main thread reads it and asks the
// application to quit, so the program leaves its event loop and takes the
// normal way out: the connection is closed, the lock file removed, the
// options written. A second signal before the program has ended ends it at
// once.
//
// The embedded database engine installs handlers of its own for these
// signals when a database is first attached, and shuts itself down from
// another thread when they fire, under the program's feet. Ours replace
// them: the engine is made to install its handlers here (by a failing attach
// to a file that does not exist) before ours are set.
//
// Call once, on the main thread, after the application object exists and
// before the first database is attached. AOnSignal runs on the main thread
// for every signal received; without one, QCoreApplication::quit() is
// called. Returns false when the pipe or the handlers could not be set up.
bool KVInstallTerminationHandlers(std::function<void(int ASignal)> AOnSignal = {});

// Whether a termination signal has arrived since the handlers were
// installed. For work that runs outside the event loop and wants to stop
// early. Safe to call at any time.
bool KVTerminationRequested();
