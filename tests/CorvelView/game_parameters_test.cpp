// The game's named text values and their round trip through the save file.

#include <gtest/gtest.h>

#include <string>

#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "save_folder.h"
#include "test_support/log_capture.h"

namespace {

// Checks the parameter table in three ways: by looking names up, by the line it logs, and by the
// text that reaches the save file. Writing takes two calls in order, the table's Save and then the
// view's Save; reading back mirrors this, with Load first and LoadFlagSystem after it. The table
// is static and outlives a test, so the destructor empties it for the next one.
class GameParametersTest : public ::testing::Test {
protected:
    ~GameParametersTest() override { TGameParameters::Free(); }

    // The "flag_system" section as the table saves it.
    std::string savedFlags()
    {
        TGameParameters::Save();
        EXPECT_TRUE(TSaveLoadView::Save());
        const std::string text = SaveFolder::read(folder_.savePath());
        // The slice runs up to the next section, so it keeps the line break and four spaces before
        // "<journal", and the expected text ends with them. Without a flag section the whole save
        // comes back, and the failed comparison shows it.
        const size_t begin = text.find("<flag_system");
        const size_t end = text.find("<journal");
        return begin == std::string::npos ? text : text.substr(begin, end - begin);
    }

    SaveFolder folder_;
    LogCapture log_;
};

TEST_F(GameParametersTest, NamesAreExactAndKeepTheirFirstPlace)
{
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "none");
    TGameParameters::SetParameter("door", "closed");
    TGameParameters::SetParameter("Door", "red");
    TGameParameters::SetParameter("key", "found");
    // The second value for "door" replaces the first in place, so "door" is still written ahead of
    // "Door" and "key".
    TGameParameters::SetParameter("door", "open");
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "open");
    EXPECT_STREQ(TGameParameters::GetParameter("Door"), "red");
    EXPECT_STREQ(TGameParameters::GetParameter("DOOR"), "none");
    EXPECT_EQ(savedFlags(),
              "<flag_system>\n"
              "        <parameter name=\"door\" value=\"open\" />\n"
              "        <parameter name=\"Door\" value=\"red\" />\n"
              "        <parameter name=\"key\" value=\"found\" />\n"
              "    </flag_system>\n    ");
}

TEST_F(GameParametersTest, LoadingKeepsTheParametersTheSaveDoesNotName)
{
    TGameParameters::SetParameter("door", "closed");
    TGameParameters::SetParameter("lamp", "lit");
    SaveFolder::write(folder_.savePath(),
                      "<root><flag_system><parameter name=\"door\" value=\"open\" />"
                      "<parameter name=\"bell\" value=\"rung\" /></flag_system></root>");
    ASSERT_TRUE(TSaveLoadView::Load());
    // Loading merges by name: "door" is overwritten, "bell" is added and "lamp" stays as set.
    TSaveLoadView::LoadFlagSystem();
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "open");
    EXPECT_STREQ(TGameParameters::GetParameter("lamp"), "lit");
    EXPECT_STREQ(TGameParameters::GetParameter("bell"), "rung");
}

TEST_F(GameParametersTest, TheTableRefusesTheFiveHundredAndFirstName)
{
    // Fills the table to its limit, flag0 up to flag499, so the next new name finds no room.
    for (int i = 0; i < TGameParameters::kMaxParameters; ++i)
        TGameParameters::SetParameter(("flag" + std::to_string(i)).c_str(), "1");
    TGameParameters::SetParameter("one_too_many", "1");
    EXPECT_STREQ(TGameParameters::GetParameter("one_too_many"), "none");
    EXPECT_TRUE(log_.contains("\"one_too_many\" is not set", 3));
    // Names already there can still change.
    TGameParameters::SetParameter("flag499", "2");
    EXPECT_STREQ(TGameParameters::GetParameter("flag499"), "2");
    // Free empties the table for new names.
    TGameParameters::Free();
    EXPECT_STREQ(TGameParameters::GetParameter("flag0"), "none");
    TGameParameters::SetParameter("one_too_many", "1");
    EXPECT_STREQ(TGameParameters::GetParameter("one_too_many"), "1");
}

}  // namespace
