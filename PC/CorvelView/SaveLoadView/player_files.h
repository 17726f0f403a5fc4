#pragma once
// Writing the player's own files (the save, the shared save, the options and
// the profiles list) and keeping track of the writes that failed, so the
// player learns that progress is not being kept, in plain words, rather than
// finding it gone at the next start.
//
// Every failed write leaves a notice for the player unless one is already
// waiting: a save that keeps failing (a read-only folder, a full disk) is
// told again at each failing save once the last notice was taken, while the
// several files of one save, failing together, leave one notice, and a
// waiting notice keeps its first reason.
//
// Main thread only.

#include <string>

namespace PlayerFiles {

// Writes `text` as the file at `path` with ReplaceFileAtomically (missing
// folders made, the old file kept on failure, failures logged with
// `closeError` as there) and notes the outcome; whether it was written.
bool Write(const std::string& path, const std::string& text, const char* closeError);

// The reason of a failed write the player has not been told of (the
// system's text for its error), "" when there is none; taking it counts as
// telling.  With several untold, the first one's reason.
std::string TakeUntoldFailure();

// Whether a notice waits to be taken.
bool HasUntoldFailure();

// Forgets the notice (a new start).
void Reset();

}  // namespace PlayerFiles
