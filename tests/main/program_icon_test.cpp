// The program's icon from the sample content, and a missing picture.

#include <gtest/gtest.h>

#include <IL/il.h>
#include <physfs.h>

#include <cstdlib>
#include <string>

#include "program_icon.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// The failing cases come first because they check that the module still has no icon under this id,
// which no longer holds once Register() has succeeded: first no file at all, then a file that is
// not a picture.
TEST(ProgramIcon, TheContentsPictureBecomesIcon101)
{
    ilInit();
    PhysFsSandbox fs;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(TProgramIcon::kIconId)), nullptr);
    {
        LogCapture log;
        EXPECT_FALSE(TProgramIcon::Register());
        EXPECT_TRUE(log.contains("can't read \"icons/gloamwick.png\"", 2));
    }
    fs.write("icons/gloamwick.png", "not a picture");
    EXPECT_FALSE(TProgramIcon::Register());
    EXPECT_EQ(LoadIconW(instance, MAKEINTRESOURCEW(TProgramIcon::kIconId)), nullptr);

    const std::string content = std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/content";
    // The last argument, 0, puts the content at the front of the search path, ahead of what is
    // mounted already.
    ASSERT_NE(PHYSFS_mount(content.c_str(), nullptr, 0), 0);
    fs.remove("icons/gloamwick.png");
    ASSERT_TRUE(TProgramIcon::Register());
    EXPECT_NE(LoadIconW(instance, MAKEINTRESOURCEW(TProgramIcon::kIconId)), nullptr);
    ilShutDown();
}

}  // namespace
