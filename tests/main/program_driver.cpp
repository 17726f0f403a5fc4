/*
 * Drives a graphical X11 program from tests: finds its window, sends it mouse and keyboard input
 * through the xdotool command, reads its pixels back and follows its log. Screen reads go through
 * readWindowArea, which yields a Picture of 0xRRGGBB values, or an empty one when the window
 * cannot be read; the counting functions and the waits build on that. The waits poll until a
 * condition or a deadline and report to noteWait, which keeps the current test's figures in static
 * variables. Log checks work on plain text, with offsets marking where new output starts. A
 * connection should come from VirtualScreen or openSharedDisplay, since both install the error
 * handler that lets a read of a vanished window fail quietly.
 */
#include "program_driver.h"

#include "program_run.h"
#include "test_support/own_screen_server.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawnp below, so xdotool acts on the display that DISPLAY names in this process.
extern char** environ;

namespace program_driver {

namespace {

// The process that made a window, from the _NET_WM_PID property SDL sets.
long windowPid(Display* display, Window window)
{
    // With True the atom is only looked up, not created: None means no client has ever named the
    // property, so no window can carry it.
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    // Asks for a single 32-bit item. On Success the call may still return no data, when the window
    // lacks the property.
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Xlib hands format 32 items back as an array of long, whatever the size of a long, so the
        // value is read through a long pointer and not as 32 bits.
        if (format == 32 && items == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

}  // namespace

// Searches depth first: a child is tested before its own descendants, and those before the next
// sibling; `parent` itself is not tested. The title must match exactly, and a negative `pid`
// accepts a window of any process. Returns 0 when nothing matches or the tree cannot be read, as
// happens to a window destroyed during the search.
Window findWindow(Display* display, Window parent, const char* title, long pid)
{
    Window root = 0, up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        // The name as it stands, whatever its encoding (SDL's message boxes
        // name theirs in UTF-8, which XFetchName does not return).
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value) {
            if (name.format == 8 && std::string(reinterpret_cast<const char*>(name.value), name.nitems) == title &&
                (pid < 0 || windowPid(display, children[i]) == pid))
                found = children[i];
            XFree(name.value);
        }
        if (!found)
            found = findWindow(display, children[i], title, pid);
    }
    if (children)
        XFree(children);
    return found;
}

// Records as test properties how near the current test's waits came to their limits. Only the
// largest share is kept: 30 s of 120 gives "30.0 of 120 s (25%)", and a later 5 s of 10 replaces
// it with 50%. Waits that ran out are counted apart and leave that share alone. Outside a running
// test, or with no time allowed, nothing is recorded.
void noteWait(Clock::time_point start, int seconds, bool met)
{
    static const ::testing::TestInfo* test = nullptr;
    static double tightest = -1;
    static int ranOut = 0;
    const ::testing::TestInfo* now = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!now || seconds <= 0)
        return;
    // The statics outlive a test, so a change of test resets them. The -1 lets even a wait met at
    // once, with a share of 0, be recorded as the first.
    if (now != test) {
        test = now;
        tightest = -1;
        ranOut = 0;
    }
    const double waited = std::chrono::duration<double>(Clock::now() - start).count();
    if (!met) {
        ::testing::Test::RecordProperty("waits_ran_out", ++ranOut);
        return;
    }
    const double share = waited / seconds;
    if (share <= tightest)
        return;
    tightest = share;
    char text[64];
    std::snprintf(text, sizeof text, "%.1f of %d s (%.0f%%)", waited, seconds, share * 100);
    ::testing::Test::RecordProperty("tightest_wait", text);
}

bool waitForFile(const std::string& path, int seconds)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    while (access(path.c_str(), F_OK) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Looks once more after the loop, since the file may have appeared during the last sleep
    // before the deadline.
    const bool found = access(path.c_str(), F_OK) == 0;
    noteWait(start, seconds, found);
    return found;
}

Window waitForWindow(Display* display, const ProgramRun& run)
{
    Window window = 0;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(120);
    while (!window && Clock::now() < deadline) {
        // The title is compared whole, so its three trailing spaces matter. The process id keeps
        // another copy of the program on the same display from being taken for this one.
        window = findWindow(display, DefaultRootWindow(display), "Gloamwick   ", run.pid());
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    noteWait(start, 120, window != 0);
    return window;
}

// Asks the window to close the way a window manager does, and repeats the request while the wait
// returns -1: up to 30 requests with 3 s each, 90 s in all. A result of -1 means the program did
// not end with a status in that time.
int closeWindow(Display* display, Window window, ProgramRun& run)
{
    int status = -1;
    for (int attempt = 0; attempt < 30 && status == -1; ++attempt) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        // No reply is awaited, so without the flush the event could stay in Xlib's buffer while
        // run.wait blocks.
        XFlush(display);
        status = run.wait(std::chrono::seconds(3));
    }
    return status;
}

// Returns -1, not 0, when the area cannot be read, so a caller can tell a missing window from one
// without matching pixels.
int countPixels(Display* display, Window window, int x0, int y0, int width, int height,
                const std::function<bool(const Rgb&)>& test)
{
    const Picture picture = readWindowArea(display, window, {x0, y0, width, height});
    if (picture.width == 0)
        return -1;
    // The picture holds just the requested area, so counting starts at its own corner (0, 0) and
    // not at (x0, y0).
    return countMatching(picture, 0, 0, width, height, test);
}

// Waits for a count strictly above `least`: with 20000, exactly 20000 keeps waiting. The last
// count comes back whether or not the wait was met, so callers compare it again. An unreadable
// window counts -1 and simply prolongs the wait.
int waitForPixels(Display* display, Window window, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test, int least, int seconds)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    int count = 0;
    while ((count = countPixels(display, window, x0, y0, width, height, test)) <= least && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    noteWait(start, seconds, count > least);
    return count;
}

// An empty picture, with width 0, stands for every failure here, and callers test for that instead
// of an error code.
Picture readWindowArea(Display* display, Window window, const Area& area)
{
    Picture picture;
    if (area.width <= 0 || area.height <= 0)
        return picture;
    // X refuses the whole request when the rectangle reaches outside the window; it does not clip
    // it. A read of 1920 x 1080 from a 1024 x 768 window therefore gives no image at all.
    XImage* image = XGetImage(display, window, area.x, area.y, unsigned(area.width), unsigned(area.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = area.width;
    picture.height = area.height;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    // A screen of 24-bit colour comes as 32-bit words in the host's order:
    // read row by row, since a call per pixel takes a large share of a busy
    // machine's time in the tests that watch the screen.
    const uint16_t probe = 1;
    const bool littleEndian = *reinterpret_cast<const unsigned char*>(&probe) == 1;
    // The fast path copies words as they are, so it needs the red, green and blue masks in
    // 0xRRGGBB places and the server's byte order equal to this machine's. If one of these
    // differs, XGetPixel does the unpacking below.
    const bool hostWords = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                           image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                           image->byte_order == (littleEndian ? LSBFirst : MSBFirst);
    std::vector<uint32_t> row(hostWords ? size_t(picture.width) : 0);
    for (int y = 0; y < picture.height; ++y) {
        unsigned long* out = picture.pixels.data() + size_t(y) * size_t(picture.width);
        if (hostWords) {
            // The source row is found by bytes_per_line, since image rows may be padded past their
            // pixels.
            std::memcpy(row.data(), image->data + size_t(y) * size_t(image->bytes_per_line), row.size() * 4);
            // The top byte of a 32-bit word carries no colour and its content is not defined.
            // Clearing it lets countChanged compare pixels as whole numbers.
            for (size_t x = 0; x < row.size(); ++x)
                out[x] = row[x] & 0xFFFFFF;
        } else {
            for (int x = 0; x < picture.width; ++x)
                out[x] = XGetPixel(image, x, y) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    return picture;
}

// The size is asked first and the pixels second, so a window that shrinks in between fails the
// read and gives an empty picture; the polling callers then try again.
Picture readWindow(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    return readWindowArea(display, window, {0, 0, attributes.width, attributes.height});
}

// Returns the last picture read even when time runs out, so callers must test it again. `done` is
// not called with an empty picture, which lets it assume that there are pixels.
Picture waitForPicture(Display* display, Window window, const std::function<bool(const Picture&)>& done,
                       int seconds)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    Picture picture = readWindow(display, window);
    bool met = false;
    while (!(met = picture.width != 0 && done(picture)) && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = readWindow(display, window);
    }
    noteWait(start, seconds, met);
    return picture;
}

int countChanged(const Picture& a, const Picture& b, int x0, int y0, int width, int height)
{
    // A pixel that one picture lacks (an unreadable window's picture is
    // empty) counts as changed.
    const auto has = [](const Picture& p, int x, int y) {
        // Checks the pixel store as well as the size, so that at() is reached only for a pixel
        // that exists. With one picture empty, a 10 x 10 area counts as 100 changed.
        return x >= 0 && y >= 0 && x < p.width && y < p.height &&
               p.pixels.size() >= size_t(p.width) * size_t(p.height);
    };
    int changed = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            changed += !has(a, x, y) || !has(b, x, y) || a.at(x, y) != b.at(x, y);
    return changed;
}

int countMatching(const Picture& picture, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test)
{
    int count = 0;
    // Clipped to the picture: an unreadable window (gone with its program)
    // is an empty picture, and matches nothing.
    const int x1 = std::min(x0 + width, picture.width), y1 = std::min(y0 + height, picture.height);
    if (picture.pixels.size() < size_t(picture.width) * size_t(picture.height))
        return 0;
    for (int y = std::max(y0, 0); y < y1; ++y)
        for (int x = std::max(x0, 0); x < x1; ++x) {
            // Pixels are 0xRRGGBB: 0x3C2618 splits into red 60, green 38 and blue 24.
            const unsigned long rgb = picture.at(x, y);
            count += test(Rgb{int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)});
        }
    return count;
}

// Allows 12 either way on each channel separately: for a red of 60, values from 48 to 72 pass, and
// one channel out of range rejects the pixel.
int colourPixels(const Picture& picture, int x0, int y0, int w, int h, const Rgb& colour)
{
    return countMatching(picture, x0, y0, w, h, [&](const Rgb& c) {
        return std::abs(c.r - colour.r) <= 12 && std::abs(c.g - colour.g) <= 12 && std::abs(c.b - colour.b) <= 12;
    });
}

void saveScreenshot(Display* display, Window window)
{
    static int shots = 0;
    const char* base = std::getenv("CORVEL_PROGRAM_SCREENSHOT");
    if (!base)
        return;
    // The first picture takes the plain path, later ones add their number: "shot", "shot.2",
    // "shot.3". The count goes up before the window is read, so an unreadable window leaves a gap
    // in the numbers.
    const std::string path = ++shots == 1 ? std::string(base) : std::string(base) + "." + std::to_string(shots);
    const Picture picture = readWindow(display, window);
    if (picture.width == 0)
        return;
    writePpm(path, picture);
}

// Does nothing unless CORVEL_SHOTS names a folder. A second shot of the same name replaces the
// first.
void keepShot(Display* display, Window window, const std::string& name)
{
    const char* shots = std::getenv("CORVEL_SHOTS");
    if (!shots)
        return;
    writePpm(std::string(shots) + "/" + name + ".ppm", readWindow(display, window));
}

// Writes binary PPM: a text header with the size and the top value 255, then three bytes per pixel
// in the order red, green, blue. A path that cannot be opened is passed over silently, so a
// screenshot problem does not fail a test.
void writePpm(const std::string& path, const Picture& picture)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P6\n%d %d\n255\n", picture.width, picture.height);
        for (const unsigned long pixel : picture.pixels) {
            // Each cast keeps the lowest eight bits, so the shifts need no mask.
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }
}

// Turns an area in the game's 1024 x 768 coordinates into window pixels, for a picture scaled to
// fit and centred between bars. In a 1920 x 1080 window the picture is 1440 x 1080 with 240 pixels
// free on the left, a scale of 1.40625, so (362, 338) 300 x 36 becomes (749, 475) 421 x 50.
Area onScreen(Display* display, Window window, int x, int y, int width, int height)
{
    // Zeroed first, so a window that cannot be queried gives an area of no size, which countIn
    // then reports as -1.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // The picture's size: the window's height at 4:3 when the window is
    // wider than that, else its width.
    const bool wide = attributes.width * 768 > attributes.height * 1024;
    const int pictureWidth = wide ? attributes.height * 1024 / 768 : attributes.width;
    const int pictureHeight = wide ? attributes.height : attributes.width * 768 / 1024;
    const int left = (attributes.width - pictureWidth) / 2, top = (attributes.height - pictureHeight) / 2;
    const double scale = pictureWidth / 1024.0;
    return {left + int(x * scale), top + int(y * scale), int(width * scale), int(height * scale)};
}

int countIn(Display* display, Window window, const Area& a, const std::function<bool(const Rgb&)>& test)
{
    return countPixels(display, window, a.x, a.y, a.width, a.height, test);
}

// The same fit as in onScreen, from a known window size: 800 x 800 is not wider than 4:3, so the
// game takes 800 x 600 with 100 pixels above it.
Area gameArea(int windowWidth, int windowHeight)
{
    const bool wide = windowWidth * 768 > windowHeight * 1024;
    const int width = wide ? windowHeight * 1024 / 768 : windowWidth;
    const int height = wide ? windowHeight : windowWidth * 768 / 1024;
    return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

// Maps the centre of a game pixel, hence the added 0.5. With a game area 1440 wide starting at
// 240, game columns 0, 1 and 2 land on window columns 240, 242 and 243; at 1024 x 768 each pixel
// maps to itself.
std::pair<int, int> windowPixel(const Area& game, int x, int y)
{
    return {game.x + int((x + 0.5) * game.width / 1024), game.y + int((y + 0.5) * game.height / 768)};
}

// Copies the game's pixels of `part` into `picture` (the game's 1024 x 768)
// from `shown`, a read-back of the window's pixels from (left, top) on, each
// game pixel taken where windowPixel draws it in `game`.
static void copyGamePart(const Picture& shown, int left, int top, const Area& game, const Area& part, Picture& picture)
{
    // The window's column for each game column and its row for each game
    // row, worked out once.
    std::vector<int> columns(size_t(part.width));
    // Columns are stored relative to `left`, because `shown` begins there and not at the window's
    // edge. Nothing here checks bounds: `part` must lie within 1024 x 768, and `shown` must cover
    // every window pixel that it maps to.
    for (int x = 0; x < part.width; ++x)
        columns[size_t(x)] = windowPixel(game, part.x + x, 0).first - left;
    for (int y = 0; y < part.height; ++y) {
        const unsigned long* in =
            shown.pixels.data() + size_t(windowPixel(game, 0, part.y + y).second - top) * size_t(shown.width);
        // The target's row length is fixed at 1024, so `picture` must already have its full size.
        unsigned long* out = picture.pixels.data() + size_t(part.y + y) * 1024 + size_t(part.x);
        for (int x = 0; x < part.width; ++x)
            out[x] = in[columns[size_t(x)]];
    }
}

// Brings a whole window's picture to the game's own size. One already 1024 x 768 needs no
// sampling, and an empty one is passed on empty, so the caller can still see the failed read.
Picture gamePicture(const Picture& window)
{
    if ((window.width == 1024 && window.height == 768) || window.pixels.empty())
        return window;
    Picture picture;
    picture.width = 1024;
    picture.height = 768;
    picture.pixels.resize(size_t(1024) * 768);
    copyGamePart(window, 0, 0, gameArea(window.width, window.height), {0, 0, 1024, 768}, picture);
    return picture;
}

// Reads just the listed parts, which moves far fewer pixels than a full window. The result still
// has 1024 x 768 pixels, so the game's coordinates hold, but what lies outside the parts stays 0
// and must not be judged. One unreadable part makes the whole result empty.
Picture readGameParts(Display* display, Window window, std::initializer_list<Area> parts)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    const Area game = gameArea(attributes.width, attributes.height);
    Picture picture;
    picture.width = 1024;
    picture.height = 768;
    picture.pixels.resize(size_t(1024) * 768);
    for (const Area& part : parts) {
        const std::pair<int, int> first = windowPixel(game, part.x, part.y);
        // The last game pixel is mapped rather than the width scaled, and both ends are included,
        // hence the + 1 below. At 1920 x 1080, two game columns from 0 map to 240 and 242, so
        // three window columns are read.
        const std::pair<int, int> last = windowPixel(game, part.x + part.width - 1, part.y + part.height - 1);
        const Picture shown = readWindowArea(
            display, window, {first.first, first.second, last.first - first.first + 1, last.second - first.second + 1});
        if (shown.pixels.empty())
            return {};
        copyGamePart(shown, first.first, first.second, game, part, picture);
    }
    return picture;
}

// Puts the pointer move in front, so `arguments` must start with the x and y inside the window;
// further xdotool commands may follow in the same run. Blocks until the command ends, including
// its own sleeps, and returns true only for a normal exit with status 0.
bool xdotool(Window window, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"xdotool", "mousemove", "--window", std::to_string(window)});
    std::vector<char*> argv;
    // The pointers lead into the strings of `arguments`, which must not be changed from here until
    // the command is started. The list ends with a null pointer, as exec requires.
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Holds the button down for half a second, so that a program which looks at the mouse once per
// frame can see it pressed even when it draws slowly. With the pause after the release, a click
// takes at least a second.
bool clickAt(Window window, int x, int y)
{
    return xdotool(window, {std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.5", "mouseup", "1",
                            "sleep", "0.5"});
}

// The server comes first, since its name is needed to connect. When it has no name or the
// connection fails, display_ is left as it was before this body.
VirtualScreen::VirtualScreen(int width, int height) : server_(std::make_unique<OwnScreenServer>(width, height))
{
    name_ = server_->name();
    if (name_.empty())
        return;
    display_ = XOpenDisplay(name_.c_str());
    // Xlib's default handler ends the process on an error such as a window that has just gone.
    // This one ignores it, so the failed call returns its failure value instead. The handler holds
    // for the whole process, not just this connection.
    if (display_)
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

VirtualScreen::~VirtualScreen()
{
    // The body of a destructor runs before the members are destroyed, so the connection is closed
    // while server_ still exists.
    if (display_)
        XCloseDisplay(display_);
}

// Reads the whole file anew at each call, so it sees what the program has written since. A file
// that does not exist yet reads as empty. Binary mode keeps offsets in the text equal to bytes in
// the file.
std::string LogWatch::text() const
{
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Looks only past the mark and leaves it in place, so the same text can be asked for again;
// waitFor moves it.
bool LogWatch::holds(const std::string& text) const
{
    const std::string logged = this->text();
    return logged.size() > mark_ && logged.find(text, mark_) != std::string::npos;
}

bool LogWatch::waitFor(const std::string& text, int seconds)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::seconds(seconds);
    for (;;) {
        const std::string logged = this->text();
        const size_t found = logged.size() > mark_ ? logged.find(text, mark_) : std::string::npos;
        if (found != std::string::npos) {
            // The mark moves just behind the text found, so successive waits demand their texts in
            // order, and waiting twice for one text needs two occurrences. A wait that runs out
            // leaves the mark alone.
            mark_ = found + text.size();
            noteWait(start, seconds, true);
            return true;
        }
        if (Clock::now() >= deadline) {
            noteWait(start, seconds, false);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Makes later searches ignore what is logged so far; call it before the action whose lines are
// awaited.
void LogWatch::markEnd()
{
    mark_ = text().size();
}

// Gives the last `count` bytes, or the whole log if it is shorter; the first line may be cut.
std::string LogWatch::tail(size_t count) const
{
    const std::string logged = text();
    return logged.substr(logged.size() > count ? logged.size() - count : 0);
}

// Judges by the distance between channels, so shades of one hue pass: (60, 30, 80) does, while a
// grey fails because its channels are equal.
bool menuSky(const Rgb& c) { return c.r >= c.g + 25 && c.b >= c.g + 45 && c.g <= 70; }
bool menuHills(const Rgb& c) { return std::abs(c.r - 46) <= 6 && std::abs(c.g - 84) <= 6 && std::abs(c.b - 72) <= 6; }
bool dialogOak(const Rgb& c) { return std::abs(c.r - 60) <= 6 && std::abs(c.g - 38) <= 6 && std::abs(c.b - 24) <= 6; }
// Has upper limits only, so black passes, and so does the dialog's oak at (60, 38, 24). Count it
// only inside a light box or plate, not over the dialog's frame.
bool darkInk(const Rgb& c) { return c.r <= 120 && c.g <= 100 && c.b <= 80; }
bool menuGlow(const Rgb& c) { return c.g >= 150 && c.g >= c.r + 60 && c.b >= 120; }

// The profiles screen's create dialog opens over the menu (in full screen,
// the first start's choice) with its close button off.  The name is typed
// a key a frame, Enter creates the profile and the menu shows it: its
// layers, an effect and the name.
void createFirstProfile(Display* display, Window window, const std::string& name)
{
    createProfileInFullScreen(display, window, name);
    // A failed ASSERT in the called function returns from that function alone, so the failure has
    // to be checked here to stop this one too.
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(xdotool(window, {"10", "10", "keydown", "F11", "sleep", "0.5", "keyup", "F11"}));
    XWindowAttributes attributes{};
    // Polls for up to 20 s, 100 times 200 ms, as the window changes size some time after the key.
    // The size is read again each time, and a failed query ends the loop.
    for (int i = 0; i < 100 && XGetWindowAttributes(display, window, &attributes) && attributes.width != 1024; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(attributes.width, 1024) << "F11 did not leave full screen";
}

void createProfileInFullScreen(Display* display, Window window, const std::string& name)
{
    // A read of 1920 x 1080 fails while the window is smaller, so this waits for full screen as
    // well as for the dialog's colour.
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1920, 1080, dialogOak, 20000, 180), 20000) << "no create dialog";
    const Area field = onScreen(display, window, 362, 338, 300, 36);
    EXPECT_LT(countIn(display, window, field, darkInk), 250) << "the name box is not empty";
    ASSERT_TRUE(xdotool(window, {"10", "10", "type", "--delay", "700", name}));
    // Three letters ink some 150 pixels of the box at the game's own size;
    // the whole name, more.
    const int inked = int(150.0 * field.width * field.height / (300 * 36));
    const Picture typed = waitForPicture(display, window, [&](const Picture& p) {
        return countMatching(p, field.x, field.y, field.width, field.height, darkInk) > inked;
    }, 20);
    saveScreenshot(display, window);
    EXPECT_GT(countMatching(typed, field.x, field.y, field.width, field.height, darkInk), inked)
        << "no typed name in the dialog";
    ASSERT_TRUE(xdotool(window, {"10", "10", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // Waits for a count to fall, which waitForPixels cannot do, as it waits for one to rise.
    // Without it the checks below could see the dialog before it has closed.
    while (countPixels(display, window, 0, 0, 1920, 1080, dialogOak) > 2000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(countPixels(display, window, 0, 0, 1920, 1080, dialogOak), 2000) << "the dialog stays";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 0, 0, 1024, 120), menuSky), 20000) << "no sky";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 0, 420, 700, 100), menuHills), 10000)
        << "no hills of the third layer";
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1920, 1080, menuGlow, 20), 20) << "no glow beside the buttons";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 40, 32, 260, 36), darkInk), 100)
        << "no profile name on the plate";
    saveScreenshot(display, window);
}

// The menu's credits button (740, 382) 240 x 48: the roll rises from the
// bottom edge with its gold heading; a click returns to the menu.
void expectCreditsFromTheMenu(Display* display, Window window)
{
    // The click goes to the middle of the button: 740 + 120 and 382 + 24.
    ASSERT_TRUE(clickAt(window, 860, 406));
    // The heading rises into view from the bottom edge: until most of it shows.
    const auto heading = [](const Picture& p) {
        return countMatching(p, 0, 0, p.width, p.height, [](const Rgb& c) {
            return c.r >= 220 && c.g >= 170 && c.g <= 215 && c.b >= 60 && c.b <= 120;
        });
    };
    EXPECT_GT(heading(waitForPicture(display, window, [&](const Picture& p) { return heading(p) > 100; }, 60)), 100)
        << "no credits heading";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 500, 300));
}

// The menu's play button (740, 190) 240 x 48, once the menu shows.
void pressPlay(Display* display, Window window, const std::string& logPath)
{
    // Waiting for the sky first keeps the click from landing on whatever screen was shown before
    // the menu.
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1024, 120, menuSky, 20000, 180), 20000) << "no menu";
    LogWatch log(logPath);
    ASSERT_TRUE(pressUntilTaken(log, [&] { return clickAt(window, 860, 214); }, kPlayTaken))
        << "play did not take a click; the log ends:\n" << log.tail();
    // The level loads behind the menu's last picture.
    const auto leftMenu = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 120, menuSky) <= 20000; };
    EXPECT_TRUE(leftMenu(waitForPicture(display, window, leftMenu, 120))) << "play did not leave the menu";
}

// The quotes around the id belong to the text, so "button_close" is not found in a line about
// "button_close_small".
std::string boxButtonTaken(const std::string& id)
{
    return "TMessageBoxView: button \"" + id + "\" clicked";
}

// Takes two offsets: `mark` from before the press, so that a line written while the button is
// still held counts, and `pressed` from after it, from where memory lines are counted. The
// button's line is looked for first and so decides even when two memory lines precede it.
PressTold pressTold(const std::string& logged, size_t mark, size_t pressed, const std::string& taken)
{
    if (logged.size() > mark && logged.find(taken, mark) != std::string::npos)
        return PressTold::kTaken;
    const std::string frames = "[MEM_02]";
    size_t seen = 0;
    // Two lines are needed because the first may come right after the press; only the second shows
    // that a full interval has passed since. The search stops at two, as more would not change the
    // answer.
    for (size_t at = logged.find(frames, pressed); at != std::string::npos && seen < 2; at = logged.find(frames, at + 1))
        ++seen;
    return seen >= 2 ? PressTold::kNotTaken : PressTold::kNothingYet;
}

// Presses again only when the log shows that the last press was not taken. If the time runs out
// undecided it returns false without another press, since the first might still be taken and the
// second would then hit whatever follows. It takes its own offsets from the log's size and leaves
// the LogWatch's mark untouched.
bool pressUntilTaken(const LogWatch& log, const std::function<bool()>& press, const std::string& taken, int presses,
                     int seconds)
{
    for (int made = 0; made < presses; ++made) {
        // Measured before the press, as the program may log the button's line before press()
        // returns.
        const size_t mark = log.text().size();
        if (!press())
            return false;
        const size_t pressed = log.text().size();
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(seconds);
        PressTold told = PressTold::kNothingYet;
        while ((told = pressTold(log.text(), mark, pressed, taken)) == PressTold::kNothingYet &&
               Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        noteWait(start, seconds, told != PressTold::kNothingYet);
        if (told != PressTold::kNotTaken)
            return told == PressTold::kTaken;
    }
    return false;
}

std::string programCopy(const std::string& binaryDir, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/Gloamwick";
    const std::string built = binaryDir + "/bin/Gloamwick";
    // A hard link costs no copying but works only within one file system, so a copy is the
    // fallback. The folder must not already hold a program of this name: the link fails on it, and
    // copy_file then throws.
    if (link(built.c_str(), program.c_str()) != 0)
        std::filesystem::copy_file(built, program);
    return program;
}

// Copies the content too, so a test can change its files without touching the source tree. Returns
// an empty string when that copy fails; the error code keeps it from throwing.
std::string programWithOwnContent(const std::string& folder)
{
    const std::string program = programCopy(std::getenv("CORVEL_BINARY_DIR"), folder);
    std::error_code error;
    std::filesystem::copy(std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/content", folder + "/resources",
                          std::filesystem::copy_options::recursive, error);
    return error ? std::string() : program;
}

// Gives a NAME=value entry for a program's environment. The sanitizer lets a later option win, so
// detect_leaks=0 goes last: "halt_on_error=1" becomes
// "ASAN_OPTIONS=halt_on_error=1:detect_leaks=0".
std::string withoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& expected)
{
    // The search resumes behind each match, so other text may stand in between, but an entry
    // listed twice must occur twice. Entries match as parts of lines, and an empty list succeeds.
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing or out of order";
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

bool linkResources(const std::string& binaryDir, const std::string& sourceDir)
{
    const std::string resources = binaryDir + "/bin/resources";
    // Whatever already stands there is kept, be it a folder or a link. access follows links, so
    // one whose target is gone counts as missing.
    if (access(resources.c_str(), F_OK) == 0)
        return true;
    // Two program tests may link it at once: the other's link is as good.
    return symlink((sourceDir + "/content").c_str(), resources.c_str()) == 0 || access(resources.c_str(), F_OK) == 0;
}

// An empty string means that a variable is unset or the resources could not be linked, so callers
// must check for it before building paths.
std::string binaryDirWithResources()
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    if (!binaryDir || !sourceDir || !linkResources(binaryDir, sourceDir))
        return "";
    return binaryDir;
}

// Connects to the display named by DISPLAY, the one xdotool uses as well. Returns null when there
// is none; otherwise the caller has to close the connection.
Display* openSharedDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display)
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return display;
}

bool dragFromTo(Window window, int x0, int y0, int x1, int y1)
{
    const std::string id = std::to_string(window);
    // Stops halfway, so the program sees the pointer travel with the button down instead of
    // jumping: from (100, 100) to (300, 200) it passes (200, 150). Later moves name the window
    // again, because xdotool() adds it only to the first. The pauses alone add up to 2.3 s.
    return xdotool(window, {std::to_string(x0), std::to_string(y0), "sleep", "0.5", "mousedown", "1", "sleep", "0.5",
                            "mousemove", "--window", id, std::to_string((x0 + x1) / 2), std::to_string((y0 + y1) / 2),
                            "sleep", "0.3", "mousemove", "--window", id, std::to_string(x1), std::to_string(y1),
                            "sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
}

namespace {

// Calls `visit` with each line of `log` (without its newline) and the offset
// where it starts.
void forEachLine(const std::string& log, const std::function<void(const std::string&, size_t)>& visit)
{
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        // A last line without a newline is still visited, while a final newline adds no empty
        // line. "a\n\nb" gives "a" at 0, an empty line at 2 and "b" at 3.
        if (end == std::string::npos)
            end = log.size();
        visit(log.substr(at, end - at), at);
        at = end + 1;
    }
}

// The lines of `log` that hold one of `faults`, each after a newline; a line
// that `passed` excuses (given the line and whether it comes before the first
// save) is left out.
std::string faultLines(const std::string& log, std::initializer_list<const char*> faults,
                       const std::function<bool(const std::string&, bool)>& passed)
{
    // Without a save in the log this is npos, the largest offset, so each line counts as before
    // the first save.
    const size_t firstSave = log.find("##### SAVE! #####");
    std::string found;
    forEachLine(log, [&](const std::string& line, size_t at) {
        if (passed(line, at < firstSave))
            return;
        for (const char* fault : faults)
            if (line.find(fault) != std::string::npos) {
                found += "\n" + line;
                // Stops at the first match, so a line that holds two of the faults is listed once.
                return;
            }
    });
    return found;
}

}  // namespace

::testing::AssertionResult cleanLog(const std::string& log)
{
    const std::string faults =
        faultLines(log, {"could not open file", "could not parse file", "load failed", "placeholder:"},
                   [](const std::string& line, bool beforeFirstSave) {
                       // Excuses one case only: the save file missing before anything has been
                       // saved. The same line after the first save is a fault.
                       return beforeFirstSave && line.find("TSaveLoadView: could not open file: ") != std::string::npos &&
                              line.find("/save.xml") != std::string::npos;
                   });
    if (!faults.empty())
        return ::testing::AssertionFailure() << "logged:" << faults;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult noFailedLookups(const std::string& log)
{
    // A string key, a voice, and a picture or layout file the game asked for;
    // a new profile has no save until its first one is written.
    const std::string faults = faultLines(log,
                                          {"StringBase::getString(): string", "could not start voice",
                                           "could not open file", "placeholder:", "load failed"},
                                          [](const std::string& line, bool beforeFirstSave) {
                                              // Wider than the excuse in cleanLog: before the
                                              // first save, a line naming the save file passes
                                              // whichever part of the game logged it.
                                              return beforeFirstSave && line.find("/save.xml") != std::string::npos;
                                          });
    if (!faults.empty())
        return ::testing::AssertionFailure() << "failed lookups:" << faults;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult noFloods(const std::string& log, int most)
{
    // The log's lines as numbers, one per distinct text.
    std::map<std::string, int> ids;
    // Points at the map's keys, which stay where they are when a std::map grows.
    std::vector<const std::string*> texts;
    std::vector<int> lines;
    forEachLine(log, [&](const std::string& line, size_t) {
        // Empty lines are dropped, so they neither break a run nor count towards a block's length.
        if (line.empty())
            return;
        // A new text gets the current size of `texts` as its number, and is then appended there,
        // so numbers and positions agree.
        const auto [entry, added] = ids.emplace(line, int(texts.size()));
        if (added)
            texts.push_back(&entry->first);
        lines.push_back(entry->second);
    });
    // The memory line the frame loop writes every few seconds marks time,
    // not frames: a stretch holding it is no frame, however often it repeats.
    std::vector<bool> clock(texts.size());
    for (size_t id = 0; id < texts.size(); ++id)
        clock[id] = texts[id]->find("[MEM_02]") != std::string::npos;

    // A frame's lines repeated back to back: lines[i] == lines[i + period]
    // over a stretch of `matched` lines means the `period` lines before it
    // came matched / period + 1 times in a row.  The shortest period of a
    // stretch is reported, each block once.
    constexpr size_t kLongestFrame = 100;
    std::map<std::string, size_t> floods;  // the block's lines -> its longest run
    std::vector<bool> reported(lines.size());
    // Periods go from short to long, so a run is first met as its smallest block. A block of more
    // than 100 lines is not looked for.
    for (size_t period = 1; period <= kLongestFrame && period < lines.size(); ++period) {
        size_t matched = 0;
        // Runs one step past the last comparison, to i + period == lines.size(), so that a stretch
        // reaching the end of the log is closed and judged too.
        for (size_t i = 0; i + period <= lines.size(); ++i) {
            if (i + period < lines.size() && lines[i] == lines[i + period]) {
                ++matched;
                continue;
            }
            // For lines A B A B A B and period 2, four comparisons match, and 4 / 2 + 1 gives 3
            // times. An incomplete repeat at the end is rounded away: A B A B A gives 3 / 2 + 1 =
            // 2.
            const size_t times = matched / period + 1;
            const size_t begin = i - matched;
            matched = 0;
            // Exactly `most` times still passes: with 9, nine repeats are allowed and ten are not.
            // A stretch touching lines already reported is skipped; otherwise twenty equal lines,
            // with a limit of 8, would also show up as a pair repeated ten times.
            if (times <= size_t(most) ||
                std::find(reported.begin() + long(begin), reported.begin() + long(begin + period * times), true) !=
                    reported.begin() + long(begin + period * times))
                continue;
            bool timed = false;
            std::string block;
            for (size_t k = begin; k < begin + period; ++k) {
                // Looking at one block is enough, as its repeats hold the same lines. A timed
                // stretch is left unmarked in `reported`.
                timed = timed || clock[size_t(lines[k])];
                block += "\n    " + *texts[size_t(lines[k])];
            }
            if (timed)
                continue;
            // Longer periods over the same stretch are the same flood.
            std::fill(reported.begin() + long(begin), reported.begin() + long(begin + period * times), true);
            // The same block may flood in several places; it is listed once, with its longest run.
            floods[block] = std::max(floods[block], times);
        }
    }
    if (floods.empty())
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    failure << "the same lines logged frame after frame, more than " << most << " times in a row:";
    for (const auto& [block, times] : floods)
        failure << "\n  " << times << " times:" << block;
    return failure;
}

}  // namespace program_driver
