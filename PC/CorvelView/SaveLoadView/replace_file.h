#pragma once
// Writing a file so that a reader sees either the old text or the new one,
// never a part: the new text goes into a file beside the old one, reaches the
// disk, and is renamed over it.  Used for the save files and the profiles
// list.  The folders on the way to the file are made when they are missing
// (a player or a cleaner may have removed them since the profile was made).
//
// A kill between the two steps leaves the new text in a file named after
// the old one with six letters or digits added ("save.xml.Ab12Cd");
// RemoveLeftoverParts clears those at the next start.
//
// Any thread, for files no other thread writes.

#include <string>

// Writes `text` as the file at `path`, making its missing folders first
// (mode 0700, each logged).  On failure (logged at level 2: the file cannot
// be made "Couldn't create file for write!", a write or rename fails, or
// `closeError` when flushing or closing fails; then "Could not save file"
// with the path, "Save error number" and "Save error:" with the system's
// text) the old file stays, the new one is removed, the result is false and
// `error`, when given, receives the error number (EINVAL for an empty path).
bool ReplaceFileAtomically(const std::string& path, const std::string& text, const char* closeError,
                           int* error = nullptr);
// Removes the files ReplaceFileAtomically left beside `path` unfinished
// (logged); the number removed.  Only for a start-up, while nothing writes.
int RemoveLeftoverParts(const std::string& path);
// Renames the file at `path` that cannot be read to `path` + ".damaged"
// (".damaged.1" and on when that is taken), so nothing written later
// replaces it; the new name, or "" (logged) when it stays where it was.
std::string KeepFileAside(const std::string& path);
