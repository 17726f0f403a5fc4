#pragma once
// One run of the game program started by a test: its process, killed if the
// test ends while it still runs.
//
// Test thread only.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class ProgramFolder;

class ProgramRun {
public:
    ProgramRun() = default;
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program in the folder with the folder's environment, its
    // output appended to "program.log" there.  `extra` entries
    // ("NAME=value") take the place of the same names.
    bool start(const std::string& path, const ProgramFolder& folder, const std::vector<std::string>& extra = {});

    // The exit status, or -1 when the program still runs at the deadline.
    int wait(std::chrono::seconds limit);

    long pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};
