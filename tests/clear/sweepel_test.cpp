/*
 * Tests the removal of a game's three leftover folders, both by running the built program and by
 * calling its functions directly. Each test gets a fresh temporary tree, and the two XDG variables
 * are pointed into it before anything runs. The spawned program inherits them, so it works on that
 * tree and not on the user's real folders. Direct calls are used where a removal has to fail on
 * demand, through a FileOps that refuses one name. Results are judged by what is left on disk.
 */
#include "sweepel/FolderCleaner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Passing it to the spawn call hands the child the
// variables set in SetUp.
extern char** environ;

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& text = "x")
{
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next step.
    std::ofstream(path) << text;
}

// Every path under `root`, links listed as links.
std::set<std::string> Snapshot(const fs::path& root)
{
    std::set<std::string> names;
    // The iterator does not follow folder links by default, so a link is listed with its mark and
    // its target is not walked.
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        names.insert(fs::relative(it->path(), root).string() + (it->is_symlink() ? "@" : ""));
    return names;
}

bool Exists(const fs::path& path)
{
    // Looks at the link itself: a dangling link counts as existing, where fs::exists on the path
    // alone would say no.
    return fs::exists(fs::symlink_status(path));
}

// Fails the removal of one chosen name, as a read-only or busy file would for a
// user, and records every name it was asked to remove, in order.
class FailingOps : public sweepel::FileOps {
public:
    explicit FailingOps(std::string name) : name_(std::move(name)) {}
    // The name is a single entry inside the folder open as dirFd, not a path, so the chosen name
    // fails in whichever folder it turns up. It is recorded before the refusal, which makes the
    // failing name part of the list.
    bool Remove(int dirFd, const char* name, bool isFolder) override
    {
        asked.push_back(name);
        if (name_ == name)
            return false;
        return FileOps::Remove(dirFd, name, isFolder);
    }

    std::vector<std::string> asked;

private:
    std::string name_;
};

class SweepelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp puts the real name in place of the X characters.
        char pattern[] = "/tmp/sweepel_test_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
        cache_ = root_ / "cache";
        data_ = root_ / "data";
        fs::create_directories(cache_);
        fs::create_directories(data_);
        ::setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed cleanup does not fail the
        // test.
        fs::remove_all(root_, ec);
    }

    // The game's usual leftovers in all three folders.
    void FillFolders()
    {
        WriteFile(cache_ / "Gloamwick" / "resources.dat");
        WriteFile(data_ / "Gloamwick Shared" / "profiles_list.xml");
        WriteFile(data_ / "Gloamwick Shared" / "0" / "options.xml");
        WriteFile(data_ / "Gloamwick Shared" / "0" / "shared_save.xml");
        WriteFile(data_ / "Gloamwick" / "Episode01" / "0" / "save.xml");
        WriteFile(data_ / "Gloamwick" / "Episode01" / "1" / "save.xml");
    }

    // Returns the exit status, or -1 if the build folder is not set in the environment, the spawn
    // fails or the program did not exit normally. No exit status is negative, so a test that
    // expects 0 fails in all these cases.
    int RunProgram()
    {
        const char* bin = std::getenv("CORVEL_BINARY_DIR");
        if (!bin)
            return -1;
        const std::string program = std::string(bin) + "/bin/Sweepel";
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            return -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root_, cache_, data_;
};

TEST_F(SweepelTest, ProgramRemovesTheThreeFoldersAndNothingElse)
{
    FillFolders();
    WriteFile(cache_ / "Other" / "keep.txt");
    // This name begins like a target folder, so matching by prefix would wrongly take it.
    WriteFile(data_ / "Gloamwick Other" / "keep.txt");

    ASSERT_EQ(RunProgram(), 0);

    EXPECT_FALSE(Exists(cache_ / "Gloamwick"));
    EXPECT_FALSE(Exists(data_ / "Gloamwick Shared"));
    EXPECT_FALSE(Exists(data_ / "Gloamwick"));
    EXPECT_EQ(Snapshot(root_), (std::set<std::string>{"cache", "cache/Other", "cache/Other/keep.txt",
        "data", "data/Gloamwick Other", "data/Gloamwick Other/keep.txt"}));
}

TEST_F(SweepelTest, ProgramWithNothingToRemoveChangesNothing)
{
    WriteFile(data_ / "Unrelated" / "file.txt");
    // A plain file under one of the folder names is not a folder: it stays.
    WriteFile(cache_ / "Gloamwick", "not a folder");
    // The whole tree is compared before and after, which would also reveal a folder the program
    // had created.
    const auto before = Snapshot(root_);

    ASSERT_EQ(RunProgram(), 0);

    EXPECT_EQ(Snapshot(root_), before);
}

TEST_F(SweepelTest, ProgramEndsWithZeroWithoutAnyDataFolder)
{
    ::setenv("XDG_CACHE_HOME", (root_ / "missing1").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "missing2").c_str(), 1);
    EXPECT_EQ(RunProgram(), 0);
    // A missing data folder must not be created just to look into it.
    EXPECT_FALSE(Exists(root_ / "missing1"));
}

TEST_F(SweepelTest, LinksAreRemovedAsLinksAndTheirTargetsStay)
{
    const fs::path outside = root_ / "outside";
    WriteFile(outside / "dir" / "precious.txt");
    WriteFile(outside / "file.txt");
    WriteFile(outside / "shared" / "profiles_list.xml");

    WriteFile(data_ / "Gloamwick" / "Episode01" / "0" / "save.xml");
    fs::create_directory_symlink(outside / "dir", data_ / "Gloamwick" / "Episode01" / "dirlink");
    fs::create_symlink(outside / "file.txt", data_ / "Gloamwick" / "filelink");
    // The target does not exist, so code that follows the link to learn its type would find
    // nothing.
    fs::create_symlink(root_ / "nowhere", data_ / "Gloamwick" / "dangling");
    // The top folder itself is a link: only the link goes.
    fs::create_directory_symlink(outside / "shared", data_ / "Gloamwick Shared");

    ASSERT_EQ(RunProgram(), 0);

    EXPECT_FALSE(Exists(data_ / "Gloamwick"));
    EXPECT_FALSE(Exists(data_ / "Gloamwick Shared"));
    EXPECT_EQ(Snapshot(outside), (std::set<std::string>{"dir", "dir/precious.txt", "file.txt",
        "shared", "shared/profiles_list.xml"}));
}

TEST_F(SweepelTest, FailedDeletionKeepsItsFolderChainAndTheNextFolderIsStillRemoved)
{
    FillFolders();
    WriteFile(data_ / "Gloamwick Shared" / "0" / "locked.xml");

    FailingOps ops("locked.xml");
    // Runs inside the test process, which has the same variables set, so it finds the same folders
    // as the program would.
    sweepel::RemoveAll(ops);

    EXPECT_TRUE(Exists(data_ / "Gloamwick Shared" / "0" / "locked.xml"));
    // A folder can only be removed when empty, so the locked file keeps both folders above it.
    EXPECT_TRUE(Exists(data_ / "Gloamwick Shared" / "0"));
    EXPECT_TRUE(Exists(data_ / "Gloamwick Shared"));
    // The folders before and after the failing one are gone.
    EXPECT_FALSE(Exists(cache_ / "Gloamwick"));
    EXPECT_FALSE(Exists(data_ / "Gloamwick"));
}

TEST_F(SweepelTest, FailureStopsTheWalkOfThatFolder)
{
    const fs::path folder = root_ / "walk";
    for (int i = 0; i < 21; ++i)
        WriteFile(folder / ("f" + std::to_string(i)));
    // The walk lists in the file system's order: the failing name is one in the
    // middle of that order, so that there is something after it to leave alone.
    std::vector<std::string> listed;
    // The same folder is listed first to learn the order in which the walk will meet the names.
    for (const auto& entry : fs::directory_iterator(folder))
        listed.push_back(entry.path().filename().string());
    ASSERT_EQ(listed.size(), 21u);
    const std::string locked = listed[10];

    FailingOps ops(locked);
    EXPECT_FALSE(sweepel::DeleteFolderContents(folder.string(), ops));
    ASSERT_FALSE(ops.asked.empty());
    EXPECT_EQ(ops.asked.back(), locked) << "nothing is removed after the failure";
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder))
        left.insert(entry.path().filename().string());
    std::set<std::string> expected(listed.begin(), listed.end());
    // Stops one short, because the last name asked for is the one that was refused and is still
    // there.
    for (size_t i = 0; i + 1 < ops.asked.size(); ++i)
        expected.erase(ops.asked[i]);
    EXPECT_EQ(left, expected) << "what was asked before the failure is gone, the rest stays";
    // With the failure at index 10, ten of the 21 files are gone and 11 stay.
    EXPECT_EQ(left.size(), 11u);

    // The ordinary operations then finish the job. The folder itself stays, empty, since only its
    // contents are deleted, and a folder that does not exist gives false.
    sweepel::FileOps plain;
    EXPECT_TRUE(sweepel::DeleteFolderContents(folder.string(), plain));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_FALSE(sweepel::DeleteFolderContents((root_ / "missing").string(), plain));
}

TEST_F(SweepelTest, PathsLongerThan260CharactersAreRemoved)
{
    fs::path deep = data_ / "Gloamwick";
    // Each level adds 28 or 29 characters with its separator, so 40 levels come to over 1100.
    for (int i = 0; i < 40; ++i)
        deep /= "a_rather_long_folder_name_" + std::to_string(i);
    WriteFile(deep / "save.xml");
    ASSERT_GT(deep.string().size(), 1000u);

    ASSERT_EQ(RunProgram(), 0);

    EXPECT_FALSE(Exists(data_ / "Gloamwick"));
}

} // namespace
