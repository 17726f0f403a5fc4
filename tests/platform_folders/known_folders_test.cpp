// The per-user folders from the environment, and making folders.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/folders/known_folders.h"
#include "test_support/scoped_variable.h"

namespace {

// Each row sets or unsets HOME and both XDG variables, so the expected folders never depend on the
// environment the tests are started from.
TEST(KnownFolders, ComeFromTheVariablesElseFromHome)
{
    struct Case {
        const char* home;
        const char* data;
        const char* cache;
        const char* userFolder;
        const char* commonFolder;
    };
    // The fourth row covers trailing slashes: "/home/ann/" gives "/home/ann/.cache" with a single
    // slash, and "/srv/data//" loses both of its own. Without a usable HOME a folder comes out
    // empty, unless its own variable names an absolute path, as the cache does in the fifth row.
    const Case cases[] = {
        {"/home/ann", "/srv/data", "/srv/cache", "/srv/data", "/srv/cache"},
        {"/home/ann", nullptr, nullptr, "/home/ann/.local/share", "/home/ann/.cache"},
        // Relative values are not base folders.
        {"/home/ann", "data", "", "/home/ann/.local/share", "/home/ann/.cache"},
        {"/home/ann/", "/srv/data//", nullptr, "/srv/data", "/home/ann/.cache"},
        {nullptr, nullptr, "/srv/cache", "", "/srv/cache"},
        {"relative", nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        ScopedVariable home("HOME", c.home);
        ScopedVariable data("XDG_DATA_HOME", c.data);
        ScopedVariable cache("XDG_CACHE_HOME", c.cache);
        EXPECT_EQ(platformUserDataFolder(), c.userFolder) << (c.data ? c.data : "(unset)");
        EXPECT_EQ(platformCommonDataFolder(), c.commonFolder) << (c.cache ? c.cache : "(unset)");
    }
}

TEST(KnownFolders, FoldersAreMadePrivateAlongTheWholePath)
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/known_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    const std::string deep = base + "/a/b c/d";
    EXPECT_TRUE(platformCreateFolders(deep));
    for (const std::string& path : {base + "/a", base + "/a/b c", deep}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        // The mask keeps the set-id and sticky bits along with the permissions, so 0700 must match
        // exactly, for the folders made on the way as well as the last.
        EXPECT_EQ(st.st_mode & 07777, 0700u) << path;
    }
    EXPECT_TRUE(platformCreateFolders(deep));  // already there
    // Making a single folder reports false when it already exists, while making the whole path
    // counts that as success.
    EXPECT_FALSE(platformCreateFolder(deep));
    EXPECT_TRUE(platformCreateFolder(deep + "/e"));
    EXPECT_FALSE(platformCreateFolder(base + "/x/y"));  // no parent
    // A file in the way is not a folder.
    { std::FILE* file = std::fopen((base + "/file").c_str(), "w"); ASSERT_NE(file, nullptr); std::fclose(file); }
    // Cleared so that a value left by the failures above cannot pass for this one.
    errno = 0;
    EXPECT_FALSE(platformCreateFolders(base + "/file/sub"));
    EXPECT_EQ(errno, ENOTDIR) << "the failure does not tell why";
    EXPECT_FALSE(platformCreateFolders(base + "/file"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(platformCreateFolders(""));
    std::filesystem::remove_all(base);
}

TEST(KnownFolders, RemovingBelowAFolderFollowsNoLink)
{
    char pattern[] = "/tmp/known_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    ASSERT_TRUE(platformCreateFolders(base + "/in/a"));
    ASSERT_TRUE(platformCreateFolders(base + "/out"));
    // The file in "out" is the witness: it lies behind the link made below and must outlive every
    // removal.
    for (const char* file : {"/in/a/f", "/out/f"}) {
        std::FILE* made = std::fopen((base + file).c_str(), "w");
        ASSERT_NE(made, nullptr);
        std::fclose(made);
    }
    ASSERT_EQ(symlink((base + "/out").c_str(), (base + "/in/link").c_str()), 0);
    // The rows share one tree and depend on their order: "a" is refused while it holds "f", goes
    // once "a//f" is removed, and is then reported as missing.
    const struct {
        const char* relative;
        bool isFolder;
        bool removed;
        int error;
    } cases[] = {
        {"link/f", false, false, ENOTDIR},  // a linked folder on the way
        {"link", true, false, ENOTDIR},     // a link asked for as a folder
        {"a", true, false, ENOTEMPTY},
        {"a/../a/f", false, false, EINVAL},
        {"", false, false, EINVAL},
        {"a//f", false, true, 0},
        {"a", true, true, 0},
        {"a", true, false, ENOENT},
        {"link", false, true, 0},  // the link itself goes
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(platformRemoveBelow(base + "/in", c.relative, c.isFolder), c.removed) << c.relative;
        // errno is compared after a failure only, since a successful call need not leave it at
        // zero.
        if (!c.removed)
            EXPECT_EQ(errno, c.error) << c.relative;
    }
    // stat looks at the file by its real path, showing that removing "link" took the link and not
    // what it points to.
    struct stat st {};
    EXPECT_EQ(stat((base + "/out/f").c_str(), &st), 0);
    EXPECT_FALSE(platformRemoveBelow(base + "/missing", "f", false));
    std::filesystem::remove_all(base);
}

}  // namespace
