/*
 * Runs a board on which up to three channels raise creatures out of six holes, and the player has
 * to click those that carry the round's attribute. SetScreenState is the hub: it shows and hides
 * what each screen needs, while ViewUpdate's timers and the two buttons move the game from one
 * screen to the next. Entering kStart draws enemy_ and marks the matching cells in tags_, which
 * spawning, clicks and escapes then all compare with. The level lives in TGuillotineController; it
 * sets how many channels run, how long creatures stay and how many escapes are forgiven. Sprites
 * exist only between ViewEnter and ViewLeave.
 */
#include "CorvelView/Minigames/guillotine_view.h"

#include <physfs.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "CorvelController/GameStates/Minigames/guillotine_controller.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/guillotine_render_stage.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_node.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "logger/logger.h"
#include "math/random.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"
#include "physfs_ext/physfs_ext.h"

namespace {

const char* const kFolder = "Episode01/Minigames/Guillotine/";
const char* const kScript = "Episode01/Minigames/Guillotine/OnFinish";
const char* const kButtonsLayout = "Episode01/Minigames/Guillotine/hud_buttons.gui";
const char* const kSoundPrefix = "SFX/minigames/board_game/sfx_";
const char* const kButtonClick = "SFX/sfx_m_button_click";
const char* const kMusicBackground = "SFX/minigames/board_game/sfx_background";
const char* const kMusicStart = "SFX/minigames/board_game/sfx_start";
const char* const kMusicLevel1 = "SFX/minigames/board_game/sfx_m_level1";
const char* const kSoundBang = "SFX/minigames/board_game/sfx_bang";
const char* const kSoundGameOver = "SFX/minigames/board_game/sfx_gameover";
const char* const kSoundCongrat = "SFX/minigames/board_game/sfx_congrat";
const char* const kGlow[] = {
    "particles/backgrounds/ep1_vr_street_1_inset_glow_01.psysl",
    "particles/backgrounds/ep1_vr_street_1_inset_glow_04.psysl",
    "particles/backgrounds/ep1_vr_street_1_inset_glow_05.psysl",
};

// The seven attributes: their phrase names and victims.
enum Attribute : uint32_t {
    // The bit number is also the index into kPhraseNames and kVictimNames, so the three must keep
    // one order. With enemy_ at 3 the mask is 1 << 3 = 8, which is kGreen, and the names are
    // "Green" and "victim_green".
    kRed = 1u << 0,
    kHumanoid = 1u << 1,
    kSingleEyed = 1u << 2,
    kGreen = 1u << 3,
    kPlant = 1u << 4,
    kKnife = 1u << 5,
    kUndead = 1u << 6,
};
const char* const kPhraseNames[TGuillotineView::kAttributes] = {
    "Red", "Humanoid", "Single-eyed", "Green", "Plant", "Knife", "Undead",
};
// Indexed by enemy_ through setVictimShown, which checks the index against kAttributes; this table
// must therefore be at least that long.
const char* const kVictimNames[TGuillotineView::kVictims] = {
    "victim_red", "victim_humanoid", "victim_single-eyed", "victim_green",
    "victim_plant", "victim_knife", "victim_undead",
};

// One creature: its texture name, the pivot that is also used as its rising distance, the ending
// of its sound's name, which several cells may share, and its attribute bits. A cell with no bits
// is harmless in every round.
struct Cell {
    const char* name;
    float pivotX;
    float pivotY;
    const char* sound;
    uint32_t attributes;
};
// Every attribute needs at least one cell, because spawn sometimes accepts enemies only. zombieRed
// carries 1 + 2 + 8 + 64 = 75 and so is an enemy in four of the seven possible rounds.
const Cell kCellTable[TGuillotineView::kCells] = {
    {"slime", 41, 147, "slime", 0},
    {"cat", 67, 123, "cat", 0},
    {"scientist", 65, 118, "scientist", kHumanoid},
    {"bunny", 58, 150, "bunny", kKnife},
    {"snake", 48, 119, "snake", kGreen},
    {"tree", 79, 153, "tree", kGreen | kPlant},
    {"vampire", 66, 143, "vampire", kRed | kHumanoid | kUndead},
    {"worm_1", 81, 130, "worm", kRed},
    {"worm_2", 82, 105, "worm", kSingleEyed},
    {"zombie", 64, 119, "zombie", kHumanoid | kGreen | kUndead},
    {"zombieRed", 64, 119, "zombie", kRed | kHumanoid | kGreen | kUndead},
    {"bunnyRed", 58, 150, "bunny", kRed | kKnife},
    {"catOneEye", 67, 123, "cat", kSingleEyed},
    {"flowGreen", 56, 96, "flowGreen", kGreen | kPlant},
    {"plantGreen", 54, 109, "plant", kGreen | kPlant},
    {"plantKnife", 54, 146, "plant", kGreen | kPlant | kKnife},
    {"scientistKnife", 64, 119, "scientist", kHumanoid | kKnife},
    {"slimeGreen", 41, 147, "slime", kGreen},
    {"snakeOneEye", 59, 119, "snake", kSingleEyed | kGreen},
};

// The overlay's place and depth, the place of the mask that takes clicks, and the point where a
// fully risen creature's pivot stands.
struct Hole {
    int32_t overlayX, overlayY, overlayZ;
    int32_t maskX, maskY;
    float anchorX, anchorY;
};
// The overlay depths lie two apart so that the creature, placed at overlayZ + 1, has a depth no
// other hole uses: hole 0 has its overlay at -6 and its creature at -5.
const Hole kHoleTable[TGuillotineView::kHoles] = {
    {192, 259, -6, 202, 108, 282, 284}, {349, 225, -4, 354, 108, 442, 250}, {506, 266, -2, 525, 108, 600, 287},
    {182, 456, -12, 213, 305, 291, 478}, {337, 400, -10, 369, 271, 438, 423}, {499, 448, -8, 534, 305, 595, 476},
};

// The sounds of the cells, built once: "SFX/minigames/board_game/sfx_<name>".
const std::string& cellSound(int32_t cell)
{
    // The strings live until the program ends, so the pointers GetCellSound hands out stay valid.
    static const auto sounds = [] {
        std::array<std::string, TGuillotineView::kCells> out;
        for (int32_t i = 0; i < TGuillotineView::kCells; ++i)
            out[size_t(i)] = std::string(kSoundPrefix) + kCellTable[i].sound;
        return out;
    }();
    return sounds[size_t(cell)];
}

bool validCell(int32_t cell)
{
    return cell >= 0 && cell < TGuillotineView::kCells;
}

bool validHole(int32_t hole)
{
    return hole >= 0 && hole < TGuillotineView::kHoles;
}

bool validAttribute(int32_t attribute)
{
    return attribute >= 0 && attribute < TGuillotineView::kAttributes;
}

std::string path(const char* name)
{
    return std::string(kFolder) + name;
}

void setShown(const TSceneSprite& sprite, bool shown)
{
    // A sprite may have no object, such as the reward in an episode that gives none; it is passed
    // over.
    if (sprite.object)
        sprite.object->setVisible(shown);
}

void setShown(SceneObject2d* object, bool shown)
{
    if (object)
        object->setVisible(shown);
}

// Channels per level band: A at levels 0 to 2, A and B at 3 to 6, all three
// at 7 to 9, none at 10.
int32_t bandChannels(int32_t level)
{
    // Tested first because the top level would otherwise fall into the last band and get three
    // channels. With 0 channels nothing new spawns and clicks find no hole.
    if (level >= TGuillotineView::kTopLevel)
        return 0;
    return level <= 2 ? 1 : level <= 6 ? 2 : 3;
}

// How long a risen creature stays, by level band.
double stayTime(int32_t level)
{
    return level <= 2 ? 1.0 : level <= 6 ? 0.5 : 0.25;
}

// How many escaped enemies a level band forgives.
int32_t escapesForgiven(int32_t level)
{
    // The penalty falls on the escape after these: the third at levels 0 to 2, the fourth at 3 to
    // 6, the fifth above.
    return level <= 2 ? 2 : level <= 6 ? 3 : 4;
}

// A draw of 0 .. count - 1 repeated while `refused` holds.  A random source
// that keeps refusing (never the real generator) ends in the first value
// that is not refused after a bounded number of draws.
template <class Refused>
int32_t draw(int32_t count, Refused refused)
{
    constexpr int32_t kMaxDraws = 1000;
    for (int32_t i = 0; i < kMaxDraws; ++i) {
        // Gives a valid index only while count is above 0 and randomInt() does not return a
        // negative number.
        const int32_t value = randomInt() % count;
        if (!refused(value))
            return value;
    }
    for (int32_t value = 0; value < count; ++value)
        if (!refused(value))
            return value;
    // Reached only when every value is refused; 0 is still an index the callers can use.
    return 0;
}

}  // namespace

TGuillotineView& TGuillotineView::Instance()
{
    static TGuillotineView view;
    return view;
}

TGuillotineView::~TGuillotineView() = default;

// The frame is filled in by a lambda called on the spot, because the base class needs it before
// this constructor's body runs.
TGuillotineView::TGuillotineView()
    : TMiniGame([] {
          TFrame frame;
          frame.scriptMachine = kScript;
          frame.scriptState = "guillotine";
          frame.sendEnter = false;
          frame.cheatFinish = false;
          return frame;
      }())
{
    // Until the first round marks the cells, GetCellTag answers kNone for each of them.
    for (int32_t& tag : tags_)
        tag = kNone;
}

const char* TGuillotineView::GetCellName(int32_t cell)
{
    return validCell(cell) ? kCellTable[cell].name : nullptr;
}

const char* TGuillotineView::GetCellSound(int32_t cell)
{
    return validCell(cell) ? cellSound(cell).c_str() : nullptr;
}

int32_t TGuillotineView::GetCellTag(int32_t cell) const
{
    return validCell(cell) ? tags_[cell] : kNone;
}

const TGuillotineView::TChannel& TGuillotineView::GetChannel(int32_t channel) const
{
    // One shared idle channel stands in for any index out of range, so the returned reference is
    // always valid.
    static const TChannel kIdle;
    return channel >= 0 && channel < kChannels ? channels_[channel] : kIdle;
}

void TGuillotineView::ControllerEnter()
{
    TGuillotineController::Initialize();
}

void TGuillotineView::ControllerUpdate()
{
    ReadPointer();
    TGuillotineController::Update();
}

int32_t TGuillotineView::GetCursorKind() const
{
    // The prize on the win screen is taken by a click: the pointer says so.
    if (screenState_ == kWon && IsOverReward(TCursorView::GetX(), TCursorView::GetY()) &&
        !TMessageBoxView::IsShown())
        return TCursorKind::InteractTaking;
    return TMiniGame::GetCursorKind();
}

const char* TGuillotineView::GetRewardBox() const
{
    // The episodes listed here must match those for which createSprites makes a reward sprite. For
    // others the null result means that no message box is shown.
    switch (episode_) {
    case 1:
        return "silver_death_head_ring";
    case 2:
        return "ornamental_crystal_blue_eyeball";
    default:
        return nullptr;
    }
}

void TGuillotineView::ViewEnter()
{
    // Read before createSprites, which picks the reward's picture by it.
    episode_ = TSystemSettings::GetCurrentEpisode();
    EnterOverlays();
    AddRenderStage(new TGuillotineRenderStage(*this));
    CreateScene();
    startGlow();
    // These two objects start without a picture and hidden; setPicture gives them one and shows
    // them. Without a scene they are not made here, and the helpers skip null objects.
    if (Scene2d* scene = GetScene()) {
        phrase_ = SceneObject2d::create(scene, Name<SceneNode>("guillotine_condition"));
        number_ = SceneObject2d::create(scene, Name<SceneNode>("guillotine_points"));
        scene->getRoot()->attachChild(phrase_);
        scene->getRoot()->attachChild(number_);
        phrase_->setVisible(false);
        number_->setVisible(false);
    }
    resetChannels();
    TGuillotineController::ResetLevel();
    createSprites();
    SetExitSprite(&exit_);
    buttons_.reset();
    // Without the layout file buttons_ stays null, which is why each use of it is guarded.
    if (gRenderWnd && PhysFsExt::exists(PhysFsExt::lowerCasePath(kButtonsLayout).c_str())) {
        buttons_.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "", kButtonsLayout));
        buttons_->attachWidgetCallback(Gui::WidgetId("reset"), new Gui::WidgetClickReaction([this] { OnClickReset(); }),
                                       true);
        buttons_->attachWidgetCallback(Gui::WidgetId("play"), new Gui::WidgetClickReaction([this] { OnClickPlay(); }),
                                       true);
    } else {
        LOG_MESSAGE(3, "TGuillotineView: no layout \"%s\"", kButtonsLayout);
    }
    escaped_ = 0;
    TSoundPlayer::StopAllMusic(0.1);
    TSoundPlayer::StopAllAmbients(0.1);
    // Comes after the sprites, the phrase and the number are made, since entering a state shows
    // and hides them.
    SetScreenState(kStart);
    // The sprites answer hit tests where they stand from the first frame on.
    UpdateScene(0.0);
}

void TGuillotineView::ViewUpdate(double seconds)
{
    // A paused game (dt 0) stands still, its buttons included.
    if (seconds == 0.0)
        return;
    UpdateOverlays(seconds);
    UpdateScene(seconds);
    if (buttons_)
        buttons_->update(seconds);
    // The timed screens run by themselves: the phrase stays 4 seconds, "go" 2.2 and the bang 1.5.
    // SetScreenState zeroes the timer on entering each of them.
    switch (screenState_) {
    case kEnemyPhrase:
        screenTimer_ += seconds;
        if (screenTimer_ >= 4.0)
            SetScreenState(kGo);
        break;
    case kGo:
        screenTimer_ += seconds;
        if (screenTimer_ >= 2.2)
            SetScreenState(kPlaying);
        break;
    case kPlaying:
        stepPlaying(seconds);
        break;
    case kBladeFalling:
        stepBlade(seconds);
        break;
    case kBang:
        screenTimer_ += seconds;
        if (screenTimer_ >= 1.5)
            SetScreenState(kWon);
        break;
    default:
        break;
    }
    // The buttons get the pointer after the state has been stepped, so a screen opened by a click
    // starts counting its time with the next update.
    if (buttons_)
        buttons_->onMouseEvent(GetPointerKind(), GetPointerX(), GetPointerY(), 0);
    CheckLevelChange();
}

void TGuillotineView::ViewLeave()
{
    // The render stage refers to this view and goes first, before the sprites it draws. The exit
    // sprite is likewise detached before it is released, and the scene is freed only after
    // everything in it.
    ClearRenderStage();
    buttons_.reset();
    LeaveOverlays();
    SetExitSprite(nullptr);
    releaseSprites();
    stopGlow();
    // Stopped before the level's sound is restored, so that the stop cannot catch what the
    // restoring starts.
    TSoundPlayer::StopAllMusic(0.5);
    TSoundPlayer::RestoreLevelSound();
    FreeScene();
}

void TGuillotineView::RenderGuis()
{
    if (buttons_)
        buttons_->render();
}

void TGuillotineView::SetScreenState(int32_t state)
{
    // Stored before the switch, so an unknown state is kept as well as logged, and ViewUpdate then
    // does nothing special for it. Nothing is hidden automatically: a new state has to hide
    // whatever the screens leading to it left visible.
    screenState_ = state;
    switch (state) {
    case kInstructions:
        // Only hidden for a moment, as setPicture at the end of this case shows the phrase again.
        setShown(phrase_, false);
        setShown(number_, false);
        setVictimShown(enemy_, false);
        for (TSceneSprite* sprite : {&go_, &lose_, &guillotine_, &blade_, &startScreen_})
            setShown(*sprite, false);
        hideChannels();
        setShown(instructions_, true);
        // The card names no mark of its own: the round's banner lies in its
        // slot, so the card always tells the mark this round plays.
        setPicture(phrase_, (path("TopPhrase/") + kPhraseNames[enemy_]).c_str(), kCardBannerX, kCardBannerY);
        break;
    case kStart:
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::PlayMusic(kMusicBackground, true, 0.0);
        // Must come before enemy_ is drawn anew; afterwards the previous round's victim could no
        // longer be found by its index and would stay visible.
        setVictimShown(enemy_, false);
        resetChannels();
        TGuillotineController::ResetLevel();
        setShown(phrase_, false);
        setShown(number_, false);
        // The draw also decides the tags below. With enemy_ at 4 the mask is 16, so tree,
        // flowGreen, plantGreen and plantKnife are tagged 4 and the other cells kNone.
        enemy_ = randomInt() % kAttributes;
        for (int32_t cell = 0; cell < kCells; ++cell)
            tags_[cell] = (kCellTable[cell].attributes & (1u << enemy_)) ? enemy_ : kNone;
        // The instructions share the start screen's place.
        for (TSceneSprite* sprite : {&go_, &lose_, &guillotine_, &blade_, &instructions_})
            setShown(*sprite, false);
        hideChannels();
        setShown(startScreen_, true);
        break;
    case kEnemyPhrase:
        setShown(phrase_, false);
        setShown(number_, false);
        setShown(lose_, false);
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::PlayMusic(kMusicStart, false, 0.0);
        setShown(instructions_, false);
        setShown(startScreen_, false);
        screenTimer_ = 0.0;
        setPicture(phrase_, (path("ScreenPhrase/") + kPhraseNames[enemy_]).c_str(), 296, 283);
        break;
    case kGo:
        setShown(phrase_, false);
        screenTimer_ = 0.0;
        setShown(go_, true);
        break;
    case kPlaying:
        TSoundPlayer::StopAllMusic(1.0);
        screenTimer_ = 0.0;
        // Shows the digit 0 and also lifts the blade back to y -10, which matters when a lost
        // round is played again.
        ShowLevelNumber(0);
        setPicture(phrase_, (path("TopPhrase/") + kPhraseNames[enemy_]).c_str(), 342, 60);
        setVictimShown(enemy_, true);
        setShown(guillotine_, true);
        setShown(blade_, true);
        setShown(go_, false);
        SpawnIdleChannels();
        TSoundPlayer::PlayMusic(kMusicLevel1, true, 0.0);
        break;
    case kBladeFalling:
        TSoundPlayer::StopAllMusic(1.5);
        TSoundPlayer::PlaySfx(kSoundBang, false);
        screenTimer_ = 0.0;
        hideChannels();
        break;
    case kLost:
        TSoundPlayer::StopAllMusic(1.5);
        TSoundPlayer::PlaySfx(kSoundGameOver, false);
        screenTimer_ = 0.0;
        setShown(number_, false);
        setShown(phrase_, false);
        // Hidden creatures would still rise, answer clicks and escape.
        resetChannels();
        setShown(lose_, true);
        break;
    case kWon:
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::PlaySfx(kSoundCongrat, false);
        screenTimer_ = 0.0;
        setShown(number_, false);
        setShown(phrase_, false);
        // Hides every victim rather than just the one of this round, so the win picture does not
        // depend on enemy_.
        for (int32_t victim = 0; victim < kVictims; ++victim)
            setVictimShown(victim, false);
        setShown(bang_, false);
        setShown(reward_, true);
        setShown(win_, true);
        break;
    case kRewardTaken:
        TSoundPlayer::StopAllMusic(0.5);
        setShown(phrase_, false);
        screenTimer_ = 0.0;
        for (TSceneSprite* sprite : {&glass_, &guillotine_, &blade_, &reward_, &win_})
            setShown(*sprite, false);
        // Removes the reset and play buttons for good in this visit; they return only when
        // ViewEnter loads the layout again.
        if (buttons_)
            buttons_->removeAllWidgets(true);
        glow_.StopAll();
        glow_.Clear(1);
        if (const char* box = GetRewardBox())
            TMessageBoxView::Show(box);
        break;
    case kBang:
        screenTimer_ = 0.0;
        setShown(bang_, true);
        break;
    default:
        LOG_MESSAGE(3, "TGuillotineView: screen state %i unknown", state);
        break;
    }
}

// Answers 1 for an enemy, 0 for a harmless creature and -1 when no running channel's hole lies at
// the point. The hole's mask is tested, not the creature's outline, so a creature can be hit as
// soon as it starts to rise.
int32_t TGuillotineView::ClickAt(int32_t x, int32_t y)
{
    const int32_t count = bandChannels(TGuillotineController::GetLevel());
    for (int32_t id = 0; id < count; ++id) {
        TChannel& channel = channels_[id];
        if (!validHole(channel.hole) || !masks_[channel.hole].HitTest(x, y))
            continue;
        if (!validCell(channel.cell) || !validAttribute(enemy_) || tags_[channel.cell] != enemy_)
            return 0;
        // The channel is left idle and empty; it gets a new creature with the next call of
        // SpawnIdleChannels.
        hideChannel(channel);
        channel.rising = channel.sinking = false;
        return 1;
    }
    return -1;
}

// Looks through the same channels and masks in the same order as ClickAt, but changes nothing, so
// it can be asked while the button is merely held.
int32_t TGuillotineView::HoleAt(int32_t x, int32_t y) const
{
    const int32_t count = bandChannels(TGuillotineController::GetLevel());
    for (int32_t id = 0; id < count; ++id)
        if (validHole(channels_[id].hole) && masks_[channels_[id].hole].HitTest(x, y))
            return channels_[id].hole;
    return -1;
}

// Fills every idle channel the current level allows, which is also how a higher band brings in its
// additional channels.
void TGuillotineView::SpawnIdleChannels()
{
    const int32_t level = TGuillotineController::GetLevel();
    const int32_t count = bandChannels(level);
    // The streak only serves the single-channel levels, so it starts afresh once they are left.
    if (count > 1)
        streak_ = 0;
    for (int32_t id = 0; id < count; ++id)
        if (channels_[id].IsIdle())
            spawn(id);
}

void TGuillotineView::ShowLevelNumber(int32_t level)
{
    char file[TSceneSpriteDesc::kTexturePathSize];
    const std::string prefix = std::string("Episode01") + "/Minigames/Guillotine/numbers/";
    // Level 7 gives "07" and level 10 gives "010", so the picture files must be named that way.
    std::snprintf(file, sizeof file, "%s0%d", prefix.c_str(), level);
    setPicture(number_, file, 749, 128);
    // The blade hangs 20 higher for each level, as smaller y is further up: -10 at level 0, -70 at
    // level 3, -210 at level 10.
    if (SceneObject2d* blade = blade_.object) {
        const Vector3& at = blade->getPosition();
        blade->setPosition(std::trunc(at.x), float(-10 - 20 * level), std::trunc(at.z));
    }
}

// The address only identifies what lies under the point. The reward goes before the exit and the
// exit before the holes, and empty board answers the view itself, so the result is not null.
const void* TGuillotineView::PressTargetAt(int32_t x, int32_t y) const
{
    if (screenState_ == kWon && IsOverReward(x, y))
        return &reward_;
    if (const void* exit = TMiniGame::PressTargetAt(x, y))
        return exit;
    const int32_t hole = HoleAt(x, y);
    if (hole >= 0)
        return &masks_[hole];
    return this;
}

bool TGuillotineView::IsOverReward(int32_t x, int32_t y) const
{
    return reward_.HitTest(x, y);
}

void TGuillotineView::OnClickReset()
{
    TSoundPlayer::PlaySfx(kButtonClick, false);
    // The click sounds in every state, but a falling blade, the bang and the win screens cannot be
    // reset.
    switch (screenState_) {
    case kInstructions:
    case kEnemyPhrase:
    case kGo:
    case kPlaying:
    case kLost:
        TSoundPlayer::StopAllMusic(0.0);
        SetScreenState(kStart);
        // Puts back the first five seconds of play in which escapes are not counted.
        graceTime_ = 0.0;
        break;
    default:
        break;
    }
}

void TGuillotineView::OnClickPlay()
{
    TSoundPlayer::PlaySfx(kButtonClick, false);
    switch (screenState_) {
    case kStart:
        SetScreenState(kInstructions);
        break;
    case kInstructions:
        SetScreenState(kEnemyPhrase);
        break;
    case kLost:
        // Skips kStart, so the retry keeps the same enemy_ and tags.
        SetScreenState(kEnemyPhrase);
        // Has to follow the state change, which stops all music before it starts its own.
        TSoundPlayer::PlayMusic(kMusicBackground, true, 0.0);
        break;
    default:
        break;
    }
}

void TGuillotineView::createSprites()
{
    Scene2d* scene = GetScene();
    if (!scene)
        return;
    // Positions and depths are given in scene units, and the name is completed with the puzzle's
    // folder. Sprites made hidden wait for SetScreenState or spawn to show them.
    const auto make = [scene](TSceneSprite& sprite, const char* name, int32_t x, int32_t y, int32_t z, bool shown) {
        sprite.Create(path(name).c_str(), x, y, z, scene);
        setShown(sprite, shown);
    };
    make(background_, "Background", 0, 0, 2, true);
    make(startScreen_, "start_screen", 181, 101, 2, false);
    make(instructions_, "instructions_screen", 181, 101, 2, false);
    make(go_, "go", 382, 241, 0, false);
    make(win_, "win", 251, 138, -1, false);
    make(lose_, "lose", 345, 268, -1, false);
    for (int32_t cell = 0; cell < kCells; ++cell) {
        make(cells_[cell], kCellTable[cell].name, 0, 0, 0, false);
        // The pivot becomes the point that setPosition places, so spawn can put a creature
        // straight on a hole's anchor.
        if (cells_[cell].object)
            cells_[cell].object->setPivot(Vector2(kCellTable[cell].pivotX, kCellTable[cell].pivotY));
    }
    char name[32];
    for (int32_t hole = 0; hole < kHoles; ++hole) {
        // File names count from 1 while the table counts from 0: hole 0 uses "slot_1_overlay".
        std::snprintf(name, sizeof name, "slot_%d_overlay", hole + 1);
        const Hole& at = kHoleTable[hole];
        make(overlays_[hole], name, at.overlayX, at.overlayY, at.overlayZ, false);
    }
    for (int32_t hole = 0; hole < kHoles; ++hole) {
        std::snprintf(name, sizeof name, "slot_%d_mask", hole + 1);
        // No screen hides the masks, since ClickAt and HoleAt test the pointer against them.
        make(masks_[hole], name, kHoleTable[hole].maskX, kHoleTable[hole].maskY, 5, true);
    }
    make(bang_, "bang", 654, 322, -2, false);
    make(blade_, "blade_overlay", 727, -10, 2, false);
    make(guillotine_, "guillotine_overlay", 706, 0, 1, false);
    // All victims share one place; setVictimShown picks the one that belongs to enemy_.
    for (int32_t victim = 0; victim < kVictims; ++victim)
        make(victims_[victim], kVictimNames[victim], 693, 301, 1, false);
    // Episodes without a reward have no reward sprite: a won game stays on
    // the win screen and the exit still leaves.
    if (episode_ == 1)
        make(reward_, "reward_mask", 452, 534, 0, false);
    else if (episode_ == 2)
        make(reward_, "reward_eye_mask", 452, 534, 0, false);
    make(guillotine4_, "guillotine_4", 0, 0, 0, false);
    make(exit_, "exit_mask", 0, 649, 5, true);
    make(glass_, "glass", 172, 94, -20, true);
}

void TGuillotineView::releaseSprites()
{
    for (TSceneSprite* sprite : {&background_, &startScreen_, &instructions_, &go_, &win_, &lose_, &bang_, &blade_,
                                 &guillotine_, &reward_, &guillotine4_, &exit_, &glass_})
        sprite->Release();
    for (TSceneSprite& sprite : victims_)
        sprite.Release();
    for (TSceneSprite& sprite : cells_)
        sprite.Release();
    for (TSceneSprite& sprite : overlays_)
        sprite.Release();
    for (TSceneSprite& sprite : masks_)
        sprite.Release();
    // These are bare scene objects, not sprites, so they are destroyed by hand. Nulling the
    // pointers lets setShown and setPicture skip them afterwards.
    for (SceneObject2d** object : {&phrase_, &number_}) {
        if (*object)
            (*object)->destroy();
        *object = nullptr;
    }
}

void TGuillotineView::startGlow()
{
    glow_.Clear(1);
    Scene2d* scene = GetScene();
    if (!scene)
        return;
    glowNode_ = SceneNode::create(scene, Name<SceneNode>(""));
    glowNode_->setPosition(0.0f, 0.0f, -25.0f);
    scene->getRoot()->attachChild(glowNode_);
    for (const char* file : kGlow) {
        const int32_t slot = glow_.AddEffect(file, 0.0, 1);
        ParticleMesh::Component* effect = glow_.GetEffect(slot);
        // An effect that could not be had is left out and the others still play.
        if (!effect)
            continue;
        if (effect->getEmitter())
            if (ParticleGenerator* generator = effect->getEmitter()->getGenerator())
                generator->setEnabled(false);
        glowNode_->attachComponent(effect);
    }
    glow_.StartAll();
}

void TGuillotineView::stopGlow()
{
    glow_.StopAll();
    // The node is null when the glow was started without a scene, and the effects may already have
    // been cleared by taking the reward.
    if (glowNode_)
        glowNode_->destroy();
    glowNode_ = nullptr;
    glow_.Clear(1);
}

void TGuillotineView::resetChannels()
{
    for (TChannel& channel : channels_) {
        // Hidden before the channel is overwritten, because its cell and hole are what lead to the
        // sprites.
        hideChannel(channel);
        channel = TChannel();
    }
    streak_ = 0;
}

// Touches only the sprites. The channels keep their creature and motion, unlike after
// resetChannels.
void TGuillotineView::hideChannels()
{
    for (TChannel& channel : channels_)
        hideChannel(channel);
}

void TGuillotineView::hideChannel(TChannel& channel)
{
    if (validCell(channel.cell))
        setShown(cells_[channel.cell], false);
    if (validHole(channel.hole))
        setShown(overlays_[channel.hole], false);
}

void TGuillotineView::spawn(int32_t id)
{
    TChannel& channel = channels_[id];
    hideChannel(channel);
    // The modulo picks the two other channels, for id 2 these are 0 and 1, so kChannels is taken
    // to be three. An idle channel still remembers its last cell and hole, and these are refused
    // as well.
    const TChannel& other1 = channels_[(id + 1) % kChannels];
    const TChannel& other2 = channels_[(id + 2) % kChannels];
    // Either 3 or 4 units per frame.
    channel.speed = randomInt() % 2 + 3;
    // After three harmless creatures in a row on channel A, the fourth is drawn from the enemies
    // only, so the player of the low levels is not left waiting.
    if (id == kChannelA && streak_ >= 3) {
        streak_ = 0;
        channel.cell = draw(kCells, [this](int32_t cell) { return tags_[cell] != enemy_; });
    } else {
        channel.cell = draw(kCells, [&](int32_t cell) { return cell == other1.cell || cell == other2.cell; });
    }
    // Two channels must not share a hole, since a click is given to the first channel whose mask
    // matches.
    channel.hole = draw(kHoles, [&](int32_t hole) { return hole == other1.hole || hole == other2.hole; });
    const Hole& hole = kHoleTable[channel.hole];
    TSceneSprite& creature = cells_[channel.cell];
    setShown(creature, true);
    setShown(overlays_[channel.hole], true);
    channel.x = hole.anchorX;
    channel.targetY = hole.anchorY;
    // The creature starts lower by its own pivot height. A cat in hole 0 rises from 284 + 123 =
    // 407 to 284, which at speed 3 takes 41 frames.
    channel.startY = hole.anchorY + kCellTable[channel.cell].pivotY;
    channel.y = channel.startY;
    channel.z = float(hole.overlayZ + 1);
    if (creature.object)
        creature.object->setPosition(channel.x, channel.y, channel.z);
    channel.rising = true;
    channel.sinking = false;
}

void TGuillotineView::stepPlaying(double seconds)
{
    // Steps all channels, not just those of the current band, so a creature that was up when the
    // level fell still finishes its way.
    for (int32_t id = 0; id < kChannels; ++id)
        stepChannel(channels_[id], id, seconds);
    // Held at 5, the value from which stepChannel counts escapes; the clock runs only while
    // playing.
    graceTime_ = std::min(graceTime_ + seconds, 5.0);
    judgeEscapes();
}

void TGuillotineView::stepChannel(TChannel& channel, int32_t id, double seconds)
{
    if (channel.IsIdle() || !validCell(channel.cell) || !validHole(channel.hole))
        return;
    const int32_t level = TGuillotineController::GetLevel();
    // Speed is per frame and is scaled by the time passed, so creatures move equally fast at any
    // update rate.
    const float step = float(channel.speed * kFramesPerSecond * seconds);
    if (channel.rising) {
        if (channel.y > channel.targetY) {
            channel.y = std::max(channel.y - step, channel.targetY);
        } else {
            // stay is still 0 on the first update at the top, so the sound is played once as the
            // stay begins.
            if (channel.stay == 0.0)
                TSoundPlayer::PlaySfx(cellSound(channel.cell).c_str(), false);
            channel.stay += seconds;
            if (channel.stay >= stayTime(level)) {
                channel.rising = false;
                // Cleared so that the next creature in this channel sounds and stays its full
                // time.
                channel.stay = 0.0;
                channel.sinking = true;
            }
        }
    } else {
        channel.y = std::min(channel.y + step, channel.startY);
        if (channel.y >= channel.startY) {
            const bool enemy = tags_[channel.cell] == enemy_;
            // Only channel A at the one-channel levels feeds the streak, and an enemy that sinks
            // unhit sets it back to 0.
            if (id == kChannelA && level <= 2) {
                ++streak_;
                if (enemy)
                    streak_ = 0;
            }
            // An enemy that gets all the way down counts as escaped, but not within the first five
            // seconds of play.
            if (enemy && graceTime_ >= 5.0)
                ++escaped_;
            hideChannel(channel);
            // The channel must be idle before the call below, which then refills it along with any
            // other idle one.
            channel.rising = channel.sinking = false;
            SpawnIdleChannels();
            return;
        }
    }
    if (SceneObject2d* creature = cells_[channel.cell].object)
        creature->setPosition(channel.x, channel.y, channel.z);
}

void TGuillotineView::judgeEscapes()
{
    // Called after all channels have moved, so several escapes in one update cost at most one
    // level. At level 5 three are forgiven and the fourth takes a level.
    const int32_t level = TGuillotineController::GetLevel();
    if (escaped_ <= escapesForgiven(level))
        return;
    // The count starts over with each lost level.
    escaped_ = 0;
    if (level <= 2)
        TSoundPlayer::PlaySfx("SFX/minigames/board_game/sfx_wrong_click", false);
    TGuillotineController::LevelDown();
    // Falling to level 0 ends the round.
    if (TGuillotineController::GetLevel() == 0)
        SetScreenState(kLost);
}

void TGuillotineView::stepBlade(double seconds)
{
    SceneObject2d* blade = blade_.object;
    if (!blade)
        return;
    const Vector3 at = blade->getPosition();
    // Falls 5 units per frame until the next step would reach y 8. From level 10 that is -210 up
    // to 5 in 43 frames; the 44th would give 10, so the blade stays at 5 and the bang follows.
    const float next = at.y + float(5.0 * kFramesPerSecond * seconds);
    if (next < 8.0f) {
        blade->setPosition(std::trunc(at.x), next, std::trunc(at.z));
        return;
    }
    SetScreenState(kBang);
}

// Swaps the picture of the phrase or the number, moves it and makes it visible. When the texture
// cannot be loaded or has no frames, the old picture stays but is still moved and shown.
void TGuillotineView::setPicture(SceneObject2d* object, const char* texturePath, float x, float y)
{
    if (!object)
        return;
    if (TextureMan* textures = TextureMan::existing())
        if (Texture* picture = textures->loadResource(texturePath))
            if (picture->getNumFrames() > 0) {
                IntrusivePtr<TextureInst> instance(picture->createInst());
                object->setTexture(instance.get());
            }
    object->setPosition(x, y, 0.0f);
    object->setVisible(true);
}

void TGuillotineView::setVictimShown(int32_t victim, bool shown)
{
    // Guards the table because kStart hides the victim of enemy_ before the first draw has given
    // it a value.
    if (validAttribute(victim))
        setShown(victims_[victim], shown);
}
