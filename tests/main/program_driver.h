#pragma once
// Drives the real game program from a test, as a player on the X display
// would: finds its window, reads back what it shows, sends pointer and key
// input through xdotool, waits on its log, and closes it the window
// manager's way.  The menu's common steps (the first start's profile, the
// credits, play) are here too, since every program test passes them.
//
// Test thread only; one Display per test.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class OwnScreenServer;
class ProgramRun;

namespace program_driver {

using Clock = std::chrono::steady_clock;

struct Rgb {
    int r, g, b;
};

// The window's pixels as 0xRRGGBB, rows from the top; empty when unreadable.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A rectangle of the window's pixels.
struct Area {
    int x, y, width, height;
};

// Notes a wait of the running test that began at `start` with a bound of
// `seconds`, and whether what it waited for came.  The test's report then
// carries its tightest met wait ("tightest_wait": the seconds it took, the
// bound, and the share of the bound used) and how many waits ran out
// ("waits_ran_out"), so a run on a slow machine shows how close each case
// came to its bounds.
void noteWait(Clock::time_point start, int seconds, bool met);

// The window named `title` under `parent` made by process `pid` (any
// process when negative); 0 when there is none.
Window findWindow(Display* display, Window parent, const char* title, long pid);
// The program's window once it shows; 0 when none came within two minutes.
Window waitForWindow(Display* display, const ProgramRun& run);
// Waits until the file exists or `seconds` are up; whether it exists.
bool waitForFile(const std::string& path, int seconds = 90);
// Asks the window manager's way, again and again, since a busy program may
// drop the first request; the exit status, -1 while it still runs.
int closeWindow(Display* display, Window window, ProgramRun& run);

// How many pixels of the rectangle pass the test (-1 when unreadable).
int countPixels(Display* display, Window window, int x0, int y0, int width, int height,
                const std::function<bool(const Rgb&)>& test);
// Reads the rectangle again until more than `least` pixels pass or
// `seconds` are up; the last count.  A screen that fades in or loads piece
// by piece passes a few pixels long before it shows whole, so `least` is the
// count the caller wants, not 0.
int waitForPixels(Display* display, Window window, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test, int least, int seconds = 60);
Picture readWindow(Display* display, Window window);
// The window's pixels in `area`, in the window's coordinates; empty when
// unreadable.
Picture readWindowArea(Display* display, Window window, const Area& area);
// Reads the window until `done` holds for it or `seconds` are up; the last picture.
Picture waitForPicture(Display* display, Window window, const std::function<bool(const Picture&)>& done,
                       int seconds = 60);
// Pixels of the rectangle that differ between two read-backs, or that either
// lacks.
int countChanged(const Picture& a, const Picture& b, int x0, int y0, int width, int height);
// Pixels of the rectangle whose colour passes the test; what lies outside the
// picture (all of an empty one) counts none.
int countMatching(const Picture& picture, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test);
// Pixels of the rectangle within 12 of the colour in each channel.
int colourPixels(const Picture& picture, int x0, int y0, int w, int h, const Rgb& colour);
// With CORVEL_PROGRAM_SCREENSHOT set, writes the window there as a binary
// PPM; later shots of the same test go beside it as ".2", ".3" ...
void saveScreenshot(Display* display, Window window);
// With CORVEL_SHOTS set to a folder, writes the window there as
// "<name>.ppm".
void keepShot(Display* display, Window window, const std::string& name);
// Writes the picture to `path` as a binary PPM; a file that cannot be opened
// is skipped.
void writePpm(const std::string& path, const Picture& picture);

// The game's 1024 x 768 rectangle in the window's pixels: full screen
// scales the picture to the display's height or width, whichever it meets
// first, and centres it between black bars.
Area onScreen(Display* display, Window window, int x, int y, int width, int height);
int countIn(Display* display, Window window, const Area& a, const std::function<bool(const Rgb&)>& test);

// Where the game's 1024 x 768 picture lies in a window of that size: all of
// it at the game's own size; in full screen scaled to the window's height or
// width, whichever it meets first, and centred between black bars.
Area gameArea(int windowWidth, int windowHeight);
// The window's pixel where the game's pixel (x, y) is drawn in `game` (a
// gameArea): the centre of the window's pixels it covers.
std::pair<int, int> windowPixel(const Area& game, int x, int y);
// The game's 1024 x 768 picture out of a read-back of a window of any size,
// each game pixel read where windowPixel draws it; empty when the read-back
// is.
Picture gamePicture(const Picture& window);
// The game's 1024 x 768 picture with only `parts` (in the game's pixels) read
// from the window and black elsewhere: small parts of a full screen read in a
// small part of the time the whole one takes.  Empty when unreadable.
Picture readGameParts(Display* display, Window window, std::initializer_list<Area> parts);

// Runs xdotool with the pointer first moved to `arguments`' x and y on the
// window, then the rest of them (no shell); true when it succeeded.
bool xdotool(Window window, std::vector<std::string> arguments);
// A click as a hand makes it: the button is held half a second, and the
// pointer rests half a second after the release, since the game reads a
// release where the pointer is at the end of its frame.
bool clickAt(Window window, int x, int y);

// An X server of its own for one test, with one screen of the given size
// (Xvfb, with own_screen's start deadline, and removed with its socket
// however the test ends), stopped at the end; its display is opened with X
// errors ignored.
class VirtualScreen {
public:
    VirtualScreen(int width, int height);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // ":N", empty when the server did not start.
    const std::string& name() const { return name_; }
    // Null when the server did not start.
    Display* display() const { return display_; }

private:
    std::unique_ptr<OwnScreenServer> server_;
    std::string name_;
    Display* display_ = nullptr;
};

// The program's log ("program.log" in its folder), read as it grows.
class LogWatch {
public:
    explicit LogWatch(std::string path) : path_(std::move(path)) {}
    // Waits until the log holds `text` past the mark and answers true, or
    // false at the deadline; the mark then moves past the line found.
    bool waitFor(const std::string& text, int seconds = 60);
    // As waitFor, but leaves the mark where it was.
    bool holds(const std::string& text) const;
    // The mark: the end of the log as it is now.
    void markEnd();
    std::string text() const;
    const std::string& path() const { return path_; }
    // The log's last `count` characters, for failure messages.
    std::string tail(size_t count = 3000) const;

private:
    std::string path_;
    size_t mark_ = 0;
};

// The game's log line of the main menu's play button taking a click.
constexpr const char* kPlayTaken = "MAIN MENU PLAY CLICK";
// The game's log lines of the bill taking a click: on the whole bill (which
// brings its reward), on its exit, and a right click on a piece (the start
// of the line of a turn made and of a turn refused alike, which no other
// line of the bill's shares).
constexpr const char* kWholeBillTaken = "TFiveDollarBillController: the whole bill clicked";
constexpr const char* kBillExitTaken = "TFiveDollarBillController: exit clicked";
constexpr const char* kBillPieceTurned = "TFiveDollarBillController: turn of piece ";
// The game's log line of the button `id` of a message box taking a click
// (content/gui/messagebox/buttons.gui names them).
std::string boxButtonTaken(const std::string& id);

// What the game's log says of a press on one of its buttons.
enum class PressTold {
    kNothingYet,  // neither below: the game may not have read the press yet
    kTaken,       // `taken` (the button's own line) came after the mark
    kNotTaken,    // two of the frame loop's memory lines came after the press
                  // and `taken` did not: the game ran on for five seconds of
                  // its own time (at least ten frames) past it without taking it
};
// The verdict of `logged` (the whole log) on a press made after `mark` (the
// log's length before it) and ended with the log `pressed` long.
PressTold pressTold(const std::string& logged, size_t mark, size_t pressed, const std::string& taken);
// Presses a button of the game with `press` until the log tells it took the
// press (`taken`, the button's own line, looked for past the end the log had
// before the press; `log`'s own mark stays) and answers true.  A press is
// made again only when the log says the last was not taken
// (PressTold::kNotTaken), so no second press reaches what the first one led
// to, however slowly frames come.  False when `press` failed, after
// `presses` presses not taken, or when the log told nothing within `seconds`
// of a press.
bool pressUntilTaken(const LogWatch& log, const std::function<bool()>& press, const std::string& taken,
                     int presses = 3, int seconds = 120);

// The main menu and its profiles screen (content/gui/mainmenu and
// content/gui/profiles): the plum of the sky, the third layer's hills, the
// oak of the dialogs, the brown ink of names and the glow beside the
// buttons, none of which a level shows.
bool menuSky(const Rgb& c);
bool menuHills(const Rgb& c);
bool dialogOak(const Rgb& c);
bool darkInk(const Rgb& c);
bool menuGlow(const Rgb& c);

// The first start: the create dialog over the menu, in full screen; the name
// typed, Enter, the menu with the name on its plate; then F11 leaves full
// screen for a 1024 x 768 window.
void createFirstProfile(Display* display, Window window, const std::string& name);
// The same up to the menu with the name, which stays in full screen.
void createProfileInFullScreen(Display* display, Window window, const std::string& name);
// The menu's credits: their gold heading, then a click back to the menu.
void expectCreditsFromTheMenu(Display* display, Window window);
// The menu's play button, once the menu shows, pressed until the log at
// `logPath` (the program's) tells it took the press (pressUntilTaken); then
// until the menu goes.
void pressPlay(Display* display, Window window, const std::string& logPath);

// A copy of the built program alone in `folder` (a hard link where
// possible), so that what it writes beside itself is the test's only.
std::string programCopy(const std::string& binaryDir, const std::string& folder);
// The built program copied into `folder` with the sample content copied
// beside it as its "resources", as an author's working copy: what a test
// edits or damages there reaches no other test.  The program's path; "" when
// a copy failed.
std::string programWithOwnContent(const std::string& folder);
// "ASAN_OPTIONS=..." with the leak check at exit off, for runs whose exit
// status is the point (its tracer sometimes crashes on a busy machine).
std::string withoutLeakCheck();
// Whether `text` holds each of `expected`, in that order.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& expected);
// The resources folder beside the built program, linked to the sample content.
bool linkResources(const std::string& binaryDir, const std::string& sourceDir);
// CORVEL_BINARY_DIR with the resources linked beside its program to the
// sample content of CORVEL_SOURCE_DIR, as scripts/run sets it up; "" when
// either is unset or the link fails.
std::string binaryDirWithResources();
// The test display, with X errors ignored: other tests open and close
// windows on it while this one walks the window tree, and a repeated close
// request may reach a window that is already gone.  Null without a display.
Display* openSharedDisplay();

// A drag as a hand makes it: the button pressed at (x0, y0) after the
// pointer rested there, held while the pointer goes halfway and then on to
// (x1, y1), and released there; each stop lasts a few frames, since the game
// reads a press, a move and a release where the pointer is at the end of its
// frame.  True when xdotool succeeded.
bool dragFromTo(Window window, int x0, int y0, int x1, int y1);

// Whether the log holds no line the sample episode must never cause: a
// missing or broken file, a failed load, a stand-in picture.  A new profile
// has no save until its first one is written ("##### SAVE! #####"): until
// then its "save.xml" alone may be missed.  The failure lists the lines.
::testing::AssertionResult cleanLog(const std::string& log);

// Whether the log holds no lookup the game made and the content could not
// answer: a string, a voice, a picture or a layout.  The failure lists the
// lines.
::testing::AssertionResult noFailedLookups(const std::string& log);

// Whether no state is traced frame after frame: no block of lines (a frame's
// worth, up to 100 lines) comes more than `most` times back to back.  A line
// written once per event repeats with that event's other lines, and the
// frame loop's memory line (every few seconds) marks time, so neither counts
// however often it comes; a loop of one event over a few items (a region's
// four locations) stays under the default.  A frame's lines count however
// few frames a slow build draws while they flood, as long as there are more
// than `most`.  The failure lists each block with its longest run.
::testing::AssertionResult noFloods(const std::string& log, int most = 8);

}  // namespace program_driver
