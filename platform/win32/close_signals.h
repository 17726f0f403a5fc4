#pragma once
// The signals by which a desktop's log-out or shut-down, a service manager,
// `kill` and a terminal ask a program to end (TERM, INT, HUP), taken as the
// close a window's close button gives.  The handlers only note the request
// (async-signal-safe: lock-free atomics, errno kept); the message pump
// (PeekMessageW) hands it on as WM_CLOSE to every window once a window
// exists, so the program closes through its windows' own close path, and a
// signal that comes before the first window waits for it.  Once the program's
// exit has begun (`beginExit`), further signals are taken and dropped:
// nothing cuts the exit's save short.  The handlers stay until the process
// ends; a program this layer starts gets the default dispositions back when
// it executes.
//
// install, uninstall, beginExit and takeRequest: main thread.  The handlers
// run on whichever thread the system picks.

class PlatformCloseSignals {
public:
    PlatformCloseSignals() = delete;

    // Installs the handlers (restarting interrupted calls), keeping the
    // dispositions they replace; nothing when installed already.  False when
    // a handler could not be installed (the others are left as they were).
    static bool install();
    // Puts the kept dispositions back and forgets any request and the exit's
    // beginning.
    static void uninstall();
    static bool isInstalled();

    // From now on signals are dropped; a request not yet taken goes too.
    static void beginExit();
    static bool hasExitBegun();

    // The signal of the request noted and not yet taken, then no request;
    // 0 when there is none.
    static int takeRequest();
    // Whether a request is noted and not yet taken.
    static bool isRequested();

    // "TERM", "INT" or "HUP" for those signals; "" for any other.
    static const char* name(int signalNumber);
};
