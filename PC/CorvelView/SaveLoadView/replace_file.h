#pragma once
// Writing a file so that a reader sees either the old text or the new one,
// never a part: the new text goes into a file beside the old one, reaches the
// disk, and is renamed over it.  Used for the save files and the profiles
// list.
//
// Any thread, for files no other thread writes.

#include <string>

// Writes `text` as the file at `path`.  On failure (logged at level 2: the
// file cannot be made "Couldn't create file for write!", a write or rename
// fails, or `closeError` when flushing or closing fails) the old file stays,
// the new one is removed and the result is false.
bool ReplaceFileAtomically(const std::string& path, const std::string& text, const char* closeError);
