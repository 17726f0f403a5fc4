/*
 * Finds the per-user folders from the environment, and creates folders or removes entries through
 * POSIX calls. Both lookups share one helper and touch no disk, so a returned path need not exist
 * until platformCreateFolders() has made it. Creation works on path strings from the top down,
 * while removal walks open directory descriptors so that links below the starting folder are not
 * followed. Failures are reported through the return value and errno.
 */
#include "platform/folders/known_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

std::string withoutTrailingSlashes(std::string folder)
{
    // Stops at one character so that the root folder "/" does not become an empty string.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The variable's value when it is an absolute path, else the fallback under
// $HOME (relative values are ignored, as the base-directory convention asks).
std::string folderFromEnvironment(const char* variable, const char* fallbackUnderHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return withoutTrailingSlashes(value);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return std::string();
    return withoutTrailingSlashes(home) + "/" + fallbackUnderHome;
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string platformUserDataFolder()
{
    return folderFromEnvironment("XDG_DATA_HOME", ".local/share");
}

std::string platformCommonDataFolder()
{
    return folderFromEnvironment("XDG_CACHE_HOME", ".cache");
}

bool platformCreateFolder(const std::string& path)
{
    return !path.empty() && ::mkdir(path.c_str(), 0700) == 0;
}

bool platformCreateFolders(const std::string& path)
{
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    int error = 0;
    // Tries each prefix in turn: "/a/b" gives "/a", then "/a/b". The search starts at index 1 to
    // pass over a leading slash. EEXIST is not an error here, even for a file, because the next
    // mkdir or the final check catches that case.
    for (std::string::size_type slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string partial = slash == std::string::npos ? path : path.substr(0, slash);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            error = errno;
            break;
        }
        if (slash == std::string::npos)
            break;
    }
    // The end result decides, so a folder that already exists counts as success even if a mkdir on
    // the way failed. This check may change errno, which is why the mkdir error was saved.
    if (isFolder(path))
        return true;
    // The mkdir that failed tells why; a file in the folder's place says no more than that.
    errno = error != 0 ? error : ENOTDIR;
    return false;
}

bool platformRemoveBelow(const std::string& folder, const std::string& relative, bool isFolder)
{
    std::vector<std::string> names;
    // Splits and checks the whole path before anything is opened: "a//./b" becomes "a" and "b",
    // while ".." anywhere ends the call with nothing touched.
    for (std::string::size_type start = 0; start <= relative.size();) {
        std::string::size_type slash = relative.find('/', start);
        if (slash == std::string::npos)
            slash = relative.size();
        const std::string name = relative.substr(start, slash - start);
        if (name == "..") {
            errno = EINVAL;
            return false;
        }
        if (!name.empty() && name != ".")
            names.push_back(name);
        start = slash + 1;
    }
    // Without a name left, as for "." or "/", there is no entry below the folder to remove, so the
    // folder itself is never the target.
    if (folder.empty() || names.empty()) {
        errno = EINVAL;
        return false;
    }
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    // Descends through all names but the last, holding one descriptor at a time. Opening each name
    // relative to its parent's descriptor means that renaming a parent meanwhile cannot redirect
    // the walk. A link at `folder` itself is still followed.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const int next = ::openat(dirFd, names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Saved because close may overwrite errno.
        const int error = errno;
        ::close(dirFd);
        if (next < 0) {
            errno = error;
            return false;
        }
        dirFd = next;
    }
    // unlinkat acts on a link itself, not on what it points to; with AT_REMOVEDIR a link or a
    // non-empty folder fails.
    const int result = ::unlinkat(dirFd, names.back().c_str(), isFolder ? AT_REMOVEDIR : 0);
    const int error = errno;
    ::close(dirFd);
    errno = error;
    return result == 0;
}
