/*
 * Holds a non-blocking exclusive flock on a named file for as long as its descriptor stays open.
 * acquire() opens and locks, release() closes, and fd_ is the only state: -1 means no lock is
 * held. The file is left in place on release, since deleting it could let two processes lock
 * different files under one path.
 */
#include "platform/process/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

PlatformInstanceLock::~PlatformInstanceLock() { release(); }

std::string PlatformInstanceLock::lockFilePath(const std::string& name)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* temporary = std::getenv("TMPDIR");
    // With no usable XDG_RUNTIME_DIR and TMPDIR set to "/var/tmp/", the name "a/b" gives
    // "/var/tmp/a_b.lock".
    std::string folder = runtime && runtime[0] == '/'       ? runtime
                         : temporary && temporary[0] == '/' ? temporary
                                                            : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string file = name;
    for (char& c : file)
        if (c == '/')
            c = '_';
    return folder + "/" + file + ".lock";
}

PlatformInstanceLock::Result PlatformInstanceLock::acquire(const std::string& name)
{
    // Drops a lock already held, which would otherwise conflict with the new descriptor when the
    // name is the same. A failed acquire therefore leaves the object without its earlier lock.
    release();
    const std::string path = lockFilePath(name);
    // Never truncated and never followed through a link: a file planted in a
    // shared temporary folder can neither be emptied nor redirected.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return kUnavailable;
    int locked;
    while ((locked = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        // Read before close, which may change errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? kHeldElsewhere : kUnavailable;
    }
    fd_ = fd;
    return kAcquired;
}

void PlatformInstanceLock::release()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
