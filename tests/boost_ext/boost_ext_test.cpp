/*
 * Checks path helpers that work on text: the paths in the tables need not exist on disk. Resolving
 * joins a path to the folder of another file and normalizes the result, while the relative and
 * prefix helpers compare whole path parts and heed case.
 */
#include "boost_ext/boost_ext.h"

#include <gtest/gtest.h>

#include "test_support/log_capture.h"

namespace {

// The Normalize table uses only a and expected and leaves b null.
struct Case {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(BoostExt, ResolvePath)
{
    const Case cases[] = {
        {"gui/hud/hud.gui", "../fonts/a.font", "gui/fonts/a.font"},
        {"gui/hud/hud.gui", "/fonts/a.font", "/fonts/a.font"},
        {"gui/hud/hud.gui", "\\fonts\\a.font", "\\fonts\\a.font"},
        {"gui\\hud\\hud.gui", "pics\\b.png", "gui/hud/pics/b.png"},
        {"gui/hud/hud.gui", "./b.png", "gui/hud/b.png"},
        {"hud.gui", "x/./y.png", "x/y.png"},
        {"hud.gui", "../y.png", "../y.png"},
        {"/textures/frames.ifl", "a.png", "/textures/a.png"},
        {"a/b.anim", "../../c.png", "../c.png"},
    };
    // The last part of a is dropped as a file name before b is joined: gui/hud plus
    // ../fonts/a.font gives gui/fonts/a.font. A b that starts with a slash or backslash comes back
    // untouched, backslashes included.
    for (const Case& c : cases)
        EXPECT_EQ(BoostExt::resolvePath(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

TEST(BoostExt, Normalize)
{
    const Case cases[] = {
        {"", nullptr, ""},
        {".", nullptr, "."},
        {"/x/y/../z", nullptr, "/x/z"},
        {"a/..", nullptr, "."},
        {"a/../b", nullptr, "b"},
        {"../a", nullptr, "../a"},
        {"../../a/..", nullptr, "../.."},
        {"/..", nullptr, "/.."},
        {"./a/./b/.", nullptr, "./a/b/."},
        {"c:/..", nullptr, "c:/.."},
        {"a//b", nullptr, "a/b"},
        {"/", nullptr, "/"},
        {"a/b/../../c", nullptr, "c"},
    };
    // A ".." removes the name before it, but not a root, a drive or another "..". A path that
    // cancels out becomes ".", as in a/.., while a leading or final "." is kept.
    for (const Case& c : cases)
        EXPECT_EQ(BoostExt::normalize(c.a), c.expected) << c.a;
}

TEST(BoostExt, RelativeToAndStartsWith)
{
    EXPECT_EQ(BoostExt::relativeTo("/a/b", "/a/c/d"), "../c/d");
    EXPECT_EQ(BoostExt::relativeTo("/a", "/a/c"), "c");
    // Only the root is shared because case counts, hence two steps up.
    EXPECT_EQ(BoostExt::relativeTo("/a/b", "/A/b"), "../../A/b");
    {
        LogCapture log;
        BoostExt::relativeTo("a/b", "/a/c");
        EXPECT_TRUE(log.contains("debug check (parentFullDirPath.has_root_directory()) failed", 1));
    }

    EXPECT_TRUE(BoostExt::startsWith("/a/b/c", "/a/b"));
    EXPECT_TRUE(BoostExt::startsWith("/a/b", "/a/b"));
    EXPECT_FALSE(BoostExt::startsWith("/a/bc", "/a/b"));
    EXPECT_FALSE(BoostExt::startsWith("/a/b", "/A/b"));
    EXPECT_FALSE(BoostExt::startsWith("/a", "/a/b"));
}

}  // namespace
