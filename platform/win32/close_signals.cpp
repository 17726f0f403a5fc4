/*
 * Notes TERM, INT and HUP in a lock-free atomic from the handler and leaves the reaction to
 * whoever polls `takeRequest`. `install` swaps the handlers in and `uninstall` swaps the kept
 * dispositions back. `beginExit` closes the gate: from then on the handler stores nothing and
 * `takeRequest` gives 0.
 */
#include "platform/win32/close_signals.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = static_cast<int>(std::size(kSignals));

// A handler may touch only what is lock-free.
static_assert(ATOMIC_INT_LOCK_FREE == 2, "the signal handler needs lock-free atomics");
static_assert(ATOMIC_BOOL_LOCK_FREE == 2, "the signal handler needs lock-free atomics");

// The signal of the pending request, 0 for none.
std::atomic<int> gRequest{0};
std::atomic<bool> gExitBegun{false};
bool gInstalled = false;
// Same index as kSignals: gKept[1] is what INT had before. It holds something to restore only
// while gInstalled is true.
struct sigaction gKept[kSignalCount];

void onCloseSignal(int signalNumber)
{
    const int savedErrno = errno;
    if (!gExitBegun.load())
        gRequest.store(signalNumber);
    errno = savedErrno;
}

}  // namespace

bool PlatformCloseSignals::install()
{
    if (gInstalled)
        return true;
    struct sigaction action {};
    action.sa_handler = &onCloseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    // Blocks the other two signals while one is handled, so handlers do not nest on a thread.
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    for (int i = 0; i < kSignalCount; ++i) {
        if (sigaction(kSignals[i], &action, &gKept[i]) != 0) {
            // Undoes the part that succeeded: if HUP (i = 2) fails, TERM and INT are put back.
            for (int j = 0; j < i; ++j)
                sigaction(kSignals[j], &gKept[j], nullptr);
            return false;
        }
    }
    gInstalled = true;
    return true;
}

void PlatformCloseSignals::uninstall()
{
    if (gInstalled) {
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i], &gKept[i], nullptr);
        gInstalled = false;
    }
    gExitBegun.store(false);
    gRequest.store(0);
}

bool PlatformCloseSignals::isInstalled() { return gInstalled; }

void PlatformCloseSignals::beginExit()
{
    // The flag goes first: a signal between the two stores is then dropped, not noted after the
    // clearing.
    gExitBegun.store(true);
    gRequest.store(0);
}

bool PlatformCloseSignals::hasExitBegun() { return gExitBegun.load(); }

int PlatformCloseSignals::takeRequest()
{
    // A handler that read the exit as not begun just before it began may
    // still note a request: it is never taken.
    const int signalNumber = gRequest.exchange(0);
    return gExitBegun.load() ? 0 : signalNumber;
}

bool PlatformCloseSignals::isRequested() { return !gExitBegun.load() && gRequest.load() != 0; }

const char* PlatformCloseSignals::name(int signalNumber)
{
    switch (signalNumber) {
    case SIGTERM: return "TERM";
    case SIGINT: return "INT";
    case SIGHUP: return "HUP";
    default: return "";
    }
}
