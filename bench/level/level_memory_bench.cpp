// What the game keeps in memory in a level: the real program's services
// started as the game starts them, over the sample content, a first profile
// typed in, Play pressed, the intro of the sample hall skipped with Esc, and
// the hall played for a few seconds.  Input arrives as the player's would,
// as window events and the pointer moved over the window.  Resident memory
// is read at the main menu and in the hall, with the largest owners in the
// hall, each in bytes and against the decoded bytes of the pictures the
// level holds (every frame of every texture the texture manager keeps).
// The last line is
//   level-memory menu_mb=<n> level_mb=<n> pictures_mb=<n> level/pictures=<r>
// Run under xvfb-run with a screen of at least 1024 x 768 (the game asks
// for it): xvfb-run -a -s "-screen 0 1024x768x24" level_memory_bench.
// --seconds N plays the hall that long (default 5); --textures lists the
// textures the manager holds in the hall.

#include <AL/al.h>
#include <IL/il.h>
#include <SDL.h>
#include <malloc.h>
#include <physfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "engine/core.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/render_system.h"
#include "engine/resource_update_listener.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine/timer.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "frame_loop.h"
#include "game_exit.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/win32/win32.h"
#include "sound/sound_man.h"
#include "sound_al/sound_al.h"
#include "sound_al/sound_system_al.h"
#include "video/video_man.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// Resident kilobytes of the process, in all and anonymous, from /proc.
struct Resident {
    size_t totalKb = 0;
    size_t anonymousKb = 0;
};

Resident readResident()
{
    Resident r;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        std::istringstream fields(line);
        std::string key;
        size_t kb = 0;
        fields >> key >> kb;
        if (key == "VmRSS:")
            r.totalKb = kb;
        else if (key == "RssAnon:")
            r.anonymousKb = kb;
    }
    return r;
}

// Resident bytes of the mappings in /proc/self/smaps, summed by what backs
// them: a file's name, "[heap]", or "anonymous" for the rest.
std::map<std::string, size_t> residentByMapping()
{
    std::map<std::string, size_t> result;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, current;
    while (std::getline(smaps, line)) {
        if (line.empty())
            continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields, path);
            path.erase(0, path.find_first_not_of(' '));
            current = path.empty() ? "anonymous" : path;
        } else if (line.rfind("Rss:", 0) == 0) {
            result[current] += size_t(std::strtoull(line.c_str() + 4, nullptr, 10)) * 1024;
        }
    }
    return result;
}

// The pixels of every frame of every texture the texture manager holds:
// the fonts' atlases, or the pictures (everything else), each listed when
// `list` is set.
size_t texturePixelBytes(bool fontAtlases, bool list = false)
{
    size_t bytes = 0;
    TextureMan* textures = TextureMan::existing();
    if (!textures)
        return 0;
    std::set<const Texture*> atlases;
    if (FontMan* fonts = FontMan::existing())
        for (const auto& [name, font] : fonts->getResources())
            atlases.insert(font->getAtlasTexture());
    for (const auto& [name, texture] : textures->getResources()) {
        if ((atlases.count(texture.get()) != 0) != fontAtlases)
            continue;
        size_t own = 0;
        for (uint32_t i = 0; i < texture->getNumFrames(); ++i)
            if (TextureFramePlain* plain = texture->getFrame(i).asPlain())
                own += size_t(std::max(0, plain->getWidth())) * size_t(std::max(0, plain->getHeight())) * 4;
        if (list)
            std::printf("    %8.3f MB  %s\n", double(own) / kMiB, name.c_str());
        bytes += own;
    }
    return bytes;
}

// Bytes of the pixels of every image DevIL still holds (names are handed
// out from 1 up; a deleted one answers false to ilIsImage).
size_t devilImageBytes()
{
    const ILint bound = ilGetInteger(IL_CUR_IMAGE);
    size_t bytes = 0;
    const ILuint probe = ilGenImage();
    for (ILuint name = 1; name < probe; ++name)
        if (ilIsImage(name)) {
            ilBindImage(name);
            bytes += size_t(ilGetInteger(IL_IMAGE_SIZE_OF_DATA));
        }
    ilDeleteImage(probe);
    ilBindImage(ILuint(bound));
    return bytes;
}

size_t soundBufferBytes()
{
    size_t bytes = 0;
    for (const auto& [name, sound] : SoundMan::instance()->getResources())
        if (auto* al = dynamic_cast<SoundAL*>(sound.get())) {
            ALint size = 0;
            alGetBufferi(al->getBuffer(), AL_SIZE, &size);
            bytes += size_t(std::max(0, size));
        }
    return bytes;
}

// One line of the owners' table.
void printOwner(const char* owner, size_t bytes, size_t pictures)
{
    std::printf("  %-40s %9.2f MB  %7.3f x pictures\n", owner, double(bytes) / kMiB,
                pictures ? double(bytes) / double(pictures) : 0.0);
}

// The game's services and frame loop, as the program runs them.
class Game {
public:
    Game()
    {
        TSystemSettings::Initialize();
        ResourceUpdateListener::initialize();
        TimerBoost::install();
        TGameExit::StartServices();
        TProfilesScreenView::CreateProfileFolders();
        RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768);
        if (TextureMan* textures = TextureMan::existing())
            textures->attachILLoadCallback(TextureMaskMan::instance(), false);
        RenderSystem* renderSystem = RenderSystem::instance();
        gRenderWnd = renderSystem->getNumWindows() > 0 ? renderSystem->getWindow(0) : nullptr;
        window_ = dynamic_cast<RenderWndDX*>(gRenderWnd);
        TOptionsView::ReadDesktopSize();
        TCorvelGame::Instance().Initialize();
    }

    ~Game()
    {
        TGameExit::LeaveGame();
        TCorvelGame::Instance().Shutdown();
    }

    RenderWndDX* window() const { return window_; }
    SDL_Window* sdlWindow() const { return window_ ? platformSdlWindow(window_->getHwnd()) : nullptr; }
    int32_t state() const { return TCorvelGame::Instance().GetModel().GetCurrentState(); }

    // One frame of the program's loop; false when the game ended.
    bool frame()
    {
        const double dt = TFrameLoop::LimitFrameTime(Timer::instance()->update());
        if (!Core::instance().update(dt))
            return false;
        gIsEngineRunning = true;
        const double gameDt = gIsWindowInactive ? 0.0 : dt;
        if (VideoMan* videos = VideoMan::existing())
            videos->update(gameDt);
        TCorvelGame::Instance().Update(gameDt);
        SoundSystemAL::instance()->update();
        TSoundPlayer::Update(gameDt);
        RenderSystem::instance()->update(dt);
        return TFrameLoop::HandleKeysAfterRender(loop_, window_ ? window_->getHwnd() : nullptr);
    }

    // Frames for `seconds`, or until `done` holds; whether `done` held.
    bool runFor(double seconds, const std::function<bool()>& done = {})
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (!frame())
                return false;
            if (done && done())
                return true;
        }
        return !done;
    }

    // A key pressed and released over a few frames.
    void key(SDL_Scancode scancode, SDL_Keycode keycode)
    {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(sdlWindow());
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.scancode = scancode;
            e.key.keysym.sym = keycode;
            SDL_PushEvent(&e);
            runFor(0.3);
        }
    }

    void type(const char* text)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(sdlWindow());
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        SDL_PushEvent(&e);
        runFor(0.3);
    }

    // The pointer moved onto (x, y), the left button pressed and released.
    void click(int x, int y)
    {
        SDL_WarpMouseInWindow(sdlWindow(), x, y);
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.windowID = SDL_GetWindowID(sdlWindow());
        move.motion.x = x;
        move.motion.y = y;
        SDL_PushEvent(&move);
        runFor(0.5);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(sdlWindow());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            runFor(0.4);
        }
    }

private:
    RenderWndDX* window_ = nullptr;
    TFrameLoop::State loop_;
};

int run(double seconds, bool listTextures)
{
    // The program's folder: its settings, and a fresh user data folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("level-memory-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    {
        std::ofstream settings(folder / "general_settings.xml");
        settings << "<game_settings>\n  <use_logger value=\"0\"/>\n  <use_cheats value=\"0\"/>\n"
                    "  <use_voice value=\"1\"/>\n  <use_save value=\"1\"/>\n  <current_episode value=\"1\"/>\n"
                    "  <use_episodes_button value=\"1\"/>\n</game_settings>\n";
    }
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (folder / "data").c_str(), 1);
    if (!std::getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    const std::string content = bench::contentFolder(CORVEL_SOURCE_DIR);
    if (chdir(folder.c_str()) != 0)
        return 1;

    int status = 0;
    PHYSFS_init(nullptr);
    PHYSFS_mount(content.c_str(), nullptr, 0);
    {
        d3d9test::ScriptedAdapter adapter;
        adapter.description = "Scripted adapter";
        adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
        adapter.desktop = adapter.modes[0];
        d3d9test::setScriptedAdapters({adapter});
        Game game;
        // After the splash screens the first start asks for a profile's
        // name over the menu.
        game.runFor(60.0, [&] { return game.state() == GameState::MainMenu; });
        game.runFor(2.0);
        game.type("Bench");
        game.key(SDL_SCANCODE_RETURN, SDLK_RETURN);
        game.runFor(3.0);
        const Resident menu = readResident();
        const int32_t menuState = game.state();
        // Play, the loading screen, the hall and its intro.
        bool inLevel = false;
        for (int attempt = 0; attempt < 3 && !inLevel; ++attempt) {
            game.click(860, 214);
            inLevel = game.runFor(30.0, [&] { return game.state() == GameState::Level; });
        }
        if (menuState != GameState::MainMenu || !inLevel) {
            std::fprintf(stderr, "level_memory_bench: no %s (state %d)\n", inLevel ? "menu" : "level",
                         int(game.state()));
            status = 1;
        } else {
            game.runFor(3.0);
            game.key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
            game.runFor(seconds);
            const Resident level = readResident();
            struct mallinfo2 heap = mallinfo2();
            const d3d9test::DeviceMemory device = d3d9test::memory(game.window()->getDevice());
            if (listTextures)
                std::printf("textures in the hall:\n");
            const size_t pictures = texturePixelBytes(false, listTextures);
            const size_t fonts = texturePixelBytes(true);
            const size_t masks = TextureMaskMan::instance()->getBytes();
            std::printf("resident at the menu %.1f MB (%.1f MB anonymous), in the hall %.1f MB (%.1f MB anonymous)\n",
                        double(menu.totalKb) / 1024.0, double(menu.anonymousKb) / 1024.0,
                        double(level.totalKb) / 1024.0, double(level.anonymousKb) / 1024.0);
            std::printf("owners in the hall (pictures: %.2f MB decoded)\n", double(pictures) / kMiB);
            printOwner("engine texture frames (pictures)", pictures, pictures);
            size_t fontCoverage = 0;
            for (const auto& [name, font] : FontMan::instance()->getResources())
                fontCoverage += font->getAtlasCoverage().size();
            printOwner("engine font atlases (texture)", fonts, pictures);
            printOwner("engine font atlases (coverage kept)", fontCoverage, pictures);
            printOwner("DevIL images still held", devilImageBytes(), pictures);
            printOwner("GL driver: managed textures", device.managedTextures, pictures);
            printOwner("GL driver: dynamic textures", device.dynamicTextures, pictures);
            printOwner("GL driver: render targets", device.renderTargets, pictures);
            printOwner("vertex and index buffers (x2)", device.buffers * 2, pictures);
            printOwner("hit masks", masks, pictures);
            printOwner("sound buffers", soundBufferBytes(), pictures);
            printOwner("heap in use", heap.uordblks + heap.hblkhd, pictures);
            printOwner("heap free in the arenas (resident or not)", heap.fordblks, pictures);
            std::vector<std::pair<size_t, std::string>> mappings;
            for (const auto& [path, bytes] : residentByMapping())
                if (bytes >= size_t(10 * kMiB))
                    mappings.emplace_back(bytes, path);
            std::sort(mappings.rbegin(), mappings.rend());
            for (const auto& [bytes, path] : mappings)
                printOwner(("resident: " + path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1)).c_str(),
                           bytes, pictures);
            const double levelMb = double(level.totalKb) / 1024.0;
            std::printf("level-memory menu_mb=%.0f level_mb=%.0f pictures_mb=%.2f level/pictures=%.1f\n",
                        double(menu.totalKb) / 1024.0, levelMb, double(pictures) / kMiB,
                        pictures ? levelMb * kMiB / double(pictures) : 0.0);
        }
    }
    d3d9test::clearScriptedAdapters();
    PHYSFS_deinit();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    int seconds = 5;
    bool listTextures = false;
    // As the game does at start-up.
    platformKeepFrameMemory();
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--textures") == 0)
            listTextures = true;
        else
            rest.push_back(argv[i]);
    }
    if (!bench::parseCountOption(int(rest.size()), rest.data(), "--seconds", seconds))
        return 2;
    return run(seconds, listTextures);
}
