#include "program_run.h"

#include "program_folder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <thread>

ProgramRun::~ProgramRun()
{
    killGroup();
    if (pid_ > 0)
        waitpid(pid_, nullptr, 0);
}

void ProgramRun::killGroup()
{
    // Called only while the leader is not reaped: the group's number is then
    // still its own, whatever else of the group has ended.
    if (group_ > 0)
        kill(-group_, SIGKILL);
    group_ = -1;
}

bool ProgramRun::start(const std::string& path, const ProgramFolder& folder, const std::vector<std::string>& extra)
{
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    std::vector<std::string> entries;
    for (const std::string& entry : folder.environment()) {
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(extra.begin(), extra.end(), [&](const std::string& e) { return e.rfind(name, 0) == 0; }))
            entries.push_back(entry);
    }
    entries.insert(entries.end(), extra.begin(), extra.end());
    std::vector<char*> env;
    for (const std::string& entry : entries)
        env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
    // What it logs or says goes to "program.log" in the folder, run after
    // run: never to the test's own output, which a process the game left
    // behind would hold open.
    const std::string log = folder.path() + "/program.log";
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const bool started = posix_spawn(&pid_, path.c_str(), &actions, &attributes, argv, env.data()) == 0;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (started)
        group_ = pid_;
    else
        pid_ = -1;
    return started;
}

int ProgramRun::wait(std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Looked at once even with no time left, so that wait(0) tells whether
    // it has ended.
    for (;;) {
        // The ended leader is looked at without being reaped, so that it still
        // holds its group's number while what is left of the group is killed;
        // only then is it reaped and its number free again.
        siginfo_t ended{};
        if (pid_ > 0 && waitid(P_PID, id_t(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_) {
            killGroup();
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
