/*
 * Turns pictures and log text into verdicts a test can act on: colour counts say whether a box or
 * page shows, and the log's slot lists say how many pieces have locked. Both step functions follow
 * one pattern: act through `Hands`, repeat the action only while the log shows it was not taken,
 * then wait for its result. The pixel thresholds come from the header, and log positions are
 * offsets into the log's whole text.
 */
#include "screen_sight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace program_driver {

Rgb rgbOf(unsigned long v) { return Rgb{int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)}; }

bool near(const Rgb& c, const Rgb& k, int d)
{
    return std::abs(c.r - k.r) <= d && std::abs(c.g - k.g) <= d && std::abs(c.b - k.b) <= d;
}

bool rewardPlate(const Rgb& c)
{
    // Green must also lead red by 15, which drops greyish darks inside the ranges: (30, 44, 30)
    // fails since 44 < 45.
    return c.r >= 20 && c.r <= 50 && c.g >= 40 && c.g <= 85 && c.b >= 25 && c.b <= 50 && c.g >= c.r + 15;
}

int rewardPlatePixels(const Picture& game)
{
    // The strip holds 12 x 200 = 2400 pixels, so the "shown" count of 1800 asks for three quarters
    // of it. The 0 for another size also counts as "gone", which ends the wait when the window
    // closes with the box.
    return game.width == 1024 && game.height == 768 ? countMatching(game, 338, 280, 12, 200, rewardPlate) : 0;
}

int journalPagePixels(const Picture& game) { return colourPixels(game, 100, 100, 820, 560, Rgb{236, 220, 178}); }

void closeTheRewardBox(const Hands& hands, const std::string& what, const std::string& answer)
{
    const auto shown = [](const Picture& p) { return rewardPlatePixels(p) > kRewardBoxShown; };
    const auto gone = [](const Picture& p) { return rewardPlatePixels(p) < kRewardBoxGone; };
    Picture box = hands.waitFor(shown, 60);
    ASSERT_TRUE(shown(box)) << "no reward box " << what << " (" << rewardPlatePixels(box) << " pixels of its plate)";
    hands.screenshot();
    const auto answered = [&] { return answer.empty() || hands.logged(answer); };
    ASSERT_TRUE(hands.pressUntilTaken(
        [&] {
            // The middle of the button: 457 + 110 / 2 = 512 and 416 + 32 / 2 = 432.
            const bool clicked = hands.click(512, 432);
            // The final box's close ends the game, and its window with it.
            hands.rest(980, 60);
            return clicked;
        },
        "TMessageBoxView: button \""))
        << "the reward box " << what << " took no press";
    // The box goes once the game has drawn past it (the next screen may load
    // behind it first).
    box = hands.waitFor([&](const Picture& p) { return gone(p) && answered(); }, 120);
    EXPECT_TRUE(gone(box)) << "the reward box " << what << " did not close (" << rewardPlatePixels(box)
                           << " pixels of its plate)";
    EXPECT_TRUE(answered()) << "the reward box " << what << " closed without \"" << answer << "\"";
}

namespace {

// A puzzle's list of its slots after a drop: the line of each slot starts
// with `prefix` and the slot's number, and says "locked = 1" when locked.
struct SlotList {
    const char* prefix;
    int slots;
};

SlotList listOf(DragPuzzle puzzle)
{
    return puzzle == DragPuzzle::SecretMessage
               ? SlotList{"[61] TSecretMessageView::IsFinishSlotClicked() slot ", 14}
               : SlotList{"[66] TSkeletonHieroglyphView::IsFinishSlotClicked() finish slot ", 5};
}

}  // namespace

int lockedSlots(const std::string& log, DragPuzzle puzzle, size_t from)
{
    const SlotList list = listOf(puzzle);
    // The space after the number keeps slot 1 from matching the lines of slots 10 to 13.
    const std::string first = std::string(list.prefix) + "0 ";
    // The last slot 0 line begins the newest list; one before `from` belongs to an earlier drop.
    const size_t start = log.rfind(first);
    if (start == std::string::npos || start < from)
        return -1;
    int locked = 0;
    size_t at = start;
    for (int slot = 0; slot < list.slots; ++slot) {
        at = log.find(std::string(list.prefix) + std::to_string(slot) + " ", at);
        const size_t end = at == std::string::npos ? std::string::npos : log.find('\n', at);
        if (end == std::string::npos)
            return -1;  // the list is still being written
        if (log.substr(at, end - at).find("locked = 1") != std::string::npos)
            ++locked;
        at = end;
    }
    return locked;
}

void dragEachIntoItsLock(const Hands& hands, LogWatch& log, DragPuzzle puzzle,
                         const std::vector<drag_puzzle_sight::Drag>& drags, const char* piece)
{
    // Before any drop there is no list and lockedSlots gives -1, which has to count as 0 locked.
    int locked = std::max(0, lockedSlots(log.text(), puzzle));
    for (size_t i = 0; i < drags.size(); ++i) {
        const drag_puzzle_sight::Drag& d = drags[i];
        // Dragged again only when the log says the drop was not taken (no
        // list of the slots came).
        int now = -1;
        // Taken before the drag, so a list left by the previous drop cannot pass for this one's.
        const size_t from = log.text().size();
        if (pressUntilTaken(log, [&] { return hands.drag(d); }, "IsFinishSlotClicked()"))
            for (const auto deadline = Clock::now() + std::chrono::seconds(60);
                 (now = lockedSlots(log.text(), puzzle, from)) < 0 && Clock::now() < deadline;)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string which = std::string("the ") + piece + " " + std::to_string(i) + " from (" +
                                  std::to_string(d.fromX) + ", " + std::to_string(d.fromY) + ") to (" +
                                  std::to_string(d.toX) + ", " + std::to_string(d.toY) + ")";
        if (now < 0) {
            ADD_FAILURE() << which << " was not dropped; the log ends:\n" << log.tail();
            continue;
        }
        EXPECT_EQ(now, locked + 1) << which << " did not lock where it was dropped";
        // Follows the log even after a failed check, so one piece that missed does not fail the
        // ones after it.
        locked = now;
    }
    log.markEnd();
}

}  // namespace program_driver
