/*
 * Removes a fixed list of folder trees, working on open folder descriptors instead of rebuilt
 * paths. RemoveAll takes the list from FoldersToRemove and hands each path to RemoveFolderTree,
 * which opens the parent, empties the folder through the recursive DeleteContentsAt and then
 * removes its name. Deletions go through FileOps::Remove, so a derived FileOps sees each one.
 * Failures are not thrown: they come back as false, and RemoveAll drops them.
 */
#include "sweepel/FolderCleaner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders/known_folders.h"

namespace sweepel {

bool FileOps::Remove(int dirFd, const char* name, bool isFolder)
{
    return ::unlinkat(dirFd, name, isFolder ? AT_REMOVEDIR : 0) == 0;
}

namespace {

// Walks the folder open as `fd` (taken over and closed here) depth first.
bool DeleteContentsAt(int fd, FileOps& ops)
{
    DIR* dir = ::fdopendir(fd);
    // A failed fdopendir leaves the descriptor with this function, so it is closed by hand; after
    // success closedir releases it.
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st {};
        // Without AT_SYMLINK_NOFOLLOW a link to a folder would count as a folder and be entered;
        // this way it is unlinked like a file.
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        const bool isFolder = S_ISDIR(st.st_mode);
        if (isFolder) {
            // O_NOFOLLOW: should the name have turned into a link since the stat, the
            // open fails instead of walking into the link's target.
            const int sub = ::openat(::dirfd(dir), name,
                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // A subfolder that cannot be opened still gets a removal attempt, which succeeds if it
            // is empty.
            if (sub >= 0)
                DeleteContentsAt(sub, ops); // a failure below shows in the removal
        }
        if (!ops.Remove(::dirfd(dir), name, isFolder)) {
            ok = false;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

bool DeleteFolderContents(const std::string& folder, FileOps& ops)
{
    if (folder.empty())
        return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    return DeleteContentsAt(fd, ops);
}

bool RemoveFolderTree(const std::string& folder, FileOps& ops)
{
    if (folder.empty())
        return false;
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;

    // Splits off the last path part: "/a/b" gives "/a" and "b", "/b" gives "/" and "b", and a bare
    // "b" gives "." and "b".
    std::string parent = ".";
    std::string name = folder;
    const std::size_t slash = folder.find_last_of('/');
    if (slash != std::string::npos) {
        parent = slash == 0 ? "/" : folder.substr(0, slash);
        name = folder.substr(slash + 1);
    }
    // A path ending in a slash leaves no name to remove and is refused.
    if (name.empty())
        return false;
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return false;

    bool removed = false;
    if (S_ISLNK(st.st_mode)) {
        // A link is removed as a name; its target is never walked.
        removed = ops.Remove(parentFd, name.c_str(), false);
    } else if (S_ISDIR(st.st_mode)) {
        const int fd = ::openat(parentFd, name.c_str(),
            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // The result can be ignored because removing a folder that still has entries fails, and
        // that failure is what gets returned.
        if (fd >= 0)
            DeleteContentsAt(fd, ops);
        removed = ops.Remove(parentFd, name.c_str(), true);
    }
    ::close(parentFd);
    return removed;
}

std::string CommonDataFolder()
{
    return platformCommonDataFolder();
}

std::string UserDataFolder()
{
    return platformUserDataFolder();
}

std::vector<std::string> FoldersToRemove()
{
    std::vector<std::string> folders;
    const std::string common = CommonDataFolder();
    const std::string user = UserDataFolder();
    // An empty base would turn the path into "/Gloamwick" at the file-system root, so its folders
    // are left out.
    if (!common.empty())
        folders.push_back(common + "/Gloamwick");
    if (!user.empty()) {
        folders.push_back(user + "/Gloamwick Shared");
        folders.push_back(user + "/Gloamwick");
    }
    return folders;
}

void RemoveAll(FileOps& ops)
{
    for (const std::string& folder : FoldersToRemove())
        RemoveFolderTree(folder, ops);
}

} // namespace sweepel
