/*
 * Replaces files whole, clears what an interrupted replacement left behind, and moves a file out
 * of the way under a new name. ReplaceFileAtomically writes to a temporary file in the target's
 * own folder, flushes it and renames it over the target. RemoveLeftoverParts recognises those
 * temporary files by the name pattern used there, so the two must change together. KeepFileAside
 * tries numbered names until one is free.
 */
#include "CorvelView/SaveLoadView/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "logger/logger.h"
#include "platform/folders/known_folders.h"

namespace {

// "save.xml" gives ".", "/save.xml" gives "/" and "/a/b/save.xml" gives "/a/b".
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Logs why the file at `path` was not written and hands the error on.
bool failed(const std::string& path, int error, int* errorOut)
{
    LOG_MESSAGE(2, "Could not save file %s", path.c_str());
    LOG_MESSAGE(2, "Save error number %d", error);
    LOG_MESSAGE(2, "Save error: %s", std::strerror(error));
    if (errorOut)
        *errorOut = error;
    return false;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, const std::string& text, const char* closeError, int* error)
{
    if (path.empty()) {
        LOG_MESSAGE(2, "Couldn't create file for write!");
        return failed(path, EINVAL, error);
    }
    const std::string folder = folderOf(path);
    // The temporary file sits beside the target because rename cannot cross file systems.
    std::string part = path + ".XXXXXX";
    int fd = ::mkstemp(part.data());
    if (fd < 0 && errno == ENOENT) {
        // The folder went away since the profile was made: made again, so
        // the player's progress has a place.
        if (platformCreateFolders(folder)) {
            LOG_MESSAGE(3, "The missing folder \"%s\" was made", folder.c_str());
            // The template is built afresh: mkstemp works in the string itself and needs the six
            // X's at its end.
            part = path + ".XXXXXX";
            fd = ::mkstemp(part.data());
        }
    }
    if (fd < 0) {
        // errno is copied before logging, which may change it.
        const int cause = errno;
        LOG_MESSAGE(2, "Couldn't create file for write!");
        return failed(path, cause, error);
    }
    const char* data = text.data();
    size_t left = text.size();
    // write may take only part of the text, so the loop goes on from where it stopped; empty text
    // skips it and gives an empty file.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing without an error is a full disk all the same.
            const int cause = written < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(part.c_str());
            return failed(path, cause, error);
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    // The descriptor is closed whether or not the flush worked.
    const int flushed = ::fsync(fd) == 0 ? 0 : errno;
    // When both calls fail, the flush's error is the one reported, as the earlier cause.
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (flushed != 0 || closed != 0) {
        LOG_MESSAGE(2, "%s", closeError);
        ::unlink(part.c_str());
        return failed(path, flushed != 0 ? flushed : closed, error);
    }
    // Up to here the old file is untouched, so each failure only has to remove the temporary one.
    if (::rename(part.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        ::unlink(part.c_str());
        return failed(path, cause, error);
    }
    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or flushed does not make the result false, since the new text
    // is already in place under its name.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

int RemoveLeftoverParts(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    // A path without a folder, or one ending in a slash, removes nothing.
    if (slash == std::string::npos || slash + 1 >= path.size())
        return 0;
    const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    const std::string prefix = path.substr(slash + 1) + ".";
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const char* name = entry->d_name;
        // For "/a/save.xml" the prefix is "save.xml.", nine characters, so only names of exactly
        // fifteen are looked at; "save.xml.damaged" has sixteen and stays.
        const size_t length = std::strlen(name);
        // mkstemp's six characters are letters and digits.
        if (length != prefix.size() + 6 || std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        bool part = true;
        for (size_t i = prefix.size(); i < length; ++i) {
            const char c = name[i];
            part = part && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        }
        if (!part)
            continue;
        const std::string full = folder + "/" + name;
        if (::unlink(full.c_str()) == 0) {
            LOG_MESSAGE(3, "Removed the unfinished file \"%s\"", full.c_str());
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

std::string KeepFileAside(const std::string& path)
{
    // The names tried are ".damaged", then ".damaged.1" to ".damaged.99"; with all of them taken
    // the file stays where it is.
    for (int n = 0; n < 100; ++n) {
        const std::string aside = path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n));
        // link refuses a name that is taken, where rename would replace it;
        // without hard links the name is checked, then taken.
        bool kept = false;
        if (::link(path.c_str(), aside.c_str()) == 0) {
            // After link the file has two names, and removing the old one completes the move. If
            // that fails the new name is removed again, so the file is left as it was.
            kept = ::unlink(path.c_str()) == 0;
            if (!kept)
                ::unlink(aside.c_str());
        } else if (errno == EEXIST) {
            continue;
        } else {
            struct stat status {};
            // lstat also sees a symbolic link that points nowhere, so such a name counts as taken
            // too.
            kept = ::lstat(aside.c_str(), &status) != 0 && errno == ENOENT && ::rename(path.c_str(), aside.c_str()) == 0;
        }
        if (kept) {
            LOG_MESSAGE(2, "The unreadable file \"%s\" is kept as \"%s\"", path.c_str(), aside.c_str());
            return aside;
        }
        // Only a name already taken is worth another try; other errors end the search.
        break;
    }
    const int error = errno;
    LOG_MESSAGE(2, "The unreadable file \"%s\" could not be kept aside, error number %d", path.c_str(), error);
    return std::string();
}
