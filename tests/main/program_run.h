#pragma once
// One run of the game program started by a test: its process and whatever
// that process starts, in a process group of their own that is killed whole
// when the test ends, so that nothing the game started outlives its test or
// holds the test's output open.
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
    // Kills the run's whole process group and reaps the program.
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program in the folder with the folder's environment, in a
    // process group of its own, its standard output and standard error
    // appended to "program.log" there.  `extra` entries ("NAME=value") take
    // the place of the same names.
    bool start(const std::string& path, const ProgramFolder& folder, const std::vector<std::string>& extra = {});

    // The exit status, or -1 when the program still runs at the deadline.
    // Once the program has ended, what it left running in its group is
    // killed.
    int wait(std::chrono::seconds limit);

    long pid() const { return pid_; }

private:
    // Kills every process left in the run's group.
    void killGroup();

    pid_t pid_ = -1;
    // The program's pid, which names its group, until the group is killed.
    pid_t group_ = -1;
};
