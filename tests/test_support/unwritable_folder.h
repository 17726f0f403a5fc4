#pragma once
// Makes an existing folder refuse new files for a test's lifetime, as a
// read-only folder does: nothing can be made, renamed or removed in it,
// while what it holds can still be read.  Taking the write permission away
// does that for a normal user; the superuser (as CI runs) writes through
// permissions, so there the folder gets the file system's immutable flag,
// which stops the superuser too.  When neither holds (a file system without
// the flag, no right to set it) the folder is left as it was and `how` is
// empty: the caller skips.
//
// Test thread only.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

class UnwritableFolder {
public:
    explicit UnwritableFolder(std::string path) : path_(std::move(path))
    {
        struct stat status {};
        if (::stat(path_.c_str(), &status) != 0)
            return;
        mode_ = status.st_mode & 07777;
        if (::chmod(path_.c_str(), 0555) == 0 && refusesFiles()) {
            how_ = "without write permission";
            return;
        }
        ::chmod(path_.c_str(), mode_);
        if (setImmutable(true) && refusesFiles()) {
            how_ = kImmutable;
            return;
        }
        setImmutable(false);
    }
    ~UnwritableFolder() { writableAgain(); }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    // How the folder was made read-only; empty when it could not be.
    const std::string& how() const { return how_; }
    // The error a new file in it meets: EACCES without the permission, EPERM
    // with the flag; 0 when it is writable.
    int error() const { return how_.empty() ? 0 : how_ == kImmutable ? EPERM : EACCES; }

    // Undoes it early (the folder must be removable at the test's end).
    void writableAgain()
    {
        if (how_.empty())
            return;
        if (how_ == kImmutable)
            setImmutable(false);
        else
            ::chmod(path_.c_str(), mode_);
        how_.clear();
    }

private:
    static constexpr const char* kImmutable = "with the immutable flag";

    bool refusesFiles() const
    {
        const std::string probe = path_ + "/.write_probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }
    bool setImmutable(bool on) const
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    mode_t mode_ = 0700;
    std::string how_;
};
