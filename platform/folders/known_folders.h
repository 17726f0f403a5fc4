#pragma once
// The per-user folders the game and its tools keep their files in, standing
// in for the desktop's known folders: the user's application-data folder is
// $XDG_DATA_HOME (when it is an absolute path), else ~/.local/share; the
// common application-data folder, which holds only what can be made again,
// is $XDG_CACHE_HOME, else ~/.cache.  Folders made here are private to the
// user (mode 0700).
//
// Reads the environment on every call; any thread, as long as no other
// thread changes the environment.

#include <string>

// The user's application-data folder without a trailing '/'; empty when
// neither the variable nor $HOME gives one.
std::string platformUserDataFolder();
// The common application-data folder, the same way.
std::string platformCommonDataFolder();

// Makes one folder (its parent must exist); false when it could not be made,
// also when it exists already.
bool platformCreateFolder(const std::string& path);
// Makes every missing folder along the path; true when the path names a
// folder afterwards, else false with errno telling why (the first folder
// that could not be made, or ENOTDIR when a file stands in the way).
bool platformCreateFolders(const std::string& path);

// Removes `relative` (components joined with '/') below `folder`: a file or a
// link when `isFolder` is false, else an empty folder.  No symbolic link is
// followed below `folder`: a linked folder on the way or a link in the last
// place (when a folder is asked for) fails.  Empty components are skipped and
// ".." is refused.  False with errno set when nothing was removed.
bool platformRemoveBelow(const std::string& folder, const std::string& relative, bool isFolder);
