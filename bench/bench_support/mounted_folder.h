#pragma once
// PhysicsFS for a benchmark: initialised, with an optional content folder and
// a fresh temporary folder (named after the prefix and the process) mounted in
// that order, for the pictures the benchmark writes.  The destructor ends
// PhysicsFS and removes the temporary folder.  Main thread only.

#include <filesystem>
#include <string>

namespace bench {

class MountedFolder {
public:
    MountedFolder(const std::string& prefix, const std::string& content);
    ~MountedFolder();
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The repository's "content" folder: $CORVEL_SOURCE_DIR's, else the one of
// the source tree the benchmark was built from (`fallback`).
std::string contentFolder(const char* fallback);

}  // namespace bench
