// The program tests' checks of the game's log, on extracts of real logs: a
// state traced frame after frame against lines written once per event.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "program_driver.h"
#include "screen_sight.h"

namespace {

using program_driver::noFloods;

std::string readLog(const std::string& name)
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/data/logs/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same line `times` times, one after another.
std::string repeated(const std::string& lines, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += lines;
    return out;
}

// The map as it once logged each of its render's steps every frame
// (map_flood.log: the hall, the map opened, a region chosen, a location
// picked), in a build fast enough to draw 67 frames of it, and cut down to
// the first few frames of each page, as a slow build would draw them.
TEST(NoFloods, FailsOnTheMapsRenderLinesEveryFrameAtAnySpeed)
{
    const std::string log = readLog("map_flood.log");
    ASSERT_NE(log.find("TMapView::Render() main render start"), std::string::npos);
    const auto result = noFloods(log);
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("67 times:"), std::string::npos) << result.message();
    EXPECT_NE(std::string(result.message()).find("TMapView::Render() region render end"), std::string::npos)
        << result.message();

    // Nine frames of each page, the rest of the log as it was.
    const std::string frame = "E: TMapView::Render() main render start\nE: TMapView::Render() main render end\n"
                              "E: TMapView::Render() close render start\nE: TMapView::Render() close render end\n";
    const size_t first = log.find(frame);
    size_t last = first;
    while (log.compare(last, frame.size(), frame) == 0)
        last += frame.size();
    const std::string slow = log.substr(0, first) + repeated(frame, 9) + log.substr(last);
    EXPECT_FALSE(noFloods(slow.substr(0, first + 9 * frame.size() + 200)));
    EXPECT_TRUE(noFloods(log.substr(0, first) + repeated(frame, 8)));
    // The fix: the lines come with the first frame after the map shows.
    EXPECT_TRUE(noFloods(log.substr(0, first) + frame + log.substr(log.find("ShowLogWarning: \"map location"))));
}

// The loading screen writes its memory line once per texture it loads, one
// per frame, word for word the same where the memory used did not change:
// with the texture's own line each time, that is no flood.
TEST(NoFloods, PassesTheLoadingScreensMemoryLineOncePerTexture)
{
    const std::string log = readLog("loading_screen.log");
    ASSERT_NE(log.find("Loading texture 70 of 70"), std::string::npos);
    EXPECT_TRUE(noFloods(log));
    // As a build logged it whose memory stood at 288 MB throughout: 70 times
    // the same line.
    const std::string flat = std::regex_replace(log, std::regex(R"(\[MEM_05\] memory used \d+ MB)"),
                                                "[MEM_05] memory used 288 MB");
    ASSERT_NE(flat, log);
    EXPECT_TRUE(noFloods(flat));
}

// What repeats once per event, or by the clock, passes; the same lines
// frame after frame fail, a single line or several, past the limit given.
TEST(NoFloods, TellsFramesFromEventsAndTheClock)
{
    const std::string before = "E: THudView::OnClickMap() begin\n";
    // One event's loop over the region's four locations.
    EXPECT_TRUE(noFloods(before + repeated("E: Location unchecked!\n", 4) + before));
    // The frame loop's memory line every five seconds of an idle screen.
    EXPECT_TRUE(noFloods(before + repeated("E: [MEM_02] memory used 255 MB\n", 40)));
    // A state traced every frame, with an event's lines in between.
    const std::string traced = "E: setCurrentProgress 0\nE: Showing journal\n";
    EXPECT_FALSE(noFloods(before + repeated(traced, 12) + before + repeated(traced, 3)));
    EXPECT_FALSE(noFloods(repeated("E: setCurrentProgress 0\n", 9)));
    EXPECT_TRUE(noFloods(repeated("E: setCurrentProgress 0\n", 9), 9));
    EXPECT_TRUE(noFloods(""));
}

// The message's list of its fourteen slots after a drop, in the game's
// words, with the given slots locked and used.
std::string messageSlots(const char* tag, const std::vector<int>& locked, const std::vector<int>& used, int upTo = 14)
{
    std::string out;
    for (int i = 0; i < upTo; ++i) {
        const bool l = std::find(locked.begin(), locked.end(), i) != locked.end();
        const bool u = l || std::find(used.begin(), used.end(), i) != used.end();
        out += std::string(tag) + " TSecretMessageView::IsFinishSlotClicked() slot " + std::to_string(i) +
               " locked = " + (l ? "1" : "0") + ", used = " + (u ? "1" : "0") + "\n";
    }
    return out;
}

// A drop is seen to lock only by the list written after it: a drop on the
// wrong gap writes the same lines with one slot used and none more locked,
// a list still being written counts as none, and so does one from before
// the drop.
TEST(LogChecks, DragPuzzleLocksAreCountedFromTheListAfterTheDrop)
{
    using program_driver::DragPuzzle;
    using program_driver::lockedSlots;
    const std::string before = messageSlots("[61]", {2}, {});
    const std::string locking = messageSlots("[60]", {2}, {}) + "[62] some other line\n" + messageSlots("[61]", {2, 5}, {});
    const std::string wrong = messageSlots("[60]", {2}, {}) + messageSlots("[61]", {2}, {7});
    EXPECT_EQ(lockedSlots(before + locking, DragPuzzle::SecretMessage), 2);
    EXPECT_EQ(lockedSlots(before + wrong, DragPuzzle::SecretMessage), 1);
    EXPECT_EQ(lockedSlots(before + messageSlots("[61]", {2, 5}, {}, 9), DragPuzzle::SecretMessage), -1);
    EXPECT_EQ(lockedSlots(before, DragPuzzle::SecretMessage, before.size()), -1);
    EXPECT_EQ(lockedSlots(before + locking, DragPuzzle::SkeletonLock), -1);

    std::string figures;
    for (int i = 0; i < 5; ++i)
        figures += "[66] TSkeletonHieroglyphView::IsFinishSlotClicked() finish slot " + std::to_string(i) +
                   " used = " + (i < 3 ? "1" : "0") + ", locked = " + (i == 0 || i == 2 ? "1" : "0") + "\n";
    EXPECT_EQ(lockedSlots(figures, DragPuzzle::SkeletonLock), 2);
}

// A press is told taken by the button's own line after the mark, and told
// not taken only once the game has run five seconds of its own time past the
// press (two memory lines after it) without that line; a memory line before
// the press's end, or one alone, tells nothing yet.
TEST(LogChecks, APressIsToldTakenByItsLineAndNotTakenOnlyAfterTwoMemoryLinesWithoutIt)
{
    using program_driver::PressTold;
    using program_driver::pressTold;
    const std::string taken = program_driver::boxButtonTaken("button_close_small");
    const std::string memory = "E: [MEM_02] memory used 255 MB\n";
    const std::string before = "E: TMessageBoxView: button \"button_close_small\" clicked\n" + memory + memory;
    struct Case {
        std::string during, after;
        PressTold told;
    };
    const Case cases[] = {
        {"", "", PressTold::kNothingYet},
        {"", memory, PressTold::kNothingYet},
        {memory + memory, memory, PressTold::kNothingYet},
        {"", memory + "E: CallLuaEventOnLMouseUp(key, 1, 2)\n" + memory, PressTold::kNotTaken},
        {"", "E: " + taken + "\n", PressTold::kTaken},
        {"E: " + taken + "\n", "", PressTold::kTaken},
        {"", memory + memory + "E: " + taken + "\n", PressTold::kTaken},
        {"", "E: TMessageBoxView: button \"button_close_big\" clicked\n" + memory + memory, PressTold::kNotTaken},
    };
    for (const Case& c : cases) {
        const std::string logged = before + c.during + c.after;
        EXPECT_EQ(pressTold(logged, before.size(), before.size() + c.during.size(), taken), c.told)
            << "during: " << c.during << "after: " << c.after;
    }
}

}  // namespace
