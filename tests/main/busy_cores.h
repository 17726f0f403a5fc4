#pragma once
// A slow machine made on this one: the game confined to a few of the cores
// it may run on, and one busy loop pinned to each of those cores, so that
// the game gets about half of each.  The loops run as threads of the test
// and end, joined, with the object.
//
// Made, used and destroyed by one test thread.

#include <sys/types.h>

#include <atomic>
#include <thread>
#include <vector>

namespace program_driver {

class BusyCores {
public:
    // Confines every thread of the process `game` to the first `cores` of
    // the cores it may run on (all of them when it has fewer) and starts a
    // busy loop on each; nothing starts when the game's cores cannot be read
    // or set (cores() is then empty).
    BusyCores(pid_t game, int cores = 2);
    // Stops and joins the loops.
    ~BusyCores();
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

    // The cores the game and the loops share.
    const std::vector<int>& cores() const { return cores_; }

private:
    std::vector<int> cores_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> loops_;
};

}  // namespace program_driver
