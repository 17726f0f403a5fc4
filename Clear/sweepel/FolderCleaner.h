#pragma once

#include <string>
#include <vector>

namespace sweepel {

// The single file-system change the cleaner makes: removing one name inside an open
// folder. Tests derive from it to make chosen removals fail.
class FileOps {
public:
    virtual ~FileOps() = default;
    // Removes `name` inside the folder `dirFd`: an empty folder when `isFolder`, else a
    // file or a symbolic link. Returns false when the removal failed.
    virtual bool Remove(int dirFd, const char* name, bool isFolder);
};

// Deletes everything inside `folder`, depth first. Symbolic links are removed as links
// and never followed. Returns true when the whole listing was worked through, false at
// the first entry that could not be removed (the rest of that folder stays) or when the
// folder cannot be listed.
bool DeleteFolderContents(const std::string& folder, FileOps& ops);

// Deletes the contents of `folder`, then the folder itself. A folder that is itself a
// symbolic link is only unlinked; anything else of that name is left alone. Returns
// true when the folder is gone.
bool RemoveFolderTree(const std::string& folder, FileOps& ops);

// The common application-data folder ($XDG_CACHE_HOME, else ~/.cache) and the user's
// application-data folder ($XDG_DATA_HOME, else ~/.local/share); empty when unknown.
std::string CommonDataFolder();
std::string UserDataFolder();

// The folders the tool removes, in the order it removes them.
std::vector<std::string> FoldersToRemove();

// Removes every folder of FoldersToRemove in order; a failure does not stop the next.
void RemoveAll(FileOps& ops);

} // namespace sweepel
