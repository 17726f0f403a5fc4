// The attic's first round as a player who never read the content files
// plays it, full screen on a desktop of one mode, cheat keys off: the broken
// vase's two halves and the outline they belong on are found in the window's
// picture by their colours, each half is carried there and stays drawn under
// the pointer on the way, and once dropped it is placed: the mended vase
// shows where the outline was and no half is left lying about.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "program_driver.h"
#include "sample_screens.h"
#include "screen_session.h"
#include "screen_sight.h"

namespace {

using namespace program_driver;

// The HUD's strip starts here; the scene's objects lie above it.
constexpr int kSceneBottom = 672;

// The attic's findable things are a rose red its browns lack; a mended
// vase is a glazed blue; the place where a vase belongs is ringed in chalk.
bool rose(const Rgb& c) { return c.r >= 180 && c.g <= 70 && c.b >= 80 && c.b <= 150; }
bool glazedBlue(const Rgb& c) { return c.b >= 180 && c.b >= c.r + 80; }
// The mended vase's glaze covers about 3,700 to 3,900 pixels of the
// outline's box (at either desktop size); the box shows none of it before.
constexpr int kMendedVase = 1800;
bool chalk(const Rgb& c) { return near(c, Rgb{236, 228, 206}, 24); }
// The list below the scene names what is still to find in a pale gold ink;
// what is found turns grey.
bool labelInk(const Rgb& c) { return near(c, Rgb{255, 233, 168}, 30); }
int labelInkPixels(const Picture& p) { return countMatching(p, 0, 668, 1024, 32, labelInk); }

// A patch of pixels of one kind, each within `reach` of another: its
// bounds, its size and the pixel of it nearest its centre of mass, where a
// press surely lands on it.
struct Patch {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int count = 0;
    int grabX = 0, grabY = 0;
    int height() const { return bottom - top + 1; }
    bool holds(int x, int y, int slack) const
    {
        return x >= left - slack && x <= right + slack && y >= top - slack && y <= bottom + slack;
    }
};

// The patches of the scene above the HUD's strip.
std::vector<Patch> patches(const Picture& p, bool (*test)(const Rgb&), int reach)
{
    const auto index = [&](int x, int y) { return size_t(y) * size_t(p.width) + size_t(x); };
    std::vector<char> kind(size_t(p.width) * size_t(kSceneBottom), 0);
    for (int y = 0; y < kSceneBottom; ++y)
        for (int x = 0; x < p.width; ++x)
            kind[index(x, y)] = test(rgbOf(p.at(x, y))) ? 1 : 0;
    std::vector<Patch> found;
    for (int y0 = 0; y0 < kSceneBottom; ++y0)
        for (int x0 = 0; x0 < p.width; ++x0) {
            if (kind[index(x0, y0)] != 1)
                continue;
            Patch patch;
            std::vector<std::pair<int, int>> todo{{x0, y0}}, all;
            kind[index(x0, y0)] = 2;
            while (!todo.empty()) {
                const auto [x, y] = todo.back();
                todo.pop_back();
                all.emplace_back(x, y);
                patch.left = std::min(patch.left, x);
                patch.right = std::max(patch.right, x);
                patch.top = std::min(patch.top, y);
                patch.bottom = std::max(patch.bottom, y);
                for (int ny = std::max(0, y - reach); ny <= std::min(kSceneBottom - 1, y + reach); ++ny)
                    for (int nx = std::max(0, x - reach); nx <= std::min(p.width - 1, x + reach); ++nx)
                        if (kind[index(nx, ny)] == 1) {
                            kind[index(nx, ny)] = 2;
                            todo.emplace_back(nx, ny);
                        }
            }
            patch.count = int(all.size());
            long sx = 0, sy = 0;
            for (const auto& [x, y] : all) {
                sx += x;
                sy += y;
            }
            const double cx = double(sx) / patch.count, cy = double(sy) / patch.count;
            const auto distance = [&](const std::pair<int, int>& a) {
                return (a.first - cx) * (a.first - cx) + (a.second - cy) * (a.second - cy);
            };
            const auto nearest = std::min_element(all.begin(), all.end(),
                                                  [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
            patch.grabX = nearest->first;
            patch.grabY = nearest->second;
            found.push_back(patch);
        }
    return found;
}

// The vase's halves: rose patches taller than any coin, button or bead.
std::vector<Patch> halves(const Picture& p)
{
    std::vector<Patch> tall = patches(p, rose, 1);
    tall.erase(std::remove_if(tall.begin(), tall.end(), [](const Patch& h) { return h.height() < 60; }), tall.end());
    return tall;
}

// The chalk outline: the largest patch of chalk with its dashes joined
// (a speck of dust may shine as pale), a gap the size of a speck of the
// attic's dust (its green glow hides the chalk under it) bridged too; its
// middle is where a drop goes.
bool chalkRing(const Picture& p, Patch* ring)
{
    const std::vector<Patch> all = patches(p, chalk, 12);
    const auto largest =
        std::max_element(all.begin(), all.end(), [](const Patch& a, const Patch& b) { return a.count < b.count; });
    // The outline has about 440 pixels of chalk at the game's size and 270
    // read back from a wide desktop's scaled picture; the attic has none.
    if (largest == all.end() || largest->count < 100)
        return false;
    *ring = *largest;
    ring->grabX = (ring->left + ring->right) / 2;
    ring->grabY = (ring->top + ring->bottom) / 2;
    return true;
}

// The vase as the attic shows it before it is mended: its two halves, and
// the outline they go on as a run of read-backs shows it: the dust that
// drifts over it hides a little of its chalk in each (two specks over the
// neck's sides cut it off), never the same chalk for long, so the outline is
// read from every chalk pixel any of them showed.
class VaseWatch {
public:
    // Takes one more read-back; whether the vase has settled: the last five
    // read-backs (a second or more, in which the dust drifts on) showed two
    // halves alike and the outline they add up to kept its bounds.
    bool add(const Picture& p)
    {
        // Only the attic's own read-backs count (the hall may show a while).
        if (countMatching(p, 904, 8, 112, 48, exitSignBrown) < 2000) {
            *this = VaseWatch();
            return false;
        }
        if (outline_.pixels.empty())
            outline_ = p;
        for (int y = 0; y < kSceneBottom; ++y)
            for (int x = 0; x < p.width; ++x)
                if (chalk(rgbOf(p.at(x, y))))
                    outline_.pixels[size_t(y) * size_t(p.width) + size_t(x)] = 0xECE4CE;
        std::vector<Patch> now = halves(p);
        Patch ring;
        const bool whole = chalkRing(outline_, &ring) && now.size() == 2;
        bool alike = whole && halves_.size() == 2 && sameBounds(ring, ring_);
        for (size_t i = 0; alike && i < now.size(); ++i)
            alike = sameBounds(now[i], halves_[i]);
        steady_ = alike ? steady_ + 1 : 0;
        halves_ = now;
        ring_ = ring;
        return steady_ >= 4;
    }
    const std::vector<Patch>& halvesSeen() const { return halves_; }
    // False when no outline was seen.
    bool outline(Patch* ring) const { return chalkRing(outline_, ring); }

private:
    static bool sameBounds(const Patch& a, const Patch& b)
    {
        return std::abs(a.left - b.left) <= 2 && std::abs(a.top - b.top) <= 2 && std::abs(a.right - b.right) <= 2 &&
               std::abs(a.bottom - b.bottom) <= 2;
    }

    Picture outline_;
    std::vector<Patch> halves_;
    Patch ring_;
    int steady_ = 0;
};

class AtticBySight : public ScreenSession, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { openScreen(GetParam().first, GetParam().second); }

    void TearDown() override
    {
        if (window_)
            closeWindow(display_, window_, run_);
        ScreenSession::TearDown();
    }
};

TEST_P(AtticBySight, TheVasesHalvesAreCarriedOntoTheDrawnOutlineAndPlaced)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Sight"));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display_, window_, &attributes));
    ASSERT_EQ(attributes.width, GetParam().first) << "not in full screen";
    // The hall's hatch leads up into the attic's first round.
    ASSERT_TRUE(click(930, 620));
    ASSERT_TRUE(pointer(980, 60));
    ASSERT_TRUE(log_.waitFor("attic round0 onEnter")) << log_.tail();

    // The attic's picture once two read-backs in a row show the vase alike.
    VaseWatch vase;
    const Picture attic = waitFor([&](const Picture& p) { return vase.add(p); }, 60);
    saveScreenshot(display_, window_);
    ASSERT_EQ(vase.halvesSeen().size(), 2u) << "not two halves of a vase in the attic";
    Patch ring;
    ASSERT_TRUE(vase.outline(&ring)) << "nothing drawn where the halves go";
    // The halves fit the ring: as tall as it.
    for (const Patch& half : vase.halvesSeen())
        EXPECT_NEAR(half.height(), ring.height(), 12) << "a half unlike the outline";

    bool firstShot = true;
    for (const Patch& half : vase.halvesSeen()) {
        // Pressed on the half and carried half way, it follows the pointer.
        const int midX = (half.grabX + ring.grabX) / 2, midY = (half.grabY + ring.grabY) / 2;
        ASSERT_TRUE(pointer(half.grabX, half.grabY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}));
        ASSERT_TRUE(pointer(midX, midY));
        // Rose where the pointer is that the attic did not have there (the
        // found effect sparkles over it), and none left where it lay; read
        // once the game has drawn the pointer's move.
        const auto arrived = [&](const Picture& p) {
            int count = 0;
            for (int y = std::max(0, midY - 50); y < std::min(kSceneBottom, midY + 50); ++y)
                for (int x = std::max(0, midX - 40); x < std::min(1024, midX + 40); ++x)
                    count += rose(rgbOf(p.at(x, y))) && !rose(rgbOf(attic.at(x, y))) ? 1 : 0;
            return count;
        };
        const auto left = [&](const Picture& p) {
            return countMatching(p, half.left, half.top, half.right - half.left + 1, half.height(), rose);
        };
        const Picture carried =
            waitFor([&](const Picture& p) { return arrived(p) > half.count / 2 && left(p) < half.count / 10; }, 20);
        if (firstShot)
            saveScreenshot(display_, window_);
        firstShot = false;
        EXPECT_GT(arrived(carried), half.count / 2) << "no half under the pointer at (" << midX << ", " << midY << ")";
        EXPECT_LT(left(carried), half.count / 10) << "the carried half still lies where it was";
        // Dropped inside the ring, it is placed.
        ASSERT_TRUE(pointer(ring.grabX, ring.grabY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"}));
        ASSERT_TRUE(pointer(980, 60));
        EXPECT_TRUE(log_.waitFor("dragable object is found: name hob_attic/vase", 10)) << log_.tail();
    }

    const auto mended = [&](const Picture& p) {
        return countMatching(p, ring.left, ring.top, ring.right - ring.left + 1, ring.height(), glazedBlue);
    };
    const Picture after = waitFor([&](const Picture& p) { return mended(p) > kMendedVase && halves(p).empty(); }, 30);
    saveScreenshot(display_, window_);
    EXPECT_GT(mended(after), kMendedVase) << "no mended vase where the outline was";
    EXPECT_TRUE(halves(after).empty()) << "a half is left lying about";
    EXPECT_LT(labelInkPixels(after), labelInkPixels(attic) * 4 / 5) << "the vase's line in the list is not found";
    EXPECT_FALSE(log_.holds("dragable object is miss")) << "a drop on the outline missed";
    EXPECT_TRUE(cleanLog(log_.text()));
}

INSTANTIATE_TEST_SUITE_P(FullScreen, AtticBySight, ::testing::Values(std::make_pair(1024, 768), std::make_pair(1920, 1080)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

}  // namespace
