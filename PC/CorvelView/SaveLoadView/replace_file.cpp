#include "CorvelView/SaveLoadView/replace_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "logger/logger.h"

bool ReplaceFileAtomically(const std::string& path, const std::string& text, const char* closeError)
{
    std::string part = path + ".XXXXXX";
    const int fd = path.empty() ? -1 : ::mkstemp(part.data());
    if (fd < 0) {
        LOG_MESSAGE(2, "Couldn't create file for write!");
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const int error = errno;
            LOG_MESSAGE(2, "Could not save file %s", path.c_str());
            LOG_MESSAGE(2, "Save error number %d", error);
            ::close(fd);
            ::unlink(part.c_str());
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        LOG_MESSAGE(2, "%s", closeError);
        ::unlink(part.c_str());
        return false;
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int error = errno;
        LOG_MESSAGE(2, "Could not save file %s", path.c_str());
        LOG_MESSAGE(2, "Save error number %d", error);
        ::unlink(part.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

