#pragma once
// A PhysicsFS session over a fresh temporary folder for tests: initialises
// PhysicsFS (symbolic links stay off), mounts the folder at the root, and
// removes everything again when it goes.

#include <fcntl.h>
#include <physfs.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class PhysFsSandbox {
public:
    PhysFsSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvel-physfs-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data()))
            root_ = made;
        initialised_ = PHYSFS_init(nullptr) != 0;
        PHYSFS_permitSymbolicLinks(0);
        if (!root_.empty())
            PHYSFS_mount(root_.c_str(), nullptr, 1);
    }
    ~PhysFsSandbox()
    {
        if (initialised_)
            PHYSFS_deinit();
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }
    PhysFsSandbox(const PhysFsSandbox&) = delete;
    PhysFsSandbox& operator=(const PhysFsSandbox&) = delete;

    bool ok() const { return initialised_ && !root_.empty(); }
    // The real folder behind the PhysicsFS root.
    const std::string& root() const { return root_; }
    // The real path of a PhysicsFS path ("a/b.txt" or "/a/b.txt").
    std::string real(const std::string& path) const
    {
        return root_ + "/" + (path.size() && path[0] == '/' ? path.substr(1) : path);
    }

    // Writes a file under the mounted folder, creating its folders.
    void write(const std::string& path, const std::string& data) const
    {
        const std::filesystem::path p = real(path);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    void remove(const std::string& path) const
    {
        std::error_code ec;
        std::filesystem::remove(real(path), ec);
    }
    // Sets the file's modification time to `secondsSinceEpoch`.
    void setModTime(const std::string& path, long long secondsSinceEpoch) const
    {
        struct timespec times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(secondsSinceEpoch);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, real(path).c_str(), times, 0);
    }

private:
    std::string root_;
    bool initialised_ = false;
};
