// The game on a copy of its sample content with damaged files where the menu
// and the first level load them: it logs why each is refused or bounded,
// plays on through the menu and into the level, keeps its memory in bounds
// and ends through its exit stages.  Several damaged files share one run.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"

using namespace program_driver;

namespace {

constexpr const char* kSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"1\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/><use_pellucor value=\"many\"/></game_settings>";

// Replaces the first `from` of the file with `to`; false when it is not there.
bool patchFile(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ProgramFolder::read(path);
    const size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return true;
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

TEST(DamagedContent, TheGamePlaysOnAndLogsWhyEachFileIsRefused)
{
    Display* display = openSharedDisplay();
    ASSERT_NE(display, nullptr);

    ProgramFolder folder(kSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programWithOwnContent(programFolder);
    ASSERT_FALSE(program.empty());
    const std::string content = programFolder + "/resources";

    // A menu effect nested 100,000 deep.
    {
        std::ofstream deep(content + "/particles/backgrounds/mm_glow_01.psysl", std::ios::trunc);
        for (int i = 0; i < 100000; ++i)
            deep << "<a>";
    }
    // The material of every sprite and text, asked for again with each text made.
    std::ofstream(content + "/materials/quad_tex.mat", std::ios::trunc)
        << "<material><samplers><sampler channel=\"0\"/><sampler channel=\"0\"/></samplers></material>";
    // The first level: a HUD of 10^8 slots and a script that never ends.
    ASSERT_TRUE(patchFile(content + "/gui/hud/config.xml", "value=\"7\"", "value=\"100000000\""));
    ASSERT_TRUE(patchFile(content + "/episode01/locations/levels.lua", "function onLevelEnter()\n",
                          "function onLevelEnter()\n  while true do end\n"));

    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window";
    createFirstProfile(display, window, "Ann");
    expectCreditsFromTheMenu(display, window);
    pressPlay(display, window);
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    const auto deadline = Clock::now() + std::chrono::seconds(90);
    while (access(save.c_str(), F_OK) != 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(access(save.c_str(), F_OK), 0) << "the level was not reached";
    LogWatch log(folder.path() + "/program.log");
    EXPECT_TRUE(log.waitFor("onLevelEnter stopped, it ran more than", 60));

    const long peak = peakKilobytes(run.pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 1536L * 1024) << "peak resident size in kB";
    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);

    const std::string logged = ProgramFolder::read(folder.path() + "/program.log");
    // The settings are read before the log has clients; their report reaches it all the same.
    for (const char* reason : {"TSystemSettings: use_pellucor value \"many\" in \"/general_settings.xml\" is not "
                               "a number",
                               "mm_glow_01.psysl\": nested too deeply",
                               "Hud::TConfig: \"GUI/HUD/config.xml\": 100000000 inventory slots are more than 64",
                               "Lua: script ", "[15] stage 15 shutdown resource update listener"})
        EXPECT_NE(logged.find(reason), std::string::npos) << reason;
    // Reported once, not once a frame.
    for (const char* once : {"MaterialMan: resource \"/materials/quad_tex.mat\" failed to load (TiXmlExt::",
                             "MaterialMan: resource \"materials/quad_tex\" load failed. Replacing with default"}) {
        size_t count = 0;
        for (size_t at = logged.find(once); at != std::string::npos; at = logged.find(once, at + 1))
            ++count;
        EXPECT_EQ(count, 1u) << once;
    }
}

}  // namespace
