/*
 * Threads are listed from /proc and given one shared CPU mask, then a spinning thread is pinned to
 * each CPU of that mask. The constructor fills the core list first, since the loops are started
 * from it. The loops run until the destructor raises the shared stop flag.
 */
#include "busy_cores.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdlib>
#include <string>

namespace program_driver {

namespace {

// The ids of the process's threads, from its task folder.
std::vector<pid_t> threadsOf(pid_t pid)
{
    std::vector<pid_t> threads;
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(folder.c_str())) {
        // Skips "." and ".."; the other entries are named by thread id.
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                threads.push_back(pid_t(std::atoi(entry->d_name)));
        closedir(dir);
    }
    return threads;
}

}  // namespace

BusyCores::BusyCores(pid_t game, int cores)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (game <= 0 || sched_getaffinity(game, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    // With CPUs 2, 3 and 5 allowed and `cores` 2, this takes 2 and 3.
    for (int cpu = 0; cpu < CPU_SETSIZE && int(cores_.size()) < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            cores_.push_back(cpu);
        }
    // Every thread the game has now; threads it starts later inherit the
    // set of the thread that starts them.
    bool confined = false;
    // A thread may end between the listing and this call, so one success is enough.
    for (const pid_t thread : threadsOf(game))
        confined = sched_setaffinity(thread, sizeof(chosen), &chosen) == 0 || confined;
    if (!confined) {
        cores_.clear();
        return;
    }
    for (const int cpu : cores_)
        loops_.emplace_back([this, cpu] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(pid_t(syscall(SYS_gettid)), sizeof(one), &one);
            volatile unsigned long spin = 0;
            while (!stop_.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
}

BusyCores::~BusyCores()
{
    // Must come before the joins, which would otherwise wait forever.
    stop_ = true;
    for (std::thread& loop : loops_)
        loop.join();
}

}  // namespace program_driver
