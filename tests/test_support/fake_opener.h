#pragma once
// A stand-in for the desktop's opener: an "xdg-open" script first on PATH
// while the object lives, recording each call's arguments in a file of its
// own folder.  `calls` waits a little for openers started in the background.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class FakeOpener {
public:
    FakeOpener()
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/fake_opener_XXXXXX";
        folder_ = mkdtemp(pattern) ? pattern : "";
        fs::create_directories(folder_ + "/calls");
        {
            std::ofstream script(folder_ + "/xdg-open");
            script << "#!/bin/sh\n"
                   << "out='" << folder_ << "/calls/'$$\n"
                   << "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > \"$out.tmp\"\n"
                   << "mv \"$out.tmp\" \"$out\"\n";
        }
        fs::permissions(folder_ + "/xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (folder_ + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener()
    {
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The argument lists of the calls so far, once `expected` have come in
    // (or after two seconds).
    std::vector<std::vector<std::string>> calls(size_t expected) const
    {
        std::vector<std::vector<std::string>> result;
        for (int i = 0; i < 200; ++i) {
            result = read();
            if (result.size() >= expected)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return result;
    }

private:
    std::vector<std::vector<std::string>> read() const
    {
        std::vector<std::vector<std::string>> result;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ + "/calls")) {
            if (entry.path().extension() == ".tmp")
                continue;
            std::ifstream in(entry.path());
            std::string count, line;
            std::getline(in, count);
            std::vector<std::string> arguments;
            while (std::getline(in, line))
                arguments.push_back(line);
            result.push_back(arguments);
        }
        return result;
    }

    std::string folder_;
    std::string oldPath_;
};
