/*
 * Tries the resource sources in turn and stops at the first that PhysicsFS mounts. The unpacker
 * runs only after both mounts failed, and only its exit code 0 leads to a second try at the
 * archive.
 */
#include "resource_mount.h"

#include <physfs.h>

#include "platform/process/process.h"

namespace TResourceMount {

namespace {

// In front of everything mounted before.
bool mountFirst(const std::string& path)
{
    // The 0 prepends, so files here hide those of the same name mounted earlier.
    return PHYSFS_mount(path.c_str(), nullptr, 0) != 0;
}

}  // namespace

std::string ArchivePath(const std::string& commonDataFolder)
{
    return commonDataFolder + "/Gloamwick/resources.dat";
}

Outcome Mount(const std::string& programFolder, const std::string& commonDataFolder)
{
    if (mountFirst(programFolder + "/resources"))
        return Outcome::kFolder;
    const std::string archive = ArchivePath(commonDataFolder);
    // An empty folder would give "/Gloamwick/resources.dat", a path at the file system's root, so
    // it is not tried.
    if (!commonDataFolder.empty() && mountFirst(archive))
        return Outcome::kArchive;
    int exitCode = -1;
    switch (platformRunProgram(programFolder + "/Unbaler", programFolder, &exitCode)) {
    case PlatformRunResult::kNotStarted:
        return Outcome::kUnpackerNotStarted;
    case PlatformRunResult::kNoExitCode:
        return Outcome::kUnpackerFailed;
    case PlatformRunResult::kExited:
        break;
    }
    if (exitCode != 0)
        return Outcome::kUnpackerFailed;
    return !commonDataFolder.empty() && mountFirst(archive) ? Outcome::kArchive
                                                            : Outcome::kUnpackedNotMounted;
}

}  // namespace TResourceMount
