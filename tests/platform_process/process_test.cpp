// The instance lock, starting a program and reading its exit code, the
// memory in use and the desktop's opener.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process/instance_lock.h"
#include "platform/process/process.h"
#include "test_support/fake_opener.h"
#include "test_support/scoped_variable.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder under /tmp that lives as long as the object, so each test's locks, scripts and
// output are kept apart and removed at the end of its scope.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/process_test_XXXXXX";
        // mkdtemp fills in the pattern and returns it, or returns null, which leaves the path
        // empty.
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder()
    {
        // The overload taking an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

    // An executable shell script in the folder.
    std::string script(const std::string& name, const std::string& body) const
    {
        const std::string file = path_ + "/" + name;
        // The unnamed stream closes at the end of this statement. The script is then fully
        // written, and no longer open for writing, which would make the system refuse to execute
        // it.
        std::ofstream(file) << "#!/bin/sh\n" << body;
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }
    std::string read(const std::string& name) const
    {
        // A file that is missing reads as empty text, so a comparison with the expected contents
        // fails rather than the read.
        std::ifstream in(path_ + "/" + name);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text;
    }

private:
    std::string path_;
};

TEST(InstanceLock, OneHolderAtATimeInTheRuntimeFolder)
{
    TempFolder runtime;
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().c_str());
    // The trailing blanks are part of the name and must survive into the file name.
    const std::string name = "Gloamwick   ";
    const std::string path = PlatformInstanceLock::lockFilePath(name);
    EXPECT_EQ(path, runtime.path() + "/Gloamwick   .lock");

    // A file left by an earlier run keeps its contents: the lock never truncates.
    std::ofstream(path) << "left";
    PlatformInstanceLock first;
    ASSERT_EQ(first.acquire(name), PlatformInstanceLock::kAcquired);
    EXPECT_EQ(runtime.read("Gloamwick   .lock"), "left");

    // flock locks belong to the open file, so a second open in this process
    // meets the lock just as a second program would.
    PlatformInstanceLock second;
    EXPECT_EQ(second.acquire(name), PlatformInstanceLock::kHeldElsewhere);
    // A refused attempt leaves the object without the lock but still usable: the same object
    // acquires it once the first has released it.
    EXPECT_FALSE(second.isHeld());
    first.release();
    EXPECT_EQ(second.acquire(name), PlatformInstanceLock::kAcquired);
}

TEST(InstanceLock, NewFileIsPrivateAndLinksAreRefused)
{
    TempFolder runtime;
    ScopedVariable variable("XDG_RUNTIME_DIR", runtime.path().c_str());
    {
        PlatformInstanceLock lock;
        // The slash becomes an underscore, so "a/b" names the file "a_b.lock" directly in the
        // runtime folder and needs no subfolder "a".
        ASSERT_EQ(lock.acquire("a/b"), PlatformInstanceLock::kAcquired);
        struct stat st {};
        ASSERT_EQ(stat((runtime.path() + "/a_b.lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A link planted under the lock's name is not followed.
    const std::string target = runtime.path() + "/target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, runtime.path() + "/planted.lock");
    PlatformInstanceLock lock;
    // Refusing the link is reported as unavailable, distinct from a lock held by someone else, and
    // the target's contents stay as they were.
    EXPECT_EQ(lock.acquire("planted"), PlatformInstanceLock::kUnavailable);
    EXPECT_EQ(runtime.read("target"), "keep");
}

TEST(InstanceLock, FolderFallsBackToTheTemporaryFolder)
{
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    {
        // The slash at the end is not doubled: "/var/tmp/" and "x" give "/var/tmp/x.lock".
        ScopedVariable temporary("TMPDIR", "/var/tmp/");
        EXPECT_EQ(PlatformInstanceLock::lockFilePath("x"), "/var/tmp/x.lock");
    }
    // A relative runtime folder counts as none, and with TMPDIR unset too the last resort is /tmp.
    ScopedVariable relative("XDG_RUNTIME_DIR", "relative");
    ScopedVariable temporary("TMPDIR", nullptr);
    EXPECT_EQ(PlatformInstanceLock::lockFilePath("x"), "/tmp/x.lock");
}

TEST(RunProgram, ExitCodeFolderAndNoArguments)
{
    TempFolder folder;
    TempFolder elsewhere;
    // The script writes its argument count and working folder, then exits with the number it reads
    // from "code". Both files are named relative to the working folder, which differs from the
    // script's own, so the test passes only if the program really starts in the folder it was
    // given.
    const std::string program =
        folder.script("tool", "echo \"$# $(pwd)\" > out.txt\nexit \"$(cat code)\"\n");
    for (int code : {0, 3}) {
        std::ofstream(elsewhere.path() + "/code") << code;
        // Starts at a value neither run returns, so the expected 0 has to be written by the call.
        int exitCode = -1;
        EXPECT_EQ(platformRunProgram(program, elsewhere.path(), &exitCode),
                  PlatformRunResult::kExited);
        EXPECT_EQ(exitCode, code);
        EXPECT_EQ(elsewhere.read("out.txt"), "0 " + elsewhere.path() + "\n");
    }
}

TEST(RunProgram, FailuresToStartAndToExit)
{
    TempFolder folder;
    int exitCode = -1;
    // A bare name is never looked up on PATH.
    EXPECT_EQ(platformRunProgram("true", folder.path(), &exitCode), PlatformRunResult::kNotStarted);
    EXPECT_EQ(platformRunProgram(folder.path() + "/missing", folder.path(), &exitCode),
              PlatformRunResult::kNotStarted);
    // The shell kills itself with SIGKILL, so it starts but ends without an exit code. The
    // variable still holds -1 after all three calls.
    const std::string killed = folder.script("killed", "kill -9 $$\n");
    EXPECT_EQ(platformRunProgram(killed, folder.path(), &exitCode), PlatformRunResult::kNoExitCode);
    EXPECT_EQ(exitCode, -1);
}

TEST(RunProgram, InheritsNoDescriptorOfTheCaller)
{
    TempFolder folder;
    const int fd = open(folder.path().c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(fd, 0);
    // A fixed high number gives the script a descriptor to look for. The copy made by dup2 has no
    // close-on-exec flag, so it would reach the child unless the call closes it.
    ASSERT_EQ(dup2(fd, 57), 57);
    const std::string program =
        folder.script("probe", "if [ -e /proc/$$/fd/57 ]; then exit 1; fi\nexit 0\n");
    int exitCode = -1;
    EXPECT_EQ(platformRunProgram(program, folder.path(), &exitCode), PlatformRunResult::kExited);
    EXPECT_EQ(exitCode, 0);
    close(57);
    close(fd);
}

TEST(MemoryInUse, FollowsTouchedMemory)
{
    uint64_t before = 0;
    ASSERT_TRUE(platformMemoryInUse(&before));
    EXPECT_GT(before, 0u);
    std::vector<char> block(64 << 20);
    // Writing to each byte makes the pages resident, which is what the second measurement has to
    // notice.
    std::memset(block.data(), 1, block.size());
    uint64_t after = 0;
    ASSERT_TRUE(platformMemoryInUse(&after));
    // Of the 64 MiB touched, 48 must show up; the remaining 16 allow for memory the process gives
    // back in the meantime.
    EXPECT_GE(after, before + (48u << 20));
    EXPECT_EQ(block[block.size() / 2], 1);
}

TEST(ProgramFolder, IsTheExecutablesFolder)
{
    // The system's own link to the running executable gives the expected folder, whatever the
    // current folder is.
    EXPECT_EQ(platformProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path().string());
}

TEST(Opener, OnlyWebAddressesAsOneArgument)
{
    struct Case {
        const char* address;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/survey?a=1&b=$(touch x); y", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-help", false},
        {"/usr/bin/xterm", false},
        {"https://example.org/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases) {
        FakeOpener opener;
        SCOPED_TRACE(c.address);
        EXPECT_EQ(platformIsWebAddress(c.address), c.opened);
        EXPECT_EQ(platformOpenWebAddress(c.address), c.opened);
        const auto calls = opener.calls(c.opened ? 1 : 0);
        if (c.opened) {
            ASSERT_EQ(calls.size(), 1u);
            // One call with one argument equal to the address shows that nothing was split at the
            // space or expanded.
            EXPECT_EQ(calls[0], std::vector<std::string>{c.address});
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

// Unlike the web address call, this one takes a plain path, yet the blanks, "$(id)" and backquotes
// must also arrive unchanged in a single argument.
TEST(Opener, AnyTextForTheDesktopWithoutAShell)
{
    FakeOpener opener;
    const std::string path = "/tmp/report $(id) `id`; x.html";
    EXPECT_TRUE(platformOpenWithDesktop(path));
    const auto calls = opener.calls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{path});
}

}  // namespace
