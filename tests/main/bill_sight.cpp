#include "bill_sight.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "screen_sight.h"

namespace program_driver {

namespace {

const Rgb kSeals[] = {{210, 40, 50}, {40, 80, 220}, {240, 130, 0}, {0, 170, 180}};

bool isSeal(const Rgb& c, int seal)
{
    return near(c, kSeals[seal], 30);
}

// The bill's paper and ink (pale mint, dark green).
bool isBillPaper(const Rgb& c)
{
    return near(c, Rgb{170, 215, 170}, 25) || near(c, Rgb{30, 80, 45}, 25);
}

// The quarters' outlines on the table: a pale cream.
bool isOutline(const Rgb& c)
{
    return c.r >= 200 && c.g >= 190 && c.b >= 150 && c.r >= c.b + 15;
}


// The connected areas (4-neighbours) of the picture's pixels that pass the
// test, with at least `least` pixels.
std::vector<Box> areas(const Picture& p, const std::function<bool(const Rgb&)>& test, int least)
{
    std::vector<char> seen(size_t(p.width) * size_t(p.height), 0);
    std::vector<Box> found;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const size_t i = size_t(y) * size_t(p.width) + size_t(x);
            if (seen[i] || !test(rgbOf(p.pixels[i])))
                continue;
            Box box;
            seen[i] = 1;
            stack.push_back({x, y});
            while (!stack.empty()) {
                const auto [sx, sy] = stack.back();
                stack.pop_back();
                box.add(sx, sy);
                const std::pair<int, int> next[] = {{sx + 1, sy}, {sx - 1, sy}, {sx, sy + 1}, {sx, sy - 1}};
                for (const auto& [nx, ny] : next) {
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height)
                        continue;
                    const size_t j = size_t(ny) * size_t(p.width) + size_t(nx);
                    if (!seen[j] && test(rgbOf(p.pixels[j]))) {
                        seen[j] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
            if (box.count >= least)
                found.push_back(box);
        }
    return found;
}


// From the point, the first outline pixel met going in the direction; -1 for none
// within `reach`.
int outlineAlong(const Picture& p, int x, int y, int dx, int dy, int reach)
{
    for (int k = 1; k <= reach; ++k) {
        const int px = x + dx * k, py = y + dy * k;
        if (px < 0 || py < 0 || px >= p.width || py >= p.height)
            return -1;
        if (isOutline(rgbOf(p.at(px, py))))
            return dx != 0 ? px : py;
    }
    return -1;
}

}  // namespace

SealView findSeal(const Picture& p, int seal)
{
    SealView view;
    for (const Box& area : areas(p, [&](const Rgb& c) { return isSeal(c, seal); }, 60)) {
        // A disc is filled at its middle; a ring is not.
        if (isSeal(rgbOf(p.at(area.cx(), area.cy())), seal)) {
            view.pieceSeen = true;
            view.disc = area;
        } else {
            view.ringSeen = true;
            view.ring = area;
        }
    }
    if (view.pieceSeen) {
        // The paper around the disc, the disc itself included.
        const auto paper = [&](const Rgb& c) { return isBillPaper(c) || isSeal(c, seal); };
        for (const Box& area : areas(p, paper, 2000))
            if (area.left <= view.disc.left && area.right >= view.disc.right && area.top <= view.disc.top &&
                area.bottom >= view.disc.bottom)
                view.piece = area;
        view.pieceSeen = !view.piece.empty();
    }
    if (view.ringSeen) {
        // The quarter: the outlines met left, right, up and down from the
        // ring's middle.
        const int x = view.ring.cx(), y = view.ring.cy();
        view.quarter.left = outlineAlong(p, x, y, -1, 0, 400);
        view.quarter.right = outlineAlong(p, x, y, 1, 0, 400);
        view.quarter.top = outlineAlong(p, x, y, 0, -1, 300);
        view.quarter.bottom = outlineAlong(p, x, y, 0, 1, 300);
        view.quarter.count = 1;
        view.ringSeen = view.quarter.left >= 0 && view.quarter.right >= 0 && view.quarter.top >= 0 &&
                        view.quarter.bottom >= 0;
    }
    return view;
}

Box findSkipPlate(const Picture& p)
{
    const auto fill = [](const Rgb& c) {
        return near(c, Rgb{70, 70, 70}, 10) || near(c, Rgb{80, 120, 70}, 10) || near(c, Rgb{110, 160, 90}, 10);
    };
    Box plate;
    // Above the HUD's strip (the lowest 84 rows).
    for (const Box& area : areas(p, fill, 400))
        if (area.bottom < p.height - 84 && area.count > plate.count)
            plate = area;
    return plate;
}

bool liesUpright(const SealView& v)
{
    const bool wide = v.piece.width() > v.piece.height();
    const bool quarterWide = v.quarter.right - v.quarter.left > v.quarter.bottom - v.quarter.top;
    const int qx = (v.quarter.left + v.quarter.right) / 2, qy = (v.quarter.top + v.quarter.bottom) / 2;
    return wide == quarterWide && (v.disc.cx() < v.piece.cx()) == (v.ring.cx() < qx) &&
           (v.disc.cy() < v.piece.cy()) == (v.ring.cy() < qy);
}

}  // namespace program_driver
