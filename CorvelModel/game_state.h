#pragma once
// The game states a `TCorvelModel` switches between.  A state number is a
// plain int: the named values below index the 28 entries of each handler
// table, and `GameState::None` marks "no state" (before the first switch).
//
// Constants only; usable from any thread.

#include <cstdint>

namespace GameState {

enum : int32_t {
    SplashScreens = 0,
    Reserved01 = 1,
    Reserved02 = 2,
    TrophyRoom = 3,
    SocialCards = 4,
    EpisodesList = 5,
    LoadingScreen = 6,
    Level = 7,
    LevelChange = 8,
    Shutdown = 9,
    TrophyCutScenesViewer = 10,
    Reserved11 = 11,
    Reserved12 = 12,
    Reserved13 = 13,
    Reserved14 = 14,
    Reserved15 = 15,
    Startup = 16,
    MainMenu = 17,
    Reserved18 = 18,
    Credits = 19,
    MessageBoxSave = 20,
    Reserved21 = 21,
    Reserved22 = 22,
    Reserved23 = 23,
    Reserved24 = 24,
    Reserved25 = 25,
    HiddenObjectsScene = 26,
    Minigame = 27,
};

// Entries of every handler table.
constexpr int32_t kCount = 28;
// "No state": the previous and current state before the first switch.
constexpr int32_t None = 2147483647;

// Whether the number indexes the handler tables.
constexpr bool isValid(int32_t state) { return state >= 0 && state < kCount; }

}  // namespace GameState
