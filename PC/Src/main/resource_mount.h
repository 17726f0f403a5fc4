#pragma once
// Finds the game's resources at start-up, each mount put in front of the
// search path: the folder "resources" in the program's folder, else the
// unpacked archive "Gloamwick/resources.dat" in the common application-data
// folder, else the unpacker "Unbaler" beside the program is run (its current
// folder the program's folder) and, when it reports success, the archive it
// wrote is mounted.  No log client exists yet while this runs: the outcome
// tells the entry point what to do and what to log later.
//
// Main thread only; PhysicsFS must be initialised.

#include <string>

namespace TResourceMount {

enum class Outcome {
    kFolder,              // the resources folder is mounted
    kArchive,             // the archive is mounted (found, or written by the unpacker)
    kUnpackedNotMounted,  // the unpacker reported success but its archive did not mount
    kUnpackerNotStarted,  // the unpacker could not be started: the game ends with 1
    kUnpackerFailed       // it failed, was cancelled or gave no exit code: ends with 0
};

// The mount chain for the given folders (without trailing '/').
Outcome Mount(const std::string& programFolder, const std::string& commonDataFolder);

// The archive's path under a common application-data folder.
std::string ArchivePath(const std::string& commonDataFolder);

}  // namespace TResourceMount
