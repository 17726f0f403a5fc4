// The general settings read from "general_settings.xml" in the working folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "CorvelView/SystemSettings/system_settings.h"
#include "test_support/log_capture.h"

namespace {

// A snapshot of the general settings, so that a case can give the whole expected state as one
// braced list. That list and the one in current() both follow the order of these fields; the
// numbers share one type, so two swapped entries would still compile.
struct Settings {
    int32_t pellucor, fullscreen, logger, episode, cheats, voice, save, episodesButton;
    std::string survey;
};

Settings current()
{
    return {TSystemSettings::GetUsePellucor(),  TSystemSettings::GetStartInFullscreen(),
            TSystemSettings::GetUseLogger(),    TSystemSettings::GetCurrentEpisode(),
            TSystemSettings::GetUseCheats(),    TSystemSettings::GetUseVoice(),
            TSystemSettings::GetUseSave(),      TSystemSettings::GetUseEpisodesButton(),
            TSystemSettings::GetSurveyUrl()};
}

void expectSettings(const Settings& want)
{
    // The settings are fetched once and compared field by field, so a failure names the setting
    // that differs and the remaining ones are still checked.
    const Settings got = current();
    EXPECT_EQ(got.pellucor, want.pellucor);
    EXPECT_EQ(got.fullscreen, want.fullscreen);
    EXPECT_EQ(got.logger, want.logger);
    EXPECT_EQ(got.episode, want.episode);
    EXPECT_EQ(got.cheats, want.cheats);
    EXPECT_EQ(got.voice, want.voice);
    EXPECT_EQ(got.save, want.save);
    EXPECT_EQ(got.episodesButton, want.episodesButton);
    EXPECT_EQ(got.survey, want.survey);
}

// In field order: fullscreen, voice and save are on, the episode is 1, the other switches are 0
// and the survey address is empty.
const Settings kDefaults{0, 1, 0, 1, 0, 1, 1, 0, ""};

// Runs each test in a working folder of its own.
class SystemSettingsTest : public ::testing::Test {
protected:
    SystemSettingsTest()
    {
        // Taken before the chdir below, because the destructor goes back there.
        EXPECT_NE(getcwd(previous_, sizeof previous_), nullptr);
        // mkdtemp writes the chosen name over the six X's, so folder_ has to be a writable array
        // and holds the real path from here on.
        EXPECT_NE(mkdtemp(folder_), nullptr);
        EXPECT_EQ(chdir(folder_), 0);
        // The settings are static and outlive a test, so they are cleared both before and after
        // it.
        TSystemSettings::Clear();
    }
    ~SystemSettingsTest() override
    {
        // rmdir removes only an empty folder, so the file has to go first.
        std::remove((std::string(folder_) + "/general_settings.xml").c_str());
        EXPECT_EQ(chdir(previous_), 0);
        rmdir(folder_);
        TSystemSettings::Clear();
    }

    void read(const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Initialize() reads it. Opening it also truncates, so a second read() in one test
        // replaces the first text.
        std::ofstream(std::string(folder_) + "/general_settings.xml") << text;
        TSystemSettings::Initialize();
    }

    char previous_[4096] = {};
    char folder_[32] = "/tmp/settings_XXXXXX";
    LogCapture log_;
};

TEST_F(SystemSettingsTest, EveryElementIsReadAndMissingOnesTakeTheirDefaults)
{
    struct Case {
        const char* body;
        Settings expected;
    };
    const Case cases[] = {
        {"", kDefaults},
        {"<use_cheats value=\"2\"/><use_logger value=\"1\"/><current_episode value=\"3\"/>",
         {0, 1, 1, 3, 2, 1, 1, 0, ""}},
        {"<use_pellucor value=\"1\"/><start_in_fullscreen value=\"0\"/><use_voice value=\"0\"/>"
         "<use_save value=\"0\"/><use_episodes_button value=\"1\"/>",
         {1, 0, 0, 1, 0, 0, 0, 1, ""}},
        // The survey address is the first attribute, whatever its name.
        {"<survey_url href=\"https://example.org/s?a=1\" value=\"x\"/>",
         {0, 1, 0, 1, 0, 1, 1, 0, "https://example.org/s?a=1"}},
        {"<survey_url/>", kDefaults},
    };
    // The cases share one fixture with no Clear() between them, so they also show that nothing
    // lingers: use_pellucor is 1 in the third case and must be back at 0 in the fourth.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        read(std::string("<game_settings>") + c.body + "</game_settings>");
        expectSettings(c.expected);
    }
    // A switch is on only at exactly 1.
    read("<game_settings><use_cheats value=\"2\"/></game_settings>");
    EXPECT_NE(TSystemSettings::GetUseCheats(), 1);
}

TEST_F(SystemSettingsTest, AValueThatCannotBeReadTakesItsDefaultWithALogLineAndTheOthersAreRead)
{
    read("<game_settings><use_pellucor value=\"1\"/><survey_url u=\"http://a\"/>"
         "<use_logger/><use_save value=\"0\"/><use_voice value=\"loud\"/><current_episode value=\"abc\"/>"
         "</game_settings>");
    // Pellucor 1, save 0 and the address come from the file, although save stands between
    // unreadable elements. Logger 0, voice 1 and episode 1 are the defaults.
    expectSettings({1, 1, 0, 1, 0, 1, 0, 0, "http://a"});
    for (const char* line : {"use_logger value \"\"", "use_voice value \"loud\"", "current_episode value \"abc\""})
        EXPECT_TRUE(log_.contains(std::string("TSystemSettings: ") + line, 2)) << line;
}

TEST_F(SystemSettingsTest, AFileThatDoesNotParseGivesTheDefaults)
{
    // The root is left open. The use_save of 0 before the break must not survive: the defaults
    // expect 1.
    read("<game_settings><use_save value=\"0\"/>");
    EXPECT_TRUE(log_.contains("TSystemSettings: could not parse file \"/general_settings.xml\": ", 3));
    expectSettings(kDefaults);

    // This parses as XML but has the wrong root, which is reported with a message of its own.
    read("<other/>");
    EXPECT_TRUE(log_.contains("absent tag \"game_settings\""));
    expectSettings(kDefaults);
}

TEST_F(SystemSettingsTest, AMissingFileGivesTheDefaultsWithALogLine)
{
    // Nothing was written, so the new working folder is empty.
    TSystemSettings::Initialize();
    EXPECT_TRUE(log_.contains("TSystemSettings: could not open file", 3));
    expectSettings(kDefaults);
    EXPECT_EQ(std::wstring(TSystemSettings::GetWorkingDirectory()).find(L"/tmp/settings_"), 0u);
}

TEST_F(SystemSettingsTest, AnOverlongSurveyAddressIsCutToTheBufferWithALogLine)
{
    const std::string url = "https://example.org/" + std::string(3000, 'a');
    read("<game_settings><survey_url value=\"" + url + "\"/></game_settings>");
    // The prefix has 20 characters, which with 3000 more gives the 3020 in the log line; the first
    // 2047 are kept.
    EXPECT_EQ(std::string(TSystemSettings::GetSurveyUrl()), url.substr(0, 2047));
    EXPECT_TRUE(log_.contains("survey_url of 3020 characters cut to 2047", 3));
}

TEST_F(SystemSettingsTest, TheEpisodeFolderNamesFollowTheCurrentEpisode)
{
    read("<game_settings><current_episode value=\"3\"/></game_settings>");
    EXPECT_STREQ(TSystemSettings::GetEpisodeFolderName(), "Episode03");
    EXPECT_STREQ(TSystemSettings::GetEpisodeFolderNameW(), L"Episode03");
    // Both names must follow a change made after the file was read, not only the value it held.
    TSystemSettings::SetCurrentEpisode(4);
    EXPECT_STREQ(TSystemSettings::GetEpisodeFolderName(), "Episode04");
    EXPECT_STREQ(TSystemSettings::GetEpisodeFolderNameW(), L"Episode04");
}

}  // namespace
