#pragma once
// An X server of a test's own (Xvfb), for a test that starts servers itself:
// started through the tests' own_screen script, which gives the server its
// start deadline and removes it with its socket and lock however the test
// ends (a pipe from this object keeps the server; the pipe closes when the
// object goes or the test's process ends, a SIGKILL included, and a watcher
// of the script's own cleans up after a kill of the whole process tree).
//
// Test thread only.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

class OwnScreenServer {
public:
    // Starts a server with one screen of width x height pixels and waits
    // until it takes connections or own_screen's deadline passed; name()
    // then tells which.  own_screen writes why a server did not start to the
    // test's standard error.
    OwnScreenServer(int width, int height)
    {
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        if (!source) {
            std::fprintf(stderr, "OwnScreenServer: CORVEL_SOURCE_DIR is not set\n");
            return;
        }
        // Both pipes close on exec in this process's children (the game,
        // xdotool): only own_screen may hold them, so that the server's pipe
        // ends with this process.
        int keep[2];
        int report[2];
        if (pipe2(keep, O_CLOEXEC) != 0)
            return;
        if (pipe2(report, O_CLOEXEC) != 0) {
            close(keep[0]);
            close(keep[1]);
            return;
        }
        std::vector<std::string> arguments = {std::string(source) + "/tests/own_screen", "--size",
                                              std::to_string(width) + "x" + std::to_string(height), "--serve"};
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, keep[0], 0);
        posix_spawn_file_actions_adddup2(&actions, report[1], 1);
        const bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(keep[0]);
        close(report[1]);
        keep_ = keep[1];
        if (!started) {
            pid_ = -1;
            close(report[0]);
            return;
        }
        // One line, ":N", once the server takes connections; nothing when
        // own_screen gave up.
        std::string line;
        char c = 0;
        for (;;) {
            const ssize_t got = read(report[0], &c, 1);
            if (got == 1 && c != '\n') {
                line += c;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            break;
        }
        close(report[0]);
        if (c == '\n' && line.size() > 1 && line[0] == ':')
            name_ = line;
    }

    // Stops the server: own_screen ends it when its pipe closes.
    ~OwnScreenServer()
    {
        if (keep_ >= 0)
            close(keep_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }

    OwnScreenServer(const OwnScreenServer&) = delete;
    OwnScreenServer& operator=(const OwnScreenServer&) = delete;

    // ":N", empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    int keep_ = -1;
    std::string name_;
};
