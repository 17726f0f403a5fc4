// The game on a copy of its sample content with damaged files where a
// player's way loads them: the splashes, the menu and its credits, the first
// level with its HUD and scripts, the kennel's puzzle, the attic's
// hidden-object scene and the trophy room.  It logs why each file is refused
// or bounded, plays on through each screen, keeps its memory in bounds and
// ends through its exit stages.  All the damaged files share one run.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"

using namespace program_driver;

namespace {

constexpr const char* kSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"1\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/><use_pellucor value=\"many\"/></game_settings>";

// One damaged file of the content: the first `from` of its text becomes `to`
// (with `from` empty, `to` is the whole file), and the game logs `logged`.
struct Damage {
    const char* file;
    std::string from;
    std::string to;
    std::string logged;
};

// Applies the damage in the content folder; false when `from` is not there.
bool damage(const std::string& content, const Damage& d)
{
    const std::string path = content + "/" + d.file;
    std::string text = d.to;
    if (!d.from.empty()) {
        text = ProgramFolder::read(path);
        const size_t at = text.find(d.from);
        if (at == std::string::npos)
            return false;
        text.replace(at, d.from.size(), d.to);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return true;
}

// `count` copies of `text`.
std::string repeated(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// A layout whose one group takes the first of a chain of `length` templates,
// each naming the next.
std::string templateChain(const std::string& file, int length)
{
    std::string text = "<gui><group template=\"" + file + "#t0\"/><templates>";
    for (int k = 0; k < length; ++k)
        text += "<t" + std::to_string(k) + " template=\"" + file + "#t" + std::to_string(k + 1) + "\"/>";
    return text + "<t" + std::to_string(length) + "/></templates></gui>";
}

// The menu's glow effect (blocks: 7 channels and modifiers, 3 functions, then
// the generator, terminator and constructor) with a loop of `length` adders
// after its functions, each fed by the one before and the first by the last,
// whose last feeds the terminator.
std::string adderLoop(const std::string& layout, int length)
{
    std::string text = layout;
    std::string adders;
    for (int i = 0; i < length; ++i)
        adders += "<function type=\"Add\"><position x=\"0\" y=\"0\" /></function>";
    text.replace(text.find("</functions>"), 0, adders);
    // The generator, terminator and constructor move past the adders.
    for (const char* block : {"10", "11", "12"}) {
        const std::string from = std::string("input_block=\"") + block + "\"";
        const std::string to = "input_block=\"" + std::to_string(std::stoi(block) + length) + "\"";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    // The terminator's first input, fed by the effect's lifetime, takes the
    // loop's last adder: the check for cycles walks into the loop.
    const std::string lifetime = "input_block=\"" + std::to_string(11 + length) + "\" input_index=\"0\" output_block=\"7\"";
    text.replace(text.find(lifetime) + lifetime.size() - 3, 3, "\"" + std::to_string(9 + length) + "\"");
    std::string wires;
    for (int i = 0; i < length; ++i) {
        const std::string from = std::to_string(10 + (i + length - 1) % length);
        for (const char* input : {"0", "1"})
            wires += "<connection input_block=\"" + std::to_string(10 + i) + "\" input_index=\"" + input +
                     "\" output_block=\"" + from + "\" output_index=\"0\" />";
    }
    text.replace(text.find("</connections>"), 0, wires);
    return text;
}

// The peak resident size of the process in kB, 0 when it cannot be read.
long peakKilobytes(long pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// How many times `part` occurs in the text.
int occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST(DamagedContent, TheGamePlaysOnAndLogsWhyEachFileIsRefused)
{
    Display* display = openSharedDisplay();
    ASSERT_NE(display, nullptr);

    ProgramFolder folder(kSettings);
    // A sound device, so that the sounds are loaded and played.
    folder.soundToWaveFile();
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programWithOwnContent(programFolder);
    ASSERT_FALSE(program.empty());
    const std::string content = programFolder + "/resources";
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);

    const Damage damages[] = {
        // The material of every sprite and text, asked for again with each
        // text made: refused once, not once a frame.
        {"materials/quad_tex.mat", "",
         "<material><samplers><sampler channel=\"0\"/><sampler channel=\"0\"/></samplers></material>",
         "MaterialMan: resource \"/materials/quad_tex.mat\" failed to load (TiXmlExt::"},
        // The splashes: a reel of garbage.
        {"splashscreens/lantern_reel.ogv", "", repeated("not a video ", 400),
         "VideoMan::addVideo: video \"/splashscreens/lantern_reel.ogv\" cannot be played"},
        // The menu: an effect nested 100,000 deep, one with a loop of 20,000
        // blocks, one whose bursts would take billions of particles, an
        // effect of its layout started a billion seconds in and a label of
        // its layout fading in 1e-300 ms steps.
        {"particles/backgrounds/mm_glow_01.psysl", "", repeated("<a>", 100000),
         "could not parse file \"particles/backgrounds/mm_glow_01.psysl\": nested too deeply"},
        {"particles/backgrounds/mm_glow_02.psysl", "",
         adderLoop(ProgramFolder::read(content + "/particles/backgrounds/mm_glow_02.psysl"), 20000),
         "loadParticlesComponent(): \"particles/backgrounds/mm_glow_02.psysl\" is not a valid layout"},
        {"particles/backgrounds/mm_bat_02.psysl",
         "<burst_distribution type=\"linear_random\"><linear_random><from value=\"1\" /><to value=\"1\" />",
         "<burst_distribution type=\"linear_random\"><linear_random><from value=\"1\" /><to value=\"4294967000\" />",
         "\"particles/backgrounds/mm_bat_02.psysl\" bursts up to 4294967000 particles"},
        {"gui/mainmenu/main_menu_ep1_all.gui", "<file src=\"sky.png\" />",
         "<file src=\"sky.png\" /><particles src=\"particles/glow.psysl\" presim=\"1e9\" />",
         "\"particles/glow.psysl\" starts at 1e+09 seconds"},
        {"gui/mainmenu/main_menu_ep1_all.gui", "<label id=\"profile_name\">",
         "<label_ex id=\"fading\"><position x=\"24\" y=\"700\" />"
         "<text font=\"../../fonts/dejavu_sans_16.font\">ABCDEFGHIJ</text>"
         "<characterwise_fade in=\"1\" time_per_char_ms=\"1e-300\" next_char_delay_ms=\"1e-300\"/></label_ex>"
         "<label id=\"profile_name\">",
         "LabelEx: \"GUI/MainMenu/main_menu_ep1_all.gui\": a characterwise fade of 1e-300 ms"},
        // The click of the menu's buttons claims 268 million samples.
        {"sfx/sfx_button_click.ogg", "",
         ProgramFolder::read(std::string(source) + "/tests/fuzz/regressions/sound/granule_268435455.ogg"),
         "Ogg file \"/sfx/sfx_button_click\" announces 1073741820 bytes of samples and holds"},
        // The credits: an unknown font, a face too large for any atlas, and
        // an overlay of 3,000 chained templates.
        {"gui/credits/config.xml", "font=\"credits_general\"", "font=\"no_such_font\"",
         "TCreditsView: font \"no_such_font\" of \"GUI/Credits/config.xml\" is not in the font table"},
        {"fonts/dejavu_sans_3250.font", "", "<font><ttf size=\"3250\" src=\"dejavusans.ttf\"/></font>",
         "is larger than the font texture"},
        {"fonts/fonts.xml", "name=\"credits_section\" file=\"fonts/dejavu_sans_16\"",
         "name=\"credits_section\" file=\"fonts/dejavu_sans_3250\"", "is larger than the font texture"},
        {"gui/credits/credits_overlay.gui", "", templateChain("credits_overlay.gui", 3000),
         "\"GUI/Credits/credits_overlay.gui#t63\" is reached through more than 64 includes and templates"},
        // The hall: the intro's video is empty, its dust starts a billion
        // seconds in, its HUD has 10^8 slots, its script's update fails every
        // frame, the board game's script does not compile, and the kennel's
        // dog lists a cell twice.
        {"episode01/locations/hall.xml", "start=\"2\"", "start=\"1e9\"",
         "\"particles/dust.psysl\" starts at 1e+09 seconds"},
        {"gui/hud/config.xml", "value=\"7\"", "value=\"100000000\"",
         "Hud::TConfig: \"GUI/HUD/config.xml\": 100000000 inventory slots are more than 64"},
        {"episode01/locations/levels.lua", "---cellar", "function onUpdate(seconds)\n  local broken\n  broken()\nend\n---cellar",
         "attempt to call local 'broken' (a nil value) (script /episode01/locations/levels state hall, onUpdate)"},
        {"episode01/cutscenes/episode1_intro.ogv", "", "",
         "VideoMan::addVideo: video \"/episode01/cutscenes/episode1_intro.ogv\" cannot be played: the file is empty"},
        {"episode01/scripts/board_game.lua", "function onLMouseUp(object, x, y)", "function onLMouseUp(object, x, y",
         "Error while compiling Lua script /episode01/scripts/board_game"},
        {"episode01/minigames/barkingdog/dog.xml", "<cell row=\"0\" col=\"1\"", "<cell row=\"0\" col=\"0\"",
         "TBarkingDogXmlParser: cell [0, 0] is listed twice"},
        // The cellar: its script's entry never ends, and the secret
        // message's file is cut short.
        {"episode01/locations/levels.lua", "function onLevelEnter()\n  OpenNewLocation('cellar')",
         "function onLevelEnter()\n  while true do end\n  OpenNewLocation('cellar')",
         "Lua: script /episode01/locations/levels state cellar: onLevelEnter stopped, it ran more than"},
        {"episode01/minigames/secretmessage/secretmessage.xml", "", "<?xml version=\"1.0\" ?>\n<secret_message>",
         "could not parse file \"Episode01/Minigames/SecretMessage/SecretMessage.xml\""},
        // The attic: its vase has no parts, its dust starts a billion
        // seconds in.
        {"episode01/hiddenobjects/attic/attic.xml",
         "<requires_drag value=\"1\" />\n                <part_quantity value=\"3\" />",
         "<requires_drag value=\"1\" />\n                <part_quantity value=\"0\" />",
         "object \"hob_attic/vase\" has part quantity 0, it could never be found: left out"},
        {"episode01/hiddenobjects/attic/attic.xml", "pre_time=\"1.5\"", "pre_time=\"1e9\"",
         "\"particles/dust.psysl\" starts at 1e+09 seconds"},
        // The trophy room's layout lacks the golden spoon's shelf place.
        {"trophies/trophy_room.gui", "<button id=\"golden_spoon\">", "<button id=\"golden_spoon_gone\">",
         "TTrophyRoomView: could not find widget \"golden_spoon\""},
    };
    for (const Damage& d : damages)
        ASSERT_TRUE(damage(content, d)) << d.file << ": no " << d.from;

    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window";
    LogWatch log(folder.path() + "/program.log");
    createFirstProfile(display, window, "Ann");
    expectCreditsFromTheMenu(display, window);
    pressPlay(display, window, folder.path() + "/program.log");
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    EXPECT_TRUE(waitForFile(save)) << "the level was not reached";
    // The intro, with nothing to show, is ended by Esc; the test box that
    // follows holds the pointer until it is answered.
    EXPECT_TRUE(log.waitFor("episode1_intro onEnter", 60)) << log.tail();
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "Escape"}));
    EXPECT_TRUE(log.waitFor("episode1_intro onFinish", 30)) << log.tail();
    ASSERT_GT(countTestBoxCard(waitForPicture(display, window, [](const Picture& p) { return countTestBoxCard(p) > 500; }, 60)),
              500)
        << "no test box";
    ASSERT_TRUE(pressUntilTaken(
        log, [&] { return clickAt(window, kTestBoxCloseX, kTestBoxCloseY) && xdotool(window, {"980", "60"}); },
        boxButtonTaken("button_close_small")))
        << "the test box's Close did not take a click; the log ends:\n" << log.tail();
    EXPECT_LT(countTestBoxCard(waitForPicture(display, window, [](const Picture& p) { return countTestBoxCard(p) <= 100; }, 30)),
              100)
        << "the test box did not close";
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360, hallStar, 0, 30), 0) << "no hall";

    // The kennel's puzzle is refused: the player stays in the hall.
    ASSERT_TRUE(clickAt(window, 550, 435));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_TRUE(log.waitFor("TMiniGamesManager: puzzle \"pz_barking_dog\" cannot be played, it is not entered", 20))
        << log.tail();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_GT(countPixels(display, window, 0, 0, 1024, 360, hallStar), 0) << "the hall left the screen";
    // Up into the attic, whose first coin is found, and back.
    log.markEnd();
    expectAtticPlayed(display, window);
    EXPECT_TRUE(log.holds("\"particles/dust.psysl\" starts at 1e+09 seconds")) << "the attic's dust";
    // The HUD's trophy button opens the room; its viewer replays the intro,
    // empty again, until Esc; the viewer's close and the room's exit lead back.
    // Each click waits for the screen it needs: the room's wine-red wall,
    // the viewer's enabled intro button.
    const auto wall = [](const Picture& p) {
        return countMatching(p, 0, 0, 1024, 100,
                             [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35 && c.b >= 20 && c.b <= 55; });
    };
    const auto viewer = [](const Picture& p) { return colourPixels(p, 290, 210, 180, 36, Rgb{40, 70, 110}); };
    ASSERT_TRUE(clickAt(window, 976, 726));
    EXPECT_TRUE(log.waitFor("TTrophyRoomView: could not find widget \"golden_spoon\"", 30)) << log.tail();
    EXPECT_GT(wall(waitForPicture(display, window, [&](const Picture& p) { return wall(p) > 60000; }, 60)), 60000)
        << "no trophy room";
    ASSERT_TRUE(clickAt(window, 512, 697));
    EXPECT_GT(viewer(waitForPicture(display, window, [&](const Picture& p) { return viewer(p) > 3000; }, 30)), 3000)
        << "no viewer";
    ASSERT_TRUE(clickAt(window, 380, 228));
    EXPECT_TRUE(log.waitFor("episode1_intro.ogv\" cannot be played: the file is empty", 30)) << "no replay; " << log.tail();
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "Escape"}));
    EXPECT_GT(viewer(waitForPicture(display, window, [&](const Picture& p) { return viewer(p) > 3000; }, 30)), 3000)
        << "Esc did not end the replay";
    ASSERT_TRUE(clickAt(window, 512, 642));
    EXPECT_GT(wall(waitForPicture(display, window, [&](const Picture& p) { return viewer(p) < 100 && wall(p) > 60000; }, 30)),
              60000)
        << "the viewer did not close";
    ASSERT_TRUE(clickAt(window, 920, 697));
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360, hallStar, 0, 30), 0) << "the room's exit did not lead to the hall";

    // The key opens the door down to the cellar, whose script's entry is
    // stopped; the plaque's refused puzzle leaves the player there.
    const std::pair<int, int> key = keyPoint(waitForPicture(display, window, [](const Picture& p) { return brassPixels(p) > 300; }));
    ASSERT_GE(key.first, 0) << "no key on the grass";
    ASSERT_TRUE(clickAt(window, key.first, key.second));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_TRUE(log.waitFor("CallLuaEventOnLMouseUp(key, ", 20)) << log.tail();
    ASSERT_TRUE(clickAt(window, 80, 560));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_TRUE(log.waitFor("state cellar: onLevelEnter stopped", 60)) << log.tail();
    EXPECT_GT(barrelPixels(waitForPicture(display, window, [](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
        << "the door did not lead to the cellar";
    ASSERT_TRUE(clickAt(window, 900, 195));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_TRUE(log.waitFor("puzzle \"pz_secret_message\" cannot be played", 20)) << log.tail();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_GT(barrelPixels(readWindow(display, window)), 2000) << "the cellar left the screen";

    const long peak = peakKilobytes(run.pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1536L * 1024) << "peak resident size in kB";
    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);

    const std::string logged = ProgramFolder::read(folder.path() + "/program.log");
    for (const Damage& d : damages)
        EXPECT_NE(logged.find(d.logged), std::string::npos) << d.file << ": " << d.logged;
    EXPECT_NE(logged.find("Error while compiling Lua state closed: "), std::string::npos) << "Lua's own message";
    for (const char* entered : {"barking_dog onEnter", "secret_message onEnter"})
        EXPECT_EQ(logged.find(entered), std::string::npos) << "a refused puzzle was entered: " << entered;
    EXPECT_EQ(occurrences(logged, "attempt to call local 'broken'"), 1) << "a failing update is logged once";
    EXPECT_EQ(occurrences(logged, "MaterialMan: resource \"/materials/quad_tex.mat\" failed to load"), 1);
    EXPECT_EQ(occurrences(logged, "MaterialMan: resource \"materials/quad_tex\" load failed. Replacing with default"), 1);
    // The settings are read before the log has clients; their report reaches it all the same.
    EXPECT_NE(logged.find("TSystemSettings: use_pellucor value \"many\" in \"/general_settings.xml\" is not a number"),
              std::string::npos);
    EXPECT_NE(logged.find("TextureMan: video \"/splashscreens/lantern_reel\" does not play, a blank picture stands in"),
              std::string::npos);
    // The menu loads its effects at each entry: one refusal logged for each.
    EXPECT_LE(occurrences(logged, "ParticleEmitter: burst of 4294967000 particles refused"),
              occurrences(logged, "mm_bat_02.psysl\" bursts up to"));
    EXPECT_NE(logged.find("[15] stage 15 shutdown resource update listener"), std::string::npos);
}

}  // namespace
