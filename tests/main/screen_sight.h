#pragma once
// What the program tests that play the sample episode by sight share: a
// read-back pixel's colour and the nearness of two colours, the reward
// boxes' plate and its close, the log's word on a drag puzzle's locks, and
// the secret message's and the tomb's drags made until each piece locks.
// The steps reach the game through `Hands`, which each test's fixture fills
// with its own way of reading and pointing, so the same steps serve a
// window of the game's size and a full screen that letterboxes it.
//
// Test thread only.

#include <functional>
#include <string>
#include <vector>

#include "drag_puzzle_sight.h"
#include "program_driver.h"

namespace program_driver {

// A read-back pixel (0xRRGGBB) as its channels.
Rgb rgbOf(unsigned long v);
// Whether each channel of `c` lies within `d` of `k`'s.
bool near(const Rgb& c, const Rgb& k, int d = 12);

// The reward boxes' plate (content/gui/messagebox/reward_bg.png, at
// (332, 274)): a deep bottle green, read in a strip along its left edge that
// no text or button reaches.  0 for a picture not of the game's size (read
// after the game may have ended with the box's close).
bool rewardPlate(const Rgb& c);
int rewardPlatePixels(const Picture& game);
// A box shows above the first count and has gone below the second; what the
// strip shows with no box lies far under both, a whole box far over.
constexpr int kRewardBoxShown = 1800;
constexpr int kRewardBoxGone = 100;

// The journal's open spread: the pale parchment of its pages over most of
// the screen.  Open, it shows well over the first count; shut, under the
// second, which leaves room for the keeper's portrait beside a remark (its
// skin is of the pages' hue, about 1,300 pixels).
int journalPagePixels(const Picture& game);
constexpr int kJournalOpen = 200000;
constexpr int kJournalShut = 20000;

// A test's way to the game's 1024 x 768 picture: reading it until `done`
// holds (or `seconds` are up; the last picture), a click as a hand makes it
// on the game's pixel, the pointer moved there and left to rest, a drag as
// a hand makes it, a screenshot for the record, whether the game's log
// holds a text past the test's mark (LogWatch::holds), and a press made
// until the log tells it taken (pressUntilTaken).
struct Hands {
    std::function<Picture(const std::function<bool(const Picture&)>&, int)> waitFor;
    std::function<bool(int, int)> click;
    std::function<bool(int, int)> rest;
    std::function<bool(const drag_puzzle_sight::Drag&)> drag;
    std::function<void()> screenshot;
    std::function<bool(const std::string&)> logged;
    std::function<bool(const std::function<bool()>&, const std::string&)> pressUntilTaken;
};

// The reward box once it shows; its only button, "Close" (110 x 32 at
// (457, 416), centred under the words of every such box), is pressed until
// the log tells a box's button took the press (pressUntilTaken); then the
// box goes, and the log holds `answer` (the line its close brings, "" for a
// box without one).  Failures name `what`.
void closeTheRewardBox(const Hands& hands, const std::string& what, const std::string& answer = "");

// The two drag puzzles whose drops the log tells: after every drop it lists
// each slot with whether it is locked.
enum class DragPuzzle { SecretMessage, SkeletonLock };
// The slots locked in the last whole list the log holds past `from`; -1
// when there is none.  A slot locks only when the right piece is dropped on
// it, so this counts locked pieces.
int lockedSlots(const std::string& log, DragPuzzle puzzle, size_t from = 0);

// Makes each drag of `drags` in order: once its drop is logged, one piece
// more is locked than before it, or the test fails naming the piece (`piece`
// and its place).  A drag is made again only when the log says its drop was
// not taken (pressUntilTaken).
void dragEachIntoItsLock(const Hands& hands, LogWatch& log, DragPuzzle puzzle,
                         const std::vector<drag_puzzle_sight::Drag>& drags, const char* piece);

}  // namespace program_driver
