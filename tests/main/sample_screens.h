#pragma once
// The sample episode's screens as a program test reads them back from the
// window: the colours and places of the content's pictures (content/),
// and the steps that open and leave its screens.  Shared by the program
// tests that pass through the same screens.
//
// Test thread only.


#include <utility>

#include "program_driver.h"

namespace program_driver {

// The keeper's welcome (content/gui/reactivetext, variant "corvel"): the deep
// teal of its frame at (430, 84), in a strip below the text, at full opacity
// (faded in), and the rose ring of his portrait at (344, 92).
int countWelcomeFrame(const Picture& picture);

int countWelcomePortrait(const Picture& picture);

// The message box "test" (content/gui/messagebox) at (40, 520), above the
// HUD: the wine red of its card in a strip left of its seal, and the green of
// the apply button where boxes of its place show it (60, 616).
int countTestBoxCard(const Picture& picture);

int countApplyButton(const Picture& picture);

// The middle of the box's Close button (110 x 32 at (210, 616)).
constexpr int kTestBoxCloseX = 265, kTestBoxCloseY = 632;
// The middle of the apply button (110 x 32 at (60, 616)) in the boxes that show it.
constexpr int kTestBoxApplyX = 115, kTestBoxApplyY = 632;

// The game cursor's idle arrow (content/gui/cursors/idle.png) with its tip,
// the hot spot, at (x, y): the amber of its body just below and right of
// the tip.
int countPointerArrow(const Picture& picture, int x, int y);

// The first slot of the HUD's inventory bar once its panel has slid up
// (the panel at (200, 672) and its slot at (44, 16) in
// content/gui/hud/hud.gui), 64 x 64.
constexpr int kSlotLeft = 244;

constexpr int kSlotTop = 688;

// Pixels of the first slot in the sky-blue rim of an inventory picture, a
// colour the location lacks.
int itemRimPixels(const Picture& picture);

// The brass of the key, which lies on the dark grass around (468, 660): full
// brass only while the key is not dimmed.
bool isBrass(unsigned long rgb);

// The key's look under the pointer: paler, bluish brass.
bool isPaleBrass(unsigned long rgb);

// Around the key.
constexpr int kKeyLeft = 390, kKeyTop = 600, kKeyWidth = 160, kKeyHeight = 110;

int palePixels(const Picture& picture);

int brassPixels(const Picture& picture);

// The cellar's wine barrel, deep magenta: no picture of the hall has it.
int barrelPixels(const Picture& picture);

// The tutorial card's parchment, in its rectangle (322, 300) 380 x 150 of
// gui/tutorial/tutorials.xml: a pale sand no location has.
int parchmentPixels(const Picture& picture);
// The same parchment in any rectangle of the 1024 x 768 picture.
int parchmentPixelsIn(const Picture& picture, int left, int top, int width, int height);

// The brass pixel deepest inside the key: the most brass around it.
std::pair<int, int> keyPoint(const Picture& picture);

// Moves the pointer down to the HUD's bottom edge, where the inventory bar
// slides up, and answers the rim pixels of an item in its first slot once
// they show (or after ten seconds).
int openInventoryBar(Display* display, Window window);

// The map (content/gui/mini-map) over the level: the HUD's map button (a
// 60 x 60 check box at (90, 696)) opens its main page, the ochre chart at
// (112, 64); a click on the header "old_marrow_button" at (150, 120) shows
// that region's moss page at (390, 110) over it; "exit_map" at (850, 76)
// closes the map.
void expectMapOpensOverTheLevel(Display* display, Window window);

// The HUD's trophies button opens the trophy room (content/trophies): its
// wine-red wall fills the top of the screen; its exit (840, 670) 160 x 56
// returns to the level.
void expectTrophyRoomFromTheHud(Display* display, Window window);

// The attic's coins, the first at (720, 640), 32 x 32, in a rose red that
// the attic's browns lack.
int rosePixels(const Picture& picture);

// A click on the first coin finds it: the coin goes for good and a gold ring
// flashes where it lay (for the 0.2 s of its fade-in and the 3 s of its
// fade-out).
void expectCoinFound(Display* display, Window window);

// The hall's stars (content/episode01/hall/star.png), read in its sky above
// y 360: a mint green no other screen of the way has.
bool hallStar(const Rgb& c);

// The attic's exit sign, its HOB file's second sprite, at (904, 8): a brown
// board around a white arrow.
bool exitSignBrown(const Rgb& c);

// In a hidden-object scene, with the hint bottle full: a click on it empties
// it, and a click on the emptied bottle shows the small "not full yet" text
// for 5 seconds.
void expectTheEmptiedBottleSaysSo(Display* display, Window window);

// The hall's hatch (96 x 64 at (900, 600)) leads up into the attic's
// hidden-object scene: its picture with the round's coins, the hint bottle
// (expectTheEmptiedBottleSaysSo) and the exit sign, whose click goes back
// down into the hall.
void expectAtticPlayed(Display* display, Window window);

// The hall's board-game box (80 x 72 at (920, 240)) opens the guillotine
// board on its start screen, a violet panel (660 x 480 at (181, 101)) under
// the board's glass; the exit strip at the board's foot (from y 649) leads
// back into the hall.
void expectGuillotineBoard(Display* display, Window window);

// The sample intro (content/episode01/cutscenes/episode1_intro.ogv): solid
// frames of cobalt, amber and jade, stretched over the whole screen.
bool isIntroColour(const Rgb& c);

// Pixels of the screen above the skip button's row showing the intro.
int introPixels(const Picture& picture);

// The cut scene's skip button (140 x 44 at (864, 704)): its charcoal plate.
int skipButtonPixels(const Picture& picture);

// The game's log line of the intro's first picture on screen.
constexpr const char* kIntroDrawn = "TCutScenesRenderer: \"episode1_intro\" first picture drawn";
// Waits for the game to tell the intro's first picture drawn (kIntroDrawn
// past `log`'s mark, for as long as a starved machine takes to load the
// level), then reads the window until the intro fills the screen above the
// skip button.  The video runs on the game's time, whose frames count at
// most half a second: it stays up at least its twenty seconds from there.
Picture waitForIntro(Display* display, Window window, LogWatch log);

// In the cellar, the glue pot (at 232, 552) gives the glue and the torn bill
// on the table (at 680, 355) opens the five-dollar-bill puzzle: its violet
// felt table fills the screen with the bill's four mint pieces scattered on
// it.  The puzzle's exit button (120 x 40 at (20, 630)) leaves through the
// loading screen back to the cellar, pressed until the log at `logPath`
// (the program's) tells it took the press (pressUntilTaken).
void expectBillPuzzleOpensAndLeaves(Display* display, Window window, const std::string& logPath);

// Play as pressPlay, but the loading screen (content/episode01/loading)
// comes between the menu and the hall: its wine-red sky and the progress
// picture at (675, 360), 300 x 40, an amber bar on a dark ground.  It lasts
// only while the hall's textures load, one a frame, so it is read back at
// once after the click.
void pressPlayThroughTheLoadingScreen(Display* display, Window window, const std::string& logPath);

// The cellar's plaque (120 x 90 at (840, 150)), clicked with no overlay over
// the cellar, opens the secret message: its wooden letter tiles over the oak
// desk.  The way out (a plate at (412, 600) above the HUD) goes back to the
// cellar through the loading screen.
void expectSecretMessageFromTheCellar(Display* display, Window window);

}  // namespace program_driver
