// Starts the game program on the test's X display, finds its window, and
// closes it through the window manager's delete protocol.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The process that made a window, from the _NET_WM_PID property SDL sets.
long windowPid(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None)
        return -1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        if (format == 32 && items == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// The program's window: its title, made by that process (other tests on the
// same display may show windows of the same title).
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

struct Rgb {
    int r, g, b;
};

// How many pixels of the window's rectangle pass the test, from a read-back
// of what the window shows.
int countPixels(Display* display, Window window, int x0, int y0, int width, int height,
                const std::function<bool(const Rgb&)>& test)
{
    XImage* image = XGetImage(display, window, x0, y0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const Rgb rgb{int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                          int(pixel & image->blue_mask)};
            if (test(rgb))
                ++count;
        }
    XDestroyImage(image);
    return count;
}

// With CORVEL_PROGRAM_SCREENSHOT set, the whole window is written there as a
// binary PPM, to look at what the program showed; later shots of the same run
// go beside it with ".2", ".3" ... appended.
void saveScreenshot(Display* display, Window window)
{
    static int shots = 0;
    const char* base = std::getenv("CORVEL_PROGRAM_SCREENSHOT");
    if (!base)
        return;
    const std::string path = ++shots == 1 ? std::string(base) : std::string(base) + "." + std::to_string(shots);
    XImage* image = XGetImage(display, window, 0, 0, 1024, 768, AllPlanes, ZPixmap);
    if (!image)
        return;
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fprintf(file, "P6\n1024 768\n255\n");
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>((pixel & image->red_mask) >> 16),
                                              static_cast<unsigned char>((pixel & image->green_mask) >> 8),
                                              static_cast<unsigned char>(pixel & image->blue_mask)};
                std::fwrite(rgb, 1, 3, file);
            }
        std::fclose(file);
    }
    XDestroyImage(image);
}

// Reads the rectangle again until some pixel passes the test or `seconds`
// are up.
int waitForPixels(Display* display, Window window, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test, int seconds = 20)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    int count = 0;
    while ((count = countPixels(display, window, x0, y0, width, height, test)) <= 0 &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return count;
}

// The window's pixels as 0xRRGGBB, rows from the top; empty when unreadable.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned long> pixels;
    unsigned long at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture readWindow(Display* display, Window window)
{
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return picture;
    XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] = XGetPixel(image, x, y) & 0xFFFFFF;
    XDestroyImage(image);
    return picture;
}

// Pixels of the rectangle that differ between two read-backs.
int countChanged(const Picture& a, const Picture& b, int x0, int y0, int width, int height)
{
    int changed = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            changed += a.at(x, y) != b.at(x, y);
    return changed;
}

// The status line's magenta text along the top: it starts at the left edge
// and, for the settings of a run, ends past the middle of the window.
void expectStatusLine(const Picture& picture)
{
    int inked = 0, left = picture.width, right = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const unsigned long r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
            if (r >= 170 && b >= 170 && g + 60 <= r && g + 60 <= b) {
                ++inked;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_GT(inked, 300) << "no status line";
    EXPECT_GE(left, 8);
    EXPECT_LE(left, 20);
    // "logger 1  cheats 1  voice 1  save 1  episodes button 0  Episode01  keys: none"
    EXPECT_GE(right, 560);
    EXPECT_LE(right, 700);
}

// Pixels of the rectangle whose colour passes the test.
int countMatching(const Picture& picture, int x0, int y0, int width, int height,
                  const std::function<bool(const Rgb&)>& test)
{
    int count = 0;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x) {
            const unsigned long rgb = picture.at(x, y);
            count += test(Rgb{int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)});
        }
    return count;
}

// The keeper's welcome (content/gui/reactivetext, variant "corvel"): the deep
// teal of its frame at (430, 84), in a strip below the text, at full opacity
// (faded in), and the rose ring of his portrait at (344, 92).
int countWelcomeFrame(const Picture& picture)
{
    return countMatching(picture, 440, 150, 280, 24, [](const Rgb& c) {
        return c.r <= 30 && c.g >= 58 && c.g <= 106 && c.b >= 68 && c.b <= 116 && c.b > c.g;
    });
}
int countWelcomePortrait(const Picture& picture)
{
    return countMatching(picture, 344, 92, 80, 80, [](const Rgb& c) {
        return c.r >= 205 && c.g >= 75 && c.g <= 110 && c.b >= 120 && c.b <= 160;
    });
}

// The HUD's slots (gui/hud/config.xml asks for 7): gold discs of 64 x 64
// pictures placed by sprite records with their top-left corners at
// (40 + 70 i, 330).  Counts the discs from the left whose centre is gold and
// whose picture's clear corner is not.
int countHudSlotDiscs(const Picture& picture)
{
    const auto isDiscGold = [](unsigned long rgb) {
        const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
        return std::abs(r - 230) <= 6 && std::abs(g - 180) <= 6 && std::abs(b - 40) <= 6;
    };
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        const int left = 40 + 70 * i, top = 330;
        // The disc's widest row reaches from picture column 2 to 61.
        const bool disc = isDiscGold(picture.at(left + 32, top + 32)) && isDiscGold(picture.at(left + 2, top + 31)) &&
                          isDiscGold(picture.at(left + 61, top + 31)) && !isDiscGold(picture.at(left + 1, top + 1));
        if (!disc)
            break;
        ++count;
    }
    return count;
}

// The HUD's trophies button, a 60 x 60 disc at (946, 696) in
// content/gui/hud/hud.gui: the olive of its face around the cup.
int countTrophiesButtonFace(const Picture& picture)
{
    int count = 0;
    for (int y = 696; y < 756; ++y)
        for (int x = 946; x < 1006; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += std::abs(r - 130) <= 8 && std::abs(g - 110) <= 8 && std::abs(b - 30) <= 8;
        }
    return count;
}

// The game cursor's idle arrow (content/gui/cursors/idle.png) with its tip,
// the hot spot, at (x, y): the amber of its body just below and right of
// the tip.
int countPointerArrow(const Picture& picture, int x, int y)
{
    int count = 0;
    for (int py = y; py < y + 22 && py < picture.height; ++py)
        for (int px = x; px < x + 16 && px < picture.width; ++px) {
            const unsigned long rgb = picture.at(px, py);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 235 && std::abs(g - 150) <= 14 && b <= 40;
        }
    return count;
}

// The message box "test" (content/gui/messagebox) at (40, 560): the wine red
// of its card in a strip left of its seal, and the green of its Apply button
// at (60, 662).
int countTestBoxCard(const Picture& picture)
{
    return countMatching(picture, 46, 570, 8, 80, [](const Rgb& c) {
        return c.r >= 80 && c.r <= 140 && c.g <= 40 && c.b >= 30 && c.b <= 60;
    });
}
int countApplyButton(const Picture& picture)
{
    return countMatching(picture, 66, 666, 12, 24,
                         [](const Rgb& c) { return c.g >= 130 && c.g >= c.r + 60 && c.b <= 120; });
}

// The first slot of the HUD's inventory bar once its panel has slid up
// (the panel at (200, 672) and its slot at (44, 16) in
// content/gui/hud/hud.gui), 64 x 64.
constexpr int kSlotLeft = 244;
constexpr int kSlotTop = 688;

// Pixels of the first slot in the sky-blue rim of an inventory picture, a
// colour the location lacks.
int itemRimPixels(const Picture& picture)
{
    int count = 0;
    for (int y = kSlotTop; y < kSlotTop + 64; ++y)
        for (int x = kSlotLeft; x < kSlotLeft + 64; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r <= 150 && g >= 160 && b >= 225 && b >= r + 90;
        }
    return count;
}

// A folder of the test's own: the program's current folder with its
// "general_settings.xml", and its XDG data, cache and runtime folders, so that
// program tests running side by side share no files.
class ProgramFolder {
public:
    explicit ProgramFolder(const std::string& settings)
    {
        char pattern[] = "/tmp/gloamwick_program_XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
        for (const char* sub : {"/data", "/cache", "/run"})
            mkdir((path_ + sub).c_str(), 0700);
        std::ofstream(path_ + "/general_settings.xml") << settings;
    }
    ~ProgramFolder()
    {
        const std::string command = "rm -rf '" + path_ + "'";
        if (!path_.empty() && std::system(command.c_str()) != 0)
            ADD_FAILURE() << "could not remove " << path_;
    }

    const std::string& path() const { return path_; }

    // A file's whole text ("" when it cannot be read).
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // This process's environment with the folder's XDG folders in place of its own.
    std::vector<std::string> environment() const
    {
        std::vector<std::string> entries;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_DATA_HOME=", 0) != 0 && text.rfind("XDG_CACHE_HOME=", 0) != 0 &&
                text.rfind("XDG_RUNTIME_DIR=", 0) != 0 && text.rfind("ALSOFT_DRIVERS=", 0) != 0 &&
                text.rfind("ALSOFT_CONF=", 0) != 0)
                entries.push_back(text);
        }
        // Sound goes to OpenAL Soft's wave-file output in the folder.
        entries.push_back("ALSOFT_DRIVERS=wave");
        entries.push_back("ALSOFT_CONF=" + path_ + "/alsoft.conf");
        entries.push_back("XDG_DATA_HOME=" + path_ + "/data");
        entries.push_back("XDG_CACHE_HOME=" + path_ + "/cache");
        entries.push_back("XDG_RUNTIME_DIR=" + path_ + "/run");
        return entries;
    }

private:
    std::string path_;
};

// Settings of a program test run: as scripts/run gives them.
constexpr const char* kRunSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"1\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>";

// The loudest 16-bit sample of a WAV file from byte `from` on, or -1 when it
// is no such file.
int wavPeak(const std::string& path, size_t from = 0)
{
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
        return -1;
    uint32_t bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const size_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= data.size())
            bits = u16(body + 14);
        if (id == "data") {
            if (bits != 16)
                return -1;
            int peak = 0;
            const size_t first = from > body ? body + ((from - body) & ~size_t(1)) : body;
            for (size_t i = first; i + 1 < data.size() && i + 1 < body + size; i += 2)
                peak = std::max(peak, std::abs(int(int16_t(u16(i)))));
            return peak;
        }
        at = body + size + (size & 1);
    }
    return -1;
}

// The brass of the key, which lies on the dark grass around (468, 660): full
// brass only while the key is not dimmed.
bool isBrass(unsigned long rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 170 && g >= 110 && b <= 110 && r >= g + 25 && g >= b + 40;
}

// The key's look under the pointer: paler, bluish brass.
bool isPaleBrass(unsigned long rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 200 && g >= 150 && b >= 120 && r >= b + 40;
}

// Around the key.
constexpr int kKeyLeft = 390, kKeyTop = 600, kKeyWidth = 160, kKeyHeight = 110;

int palePixels(const Picture& picture)
{
    int count = 0;
    for (int y = kKeyTop; y < kKeyTop + kKeyHeight; ++y)
        for (int x = kKeyLeft; x < kKeyLeft + kKeyWidth; ++x)
            count += isPaleBrass(picture.at(x, y));
    return count;
}

int brassPixels(const Picture& picture)
{
    int count = 0;
    for (int y = kKeyTop; y < kKeyTop + kKeyHeight; ++y)
        for (int x = kKeyLeft; x < kKeyLeft + kKeyWidth; ++x)
            count += isBrass(picture.at(x, y));
    return count;
}

// The cellar's wine barrel, deep magenta: no picture of the hall has it.
int barrelPixels(const Picture& picture)
{
    int count = 0;
    for (int y = 470; y < 600; ++y)
        for (int x = 450; x < 560; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 140 && r >= b + 40 && b >= g + 40;
        }
    return count;
}

// Pixels of the colour (each channel within 12) inside the w x h square at
// (x, y): the plates of the journal's sample records.
int colourPixels(const Picture& picture, int x0, int y0, int w, int h, const Rgb& colour)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += std::abs(r - colour.r) <= 12 && std::abs(g - colour.g) <= 12 && std::abs(b - colour.b) <= 12;
        }
    return count;
}

// The tutorial card's parchment, in its rectangle (322, 300) 380 x 150 of
// gui/tutorial/tutorials.xml: a pale sand no location has.
int parchmentPixels(const Picture& picture)
{
    int count = 0;
    for (int y = 300; y < 450; ++y)
        for (int x = 322; x < 702; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 215 && g >= 190 && b >= 135 && b <= 200 && r >= b + 35 && r >= g + 8;
        }
    return count;
}

// The brass pixel deepest inside the key: the most brass around it.
std::pair<int, int> keyPoint(const Picture& picture)
{
    std::pair<int, int> best{-1, -1};
    int bestCount = -1;
    for (int y = kKeyTop + 4; y < kKeyTop + kKeyHeight - 4; ++y)
        for (int x = kKeyLeft + 4; x < kKeyLeft + kKeyWidth - 4; ++x) {
            if (!isBrass(picture.at(x, y)))
                continue;
            int count = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    count += isBrass(picture.at(x + dx, y + dy));
            if (count > bestCount) {
                bestCount = count;
                best = {x, y};
            }
        }
    return best;
}

// Runs xdotool on the window (no shell) and waits for it; true when it succeeded.
bool xdotool(Window window, std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"xdotool", "mousemove", "--window", std::to_string(window)});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves the pointer down to the HUD's bottom edge, where the inventory bar
// slides up, and answers the rim pixels of an item in its first slot once
// they show (or after ten seconds).
int openInventoryBar(Display* display, Window window)
{
    if (!xdotool(window, {"700", "752"}))
        return -1;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int rim = 0;
    while ((rim = itemRimPixels(readWindow(display, window))) <= 100 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return rim;
}

// A click as a hand makes it: the button is held a moment, so the press and
// the release reach the game in different frames (a press and a release in
// one frame count as a press only), and the pointer rests a moment after the
// release, since the game reads a release where the pointer is at the end of
// its frame: a move that follows at once could fall into that frame on a busy
// machine.
bool clickAt(Window window, int x, int y)
{
    return xdotool(window, {std::to_string(x), std::to_string(y), "mousedown", "1", "sleep", "0.5", "mouseup", "1",
                            "sleep", "0.5"});
}

// The map (content/gui/mini-map) over the level: the HUD's map button (a
// 60 x 60 check box at (90, 696)) opens its main page, the ochre chart at
// (112, 64); a click on the header "old_marrow_button" at (150, 120) shows
// that region's moss page at (390, 110) over it; "exit_map" at (850, 76)
// closes the map.
void expectMapOpensOverTheLevel(Display* display, Window window)
{
    const auto ochre = [](const Rgb& c) {
        return std::abs(c.r - 200) <= 24 && std::abs(c.g - 160) <= 24 && std::abs(c.b - 90) <= 24;
    };
    const auto moss = [](const Rgb& c) {
        return c.r >= 50 && c.r <= 80 && c.g >= 90 && c.g <= 130 && c.b >= 40 && c.b <= 70;
    };
    // A strip of the chart left of the region pages, and a part of the moss
    // page clear of its check boxes and buttons.
    const auto chart = [&](const Picture& p) { return countMatching(p, 130, 300, 240, 300, ochre); };
    const auto region = [&](const Picture& p) { return countMatching(p, 640, 320, 220, 160, moss); };
    // The window's picture once `done` holds for it, or after 20 seconds.
    const auto waitFor = [&](const std::function<bool(const Picture&)>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        Picture picture = readWindow(display, window);
        while (!done(picture) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = readWindow(display, window);
        }
        return picture;
    };
    EXPECT_LT(chart(readWindow(display, window)), 1000) << "the map shows before its button";
    ASSERT_TRUE(clickAt(window, 120, 726));
    const Picture main = waitFor([&](const Picture& p) { return chart(p) > 50000; });
    EXPECT_GT(chart(main), 50000) << "no map after its button";
    EXPECT_LT(region(main), 1000) << "a region page shows before a header is clicked";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 250, 148));
    const Picture page = waitFor([&](const Picture& p) { return region(p) > 25000; });
    EXPECT_GT(region(page), 25000) << "no region page after its header";
    EXPECT_GT(chart(page), 50000) << "the header closed the map";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 874, 100));
    const Picture closed = waitFor([&](const Picture& p) { return chart(p) < 1000; });
    EXPECT_LT(chart(closed), 1000) << "the map did not close on its close button";
}

// The HUD's trophies button opens the trophy room (content/trophies): its
// wine-red wall fills the top of the screen; its exit (840, 670) 160 x 56
// returns to the level.
void expectTrophyRoomFromTheHud(Display* display, Window window)
{
    const auto wall = [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35 && c.b >= 20 && c.b <= 55; };
    const auto walls = [&] { return countPixels(display, window, 0, 0, 1024, 100, wall); };
    ASSERT_TRUE(clickAt(window, 976, 726));
    auto deadline = Clock::now() + std::chrono::seconds(60);
    while (walls() <= 60000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_GT(walls(), 60000) << "no trophy room";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 920, 698));
    deadline = Clock::now() + std::chrono::seconds(30);
    while (walls() > 20000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(walls(), 20000) << "the room's exit did not lead back";
}

// The lantern's light: pixels of its rectangle, (150, 420) 120 x 130, as
// warm and bright as its lit pane (neither the dusk sky nor the hills are).
int lanternLight(const Picture& picture)
{
    int count = 0;
    for (int y = 420; y < 550; ++y)
        for (int x = 150; x < 270; ++x) {
            const unsigned long rgb = picture.at(x, y);
            count += ((rgb >> 16) & 0xFF) >= 190 && ((rgb >> 8) & 0xFF) >= 150;
        }
    return count;
}

class ProgramRun {
public:
    ~ProgramRun()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Starts the program in the folder, with the folder's environment.
    // `extra` entries ("NAME=value") take the place of the same names.
    bool start(const std::string& path, const ProgramFolder& folder, const std::vector<std::string>& extra = {})
    {
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        std::vector<std::string> entries;
        for (const std::string& entry : folder.environment()) {
            const std::string name = entry.substr(0, entry.find('=') + 1);
            if (std::none_of(extra.begin(), extra.end(),
                             [&](const std::string& e) { return e.rfind(name, 0) == 0; }))
                entries.push_back(entry);
        }
        entries.insert(entries.end(), extra.begin(), extra.end());
        std::vector<char*> env;
        for (const std::string& entry : entries)
            env.push_back(const_cast<char*>(entry.c_str()));
        env.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.path().c_str());
        // What it logs goes to "program.log" in the folder, run after run.
        const std::string log = folder.path() + "/program.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const bool started =
            posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, env.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        return started;
    }

    // The exit status, or -1 when the program is still running at the deadline.
    int wait(std::chrono::seconds limit)
    {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

    long pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

// The program's window, once it shows; 0 when none came within a minute.
Window waitForWindow(Display* display, const ProgramRun& run)
{
    Window window = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!window && Clock::now() < deadline) {
        window = findWindow(display, DefaultRootWindow(display), "Gloamwick   ", run.pid());
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return window;
}

// Asks the window manager's way and returns the exit status (-1: still
// running); a busy machine may drop the first request before the program
// pumps its queue, so the request is repeated.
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
        XFlush(display);
        status = run.wait(std::chrono::seconds(3));
    }
    return status;
}

// A click on the feather runs the location's script, which asks for the
// lantern to be dimmed a second later: its light goes out, and not before
// that second.
void expectFeatherDimsTheLantern(Display* display, Window window)
{
    // The least light the lantern gives over one whole breath (2.4 s).
    int least = -1;
    for (int i = 0; i < 13; ++i) {
        const Picture picture = readWindow(display, window);
        ASSERT_EQ(picture.width, 1024);
        least = least < 0 ? lanternLight(picture) : std::min(least, lanternLight(picture));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GT(least, 300) << "the lantern gives no light";
    ASSERT_TRUE(clickAt(window, 820, 520));
    const auto clicked = Clock::now();
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    int light = least;
    while (Clock::now() < clicked + std::chrono::seconds(8) && light >= least / 4) {
        const Picture picture = readWindow(display, window);
        ASSERT_EQ(picture.width, 1024);
        light = lanternLight(picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(light, least / 4) << "the lantern did not dim after the click on the feather";
    EXPECT_GE(Clock::now() - clicked, std::chrono::milliseconds(800)) << "the lantern dimmed before its delay";
}

// The attic's coins, the first at (720, 640), 32 x 32, in a rose red that
// the attic's browns lack.
int rosePixels(const Picture& picture)
{
    int count = 0;
    for (int y = 640; y < 672; ++y)
        for (int x = 720; x < 752; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 150 && g <= 100 && b >= 70;
        }
    return count;
}

// A click on the first coin finds it: the coin goes for good and a gold ring
// flashes where it lay (for the 0.2 s of its fade-in and the 3 s of its
// fade-out).
void expectCoinFound(Display* display, Window window)
{
    const Picture before = readWindow(display, window);
    ASSERT_EQ(before.width, 1024);
    ASSERT_GT(rosePixels(before), 300) << "no coin in the attic";
    // The press counts where the pointer is at the end of its frame: it rests
    // there a moment before moving off the coin.
    ASSERT_TRUE(xdotool(window, {"736", "656", "click", "1", "sleep", "0.5"}));
    const auto clicked = Clock::now();
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    auto gold = [](const Rgb& c) { return c.r >= 200 && c.g >= 160 && c.b <= 150; };
    int ring = 0;
    while ((ring = countPixels(display, window, 712, 632, 48, 48, gold)) <= 40 &&
           Clock::now() < clicked + std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(ring, 40) << "no gold ring where the coin was found";
    const Picture after = readWindow(display, window);
    ASSERT_EQ(after.width, 1024);
    EXPECT_LT(rosePixels(after), 10) << "the found coin is still in the attic";
}

// The attic's exit sign, its HOB file's second sprite, at (904, 8): a brown
// board around a white arrow.
bool exitSignBrown(const Rgb& c)
{
    return std::abs(c.r - 120) <= 8 && std::abs(c.g - 60) <= 8 && std::abs(c.b - 30) <= 8;
}

// The hall's hatch (96 x 64 at (900, 600)) leads up into the attic's
// hidden-object scene: its picture with the round's coins and the exit
// sign, whose click goes back down into the hall.
void expectAtticPlayed(Display* display, Window window)
{
    ASSERT_TRUE(clickAt(window, 930, 620));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    EXPECT_GT(waitForPixels(display, window, 904, 8, 112, 48, exitSignBrown), 2000) << "no attic after the hatch";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture attic = readWindow(display, window);
    ASSERT_EQ(attic.width, 1024);
    // Its floor boards, where the hall has hills.
    const unsigned long floor = attic.at(512, 600);
    EXPECT_GT(int((floor >> 16) & 0xFF), int(floor & 0xFF) + 20) << std::hex << floor;
    expectCoinFound(display, window);
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 960, 30));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    // The attic's own dust is as green as the hall's stars: wait for its sign
    // to go before looking for the stars.
    const auto leftDeadline = Clock::now() + std::chrono::seconds(20);
    while (countPixels(display, window, 904, 8, 112, 48, exitSignBrown) >= 100 && Clock::now() < leftDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(countPixels(display, window, 904, 8, 112, 48, exitSignBrown), 100) << "the attic still shows";
    // Stars again: back in the hall.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360,
                            [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }),
              0)
        << "the exit sign did not lead back to the hall";
}

// The hall's board-game box (80 x 72 at (920, 240)) opens the guillotine
// board on its start screen, a violet panel (660 x 480 at (181, 101)) under
// the board's glass; the exit strip at the board's foot (from y 649) leads
// back into the hall.
void expectGuillotineBoard(Display* display, Window window)
{
    const auto violet = [](const Rgb& c) { return c.b >= c.r + 25 && c.r >= c.g + 10 && c.b >= 80 && c.b <= 140; };
    ASSERT_TRUE(clickAt(window, 960, 280));
    EXPECT_GT(waitForPixels(display, window, 200, 120, 620, 440, violet), 50000) << "no guillotine start screen";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 300, 662));
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360,
                            [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }),
              0)
        << "the board's exit did not lead back to the hall";
    EXPECT_LT(countPixels(display, window, 200, 120, 620, 440, violet), 1000) << "the board still shows";
}

// The sample intro (content/episode01/cutscenes/episode1_intro.ogv): solid
// frames of cobalt, amber and jade, stretched over the whole screen.
bool isIntroColour(const Rgb& c)
{
    const Rgb colours[] = {{40, 72, 200}, {216, 144, 40}, {40, 168, 104}};
    for (const Rgb& k : colours)
        if (std::abs(c.r - k.r) <= 24 && std::abs(c.g - k.g) <= 24 && std::abs(c.b - k.b) <= 24)
            return true;
    return false;
}

// Pixels of the screen above the skip button's row showing the intro.
int introPixels(const Picture& picture)
{
    return countMatching(picture, 0, 0, 1024, 700, isIntroColour);
}

// The cut scene's skip button (140 x 44 at (864, 704)): its charcoal plate.
int skipButtonPixels(const Picture& picture)
{
    return countMatching(picture, 864, 704, 140, 44, [](const Rgb& c) {
        return std::abs(c.r - 34) <= 10 && std::abs(c.g - 34) <= 10 && std::abs(c.b - 38) <= 10;
    });
}

// Reads the window until the intro fills the screen above the skip button.
Picture waitForIntro(Display* display, Window window)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    Picture picture = readWindow(display, window);
    while (introPixels(picture) < 1024 * 700 * 95 / 100 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = readWindow(display, window);
    }
    return picture;
}

// The key "f" opens the five-dollar-bill puzzle over the level: its violet
// felt table fills the screen with the bill's four mint pieces scattered on
// it.  The puzzle's exit button (120 x 40 at (20, 630)) leaves through the
// loading screen back to the level.
void expectBillPuzzleOpensAndLeaves(Display* display, Window window)
{
    const auto felt = [](const Rgb& c) { return c.b >= c.r + 10 && c.r >= c.g + 10 && c.b <= 100 && c.g <= 45; };
    const auto mint = [](const Rgb& c) {
        return std::abs(c.r - 170) <= 25 && std::abs(c.g - 215) <= 25 && std::abs(c.b - 170) <= 25;
    };
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "f"}));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    Picture bill = readWindow(display, window);
    while (countMatching(bill, 0, 60, 1024, 540, felt) < 200000 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bill = readWindow(display, window);
    }
    ASSERT_EQ(bill.width, 1024);
    EXPECT_GT(countMatching(bill, 0, 60, 1024, 540, felt), 200000) << "no felt table after the key b";
    EXPECT_GT(countMatching(bill, 0, 60, 1024, 560, mint), 40000) << "no bill pieces on the table";
    saveScreenshot(display, window);
    Picture level = bill;
    // The level's dusk holds a few such pixels of its own.
    for (int attempt = 0; attempt < 5 && countMatching(level, 0, 60, 1024, 540, felt) > 100000; ++attempt) {
        ASSERT_TRUE(clickAt(window, 80, 650));
        ASSERT_TRUE(xdotool(window, {"980", "60"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        level = readWindow(display, window);
    }
    EXPECT_LT(countMatching(level, 0, 60, 1024, 540, felt), 100000) << "the exit button did not leave the puzzle";
}

// The key "v" plays the episode's intro over the hall: a decoded frame fills
// the screen under the skip button, and Esc brings the hall back.  The key
// then plays it again, for the exit to end.
void expectIntroPlaysAndSkips(Display* display, Window window)
{
    EXPECT_LT(introPixels(readWindow(display, window)), 1000) << "the intro shows before the key";
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "v"}));
    const Picture intro = waitForIntro(display, window);
    ASSERT_EQ(intro.width, 1024);
    EXPECT_GE(introPixels(intro), 1024 * 700 * 95 / 100) << "no intro frame over the screen after the key v";
    EXPECT_GT(skipButtonPixels(intro), 2000) << "no skip button over the intro";
    saveScreenshot(display, window);
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "Escape"}));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    Picture after = readWindow(display, window);
    while (introPixels(after) >= 1000 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        after = readWindow(display, window);
    }
    EXPECT_LT(introPixels(after), 1000) << "Esc did not end the intro";
    EXPECT_GT(countMatching(after, 0, 0, 1024, 360, [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }),
              0)
        << "no hall after the intro";
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "v"}));
    EXPECT_GE(introPixels(waitForIntro(display, window)), 1024 * 700 * 95 / 100) << "the intro did not play again";
}

// The game plays its first level twice on one user data folder: the first
// run takes the key and dims the lantern, the second starts with both as
// they were left and goes through the door into the cellar.
// The main menu and its profiles screen (content/gui/mainmenu and
// content/gui/profiles): the plum of the sky, the third layer's hills, the
// oak of the dialogs, the light field of the name box, the brown ink of the
// name plate's text and the cyan glow beside the buttons, none of which a
// level shows.
bool menuSky(const Rgb& c) { return c.r >= c.g + 25 && c.b >= c.g + 45 && c.g <= 70; }
bool menuHills(const Rgb& c) { return std::abs(c.r - 46) <= 6 && std::abs(c.g - 84) <= 6 && std::abs(c.b - 72) <= 6; }
bool dialogOak(const Rgb& c) { return std::abs(c.r - 60) <= 6 && std::abs(c.g - 38) <= 6 && std::abs(c.b - 24) <= 6; }
bool darkInk(const Rgb& c) { return c.r <= 120 && c.g <= 100 && c.b <= 80; }
bool menuGlow(const Rgb& c) { return c.g >= 150 && c.g >= c.r + 60 && c.b >= 120; }

// A rectangle of the game's 1024 x 768 screen in the window's pixels, which
// in full screen spread over the whole display.
struct Area {
    int x, y, width, height;
};
Area onScreen(Display* display, Window window, int x, int y, int width, int height)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const double sx = attributes.width / 1024.0, sy = attributes.height / 768.0;
    return {int(x * sx), int(y * sy), int(width * sx), int(height * sy)};
}
int countIn(Display* display, Window window, const Area& a, const std::function<bool(const Rgb&)>& test)
{
    return countPixels(display, window, a.x, a.y, a.width, a.height, test);
}

// A first start: the profiles screen's create dialog opens over the menu
// (in full screen, the first start's choice) with its close button off.
// The name is typed a key a frame, Enter creates the profile and the menu
// shows it: its layers, an effect and the name.  F11 then leaves full
// screen, so the rest reads a 1024 x 768 window.
void createFirstProfile(Display* display, Window window, const std::string& name)
{
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1920, 1080, dialogOak, 90), 20000) << "no create dialog";
    const Area field = onScreen(display, window, 362, 338, 300, 36);
    EXPECT_LT(countIn(display, window, field, darkInk), 250) << "the name box is not empty";
    ASSERT_TRUE(xdotool(window, {"10", "10", "type", "--delay", "700", name}));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    saveScreenshot(display, window);
    EXPECT_GT(countIn(display, window, field, darkInk), 400) << "no typed name in the dialog";
    ASSERT_TRUE(xdotool(window, {"10", "10", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (countPixels(display, window, 0, 0, 1920, 1080, dialogOak) > 2000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(countPixels(display, window, 0, 0, 1920, 1080, dialogOak), 2000) << "the dialog stays";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 0, 0, 1024, 120), menuSky), 20000) << "no sky";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 0, 420, 700, 100), menuHills), 10000)
        << "no hills of the third layer";
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1920, 1080, menuGlow), 20) << "no glow beside the buttons";
    EXPECT_GT(countIn(display, window, onScreen(display, window, 40, 32, 260, 36), darkInk), 100)
        << "no profile name on the plate";
    saveScreenshot(display, window);
    ASSERT_TRUE(xdotool(window, {"10", "10", "keydown", "F11", "sleep", "0.5", "keyup", "F11"}));
    XWindowAttributes attributes{};
    for (int i = 0; i < 100 && XGetWindowAttributes(display, window, &attributes) && attributes.width != 1024; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(attributes.width, 1024) << "F11 did not leave full screen";
}

// The menu's credits button (740, 382) 240 x 48: the roll rises from the
// bottom edge with its gold heading; a click returns to the menu.
void expectCreditsFromTheMenu(Display* display, Window window)
{
    ASSERT_TRUE(clickAt(window, 860, 406));
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 768,
                            [](const Rgb& c) {
                                return c.r >= 220 && c.g >= 170 && c.g <= 215 && c.b >= 60 && c.b <= 120;
                            },
                            60),
              100)
        << "no credits heading";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 500, 300));
}

// The menu's play button (740, 190) 240 x 48, once the menu shows.
void pressPlay(Display* display, Window window)
{
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1024, 120, menuSky, 90), 20000) << "no menu";
    // A click in a frame that a busy machine spends loading may be missed:
    // clicked again while the menu stays.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(clickAt(window, 860, 214));
        const auto deadline = Clock::now() + std::chrono::seconds(15);
        while (countPixels(display, window, 0, 0, 1024, 120, menuSky) > 20000 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (countPixels(display, window, 0, 0, 1024, 120, menuSky) <= 20000)
            return;
    }
    ADD_FAILURE() << "play did not leave the menu";
}

// Play as pressPlay, but the loading screen (content/episode01/loading)
// comes between the menu and the hall: its wine-red sky and the progress
// picture at (675, 360), 300 x 40, an amber bar on a dark ground.  It lasts
// only while the hall's textures load, one a frame, so it is read back at
// once after the click.
void pressPlayThroughTheLoadingScreen(Display* display, Window window)
{
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1024, 120, menuSky, 90), 20000) << "no menu";
    const auto wine = [](const Rgb& c) { return c.r >= 70 && c.r >= c.g + 30 && c.b >= c.g + 5 && c.b < c.r; };
    const auto bar = [](const Rgb& c) {
        return (c.r >= 220 && c.g >= 140 && c.g <= 200 && c.b <= 80) || (c.r <= 60 && c.g <= 30 && c.b <= 60 && c.r > c.g);
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(clickAt(window, 860, 214));
        // Until the screen is seen, or the click is taken for missed.
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < deadline) {
            if (countPixels(display, window, 0, 0, 200, 100, wine) > 15000 &&
                countPixels(display, window, 690, 370, 270, 20, bar) > 4000) {
                saveScreenshot(display, window);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (countPixels(display, window, 0, 0, 1024, 120, menuSky) <= 20000)
            break;
    }
    ADD_FAILURE() << "no loading screen between the menu and the hall";
}

// The cellar's plaque (120 x 90 at (840, 150)), clicked with no overlay over
// the cellar, opens the secret message: its wooden letter tiles over the oak
// desk.  The way out (a plate at (412, 600) above the HUD) goes back to the
// cellar through the loading screen.
void expectSecretMessageFromTheCellar(Display* display, Window window)
{
    const auto letterWood = [](const Rgb& c) {
        return std::abs(c.r - 150) <= 10 && std::abs(c.g - 98) <= 10 && std::abs(c.b - 52) <= 10;
    };
    ASSERT_TRUE(clickAt(window, 900, 195));
    ASSERT_TRUE(xdotool(window, {"600", "420"}));
    EXPECT_GT(waitForPixels(display, window, 0, 60, 800, 300, letterWood), 0) << "no secret message after the plaque";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_GT(countPixels(display, window, 0, 60, 800, 300, letterWood), 15000) << "too few letter tiles";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 512, 640));
    ASSERT_TRUE(xdotool(window, {"980", "20"}));
    EXPECT_GT(waitForPixels(display, window, 450, 470, 110, 130,
                            [](const Rgb& c) { return c.r >= 140 && c.r >= c.b + 40 && c.b >= c.g + 40; }),
              0)
        << "the way out did not lead back to the cellar";
}

TEST(GloamwickProgram, PlaysTheFirstLevelAndGoesOnWhereItWasLeft)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(binaryDir, nullptr);
    ASSERT_NE(sourceDir, nullptr);
    // The program mounts the folder "resources" beside itself, as scripts/run sets it up.
    const std::string resources = std::string(binaryDir) + "/bin/resources";
    if (access(resources.c_str(), F_OK) != 0) {
        ASSERT_EQ(symlink((std::string(sourceDir) + "/content").c_str(), resources.c_str()), 0);
    }
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Other tests open and close windows on the same display while this one
    // walks the window tree, and a repeated close request may reach a window
    // that is already gone: ignore such X errors rather than let Xlib end the
    // test (and leave the program running).
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    ProgramFolder folder(kRunSettings);
    const std::string wav = folder.path() + "/sound.wav";
    std::ofstream(folder.path() + "/alsoft.conf")
        << "[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = " << wav << "\n";
    ProgramRun run;
    ASSERT_TRUE(run.start(std::string(binaryDir) + "/bin/Gloamwick", folder));

    Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window titled \"Gloamwick   \"";

    // The studio's splash picture comes first, full screen: the gold crescent
    // in the middle of its night sky.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1920, 1080,
                            [](const Rgb& c) {
                                return c.r >= 235 && c.g >= 180 && c.g <= 220 && c.b >= 40 && c.b <= 100;
                            }),
              1000)
        << "no splash picture";
    saveScreenshot(display, window);
    createFirstProfile(display, window, "Wick 7");

    // The client area is 1024 x 768 at (100, 200).
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);

    // Frames keep coming while it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(run.wait(std::chrono::seconds(0)), -1);

    // Play leads through the loading screen into the hall.  Its background
    // layer's dust drifts over the picture: a green no part of the picture has.
    pressPlayThroughTheLoadingScreen(display, window);
    // The first visit of the hall opens with the episode's intro; Esc ends it.
    EXPECT_GE(introPixels(waitForIntro(display, window)), 1024 * 700 * 95 / 100) << "no intro on the first visit";
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "Escape"}));
    // The first frames of play wait for the start-up on a busy machine.
    EXPECT_GT(waitForPixels(
                  display, window, 0, 540, 1024, 228,
                  [](const Rgb& c) { return c.g >= 150 && c.g >= c.r + 100 && c.g >= c.b + 30; }, 90),
              0)
        << "no dust over the hills";
    // Stars, layers of the background, in the sky: mint green, a colour the
    // dusk sky lacks.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360,
                            [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }),
              0)
        << "no star in the sky";
    // Embers fly above the candle: a red no flame or sky in the scene has.
    EXPECT_GT(waitForPixels(display, window, 540, 360, 200, 220,
                            [](const Rgb& c) { return c.r >= 200 && c.g <= 110 && c.b <= 90; }),
              0)
        << "no ember above the candle";
    saveScreenshot(display, window);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Picture first = readWindow(display, window);
    ASSERT_EQ(first.width, 1024);
    expectStatusLine(first);
    // The end of the intro welcomes the player on the first visit: the
    // keeper's text has faded in with his portrait beside it.
    EXPECT_GT(countWelcomeFrame(first), 5000) << "no welcome text, or not faded in";
    EXPECT_GT(countWelcomePortrait(first), 400) << "no portrait beside the welcome";
    EXPECT_EQ(countHudSlotDiscs(first), 7) << "not one disc for each of the HUD's seven slots";
    // The test box is open with its buttons.
    EXPECT_GT(countTestBoxCard(first), 500) << "no message box";
    EXPECT_GT(countApplyButton(first), 150) << "no Apply button on the message box";
    // The box holds the pointer until it is answered: its Close button
    // (110 x 32 at (210, 662)) closes it, and the level gets clicks again.
    Picture answered = first;
    for (int attempt = 0; attempt < 5 && countTestBoxCard(answered) > 500; ++attempt) {
        ASSERT_TRUE(clickAt(window, 265, 678));
        ASSERT_TRUE(xdotool(window, {"980", "60"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        answered = readWindow(display, window);
        ASSERT_EQ(answered.width, 1024);
    }
    EXPECT_LT(countTestBoxCard(answered), 100) << "the message box did not close on its Close button";
    // The HUD lies along the bottom, and the game draws its own pointer, the
    // idle arrow, where the pointer was moved.
    EXPECT_GT(countTrophiesButtonFace(answered), 300) << "no HUD trophies button";
    EXPECT_GT(countPointerArrow(answered, 980, 60), 30) << "no game cursor at the pointer";
    expectMapOpensOverTheLevel(display, window);
    expectTrophyRoomFromTheHud(display, window);
    ASSERT_TRUE(xdotool(window, {"980", "60"}));

    // The feather sways and the lantern's glow breathes by their animation
    // sets: half a second later the pixels around them differ.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture second = readWindow(display, window);
    ASSERT_EQ(second.width, 1024);
    EXPECT_GT(countChanged(first, second, 740, 440, 160, 160), 50) << "the feather does not move";
    EXPECT_GT(countChanged(first, second, 150, 420, 120, 130), 50) << "the lantern's glow does not change";

    // The key is an object of the level: under the pointer it shows its
    // over look.
    const int brass = brassPixels(second);
    EXPECT_GT(brass, 300) << "no key on the grass";
    EXPECT_EQ(palePixels(second), 0) << "the key lit up with the pointer away";
    EXPECT_EQ(itemRimPixels(second), 0) << "an item in the inventory before any click";
    const std::pair<int, int> keyAt = keyPoint(second);
    ASSERT_GE(keyAt.first, 0);
    ASSERT_TRUE(xdotool(window, {std::to_string(keyAt.first), std::to_string(keyAt.second)}));
    const auto overDeadline = Clock::now() + std::chrono::seconds(20);
    int pale = 0;
    while ((pale = palePixels(readWindow(display, window))) <= 150 && Clock::now() < overDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(pale, 150) << "the key does not show its over look under the pointer";

    // A click on the key takes it and dims it (the pointer then leaves): its
    // dimmed look fades in.  A click that found it still bright is tried again.
    Picture dimmed = second;
    for (int attempt = 0; attempt < 5 && brassPixels(dimmed) >= brass / 4; ++attempt) {
        const std::pair<int, int> key = keyPoint(dimmed);
        ASSERT_GE(key.first, 0);
        ASSERT_TRUE(clickAt(window, key.first, key.second));
        ASSERT_TRUE(xdotool(window, {"980", "60"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        dimmed = readWindow(display, window);
        ASSERT_EQ(dimmed.width, 1024);
    }
    EXPECT_LT(brassPixels(dimmed), brass / 4) << "the clicked key is not dimmed";
    EXPECT_LT(palePixels(dimmed), 20) << "the clicked key still shows its over look";
    // The click that dimmed the key put it into the inventory: its picture
    // flew into the HUD's inventory bar, which slides up once the pointer
    // comes down to the bottom edge, and shows, framed by its rim, in the
    // bar's first slot.
    EXPECT_GT(openInventoryBar(display, window), 100) << "no key in the inventory bar";
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    expectFeatherDimsTheLantern(display, window);
    expectAtticPlayed(display, window);
    expectGuillotineBoard(display, window);
    expectBillPuzzleOpensAndLeaves(display, window);
    expectIntroPlaysAndSkips(display, window);

    // Closed while the intro plays: the exit ends the scene before it saves.
    EXPECT_EQ(closeWindow(display, window, run), 0);
    // The level's music was heard.
    EXPECT_GT(wavPeak(wav), 1000) << wav;
    const std::string log = folder.path() + "/program.log";
    std::string logged = ProgramFolder::read(log);
    EXPECT_NE(logged.find("CallLuaEventOnLMouseUp(key, "), std::string::npos) << log;
    EXPECT_NE(logged.find("checkpoint end save"), std::string::npos) << log;
    EXPECT_NE(logged.find("attic round0 onEnter"), std::string::npos) << log;
    EXPECT_NE(logged.find("attic round0 onExit"), std::string::npos) << log;
    // The intro's script heard both ends of the skipped scene, and the exit
    // ended the second one after its stage 2 and before its save.
    const size_t skipped = logged.find("episode1_intro onFinish");
    EXPECT_NE(skipped, std::string::npos) << log;
    const size_t exitStage = logged.find("[02] stage 2", skipped);
    const size_t exitFinish = logged.find("episode1_intro onFinish", exitStage);
    const size_t exitSave = logged.find("[04] stage 4 SAVE", exitStage);
    EXPECT_NE(exitFinish, std::string::npos) << log;
    EXPECT_LT(exitFinish, exitSave) << log;
    const std::string shared = folder.path() + "/data/Gloamwick Shared/0/shared_save.xml";
    EXPECT_NE(ProgramFolder::read(shared).find("<cut_scene id=\"episode1_intro\""), std::string::npos) << shared;
    // The dimmed key went into the interim profile's save at the exit.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    std::string text = ProgramFolder::read(save);
    EXPECT_NE(text.find("<parameter name=\"demo_dimmed_key\" value=\"yes\" />"), std::string::npos) << save;
    EXPECT_NE(text.find("<parameter name=\"lantern\" value=\"dim\" />"), std::string::npos) << save;

    // The exit saved the options with full screen on, the first start's
    // choice, which the next start applies: this test reads a window.
    const std::string firstOptions = folder.path() + "/data/Gloamwick Shared/0/options.xml";
    text = ProgramFolder::read(firstOptions);
    const size_t fullScreen = text.find("<full_screen value=\"");
    ASSERT_NE(fullScreen, std::string::npos) << firstOptions << ": " << text;
    text[fullScreen + std::strlen("<full_screen value=\"")] = '0';
    std::ofstream(firstOptions, std::ios::binary | std::ios::trunc) << text;

    // The second run on the same folder goes on in the hall with the key
    // dimmed and taken and the lantern out.
    ProgramRun again;
    ASSERT_TRUE(again.start(std::string(binaryDir) + "/bin/Gloamwick", folder));
    window = waitForWindow(display, again);
    ASSERT_NE(window, 0u) << "no window in the second run";
    // The profile is known: the menu, no dialog, and play goes on.
    pressPlay(display, window);
    EXPECT_LT(countPixels(display, window, 0, 0, 1024, 768, dialogOak), 2000) << "a profile was asked for again";
    EXPECT_GT(waitForPixels(
                  display, window, 0, 0, 1024, 360,
                  [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }, 90),
              0)
        << "no frame in the second run";
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const Picture restored = readWindow(display, window);
    ASSERT_EQ(restored.width, 1024);
    EXPECT_LT(brassPixels(restored), brass / 4) << "the key dimmed in the first run is not dimmed";
    EXPECT_GT(openInventoryBar(display, window), 100) << "the key taken in the first run is not in the inventory";
    EXPECT_LT(lanternLight(restored), 100) << "the lantern dimmed in the first run is lit";
    EXPECT_LT(countWelcomeFrame(restored), 500) << "the welcome shows again on a later visit";

    // The hall is level 0 of the episode's files; with the key taken its
    // door opens into level 1, the cellar, whose barrel then shows where the
    // hall has none, and whose music and ambience take over.
    EXPECT_EQ(barrelPixels(restored), 0) << "the cellar's barrel shows in the hall";
    std::error_code sizeError;
    const size_t beforeDoor = size_t(std::filesystem::file_size(wav, sizeError));
    ASSERT_TRUE(clickAt(window, 80, 560));
    const auto cellarDeadline = Clock::now() + std::chrono::seconds(20);
    Picture cellar = readWindow(display, window);
    while (barrelPixels(cellar) < 2000 && Clock::now() < cellarDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cellar = readWindow(display, window);
    }
    EXPECT_GT(barrelPixels(cellar), 2000) << "the door did not lead to the cellar";
    EXPECT_GT(countChanged(restored, cellar, 20, 400, 120, 200), 2000) << "the hall's door still shows in the cellar";
    // F1 brings up the tutorial "welcome": its parchment card with the
    // arrow over the dimmed cellar; a left release anywhere closes it.
    EXPECT_LT(parchmentPixels(cellar), 500) << "a tutorial shows before F1";
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "F1"}));
    const auto tutorialDeadline = Clock::now() + std::chrono::seconds(20);
    Picture tutorial = readWindow(display, window);
    while (parchmentPixels(tutorial) < 30000 && Clock::now() < tutorialDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        tutorial = readWindow(display, window);
    }
    EXPECT_GT(parchmentPixels(tutorial), 30000) << "no tutorial card after F1";
    EXPECT_LT(barrelPixels(tutorial), barrelPixels(cellar) / 2) << "the gray layer does not dim the cellar";
    ASSERT_TRUE(xdotool(window, {"980", "60", "click", "1"}));
    const auto closedDeadline = Clock::now() + std::chrono::seconds(20);
    Picture closed = readWindow(display, window);
    while (parchmentPixels(closed) >= 500 && Clock::now() < closedDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        closed = readWindow(display, window);
    }
    EXPECT_LT(parchmentPixels(closed), 500) << "the tutorial did not close on a click";
    expectSecretMessageFromTheCellar(display, window);

    // The key "j" opens the journal on the spread of its newest record.  The
    // records' plates (180 x 180, each above a 30-pixel caption at 190) lie
    // where gui/journal/journal_settings.xml puts them: the first at the left
    // page's origin (112, 128); the second 24 below the running offset of
    // 220 + 24, at (112, 396); the third would pass the page height of 500,
    // so it starts the right page at its origin (540, 128).
    struct Plate {
        int x, y;
        Rgb colour;
        const char* record;
    };
    const Plate plates[] = {{112, 128, Rgb{140, 60, 200}, "lantern"},
                            {112, 396, Rgb{50, 90, 210}, "key"},
                            {540, 128, Rgb{40, 160, 80}, "hill"}};
    for (const Plate& plate : plates)
        EXPECT_LT(colourPixels(cellar, plate.x, plate.y, 180, 180, plate.colour), 200)
            << plate.record << " shows before the journal opens";
    ASSERT_TRUE(xdotool(window, {"980", "20", "key", "j"}));
    const auto journalDeadline = Clock::now() + std::chrono::seconds(20);
    Picture journal = readWindow(display, window);
    while (colourPixels(journal, 540, 128, 180, 180, plates[2].colour) < 30000 && Clock::now() < journalDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        journal = readWindow(display, window);
    }
    for (const Plate& plate : plates) {
        EXPECT_GT(colourPixels(journal, plate.x, plate.y, 180, 180, plate.colour), 30000) << plate.record;
        // Nothing of the plate just outside it.
        EXPECT_LT(colourPixels(journal, plate.x - 12, plate.y - 12, 10, 200, plate.colour), 20) << plate.record;
    }
    // The key "o" opens the options panel over play: its cobalt card (the
    // panel at 292, 174 on the 1024 x 768 screen; a strip inside the rim
    // clear of the widgets) and the crimson plate around the exit button
    // (136 x 48 at 334, 518), shown only over play.  Its close button
    // (at 562, 524) writes the profile's options file and closes it.
    const Rgb cobalt{28, 40, 120}, crimson{150, 30, 40};
    EXPECT_LT(colourPixels(journal, 300, 230, 20, 300, cobalt), 100) << "the options show before the key";
    ASSERT_TRUE(xdotool(window, {"980", "20", "key", "o"}));
    const auto optionsDeadline = Clock::now() + std::chrono::seconds(20);
    Picture options = readWindow(display, window);
    while (colourPixels(options, 300, 230, 20, 300, cobalt) < 5500 && Clock::now() < optionsDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        options = readWindow(display, window);
    }
    EXPECT_GT(colourPixels(options, 300, 230, 20, 300, cobalt), 5500) << "no options panel after the key o";
    EXPECT_GT(colourPixels(options, 334, 518, 136, 48, crimson), 1200) << "no exit plate on the panel over play";
    saveScreenshot(display, window);
    const std::string optionsFile = folder.path() + "/data/Gloamwick Shared/0/options.xml";
    std::error_code removed;
    std::filesystem::remove(optionsFile, removed);
    ASSERT_TRUE(clickAt(window, 620, 540));
    ASSERT_TRUE(xdotool(window, {"980", "20"}));
    const auto optionsClosed = Clock::now() + std::chrono::seconds(20);
    Picture afterOptions = readWindow(display, window);
    while (colourPixels(afterOptions, 300, 230, 20, 300, cobalt) >= 100 && Clock::now() < optionsClosed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        afterOptions = readWindow(display, window);
    }
    EXPECT_LT(colourPixels(afterOptions, 300, 230, 20, 300, cobalt), 100) << "the close button left the panel open";
    EXPECT_NE(ProgramFolder::read(optionsFile).find("<wide_screen value="), std::string::npos)
        << "the close button wrote no options file";
    // Past the half-second fades the cellar's own sound plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    std::error_code afterError;
    const size_t afterFades = size_t(std::filesystem::file_size(wav, afterError));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(closeWindow(display, window, again), 0);
    XCloseDisplay(display);
    EXPECT_GT(afterFades, beforeDoor);
    EXPECT_GT(wavPeak(wav, afterFades), 1000) << "no sound once the cellar's music took over";

    // Entering the cellar saved a checkpoint holding the key.
    logged = ProgramFolder::read(log);
    EXPECT_NE(logged.find("CallLuaEventOnLMouseUp(door, "), std::string::npos) << log;
    text = ProgramFolder::read(save);
    const size_t quantity = text.find("inventory_visible_items_quantity");
    ASSERT_NE(quantity, std::string::npos) << save;
    EXPECT_NE(text.find("01000000", quantity), std::string::npos) << text.substr(quantity, 120);
}

// A copy of the program alone in a folder of its own, so that what it finds
// and writes beside itself (resources, the unpacker, its logs) is this test's
// only.  A hard link where the file system allows it, else a copy.
std::string programCopy(const std::string& binaryDir, const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/Gloamwick";
    const std::string built = binaryDir + "/bin/Gloamwick";
    if (link(built.c_str(), program.c_str()) != 0)
        std::filesystem::copy_file(built, program);
    return program;
}

// The sanitizer options of this test for a program whose exit status is the
// point: the leak check at exit stops the world, and its tracer sometimes
// crashes on a busy machine, which turns a clean exit into 1 (the first test
// above keeps the check).
std::string withoutLeakCheck()
{
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string("ASAN_OPTIONS=") + (options && *options ? std::string(options) + ":" : "") + "detect_leaks=0";
}

// The lines of `text` that hold each of `expected`, in that order.
::testing::AssertionResult inOrder(const std::string& text, const std::vector<std::string>& expected)
{
    size_t at = 0;
    for (const std::string& line : expected) {
        const size_t found = text.find(line, at);
        if (found == std::string::npos)
            return ::testing::AssertionFailure() << "\"" << line << "\" missing or out of order";
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

// The width and height of the first picture of the window's _NET_WM_ICON.
std::pair<long, long> windowIconSize(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::pair<long, long> size{0, 0};
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                           XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
        data && items == 2 && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        size = {values[0], values[1]};
    }
    if (data)
        XFree(data);
    return size;
}

// One running copy: a second start while the first plays ends at once with
// 0.  The game window carries the program's icon; closing it runs the exit's
// numbered stages in order, and the log file beside the program holds the
// memory lines.
TEST(GloamwickProgram, RunsOnceAndEndsThroughItsStages)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(binaryDir, nullptr);
    ASSERT_NE(sourceDir, nullptr);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programCopy(binaryDir, programFolder);
    ASSERT_EQ(symlink((std::string(sourceDir) + "/content").c_str(), (programFolder + "/resources").c_str()), 0);

    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window titled \"Gloamwick   \"";

    ProgramRun second;
    ASSERT_TRUE(second.start(program, folder, {withoutLeakCheck()}));
    EXPECT_EQ(second.wait(std::chrono::seconds(60)), 0) << "a second copy did not end with 0";
    EXPECT_EQ(run.wait(std::chrono::seconds(0)), -1) << "the first copy ended";
    createFirstProfile(display, window, "Ann");
    expectCreditsFromTheMenu(display, window);
    pressPlay(display, window);
    // Play has begun once the hall's checkpoint is written.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (access(save.c_str(), F_OK) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(access(save.c_str(), F_OK), 0) << "no checkpoint save";
    // The icon is set once the services are up, before play.
    const std::pair<long, long> icon = windowIconSize(display, window);
    EXPECT_EQ(icon, std::make_pair(48L, 48L)) << "not the program's icon on the window";

    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);
    const std::string logged = ProgramFolder::read(folder.path() + "/program.log");
    EXPECT_TRUE(inOrder(logged, {"[MEM_01] memory used", "[MEM_03] memory used", "[01] stage 1", "EXIT X BUTTON",
                                 "[02] stage 2", "[03] stage 3", "[04] stage 4 SAVE", "[05] stage 5 SAVE options",
                                 "[06] stage 6 shutdown journal", "[07] stage 7 shutdown cut scenes renderer",
                                 "[08] stage 8 shutdown font man", "[09] stage 9 shutdown lua fsm man",
                                 "[10] stage 10 shutdown anim set man", "[11] stage 11 shutdown anim man",
                                 "[12] stage 12 shutdown sound player", "[13] stage 13 shutdown string base",
                                 "[14] stage 14 shutdown render system dx",
                                 "[15] stage 15 shutdown resource update listener"}))
        << logged.substr(logged.size() > 4000 ? logged.size() - 4000 : 0);
    std::string logFile;
    for (const auto& entry : std::filesystem::directory_iterator(programFolder + "/logs"))
        if (entry.path().filename().string().rfind("corvel_", 0) == 0)
            logFile = ProgramFolder::read(entry.path().string());
    EXPECT_NE(logFile.find("[MEM_01] memory used"), std::string::npos) << "no memory line in the log file";
    EXPECT_NE(logFile.find("[15] stage 15"), std::string::npos) << "the log file ends early";
}

// Without resources beside it the program runs the unpacker beside it and
// acts on how it ended: none there ends with 1, a failure ends with 0 and
// nothing shown, a success mounts the archive it wrote and the game plays.
TEST(GloamwickProgram, RunsTheUnpackerWhenItHasNoResources)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(binaryDir, nullptr);
    ASSERT_NE(sourceDir, nullptr);
    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programCopy(binaryDir, programFolder);
    const std::string unpacker = programFolder + "/Unbaler";

    {
        ProgramRun run;
        ASSERT_TRUE(run.start(program, folder));
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 1) << "no unpacker, yet not 1";
    }
    std::ofstream(unpacker) << "#!/bin/sh\npwd > ran_in\nexit 3\n";
    ASSERT_EQ(chmod(unpacker.c_str(), 0755), 0);
    {
        ProgramRun run;
        ASSERT_TRUE(run.start(program, folder));
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << "a failed unpacking did not end with 0";
    }
    EXPECT_EQ(ProgramFolder::read(programFolder + "/ran_in"), programFolder + "\n")
        << "the unpacker did not run in the program's folder";
    EXPECT_EQ(ProgramFolder::read(folder.path() + "/program.log"), "") << "a failed unpacking was not silent";

    // This unpacker packs the sample content into the archive's place.
    std::ofstream(unpacker) << "#!/bin/sh\nset -e\nmkdir -p \"$XDG_CACHE_HOME/Gloamwick\"\n"
                            << "cd '" << sourceDir << "/content'\n"
                            << "python3 -c 'import shutil, sys; shutil.make_archive(sys.argv[1], \"zip\", \".\")' "
                            << "\"$XDG_CACHE_HOME/Gloamwick/packed\"\n"
                            << "mv \"$XDG_CACHE_HOME/Gloamwick/packed.zip\" \"$XDG_CACHE_HOME/Gloamwick/resources.dat\"\n";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window after the unpacker wrote the archive";
    EXPECT_EQ(access((folder.path() + "/cache/Gloamwick/resources.dat").c_str(), F_OK), 0);
    createFirstProfile(display, window, "Ann");
    pressPlay(display, window);
    // The hall is played from the archive: its checkpoint is written.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (access(save.c_str(), F_OK) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(access(save.c_str(), F_OK), 0) << "the level did not start from the archive";
    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);
}

// On a screen smaller than 1024 x 768 the program says so in an error box
// and ends with 0 once it is closed.  The screen is a second X server of
// 800 x 600 started for the test.
TEST(GloamwickProgram, ASmallScreenEndsAfterTheErrorBox)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end first: it may be descriptor 3 itself.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t server = -1;
    const bool started = posix_spawnp(&server, "Xvfb", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    ASSERT_TRUE(started) << "no Xvfb";
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    struct ServerStop {
        pid_t pid;
        ~ServerStop()
        {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } stop{server};
    ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
    const std::string name = ":" + number;
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    ProgramRun run;
    ASSERT_TRUE(run.start(std::string(binaryDir) + "/bin/Gloamwick", folder, {"DISPLAY=" + name}));
    Window box = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!box && Clock::now() < deadline && run.wait(std::chrono::seconds(0)) == -1) {
        box = findWindow(display, DefaultRootWindow(display), "Error", -1);
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(box, 0u) << "no error box; the program " << (run.wait(std::chrono::seconds(0)) == -1 ? "runs" : "ended")
                       << "; it logged: " << ProgramFolder::read(folder.path() + "/program.log");
    EXPECT_EQ(findWindow(display, DefaultRootWindow(display), "Gloamwick   ", -1), 0u) << "the game opened its window";
    EXPECT_EQ(closeWindow(display, box, run), 0);
    XCloseDisplay(display);
}

}  // namespace
