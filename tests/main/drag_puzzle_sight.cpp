#include "drag_puzzle_sight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>

#include "screen_sight.h"

namespace drag_puzzle_sight {

namespace {

using program_driver::Picture;
using program_driver::Rgb;

using program_driver::near;
using program_driver::rgbOf;

struct Point {
    int x, y;
};

// A connected patch of pixels of one kind.
struct Blob {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    std::vector<Point> points;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
    int centreX() const { return (x0 + x1) / 2; }
    int centreY() const { return (y0 + y1) / 2; }
};

// The patches of the rectangle's pixels that pass the test, a pixel joining
// those up to `reach` pixels away in each direction (1: 8-connected): a
// reach of 3 keeps a figure's thin limbs with its body.
std::vector<Blob> blobs(const Picture& p, int rx, int ry, int rw, int rh, const std::function<bool(const Rgb&)>& test,
                        int reach = 1)
{
    std::vector<char> seen(size_t(rw) * size_t(rh), 0);
    const auto index = [&](int x, int y) { return size_t(y - ry) * size_t(rw) + size_t(x - rx); };
    std::vector<Blob> found;
    for (int y = ry; y < ry + rh; ++y)
        for (int x = rx; x < rx + rw; ++x) {
            if (seen[index(x, y)] || !test(rgbOf(p.at(x, y))))
                continue;
            Blob blob;
            blob.x0 = blob.x1 = x;
            blob.y0 = blob.y1 = y;
            std::vector<Point> stack{{x, y}};
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const Point at = stack.back();
                stack.pop_back();
                blob.points.push_back(at);
                blob.x0 = std::min(blob.x0, at.x);
                blob.x1 = std::max(blob.x1, at.x);
                blob.y0 = std::min(blob.y0, at.y);
                blob.y1 = std::max(blob.y1, at.y);
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        const int nx = at.x + dx, ny = at.y + dy;
                        if (nx < rx || ny < ry || nx >= rx + rw || ny >= ry + rh || seen[index(nx, ny)])
                            continue;
                        if (!test(rgbOf(p.at(nx, ny))))
                            continue;
                        seen[index(nx, ny)] = 1;
                        stack.push_back({nx, ny});
                    }
            }
            found.push_back(std::move(blob));
        }
    return found;
}

std::vector<Blob> sized(std::vector<Blob> all, int minW, int maxW, int minH, int maxH, size_t minArea)
{
    std::vector<Blob> kept;
    for (Blob& b : all)
        if (b.width() >= minW && b.width() <= maxW && b.height() >= minH && b.height() <= maxH &&
            b.points.size() >= minArea)
            kept.push_back(std::move(b));
    return kept;
}

// ---- The secret message ----------------------------------------------------

// A glyph as the set of its ink pixels around the centre of its box, in a
// 72 x 72 grid.
struct Glyph {
    static constexpr int kSize = 72;
    std::vector<char> ink = std::vector<char>(size_t(kSize) * kSize, 0);
    int count = 0;
    void add(int dx, int dy)
    {
        const int gx = dx + kSize / 2, gy = dy + kSize / 2;
        if (gx < 0 || gy < 0 || gx >= kSize || gy >= kSize || ink[size_t(gy) * kSize + size_t(gx)])
            return;
        ink[size_t(gy) * kSize + size_t(gx)] = 1;
        ++count;
    }
    bool has(int gx, int gy) const
    {
        return gx >= 0 && gy >= 0 && gx < kSize && gy < kSize && ink[size_t(gy) * kSize + size_t(gx)];
    }
};

// The ink inside a box (its rim left out), by the test.
Glyph glyphIn(const Picture& p, const Blob& box, const std::function<bool(const Rgb&)>& ink)
{
    Glyph glyph;
    for (int y = box.y0 + 4; y <= box.y1 - 4; ++y)
        for (int x = box.x0 + 4; x <= box.x1 - 4; ++x)
            if (ink(rgbOf(p.at(x, y))))
                glyph.add(x - box.centreX(), y - box.centreY());
    return glyph;
}

// How well two glyphs overlap (intersection over union), at the best shift
// of up to 3 pixels.
double likeness(const Glyph& a, const Glyph& b)
{
    double best = 0.0;
    for (int sy = -3; sy <= 3; ++sy)
        for (int sx = -3; sx <= 3; ++sx) {
            int both = 0;
            for (int y = 0; y < Glyph::kSize; ++y)
                for (int x = 0; x < Glyph::kSize; ++x)
                    both += a.has(x, y) && b.has(x + sx, y + sy);
            const int either = a.count + b.count - both;
            if (either > 0)
                best = std::max(best, double(both) / either);
        }
    return best;
}

// Pairs rows with columns, best score first, each used once; -1 where
// nothing is left.
std::vector<int> pairBest(const std::vector<std::vector<double>>& score, bool higherIsBetter)
{
    struct Pair {
        double s;
        int row, column;
    };
    std::vector<Pair> pairs;
    for (size_t r = 0; r < score.size(); ++r)
        for (size_t c = 0; c < score[r].size(); ++c)
            pairs.push_back({higherIsBetter ? -score[r][c] : score[r][c], int(r), int(c)});
    std::sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.s < b.s; });
    std::vector<int> columnOf(score.size(), -1);
    std::vector<char> taken(score.empty() ? 0 : score[0].size(), 0);
    for (const Pair& pair : pairs)
        if (columnOf[size_t(pair.row)] < 0 && !taken[size_t(pair.column)]) {
            columnOf[size_t(pair.row)] = pair.column;
            taken[size_t(pair.column)] = 1;
        }
    return columnOf;
}

bool tileWood(const Rgb& c)
{
    return near(c, Rgb{150, 98, 52}, 16);
}

// ---- The tomb's code lock ---------------------------------------------------

// A shape as its pixels measured from the top of its spine (the column
// with the most pixels), in heights of the shape: a figure and its smaller
// drawing on the diagram come out alike.
std::vector<std::pair<double, double>> normalised(const Blob& blob)
{
    std::vector<int> column(size_t(blob.width()), 0);
    for (const Point& p : blob.points)
        ++column[size_t(p.x - blob.x0)];
    size_t spine = 0;
    for (size_t x = 1; x < column.size(); ++x)
        if (column[x] > column[spine])
            spine = x;
    const double axis = blob.x0 + double(spine);
    const double height = blob.height();
    std::vector<std::pair<double, double>> shape;
    for (const Point& p : blob.points)
        shape.emplace_back((p.x - axis) / height, (p.y - blob.y0) / height);
    return shape;
}

// The share of each shape's pixels lying farther than a twentieth of its
// height from every pixel of the other, both ways: small for one pose, large
// for two (an arm held otherwise leaves its pixels unmatched).
double apart(const std::vector<std::pair<double, double>>& a, const std::vector<std::pair<double, double>>& b)
{
    const auto oneWay = [](const auto& from, const auto& to) {
        int far = 0;
        for (const auto& p : from) {
            bool near = false;
            for (size_t i = 0; i < to.size() && !near; ++i) {
                const double dx = p.first - to[i].first, dy = p.second - to[i].second;
                near = dx * dx + dy * dy <= 0.05 * 0.05;
            }
            far += !near;
        }
        return from.empty() ? 1.0 : double(far) / double(from.size());
    };
    return oneWay(a, b) + oneWay(b, a);
}

}  // namespace

int tileWoodPixels(const Picture& game, int x, int y, int width, int height)
{
    return program_driver::countMatching(game, x, y, width, height, tileWood);
}

Reading readSecretMessage(const Picture& game)
{
    Reading reading;
    // The tiles lie on the desk above the parchment; the gaps in it.
    const std::vector<Blob> tiles = sized(blobs(game, 0, 40, 1024, 400, tileWood), 40, 60, 48, 68, 1200);
    const auto gapGround = [](const Rgb& c) { return near(c, Rgb{188, 162, 114}, 14); };
    const std::vector<Blob> gaps = sized(blobs(game, 0, 420, 1024, 240, gapGround), 40, 60, 48, 68, 1200);
    if (tiles.size() != 14 || gaps.size() != 14) {
        reading.why = std::to_string(tiles.size()) + " letter tiles and " + std::to_string(gaps.size()) +
                      " gaps on the parchment, not 14 and 14";
        return reading;
    }
    std::vector<Glyph> tileGlyphs, gapGlyphs;
    for (const Blob& tile : tiles)
        tileGlyphs.push_back(glyphIn(game, tile, [](const Rgb& c) { return c.r < 100; }));
    for (const Blob& gap : gaps)
        gapGlyphs.push_back(glyphIn(game, gap, [](const Rgb& c) { return c.r < 165; }));
    std::vector<std::vector<double>> score(tiles.size(), std::vector<double>(gaps.size(), 0.0));
    for (size_t t = 0; t < tiles.size(); ++t)
        for (size_t g = 0; g < gaps.size(); ++g)
            score[t][g] = likeness(tileGlyphs[t], gapGlyphs[g]);
    const std::vector<int> gapOf = pairBest(score, true);
    for (size_t t = 0; t < tiles.size(); ++t) {
        const int g = gapOf[t];
        if (g < 0 || score[t][size_t(g)] < 0.4) {
            reading.drags.clear();
            reading.why = "tile at (" + std::to_string(tiles[t].x0) + ", " + std::to_string(tiles[t].y0) +
                          ") matches no gap's letter";
            return reading;
        }
        const Blob& gap = gaps[size_t(g)];
        reading.drags.push_back({tiles[t].centreX(), tiles[t].centreY(), gap.centreX(), gap.centreY()});
    }
    return reading;
}

Reading readSkeletonLock(const Picture& game)
{
    Reading reading;
    // The diagram: the one large scrap of parchment.
    const auto parchment = [](const Rgb& c) {
        return c.r >= 195 && c.r <= 235 && c.g >= 165 && c.g <= 212 && c.b >= 110 && c.b <= 160 && c.r >= c.b + 50;
    };
    std::vector<Blob> scraps = sized(blobs(game, 0, 0, 1024, 684, parchment), 80, 200, 200, 400, 15000);
    if (scraps.size() != 1) {
        reading.why = std::to_string(scraps.size()) + " diagrams on the screen";
        return reading;
    }
    const Blob& diagram = scraps[0];
    const std::vector<Blob> ink = blobs(game, diagram.x0 + 4, diagram.y0 + 4, diagram.width() - 8,
                                        diagram.height() - 8, [](const Rgb& c) { return c.r < 130; });
    std::vector<Blob> poses, pips;
    for (const Blob& b : ink) {
        if (b.height() >= 30)
            poses.push_back(b);
        else if (b.width() <= 10 && b.height() <= 10 && b.points.size() >= 12)
            pips.push_back(b);
    }
    // Each pose's number: the pips beside it.
    std::vector<int> poseNumber;
    for (const Blob& pose : poses) {
        int n = 0;
        for (const Blob& pip : pips)
            n += pip.centreY() >= pose.y0 && pip.centreY() <= pose.y1 && pip.x1 < pose.x0;
        poseNumber.push_back(n);
    }

    // The tomb's lid: gold rims round the code recesses, gold pips above.
    const auto gold = [](const Rgb& c) { return near(c, Rgb{236, 184, 48}, 24); };
    const int lidX = diagram.x1 + 8, lidW = 880 - lidX;
    const std::vector<Blob> goldBlobs = blobs(game, lidX, 60, lidW, 560, gold);
    std::vector<Blob> rims;
    for (const Blob& b : goldBlobs)
        if (b.width() >= 60 && b.height() >= 80)
            rims.push_back(b);
    std::vector<int> rimNumber;
    for (const Blob& rim : rims) {
        int n = 0;
        for (const Blob& b : goldBlobs)
            n += b.width() <= 10 && b.height() <= 10 && b.points.size() >= 12 && b.centreY() >= rim.y0 - 30 &&
                 b.centreY() < rim.y0 && b.centreX() >= rim.x0 && b.centreX() <= rim.x1;
        rimNumber.push_back(n);
    }

    // The bone figures lying whole in the lid's dark recesses (the pale moon
    // lies on the sky; a figure partly under the keeper's remark is not
    // read).
    const auto bone = [](const Rgb& c) { return c.r > 140 && c.b > 110 && c.r >= c.b + 10 && c.g >= c.b + 5; };
    const auto recess = [](const Rgb& c) { return c.r < 60 && c.g < 60 && c.b < 60 && c.b < c.r + 16; };
    std::vector<Blob> figures;
    for (Blob& b : sized(blobs(game, lidX, 60, lidW, 560, bone, 3), 10, 70, 68, 95, 150))
        if (4 * program_driver::countMatching(game, b.x0, b.y0, b.width(), b.height(), recess) >= b.width() * b.height())
            figures.push_back(std::move(b));

    const auto numbers = [](std::vector<int> n) {
        std::sort(n.begin(), n.end());
        return n == std::vector<int>{1, 2, 3, 4, 5};
    };
    if (poses.size() != 5 || !numbers(poseNumber) || rims.size() != 5 || !numbers(rimNumber) ||
        figures.size() != 10) {
        reading.why = std::to_string(poses.size()) + " numbered poses on the diagram (" + std::to_string(pips.size()) +
                      " pips), " + std::to_string(rims.size()) + " numbered code recesses and " +
                      std::to_string(figures.size()) + " figures, not 5, 5 and 10 numbered 1 to 5";
        return reading;
    }
    std::vector<std::vector<double>> distance(poses.size(), std::vector<double>(figures.size(), 0.0));
    for (size_t p = 0; p < poses.size(); ++p) {
        const auto pose = normalised(poses[p]);
        for (size_t f = 0; f < figures.size(); ++f)
            distance[p][f] = apart(pose, normalised(figures[f]));
    }
    const std::vector<int> figureOf = pairBest(distance, false);
    for (size_t p = 0; p < poses.size(); ++p) {
        const Blob& figure = figures[size_t(figureOf[p])];
        const size_t rim = size_t(std::find(rimNumber.begin(), rimNumber.end(), poseNumber[p]) - rimNumber.begin());
        // Pressed on the skull: the figure's picture is solid there.
        int skullX = 0, n = 0;
        for (const Point& q : figure.points)
            if (q.y < figure.y0 + figure.height() / 8) {
                skullX += q.x;
                ++n;
            }
        reading.drags.push_back({skullX / std::max(n, 1), figure.y0 + 8, rims[rim].centreX(), rims[rim].centreY()});
    }
    return reading;
}

}  // namespace drag_puzzle_sight
