// The guillotine board game played through the game-state machine on the
// device with the sample board: its screens and buttons, the pause, the
// enemy's cells, the channels' draws, wrong clicks, escapes and the grace
// time, the level bands' music, the win with the falling blade, the reward
// box and the trophy, the episodes without a reward, and what the window
// shows.  Every random draw comes from a queue the test fills; the overlays
// around the puzzle are stand-ins (hidden_objects_scene_doubles.h).

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "CorvelController/GameStates/Minigames/guillotine_controller.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/Minigames/guillotine_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "math/random.h"
#include "scene_doubles_fixture.h"

namespace {

using Board = TGuillotineView;
namespace Controller = TGuillotineController;

// The random draws the game makes, in order; once empty every draw is
// `gDefault`.
std::deque<int32_t> gDraws;
int32_t gDefault = 0;

int32_t nextDraw()
{
    if (gDraws.empty())
        return gDefault;
    const int32_t value = gDraws.front();
    gDraws.pop_front();
    return value;
}

constexpr Point kPlay{820, 520};
constexpr Point kReset{820, 576};
// Inside the hit masks of holes 1 and 2; off every hole and button; the
// reward on the win screen; the exit strip.
constexpr Point kHole1{282, 200};
constexpr Point kHole2{442, 180};
constexpr Point kNowhere{100, 50};
constexpr Point kReward{512, 584};
constexpr Point kExit{300, 662};

// Cells of the sample table: slime (no attribute), worm_1 (red), snake
// (green).
constexpr int32_t kSlime = 0;
constexpr int32_t kCat = 1;
constexpr int32_t kScientist = 2;
constexpr int32_t kSnake = 4;
constexpr int32_t kTree = 5;
constexpr int32_t kRed = 0;
constexpr int32_t kGreen = 3;
constexpr int32_t kPlant = 4;
constexpr int32_t kUndead = 6;

constexpr double kFrame = 1.0 / 60.0;

class GuillotineTest : public SceneDoublesFixture {
protected:
    GuillotineTest() : SceneDoublesFixture(GameState::Minigame) {}

    void SetUp() override
    {
        SceneDoublesFixture::SetUp();
        if (HasFatalFailure())
            return;
        gDraws.clear();
        gDefault = 0;
        previousSource_ = setRandomSource(&nextDraw);
        // The board's glow draws from the same random source as the board
        // every frame: left out here, so that the board gets the draws the
        // test lines up.
        for (const char* glow : {"01", "04", "05"})
            fs_.write(std::string("particles/backgrounds/ep1_vr_street_1_inset_glow_") + glow + ".psysl", "<none/>");
        TMiniGamesManager::Initialize();
        TMiniGamesManager::SetPuzzle(MiniGameId::Guillotine, &board());
    }
    void TearDown() override
    {
        leaveState();
        TMiniGamesManager::SetPuzzle(MiniGameId::Guillotine, nullptr);
        TMiniGamesManager::Shutdown();
        setRandomSource(previousSource_);
        SceneDoublesFixture::TearDown();
    }

    static Board& board() { return Board::Instance(); }

    // A level script opens the puzzle; the next frame enters it.  The first
    // draw is the enemy.
    void enter(std::initializer_list<int32_t> draws = {kRed})
    {
        gDraws = draws;
        TMiniGamesManager::GoToPuzzle("pz_guillotine");
        frame();
        ASSERT_EQ(model().GetCurrentState(), GameState::Minigame);
    }
    // A new game at the level, straight into play: the enemy, then channel
    // A's draws (speed, cell, hole).
    void play(int32_t level, std::initializer_list<int32_t> draws)
    {
        gDraws = draws;
        board().SetScreenState(Board::kStart);
        board().SetScreenState(Board::kPlaying);
        for (int32_t i = 0; i < level; ++i)
            Controller::LevelUp();
        ASSERT_EQ(Controller::GetLevel(), level);
    }
    using SceneDoublesFixture::frame;
    void frame(double seconds = kFrame) { game().Update(seconds); }
    // Frames until the condition holds, at most `limit` seconds; the time
    // taken.
    template <class Condition>
    double runUntil(Condition done, double limit)
    {
        double t = 0.0;
        while (!done() && t < limit) {
            frame();
            t += kFrame;
        }
        return t;
    }
    void press(Point p, double seconds = kFrame)
    {
        window_->notifyMouseMove(uint32_t(p.x), uint32_t(p.y));
        TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(p.x), uint32_t(p.y));
        frame(seconds);
    }
    void release(Point p, double seconds = kFrame)
    {
        window_->notifyMouseMove(uint32_t(p.x), uint32_t(p.y));
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(p.x), uint32_t(p.y));
        frame(seconds);
    }
    void click(Point p, double seconds = kFrame)
    {
        press(p, seconds);
        release(p, seconds);
    }
    static bool shown(const TSceneSprite& sprite) { return sprite.object && sprite.object->isVisible(); }
    static bool shown(const SceneObject2d* object) { return object && object->isVisible(); }
    static std::string textureOf(SceneObject2d* object)
    {
        if (!object || !object->getTexture() || !object->getTexture()->getTexture())
            return "";
        std::string name = object->getTexture()->getTexture()->getName().getGroupName();
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    static int count(const std::vector<std::string>& list, const std::string& item)
    {
        int n = 0;
        for (const std::string& s : list)
            n += s == item;
        return n;
    }
    // Plays at level 9 until the enemy in hole 2 is hit.
    void hitAtLevelNine()
    {
        // Every draw 7: the enemy red (7 % 7), every creature worm_1 (red) in
        // hole 2.
        gDefault = 7;
        play(9, {});
        click(kHole2);
    }

    RandomSource previousSource_ = nullptr;
};

TEST_F(GuillotineTest, ScreensRunFromStartThroughInstructionsPhraseAndGoIntoPlayAndStandStillPaused)
{
    enter();
    EXPECT_EQ(board().GetScreenState(), Board::kStart);
    EXPECT_FALSE(shown(board().GetLose()));
    EXPECT_EQ(Doubles().music.back(), "play SFX/minigames/board_game/sfx_background");

    // Paused: the buttons do not answer.
    press(kPlay, 0.0);
    release(kPlay, 0.0);
    EXPECT_EQ(board().GetScreenState(), Board::kStart);
    EXPECT_TRUE(Doubles().sounds.empty());

    click(kPlay);
    EXPECT_EQ(board().GetScreenState(), Board::kInstructions);
    EXPECT_EQ(Doubles().sounds.back(), "SFX/sfx_m_button_click");
    // Any click on the instructions starts the game.
    click(kNowhere);
    ASSERT_EQ(board().GetScreenState(), Board::kEnemyPhrase);
    EXPECT_TRUE(shown(board().GetPhrase()));
    EXPECT_NE(textureOf(board().GetPhrase()).find("screenphrase/red"), std::string::npos);
    EXPECT_EQ(Doubles().music.back(), "play SFX/minigames/board_game/sfx_start");

    for (int i = 0; i < 100; ++i)
        frame(0.0);
    EXPECT_EQ(board().GetScreenState(), Board::kEnemyPhrase) << "the countdown ran while paused";
    runUntil([] { return board().GetScreenState() != Board::kEnemyPhrase; }, 10.0);
    EXPECT_EQ(board().GetScreenState(), Board::kGo);
    const double go = runUntil([] { return board().GetScreenState() != Board::kGo; }, 10.0);
    EXPECT_NEAR(go, 2.2, 2 * kFrame);
    ASSERT_EQ(board().GetScreenState(), Board::kPlaying);
    EXPECT_NE(textureOf(board().GetPhrase()).find("topphrase/red"), std::string::npos);
    EXPECT_NE(textureOf(board().GetNumber()).find("numbers/00"), std::string::npos);
    EXPECT_TRUE(shown(board().GetBlade()));
    EXPECT_FALSE(board().GetChannel(Board::kChannelA).IsIdle());
    EXPECT_EQ(Doubles().music.back(), "play SFX/minigames/board_game/sfx_m_level1");

    // "play" does nothing while playing; "reset" prepares a new game.
    click(kPlay);
    EXPECT_EQ(board().GetScreenState(), Board::kPlaying);
    click(kReset);
    EXPECT_EQ(board().GetScreenState(), Board::kStart);
    EXPECT_EQ(board().GetGraceTime(), 0.0);
    EXPECT_FALSE(shown(board().GetBlade()));
    EXPECT_TRUE(board().GetChannel(Board::kChannelA).IsIdle());
    // "reset" on the start screen does nothing more than its click.
    click(kReset);
    EXPECT_EQ(board().GetScreenState(), Board::kStart);
}

TEST_F(GuillotineTest, TheRulesCardShowsTheRoundsOwnBannerInItsSlot)
{
    // Green's round, then rounds of marks other than Green; "reset" on the
    // card draws the next round's mark.
    const struct {
        int32_t mark;
        const char* banner;
    } rounds[] = {{kGreen, "topphrase/green"}, {kRed, "topphrase/red"}, {kUndead, "topphrase/undead"},
                  {kPlant, "topphrase/plant"}};
    enter();
    click(kPlay);
    for (size_t i = 0; i < std::size(rounds); ++i) {
        gDraws = {rounds[i].mark};
        click(kReset);
        ASSERT_EQ(board().GetEnemy(), rounds[i].mark);
        click(kPlay);
        ASSERT_EQ(board().GetScreenState(), Board::kInstructions);
        EXPECT_TRUE(shown(board().GetPhrase())) << rounds[i].banner;
        EXPECT_NE(textureOf(board().GetPhrase()).find(rounds[i].banner), std::string::npos) << rounds[i].banner;
        const Vector3& at = board().GetPhrase()->getPosition();
        EXPECT_EQ(at.x, Board::kCardBannerX);
        EXPECT_EQ(at.y, Board::kCardBannerY);
    }
    // On screen the plant's banner, its gold rim, lies in the card's dark
    // slot.
    d3d9test::Image card = frame("guillotine_rules_card");
    const uint32_t rim = card.pixel(int(Board::kCardBannerX) + 170, int(Board::kCardBannerY) + 1);
    EXPECT_GT(channel(rim, 16), 180) << std::hex << rim;
    EXPECT_LT(channel(rim, 0), 150) << std::hex << rim;
    // The click that starts the round puts the large banner in its place.
    click(kNowhere);
    EXPECT_NE(textureOf(board().GetPhrase()).find("screenphrase/plant"), std::string::npos);
}

TEST_F(GuillotineTest, TheBladeStaysInSightAtEveryLevel)
{
    enter();
    // The blade's steel between the guillotine's posts, above the lunette:
    // about 5,000 pixels when it shows whole, half of that as it passes
    // behind the counter at levels 4 to 6; a blade lifted out of the screen
    // leaves a sliver of a few hundred at most.
    const auto steel = [](const d3d9test::Image& image) {
        int n = 0;
        for (int y = 0; y < 330; ++y)
            for (int x = 730; x < 872; ++x) {
                const uint32_t c = image.pixel(x, y);
                n += channel(c, 16) >= 175 && channel(c, 8) >= 185 && channel(c, 0) >= 200 && channel(c, 0) <= 250;
            }
        return n;
    };
    for (int32_t level = 0; level <= Board::kTopLevel; ++level) {
        play(0, {kRed, 0, kSlime, 0});
        for (int32_t i = 0; i < level; ++i)
            Controller::LevelUp();
        EXPECT_GT(steel(frame("guillotine_blade")), 1200) << "level " << level;
    }
}

TEST_F(GuillotineTest, TheEnemyTagsItsCellsAndChannelsNeverShareACellOrAHole)
{
    enter();
    // Channel A: speed 3, cell 5 (tree), hole 2.
    play(0, {kGreen, 0, kTree, 2});
    const bool green[Board::kCells] = {false, false, false, false, true, true, false, false, false, true,
                                       true,  false, false, true,  true, true, false, true,  true};
    for (int32_t cell = 0; cell < Board::kCells; ++cell)
        EXPECT_EQ(board().GetCellTag(cell), green[cell] ? kGreen : Board::kNone) << Board::GetCellName(cell);
    EXPECT_EQ(board().GetCellTag(Board::kNone), Board::kNone);

    const Board::TChannel& a = board().GetChannel(Board::kChannelA);
    EXPECT_EQ(a.speed, 3);
    EXPECT_EQ(a.cell, kTree);
    EXPECT_EQ(a.hole, 2);
    // At level 3 channel B joins; A's cell and hole are drawn again.
    for (int32_t i = 0; i < 3; ++i)
        Controller::LevelUp();
    gDraws = {1, kTree, kTree, 6, 2, 2, 4};
    board().SpawnIdleChannels();
    const Board::TChannel& b = board().GetChannel(Board::kChannelB);
    EXPECT_EQ(b.speed, 4);
    EXPECT_EQ(b.cell, 6);
    EXPECT_EQ(b.hole, 4);
    EXPECT_TRUE(gDraws.empty());
    // At level 7 channel C avoids both.
    for (int32_t i = 0; i < 4; ++i)
        Controller::LevelUp();
    gDraws = {0, kTree, 6, 8, 2, 4, 1};
    board().SpawnIdleChannels();
    EXPECT_EQ(board().GetChannel(Board::kChannelC).cell, 8);
    EXPECT_EQ(board().GetChannel(Board::kChannelC).hole, 1);
    EXPECT_EQ(a.cell, kTree);
}

TEST_F(GuillotineTest, AfterThreeHarmlessCreaturesChannelABringsAnEnemy)
{
    enter({kGreen});
    // Slime, cat and scientist come and go; then the draws offer three more
    // harmless ones before the snake.
    play(0, {kGreen, 0, kSlime, 0, 0, kCat, 1, 0, kScientist, 2, 0, kSlime, kCat, kScientist, kSnake, 3});
    runUntil([] { return gDraws.empty(); }, 30.0);
    EXPECT_EQ(board().GetChannel(Board::kChannelA).cell, kSnake);
    EXPECT_EQ(board().GetChannel(Board::kChannelA).hole, 3);
    EXPECT_EQ(board().GetStreak(), 0);
}

TEST_F(GuillotineTest, WrongClicksLoseAtLevelZeroAndLowerTheLevelAbove)
{
    enter();
    const struct {
        int32_t level;
        int clicks;
        int32_t levelAfter;
        int32_t state;
    } cases[] = {
        {0, 2, 0, Board::kPlaying}, {2, 2, 2, Board::kPlaying}, {2, 3, 1, Board::kPlaying},
        {5, 1, 4, Board::kPlaying}, {8, 1, 7, Board::kPlaying}, {0, 3, 0, Board::kLost},
    };
    for (const auto& c : cases) {
        // A slime in hole 1: never the red enemy.
        play(c.level, {kRed, 0, kSlime, 0});
        Doubles().sounds.clear();
        for (int i = 0; i < c.clicks; ++i)
            click(kHole1);
        EXPECT_EQ(Controller::GetLevel(), c.levelAfter) << c.level << " x" << c.clicks;
        EXPECT_EQ(board().GetScreenState(), c.state) << c.level << " x" << c.clicks;
        EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_wrong_click"), c.clicks);
    }
    EXPECT_TRUE(shown(board().GetLose())) << "the last case lost";

    // A hit raises the level and forgets the wrong clicks.
    play(1, {kRed, 0, kSlime, 0});
    click(kHole1);
    EXPECT_EQ(Controller::GetWrongClicks(), 1);
    // From the next creature on, every one is worm_1 (red) in hole 2.
    gDefault = 7;
    runUntil([] { return board().GetChannel(Board::kChannelA).cell == 7; }, 10.0);
    // A press elsewhere let go on the enemy's hole, or on it let go
    // elsewhere, hits nothing.
    press(kNowhere);
    release(kHole2);
    press(kHole2);
    release(kNowhere);
    EXPECT_EQ(Controller::GetLevel(), 1) << "a click not pressed and let go on the enemy's hole hit it";
    click(kHole2);
    EXPECT_EQ(Controller::GetLevel(), 2);
    EXPECT_EQ(Controller::GetWrongClicks(), 0);
    EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_correct_click"), 1);
    EXPECT_FALSE(shown(board().GetLose())) << "a new game hides the lost screen";
}

TEST_F(GuillotineTest, TheMusicFollowsTheLevelBands)
{
    enter();
    play(0, {});
    Doubles().music.clear();
    for (int32_t i = 0; i < 7; ++i)
        Controller::LevelUp();
    for (int32_t i = 0; i < 7; ++i)
        Controller::LevelDown();
    Controller::LevelDown();
    EXPECT_EQ(Controller::GetLevel(), 0);
    const std::vector<std::string> expected = {
        "stop SFX/minigames/board_game/sfx_m_level1", "play SFX/minigames/board_game/sfx_m_level2",
        "stop SFX/minigames/board_game/sfx_m_level2", "play SFX/minigames/board_game/sfx_m_level3",
        "stop SFX/minigames/board_game/sfx_m_level3", "play SFX/minigames/board_game/sfx_m_level2",
        "stop SFX/minigames/board_game/sfx_m_level2", "play SFX/minigames/board_game/sfx_m_level1",
    };
    EXPECT_EQ(Doubles().music, expected);
}

TEST_F(GuillotineTest, EscapedEnemiesCountAfterTheGraceTimeAndAClickForgivesThem)
{
    enter();
    // "reset" starts the five seconds of grace afresh.
    gDefault = 7;
    board().SetScreenState(Board::kPlaying);
    click(kReset);
    // Every creature is an enemy (worm_1 in hole 2) that gets away.
    play(2, {});
    Doubles().sounds.clear();
    double t = runUntil([] { return board().GetEscaped() == 1; }, 30.0);
    EXPECT_GT(t, 5.0) << "an escape during the grace time counted";
    runUntil([] { return board().GetEscaped() == 2; }, 30.0);
    click(kNowhere);
    EXPECT_EQ(board().GetEscaped(), 0) << "a click that misses every hole still forgives";
    t = runUntil([] { return Controller::GetLevel() != 2; }, 30.0);
    EXPECT_EQ(Controller::GetLevel(), 1) << "after " << t << " s";
    EXPECT_EQ(board().GetScreenState(), Board::kPlaying);
    EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_wrong_click"), 1);
    EXPECT_EQ(board().GetEscaped(), 0);
    // Three more at level 1 lose the game.
    runUntil([] { return board().GetScreenState() != Board::kPlaying; }, 30.0);
    EXPECT_EQ(board().GetScreenState(), Board::kLost);
    EXPECT_TRUE(shown(board().GetLose()));
    EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_gameover"), 1);
    // "play" starts again from the enemy's phrase.
    click(kPlay);
    EXPECT_EQ(board().GetScreenState(), Board::kEnemyPhrase);
    EXPECT_FALSE(shown(board().GetLose()));
}

TEST_F(GuillotineTest, AHitAtLevelNineDropsTheBladeAndTheRewardBoxGivesTheTrophyOnce)
{
    enter();
    hitAtLevelNine();
    ASSERT_EQ(Controller::GetLevel(), 10);
    EXPECT_NE(textureOf(board().GetNumber()).find("numbers/010"), std::string::npos);
    EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_bang"), 1);
    // The blade stood at -10 - 20 x 10 and fell one step in the frame of the hit.
    float y = board().GetBlade().object->getPosition().y;
    EXPECT_NEAR(y, -205.0f, 0.01f);
    int steps = 0;
    while (board().GetScreenState() == Board::kBladeFalling && steps < 100) {
        frame();
        const float now = board().GetBlade().object->getPosition().y;
        if (board().GetScreenState() == Board::kBladeFalling)
            EXPECT_NEAR(now - y, 5.0f, 0.01f);
        y = now;
        ++steps;
    }
    EXPECT_EQ(board().GetScreenState(), Board::kBang);
    EXPECT_NEAR(y, 5.0f, 0.01f) << "the blade stops before its step reaches 8";
    EXPECT_TRUE(shown(board().GetBang()));
    const double bang = runUntil([] { return board().GetScreenState() != Board::kBang; }, 5.0);
    EXPECT_NEAR(bang, 1.5, 2 * kFrame);
    ASSERT_EQ(board().GetScreenState(), Board::kWon);
    EXPECT_TRUE(shown(board().GetWin()));
    EXPECT_FALSE(shown(board().GetBang()));
    EXPECT_EQ(count(Doubles().sounds, "SFX/minigames/board_game/sfx_congrat"), 1);
    // Over the prize the pointer is the taking one; beside it, plain.
    for (const auto& [at, kind] : {std::pair<Point, int32_t>{kReward, TCursorKind::InteractTaking},
                                   std::pair<Point, int32_t>{kNowhere, TCursorKind::Idle}}) {
        window_->notifyMouseMove(uint32_t(at.x), uint32_t(at.y));
        TCursorView::SetX(at.x);
        TCursorView::SetY(at.y);
        frame();
        EXPECT_EQ(TMiniGamesManager::GetCursorKind(), kind) << at.x << " " << at.y;
    }

    click(kReward);
    EXPECT_EQ(board().GetScreenState(), Board::kRewardTaken);
    EXPECT_EQ(Doubles().boxes, std::vector<std::string>{"silver_death_head_ring"});
    EXPECT_FALSE(shown(board().GetWin()));
    frame();
    EXPECT_TRUE(Doubles().trophies.empty()) << "the box is still open";
    // The box closed by its close button.
    Doubles().messageBox = false;
    Doubles().lastResult = 0;
    frame();
    frame();
    frame();
    EXPECT_EQ(Doubles().trophies, std::vector<std::string>{"silver_death_head_ring"});
    EXPECT_STREQ(TGameParameters::GetParameter("guillotine_won"), "yes") << "\"onFinish\" reached the script";
    EXPECT_EQ(model().GetCurrentState(), GameState::Reserved01) << "back to the state before the puzzle";
    EXPECT_EQ(TMiniGamesManager::GetCurrentId(), MiniGameId::None);
}

TEST_F(GuillotineTest, TheExitLeavesAtAnyTimeAndNotUnderAMessageBox)
{
    enter();
    // A press on the exit let go elsewhere, or elsewhere let go on it, stays.
    press(kExit);
    release(kNowhere);
    press(kNowhere);
    release(kExit);
    frame();
    EXPECT_EQ(model().GetCurrentState(), GameState::Minigame) << "a click not pressed and let go on the exit left";
    Doubles().messageBox = true;
    click(kExit);
    EXPECT_EQ(model().GetCurrentState(), GameState::Minigame);
    Doubles().messageBox = false;
    click(kExit);
    frame();
    EXPECT_EQ(model().GetCurrentState(), GameState::Reserved01);
    EXPECT_EQ(board().GetScene(), nullptr) << "the board's view was not left";
}

class GuillotineEpisodeThreeTest : public GuillotineTest {
protected:
    std::string settings() const override { return "<game_settings><current_episode value=\"3\"/></game_settings>"; }
};

TEST_F(GuillotineEpisodeThreeTest, AWonGameStaysOnTheWinScreenWithoutARewardAndTheExitStillLeaves)
{
    enter();
    hitAtLevelNine();
    runUntil([] { return board().GetScreenState() == Board::kWon; }, 10.0);
    ASSERT_EQ(board().GetScreenState(), Board::kWon);
    EXPECT_EQ(board().GetRewardBox(), nullptr);
    click(kReward);
    EXPECT_EQ(board().GetScreenState(), Board::kWon);
    EXPECT_TRUE(Doubles().boxes.empty());
    click(kExit);
    frame();
    EXPECT_EQ(model().GetCurrentState(), GameState::Reserved01);
    EXPECT_TRUE(Doubles().trophies.empty());
}

TEST_F(GuillotineTest, TheWindowShowsTheStartScreenPlayAndTheWinScreen)
{
    // Under the glass, the start screen's violet panel with its gold rim.
    enter();
    frame();
    d3d9test::Image start = frame("guillotine_start");
    const uint32_t panel = start.pixel(300, 450);
    EXPECT_GT(channel(panel, 0), channel(panel, 8) + 30) << std::hex << panel;
    EXPECT_GT(channel(panel, 16), channel(panel, 8)) << std::hex << panel;
    const uint32_t rim = start.pixel(183, 300);
    EXPECT_GT(channel(rim, 16), 180) << std::hex << rim;

    // Through the instructions and the countdown into play: a green tree
    // risen from hole 1, the top phrase's gold plate, the start screen gone.
    click(kPlay);
    click(kNowhere);
    runUntil([] { return board().GetScreenState() == Board::kGo; }, 10.0);
    gDraws = {0, kTree, 0};
    runUntil([] { return board().GetScreenState() == Board::kPlaying; }, 10.0);
    runUntil([] { return board().GetChannel(Board::kChannelA).y <= board().GetChannel(Board::kChannelA).targetY; },
             3.0);
    d3d9test::Image playing = frame("guillotine_play");
    const uint32_t crown = playing.pixel(282, 284 - 153 + 54);
    EXPECT_GT(channel(crown, 8), channel(crown, 16) + 60) << std::hex << crown;
    const uint32_t plate = playing.pixel(344, 82);
    EXPECT_GT(channel(plate, 16), 180) << std::hex << plate;
    const uint32_t felt = playing.pixel(300, 450);
    EXPECT_LT(channel(felt, 0), channel(felt, 8) + 30) << "the start screen still shows " << std::hex << felt;

    // The win screen's gold panel and the ring on its cushion.
    hitAtLevelNine();
    runUntil([] { return board().GetScreenState() == Board::kWon; }, 10.0);
    d3d9test::Image won = frame("guillotine_win");
    const uint32_t gold = won.pixel(300, 200);
    EXPECT_GT(channel(gold, 16), 120) << std::hex << gold;
    EXPECT_GT(channel(gold, 8), 80) << std::hex << gold;
    EXPECT_LT(channel(gold, 0), 60) << std::hex << gold;
    const uint32_t cushion = won.pixel(470, 545);
    EXPECT_GT(channel(cushion, 16), channel(cushion, 8) + 40) << std::hex << cushion;
}

}  // namespace
