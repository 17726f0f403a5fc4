/*
 * Creates a per-process temporary folder and mounts it in PhysicsFS behind the optional content
 * folder, then ends PhysicsFS before deleting it.
 */
#include "bench_support/mounted_folder.h"

#include <physfs.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace bench {

MountedFolder::MountedFolder(const std::string& prefix, const std::string& content)
    : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid())))
{
    std::filesystem::create_directories(path_);
    PHYSFS_init(nullptr);
    if (!content.empty())
        PHYSFS_mount(content.c_str(), nullptr, 1);
    // The 1 appends to the search path, so a same-named file in the content folder wins.
    PHYSFS_mount(path_.c_str(), nullptr, 1);
}

MountedFolder::~MountedFolder()
{
    PHYSFS_deinit();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string contentFolder(const char* fallback)
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    return std::string(source ? source : fallback) + "/content";
}

}  // namespace bench
