#pragma once
// Keeps a program to one running copy per user session, standing in for the
// desktop's named mutex: an exclusive `flock` on a lock file named after the
// given name in $XDG_RUNTIME_DIR (when it is an absolute path), else in the
// temporary folder ($TMPDIR, else /tmp).  The file is opened without
// following a symbolic link, never truncated, private to the user (0600), and
// stays open until `release` or the end of the process, which drops the lock.
//
// One object per lock; main thread only.

#include <string>

class PlatformInstanceLock {
public:
    enum Result {
        kAcquired,       // this process holds the lock now
        kHeldElsewhere,  // another process holds it
        kUnavailable     // the lock file could not be opened
    };

    PlatformInstanceLock() = default;
    ~PlatformInstanceLock();
    PlatformInstanceLock(const PlatformInstanceLock&) = delete;
    PlatformInstanceLock& operator=(const PlatformInstanceLock&) = delete;

    // Opens the lock file for the name and takes the lock without waiting.
    // Only kAcquired keeps the file open.
    Result acquire(const std::string& name);
    // Closes the file, which gives the lock up; nothing when none is held.
    void release();
    bool isHeld() const { return fd_ >= 0; }

    // The lock file's path for a name ('/' in the name becomes '_').
    static std::string lockFilePath(const std::string& name);

private:
    int fd_ = -1;
};
