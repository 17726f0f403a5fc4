#pragma once
// What the X server shows of a program's window at the moment the program's
// log gets a line.  A thread of its own follows the log as it grows (woken
// by inotify on each write) and, once the line is in it, stops the program
// (SIGSTOP), asks the server on a connection of its own whether the window
// is still viewable, and lets the program go on (SIGCONT).  The program is
// stopped within a few of the watcher's steps of the line's write, so the
// answer is what the screen showed then, not after the program went on.
//
// Made and read on the test thread; the watching thread is its own, and
// signals only the process it was given.

#include <X11/Xlib.h>
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace program_driver {

class WindowWhenLogged {
public:
    enum class Seen {
        kNotYet,       // the line has not come (or the watch could not start)
        kViewable,     // the window was mapped and viewable
        kNotViewable,  // the window was unmapped or gone
    };

    // Watches the log at `logPath`, past its end as it is now, for `line`,
    // and then looks at `window` on `displayName` with `pid` stopped.
    WindowWhenLogged(std::string displayName, Window window, pid_t pid, std::string logPath, std::string line);
    // Ends the watch; the program is never left stopped.
    ~WindowWhenLogged();
    WindowWhenLogged(const WindowWhenLogged&) = delete;
    WindowWhenLogged& operator=(const WindowWhenLogged&) = delete;

    // What the window was when the line came, waiting for it up to
    // `seconds`; kNotYet when it has not come by then.
    Seen seen(int seconds);

private:
    void watch();
    void finish(Seen seen);

    const std::string displayName_;
    const Window window_;
    const pid_t pid_;
    const std::string logPath_;
    const std::string line_;
    off_t from_ = 0;
    int stopPipe_[2] = {-1, -1};

    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    Seen seen_ = Seen::kNotYet;
    std::thread thread_;
};

// "not yet", "viewable" or "not viewable", for failure messages.
std::ostream& operator<<(std::ostream& out, WindowWhenLogged::Seen seen);

}  // namespace program_driver
