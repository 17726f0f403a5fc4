/*
 * Follows a growing log on a second thread and, when a given line appears, freezes the program
 * just long enough to ask the X server about its window. The constructor notes the log's end and
 * starts the thread; the thread hands over one result through finish, and seen waits for it. The
 * mutex guards only that result and its flag, while a pipe carries the destructor's request to
 * stop.
 */
#include "window_when_logged.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <utility>

namespace program_driver {

WindowWhenLogged::WindowWhenLogged(std::string displayName, Window window, pid_t pid, std::string logPath,
                                   std::string line)
    : displayName_(std::move(displayName)),
      window_(window),
      pid_(pid),
      logPath_(std::move(logPath)),
      line_(std::move(line))
{
    struct stat status {};
    // Without a log file yet, from_ stays 0.
    if (stat(logPath_.c_str(), &status) == 0)
        from_ = status.st_size;
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) {
        // With no thread to report, this makes seen answer kNotYet at once instead of waiting out
        // its time.
        finished_ = true;
        return;
    }
    thread_ = std::thread([this] { watch(); });
}

WindowWhenLogged::~WindowWhenLogged()
{
    if (stopPipe_[1] >= 0) {
        const char stop = 0;
        // The byte wakes the thread's poll. The pipe is closed only after the join, as the thread
        // polls its read end until then.
        [[maybe_unused]] const ssize_t written = write(stopPipe_[1], &stop, 1);
    }
    if (thread_.joinable())
        thread_.join();
    for (int fd : stopPipe_)
        if (fd >= 0)
            close(fd);
}

WindowWhenLogged::Seen WindowWhenLogged::seen(int seconds)
{
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished_; });
    return seen_;
}

void WindowWhenLogged::finish(Seen seen)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        seen_ = seen;
    }
    done_.notify_all();
}

void WindowWhenLogged::watch()
{
    // Connected before the watch begins, so the look at the window costs one
    // round trip.  A window that is gone answers with an error, not an exit.
    Display* display = XOpenDisplay(displayName_.c_str());
    // Non-blocking, because the loop that empties the events reads until nothing is left and would
    // otherwise hang there.
    const int notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const int log = open(logPath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (!display || notify < 0 || log < 0 || inotify_add_watch(notify, logPath_.c_str(), IN_MODIFY) < 0) {
        if (display)
            XCloseDisplay(display);
        for (int fd : {notify, log})
            if (fd >= 0)
                close(fd);
        finish(Seen::kNotYet);
        return;
    }
    // The handler holds for the whole process, not just this connection. With it, a window that is
    // gone makes XGetWindowAttributes return 0, which counts as not viewable.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // What was read past the start, less what can no longer begin the line.
    std::string text;
    off_t at = from_;
    Seen seen = Seen::kNotYet;
    for (;;) {
        char buffer[65536];
        ssize_t got = 0;
        while ((got = pread(log, buffer, sizeof buffer, at)) > 0) {
            text.append(buffer, size_t(got));
            at += got;
        }
        // Searched before the first wait, so a line written before the watch was set is found
        // without an event.
        if (text.find(line_) != std::string::npos) {
            kill(pid_, SIGSTOP);
            XWindowAttributes attributes{};
            const bool viewable =
                XGetWindowAttributes(display, window_, &attributes) != 0 && attributes.map_state == IsViewable;
            // Nothing between the two signals leaves the function, so the program is always set
            // going again.
            kill(pid_, SIGCONT);
            seen = viewable ? Seen::kViewable : Seen::kNotViewable;
            break;
        }
        // Keeps one byte less than the line, enough for a line split between two reads: with a
        // line of 10 and 50 bytes held, 41 go and 9 stay.
        if (text.size() >= line_.size())
            text.erase(0, text.size() - line_.size() + 1);
        pollfd waits[2] = {{notify, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // A write between the read and the watch's event is read on the
        // next round at the latest.
        if (poll(waits, 2, 100) > 0 && (waits[1].revents & POLLIN))
            break;
        char events[4096];
        // Events left unread would make each later poll return at once. Their content does not
        // matter, as the log itself is read again.
        while (read(notify, events, sizeof events) > 0) {
        }
    }
    XCloseDisplay(display);
    close(notify);
    close(log);
    finish(seen);
}

std::ostream& operator<<(std::ostream& out, WindowWhenLogged::Seen seen)
{
    switch (seen) {
    case WindowWhenLogged::Seen::kNotYet: return out << "not yet";
    case WindowWhenLogged::Seen::kViewable: return out << "viewable";
    case WindowWhenLogged::Seen::kNotViewable: return out << "not viewable";
    }
    return out;
}

}  // namespace program_driver
