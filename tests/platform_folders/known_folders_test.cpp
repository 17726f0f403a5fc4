// The per-user folders from the environment, and making folders.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/folders/known_folders.h"
#include "test_support/scoped_variable.h"

namespace {

TEST(KnownFolders, ComeFromTheVariablesElseFromHome)
{
    struct Case {
        const char* home;
        const char* data;
        const char* cache;
        const char* userFolder;
        const char* commonFolder;
    };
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
    char pattern[] = "/tmp/known_folders_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string base = pattern;
    const std::string deep = base + "/a/b c/d";
    EXPECT_TRUE(platformCreateFolders(deep));
    for (const std::string& path : {base + "/a", base + "/a/b c", deep}) {
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << path;
    }
    EXPECT_TRUE(platformCreateFolders(deep));  // already there
    EXPECT_FALSE(platformCreateFolder(deep));
    EXPECT_TRUE(platformCreateFolder(deep + "/e"));
    EXPECT_FALSE(platformCreateFolder(base + "/x/y"));  // no parent
    // A file in the way is not a folder.
    { std::FILE* file = std::fopen((base + "/file").c_str(), "w"); ASSERT_NE(file, nullptr); std::fclose(file); }
    EXPECT_FALSE(platformCreateFolders(base + "/file/sub"));
    EXPECT_FALSE(platformCreateFolders(""));
    std::filesystem::remove_all(base);
}

}  // namespace
