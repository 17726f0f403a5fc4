// The exit's logged stages: what is saved from where, and the shut-down
// order, with nothing started (each shutdown of a missing service only fails
// its own check).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/save_folder.h"
#include "game_exit.h"
#include "test_support/log_capture.h"

namespace {

using Lines = std::vector<std::string>;

// "[NN] ..." as the exit logs its stages.
bool isStageLine(const std::string& text)
{
    // The length test comes first and keeps indexes 0 to 3 in range. "[04] stage 4 SAVE" passes,
    // while "[MEM_02] ..." fails at its M. The casts matter because std::isdigit is undefined for
    // a negative char.
    return text.size() > 4 && text[0] == '[' && std::isdigit(static_cast<unsigned char>(text[1])) &&
           std::isdigit(static_cast<unsigned char>(text[2])) && text[3] == ']';
}

// Compared as a whole sequence, so a stage that is added, renamed or moved in ShutdownServices has
// to change here in the same place.
const Lines kShutdownStages = {
    "[06] stage 6 shutdown journal",
    "[07] stage 7 shutdown cut scenes renderer",
    "[08] stage 8 shutdown font man",
    "[09] stage 9 shutdown lua fsm man",
    "[10] stage 10 shutdown anim set man",
    "[11] stage 11 shutdown anim man",
    "[12] stage 12 shutdown sound player",
    "[13] stage 13 shutdown string base",
    "[14] stage 14 shutdown render system dx",
    "[15] stage 15 shutdown resource update listener",
};

class GameExitTest : public ::testing::Test {
protected:
    // The game as if the loop had ended in this state.
    void endIn(int32_t state)
    {
        // The game is a singleton and keeps its state between tests, so each test calls this
        // before SaveOnExit. The request alone is not enough: the second call makes the requested
        // state the current one.
        TCorvelModel& model = TCorvelGame::Instance().GetModel();
        model.RequestState(state, 0);
        model.SwitchToRequestedState();
    }
    // The exit's own lines, in order.
    Lines exitLines() const
    {
        // Other lines logged during the exit are dropped, so the tests can compare the whole list
        // for equality without depending on what the services report.
        Lines lines;
        for (const LoggedLine& line : log_.lines())
            if (line.level == 3 && (isStageLine(line.text) || line.text == "EXIT X BUTTON"))
                lines.push_back(line.text);
        return lines;
    }

    LogCapture log_;
};

TEST_F(GameExitTest, WithoutSavingTheStagesGoFromOneToTheShutdown)
{
    SaveFolder folder;
    // A level would normally be saved, as a later test shows, so use_save alone accounts for the
    // missing save here.
    folder.useSettings("<game_settings><use_save value=\"0\"/></game_settings>");
    endIn(GameState::Level);
    TGameExit::SaveOnExit();
    TGameExit::ShutdownServices();
    // Stages 2 to 5 and the EXIT X BUTTON line all belong to saving: the list jumps from [01]
    // straight to [06], eleven lines in all.
    Lines expected{"[01] stage 1"};
    expected.insert(expected.end(), kShutdownStages.begin(), kShutdownStages.end());
    EXPECT_EQ(exitLines(), expected);
    EXPECT_FALSE(std::filesystem::exists(folder.savePath()));
}

TEST_F(GameExitTest, QuittingFromTheMainMenuSavesOnlyTheOptions)
{
    SaveFolder folder;
    endIn(GameState::MainMenu);
    TGameExit::SaveOnExit();
    // The numbers are fixed to the stages and not counted up, so leaving out the game save shows
    // as a gap between [03] and [05].
    EXPECT_EQ(exitLines(), (Lines{"[01] stage 1", "EXIT X BUTTON", "[02] stage 2", "[03] stage 3",
                                  "[05] stage 5 SAVE options"}));
    EXPECT_FALSE(std::filesystem::exists(folder.savePath()));
}

TEST_F(GameExitTest, QuittingFromALevelSavesTheGameBeforeTheOptions)
{
    SaveFolder folder;
    endIn(GameState::Level);
    TGameExit::SaveOnExit();
    EXPECT_EQ(exitLines(), (Lines{"[01] stage 1", "EXIT X BUTTON", "[02] stage 2", "[03] stage 3",
                                  "[04] stage 4 SAVE", "[05] stage 5 SAVE options"}));
    // The file on disk backs up the logged [04]; the main menu's exit, which lacks that stage,
    // leaves no such file.
    EXPECT_TRUE(std::filesystem::exists(folder.savePath()));
}

TEST_F(GameExitTest, AFinishedEpisodeMovesTheProfileOnBeforeTheSave)
{
    SaveFolder folder;
    folder.useSettings(
        "<game_settings><use_save value=\"1\"/><current_episode value=\"2\"/></game_settings>");
    // This parameter is what marks the episode as finished; the state is the same plain Level as
    // in the test above.
    TGameParameters::SetParameter("game_is_over", "yes");
    endIn(GameState::Level);
    TGameExit::SaveOnExit();
    // Read back from the settings in memory: episode 2 has become 3 during SaveOnExit, and the
    // game save still takes place.
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 3);
    EXPECT_TRUE(log_.contains("[04] stage 4 SAVE", 3));
}

}  // namespace
