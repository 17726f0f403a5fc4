#pragma once
// The guillotine board game (`MiniGameId::Guillotine`): creatures rise out
// of six holes on up to three independent channels, a phrase names the
// enemy attribute of this game, and the player clicks the creatures that
// have it.  Each hit raises the level and lifts the blade; at level 10 the
// blade falls and the reward is handed out through a message box, whose
// close records the trophy and leaves the puzzle.  Wrong clicks and enemies
// that get away lower the level; at level 0 they lose the game.  The only
// puzzle of every episode; it saves nothing.
//
// Movement is time-based: a speed of n means n pixels per frame at 60
// frames per second, so the game plays alike at any frame rate.  Every
// random draw comes from the game's random source (math/random.h).
//
// One instance (`Instance`), registered with the puzzle dispatcher.  Its
// level lives in `TGuillotineController`.  Main thread only.

#include <cstdint>
#include <memory>

#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/SceneSprite/scene_sprite.h"

class SceneNode;
class SceneObject2d;

class TGuillotineView : public TMiniGame {
public:
    static constexpr int32_t kCells = 19;
    static constexpr int32_t kHoles = 6;
    static constexpr int32_t kChannels = 3;
    static constexpr int32_t kAttributes = 7;
    static constexpr int32_t kVictims = kAttributes;
    // No cell, hole or attribute.
    static constexpr int32_t kNone = 2147483647;
    // The level that wins.
    static constexpr int32_t kTopLevel = 10;
    // Frames per second the pixel speeds are counted in.
    static constexpr double kFramesPerSecond = 60.0;
    // Where the round's banner lies on the rules card (the card's slot).
    static constexpr float kCardBannerX = 471.0f;
    static constexpr float kCardBannerY = 155.0f;

    enum ScreenState : int32_t {
        kInstructions = 0,
        kStart = 1,
        kEnemyPhrase = 2,
        kGo = 3,
        kPlaying = 4,
        kBladeFalling = 5,
        kLost = 6,
        kWon = 7,
        kRewardTaken = 8,
        kBang = 9,
    };
    enum ChannelId : int32_t { kChannelA = 0, kChannelB = 1, kChannelC = 2 };

    // One pop-up channel; idle while neither flag is set.
    struct TChannel {
        int32_t cell = kNone;
        int32_t hole = kNone;
        bool rising = false;
        bool sinking = false;
        double stay = 0.0;
        int32_t speed = 0;
        float x = 0.0f;
        float y = 0.0f;
        float startY = 0.0f;
        float targetY = 0.0f;
        float z = 0.0f;
        bool IsIdle() const { return !rising && !sinking; }
    };

    static TGuillotineView& Instance();
    ~TGuillotineView() override;

    // The dispatcher's handlers.  Controller enter and update run
    // `TGuillotineController`.
    void ControllerEnter() override;
    void ControllerUpdate() override;
    // Builds the board, its GUI and its glow effects; the start screen.
    void ViewEnter() override;
    // Nothing at all with dt 0; else overlays, scene, GUI, then the screen
    // state's step, the GUI's pointer and the level change of a script.
    void ViewUpdate(double seconds) override;
    // Frees all that the enter built; the level's sound comes back.
    void ViewLeave() override;
    // "silver_death_head_ring" in episode 1, "ornamental_crystal_blue_eyeball"
    // in episode 2, none in the others.
    const char* GetRewardBox() const override;
    // InteractTaking over the prize on the win screen; else the exit's
    // GoDown or Idle.
    int32_t GetCursorKind() const override;
    void RenderGuis() override;

    // Starts a fresh game script (the controller's enter).
    void RestartScript() { StartScript(); }

    // Stores the screen state and shows what belongs to it.
    void SetScreenState(int32_t state);
    int32_t GetScreenState() const { return screenState_; }
    // A click at the point while playing: -1 no hole of the level band's
    // channels was hit, 0 the creature there is not an enemy, 1 it is (the
    // channel is cleared at once).
    int32_t ClickAt(int32_t x, int32_t y);
    // The hole of the level band's channels at the point, or -1.
    int32_t HoleAt(int32_t x, int32_t y) const;
    // What a press lands on: the reward once won, the exit, a hole of the
    // level band, else the board itself (a click on it ends the
    // instructions).
    const void* PressTargetAt(int32_t x, int32_t y) const override;
    // Spawns every idle channel of the level band.
    void SpawnIdleChannels();
    // The level's number ("numbers/0<n>") and the blade's height.
    void ShowLevelNumber(int32_t level);
    // The reward sprite is opaque at the point.
    bool IsOverReward(int32_t x, int32_t y) const;
    // This frame's click was pressed and released on the reward.
    bool WasRewardClicked() const { return WasClickedOn(&reward_); }
    // The buttons of "guillotine_buttons".
    void OnClickReset();
    void OnClickPlay();

    // Game values the controller changes and tests read.
    int32_t GetEnemy() const { return enemy_; }
    // The cell's tag: the enemy when the creature has it, else kNone.
    int32_t GetCellTag(int32_t cell) const;
    const TChannel& GetChannel(int32_t channel) const;
    int32_t GetStreak() const { return streak_; }
    int32_t GetEscaped() const { return escaped_; }
    void ClearEscaped() { escaped_ = 0; }
    double GetGraceTime() const { return graceTime_; }
    // Whether the sprite of the blade, the bang, the phrase, the number or
    // "win" is shown; their textures and the blade's height.
    const TSceneSprite& GetBlade() const { return blade_; }
    const TSceneSprite& GetBang() const { return bang_; }
    const TSceneSprite& GetWin() const { return win_; }
    const TSceneSprite& GetLose() const { return lose_; }
    SceneObject2d* GetPhrase() const { return phrase_; }
    SceneObject2d* GetNumber() const { return number_; }
    // The trophy of this episode's reward, null for none.
    const char* GetTrophy() const { return GetRewardBox(); }

    // The name of a cell's creature and its sound (fixed tables).
    static const char* GetCellName(int32_t cell);
    static const char* GetCellSound(int32_t cell);

private:
    TGuillotineView();

    void createSprites();
    void releaseSprites();
    void startGlow();
    void stopGlow();
    void resetChannels();
    void hideChannels();
    void hideChannel(TChannel& channel);
    void spawn(int32_t channel);
    bool channelInBand(int32_t channel) const;
    void stepPlaying(double seconds);
    void stepChannel(TChannel& channel, int32_t id, double seconds);
    void judgeEscapes();
    void stepBlade(double seconds);
    void showWin();
    void setPicture(SceneObject2d* object, const char* path, float x, float y);
    void setVictimShown(int32_t victim, bool shown);

    int32_t screenState_ = kStart;
    int32_t enemy_ = 0;
    int32_t episode_ = 1;
    double screenTimer_ = 0.0;
    int32_t escaped_ = 0;
    int32_t streak_ = 0;
    double graceTime_ = 0.0;
    int32_t tags_[kCells] = {};
    TChannel channels_[kChannels];

    TSceneSprite background_, startScreen_, instructions_, go_, win_, lose_, bang_, blade_, guillotine_;
    TSceneSprite victims_[kVictims];
    TSceneSprite reward_, guillotine4_, exit_, glass_;
    TSceneSprite cells_[kCells];
    TSceneSprite overlays_[kHoles];
    TSceneSprite masks_[kHoles];
    SceneObject2d* phrase_ = nullptr;
    SceneObject2d* number_ = nullptr;
    SceneNode* glowNode_ = nullptr;
    TParticleEffectsGroup glow_;
    std::unique_ptr<Gui::GuiManager> buttons_;
};
