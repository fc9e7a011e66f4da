// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "generator.hpp"

#include "search.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

namespace levelgen {

namespace {

using Rng = std::mt19937_64;

// Yields 0 to n - 1. For n of zero or less it returns 0 without drawing, so callers may pass an
// empty range, and the random sequence does not advance.
int below(Rng& rng, int n)
{
    return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<uint64_t>(n));
}
// Both ends are included. When hi is below lo the result is lo, because below() then gets a count
// of zero or less; callers with tight canvases can therefore receive a size larger than the space.
int between(Rng& rng, int lo, int hi)
{
    return lo + below(rng, hi - lo + 1);
}

// A room drawn on a canvas of walls; `inner*` is the carving area inside the outer wall ring.
struct Canvas {
    // Squares are stored row by row, 1 for floor and 0 for wall. count() adds the values up, so
    // nothing but 0 and 1 may be stored.
    int w, h;
    std::vector<uint8_t> floor;
    // Anything off the canvas reads as wall, which lets the neighbour counts and flood fill probe
    // past the edge without checks of their own.
    bool at(int r, int c) const { return r >= 0 && r < h && c >= 0 && c < w && floor[r * w + c]; }
    // Writes off the canvas are dropped, so a rectangle that hangs over the edge is clipped rather
    // than refused.
    void set(int r, int c, bool v)
    {
        if (r >= 0 && r < h && c >= 0 && c < w)
            floor[r * w + c] = v;
    }
    void rect(int r, int c, int rh, int rw, bool v = true)
    {
        for (int i = 0; i < rh; ++i)
            for (int j = 0; j < rw; ++j)
                set(r + i, c + j, v);
    }
    int count() const { return std::accumulate(floor.begin(), floor.end(), 0); }
    // Flood fills from the first floor square in reading order and compares the squares reached
    // with the total. A canvas without floor counts as not connected, so the drawing loops reject
    // it too.
    bool connected() const
    {
        const int total = count();
        if (total == 0)
            return false;
        std::vector<uint8_t> seen(floor.size(), 0);
        std::vector<int> stack;
        for (int i = 0; i < w * h; ++i)
            if (floor[i]) {
                stack.push_back(i);
                seen[i] = 1;
                break;
            }
        int reached = 0;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++reached;
            const int r = p / w, c = p % w;
            const int nb[4][2] = {{r, c - 1}, {r - 1, c}, {r, c + 1}, {r + 1, c}};
            for (auto& q : nb)
                if (at(q[0], q[1]) && !seen[q[0] * w + q[1]]) {
                    // Marking on push rather than on pop keeps a square from entering the stack
                    // twice, which would make the reached count too high.
                    seen[q[0] * w + q[1]] = 1;
                    stack.push_back(q[0] * w + q[1]);
                }
        }
        return reached == total;
    }
    int neighbours(int r, int c) const { return at(r, c - 1) + at(r - 1, c) + at(r, c + 1) + at(r + 1, c); }
    // Counts floor among the eight surrounding squares, skipping the centre. A result of 8 means
    // that no wall or canvas edge touches the square, not even at a corner.
    int ring(int r, int c) const
    {
        int n = 0;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                n += (dr || dc) && at(r + dr, c + dc);
        return n;
    }
};

// Room shapes: one hall with pillars, joined rooms, rooms linked by a corridor; any of them may be
// mirrored so that it comes out symmetric.
Canvas drawRoom(Rng& rng, int w, int h, int lo, int hi)
{
    // Shapes are drawn at random and then tested, so a shape that comes out split or of the wrong
    // size is simply drawn again. After the attempt limit a plain hall is returned, and that hall
    // may fall outside lo to hi.
    for (int attempt = 0;; ++attempt) {
        Canvas cv{w, h, std::vector<uint8_t>(w * h, 0)};
        const int style = below(rng, 4);
        const bool mirror = below(rng, 3) == 0 && w >= 7;
        // A mirrored room is drawn in its left part only. With w = 9 the part is columns 0 to 4;
        // column 4 is its own mirror image, so an odd width keeps a single middle column.
        const int cw = mirror ? (w + 1) / 2 : w;
        switch (style) {
        case 0: {
            const int rw = between(rng, std::max(3, cw / 2), cw);
            const int rh = between(rng, std::max(3, h / 2), h);
            cv.rect(below(rng, h - rh + 1), below(rng, cw - rw + 1), rh, rw);
            break;
        }
        case 1:
        case 2: {
            const int parts = between(rng, 2, 3);
            for (int k = 0; k < parts; ++k) {
                const int rw = between(rng, 3, std::max(3, cw * 2 / 3));
                const int rh = between(rng, 2, std::max(3, h * 2 / 3));
                cv.rect(below(rng, h - rh + 1), below(rng, cw - rw + 1), rh, rw);
            }
            break;
        }
        default: {
            const int rw1 = between(rng, 3, std::max(3, cw / 2)), rh1 = between(rng, 3, std::max(3, h / 2));
            const int rw2 = between(rng, 3, std::max(3, cw / 2)), rh2 = between(rng, 3, std::max(3, h / 2));
            const int r1 = below(rng, h - rh1 + 1), c1 = below(rng, cw - rw1 + 1);
            const int r2 = below(rng, h - rh2 + 1), c2 = below(rng, cw - rw2 + 1);
            cv.rect(r1, c1, rh1, rw1);
            cv.rect(r2, c2, rh2, rw2);
            // L-shaped corridor between the room centres.
            const int ar = r1 + rh1 / 2, ac = c1 + rw1 / 2, br = r2 + rh2 / 2, bc = c2 + rw2 / 2;
            // The row leg and the column leg share the square (ar, bc), so the two centres are
            // joined whichever room lies further left or higher up.
            for (int c = std::min(ac, bc); c <= std::max(ac, bc); ++c)
                cv.set(ar, c, true);
            for (int r = std::min(ar, br); r <= std::max(ar, br); ++r)
                cv.set(r, bc, true);
            break;
        }
        }
        // Pillars: single wall squares in open floor.
        const int pillars = below(rng, 2 + cv.count() / 12) + cv.count() / 25;
        // The ring test keeps a pillar from touching the outline or an earlier pillar. A draw that
        // fails the test is not repeated, so the number drawn is an upper limit.
        for (int k = 0; k < pillars; ++k) {
            const int r = below(rng, h), c = below(rng, cw);
            if (cv.at(r, c) && cv.ring(r, c) == 8)
                cv.set(r, c, false);
        }
        // Short wall segments break up big halls.
        const int segments = below(rng, 1 + cv.count() / 30);
        for (int k = 0; k < segments; ++k) {
            const int r = below(rng, h), c = below(rng, cw);
            const bool across = below(rng, 2) == 0;
            const int len = between(rng, 2, 3);
            bool fits = true;
            // All squares of the segment are tested before one is cleared. Clearing as it went
            // would make the segment's own first square fail the ring test of the next.
            for (int i = 0; i < len && fits; ++i)
                fits = cv.ring(across ? r : r + i, across ? c + i : c) == 8 &&
                       cv.at(across ? r : r + i, across ? c + i : c);
            if (fits)
                for (int i = 0; i < len; ++i)
                    cv.set(across ? r : r + i, across ? c + i : c, false);
        }
        // Notches nibble at the outline so that rooms are not plain rectangles.
        const int notches = below(rng, 4);
        // Only a floor square with a wall on at least one side is taken. A notch can cut a narrow
        // room in two; the connected() test below then discards the shape.
        for (int k = 0; k < notches; ++k) {
            const int r = below(rng, h), c = below(rng, cw);
            if (cv.at(r, c) && cv.neighbours(r, c) <= 3)
                cv.set(r, c, false);
        }
        // Runs after the pillars, segments and notches so that these are copied too. The floor
        // count has to follow it, since mirroring nearly doubles the floor.
        if (mirror) {
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < cw; ++c)
                    cv.set(r, w - 1 - c, cv.at(r, c));
        }
        const int n = cv.count();
        if (n >= lo && n <= hi && cv.connected())
            return cv;
        if (attempt > 2000) {
            // Give up on the style and take a plain hall of about the wanted size.
            Canvas plain{w, h, std::vector<uint8_t>(w * h, 0)};
            // Aims at the middle of the range. For lo = 20 and hi = 36 the target is 28, the side
            // is 5 and the width 28 / 5 + 1 = 6, which gives 30 squares if the canvas has room.
            const int side = std::max(3, static_cast<int>(std::sqrt((lo + hi) / 2.0)));
            plain.rect(0, 0, std::min(h, side), std::min(w, (lo + hi) / 2 / std::min(h, side) + 1));
            return plain;
        }
    }
}

// Designed layouts: a store room with the goals in a tidy block, joined through doors to an area
// built from a regular pattern (pillar grids, wall bars or a grid of small rooms). Boxes reach the
// area by reverse play, so they sit where the structure lets them.
struct Plan {
    // The goal indices use the width of this canvas, not that of the level grid; makeLevel
    // converts them. An empty goal list stands for a plan that could not be drawn.
    Canvas cv;
    std::vector<int> goals; // r * cv.w + c
};

// Largest size up to `most` that is `rest` modulo `period`; 0 if below `least`.
int fitSize(Rng& rng, int least, int most, int period, int rest)
{
    // With least 3, most 8, period 2 and rest 1 the candidates are 3, 5 and 7.
    std::vector<int> sizes;
    for (int s = least; s <= most; ++s)
        if (s % period == rest)
            sizes.push_back(s);
    if (sizes.empty())
        return 0;
    // Favour the larger sizes: the area carries most of the boxes.
    const int k = static_cast<int>(sizes.size());
    // Taking the larger of two draws tilts the choice: among three sizes the largest comes up with
    // chance 5/9 and the smallest with 1/9.
    return sizes[std::max(below(rng, k), below(rng, k))];
}

// drawDesigned casts a draw from 0 to 3 to this type, so the values must stay consecutive from 0
// and the draw must match their number. Each pattern also relies on the size remainders that
// drawDesigned asks of fitSize.
enum class Pattern { Grid2, Grid3, Bars, Rooms };

// Floor of an area of the given pattern; the outer rows and columns stay floor except for rooms.
Canvas drawArea(Rng& rng, Pattern p, int aw, int ah)
{
    // Starts as solid floor, and the patterns then set walls into it.
    Canvas a{aw, ah, std::vector<uint8_t>(aw * ah, 1)};
    switch (p) {
    case Pattern::Grid2:
        // Needs odd sizes. A width of 7 puts pillars in columns 1, 3 and 5 and leaves columns 0
        // and 6 open, so lanes one square wide run all round.
        for (int r = 1; r < ah - 1; r += 2)
            for (int c = 1; c < aw - 1; c += 2)
                a.set(r, c, false);
        break;
    case Pattern::Grid3:
        // Needs sizes that leave 2 modulo 3. A width of 8 puts pillars in columns 2 and 5, with
        // lanes two squares wide at 0-1, 3-4 and 6-7.
        for (int r = 2; r < ah - 1; r += 3)
            for (int c = 2; c < aw - 1; c += 3)
                a.set(r, c, false);
        break;
    // Needs a width that leaves 1 modulo 3. A width of 7 gives bars in columns 1-2 and 4-5 with
    // gaps at 0, 3 and 6.
    case Pattern::Bars:
        // Bars two squares long with gaps between them, one row of bars to every other row.
        for (int r = 1; r < ah - 1; r += 2)
            for (int c = 1; c < aw - 1; ++c)
                if (c % 3 != 0)
                    a.set(r, c, false);
        break;
    case Pattern::Rooms: {
        // Rooms of 3 or 4 squares a side between walls one square thick.
        const int iw = (aw + 1) % 4 == 0 ? 3 : 4, ih = (ah + 1) % 4 == 0 ? 3 : 4;
        // The added 1 stands for the wall that the last room lacks. A width of 11 has rooms of 3
        // and gives 12 / 4 = 3 rooms; a width of 14 has rooms of 4 and gives 15 / 5 = 3.
        const int rx = (aw + 1) / (iw + 1), ry = (ah + 1) / (ih + 1);
        for (int c = iw; c < aw; c += iw + 1)
            for (int r = 0; r < ah; ++r)
                a.set(r, c, false);
        for (int r = ih; r < ah; r += ih + 1)
            for (int c = 0; c < aw; ++c)
                a.set(r, c, false);
        // Doors: a spanning tree first, then a few extra for loops.
        std::vector<int> group(rx * ry);
        // Each room starts as its own group. Opening a door merges two groups, so comparing roots
        // tells whether two rooms are already joined.
        std::iota(group.begin(), group.end(), 0);
        auto root = [&](int x) {
            while (group[x] != x)
                x = group[x];
            return x;
        };
        struct Door {
            // a and b are room numbers counted row by row; r and c give the wall square between
            // those rooms that becomes floor if the door is opened.
            int a, b, r, c;
        };
        std::vector<Door> doors;
        for (int y = 0; y < ry; ++y)
            for (int x = 0; x < rx; ++x) {
                // Each room offers a door only to its right and lower neighbours, so a shared wall
                // is listed once. The draw picks the place along the wall.
                if (x + 1 < rx)
                    doors.push_back(
                        {y * rx + x, y * rx + x + 1, y * (ih + 1) + below(rng, ih), x * (iw + 1) + iw});
                if (y + 1 < ry)
                    doors.push_back(
                        {y * rx + x, (y + 1) * rx + x, y * (ih + 1) + ih, x * (iw + 1) + below(rng, iw)});
            }
        std::shuffle(doors.begin(), doors.end(), rng);
        for (const Door& d : doors) {
            const int ga = root(d.a), gb = root(d.b);
            // A door between separate groups must open, and since the whole list is visited all
            // rooms end up joined. A door within one group only adds a loop and opens one time in
            // three. The shuffle above is what varies the tree.
            if (ga != gb || below(rng, 3) == 0) {
                group[ga] = gb;
                a.set(d.r, d.c, true);
            }
        }
        break;
    }
    }
    return a;
}

// Walls laid between two pillars of a grid turn the hall into a maze with loops. The area is kept
// symmetric top to bottom; a wall that would leave a dead end or split the floor is not laid.
void addLinks(Rng& rng, Canvas& a, int count)
{
    // Allows four tries for each wall wanted, so a small or crowded area may end up with fewer.
    for (int k = 0; k < count * 4 && count > 0; ++k) {
        const int r = between(rng, 1, a.h - 2), c = between(rng, 1, a.w - 2);
        // Pillars stand where row and column are both odd. A square with just one odd coordinate,
        // such as (1, 2) between pillars (1, 1) and (1, 3), lies between two of them; the rest are
        // skipped.
        if (!a.at(r, c) || (r % 2 == 1) == (c % 2 == 1))
            continue;
        // The wall is tried on a copy, so a rejected link leaves the area as it was.
        Canvas t = a;
        t.set(r, c, false);
        // The height is odd here, so the mirrored row has the same parity and also lies between
        // pillars. A wall in the middle row is its own mirror image.
        t.set(a.h - 1 - r, c, false);
        bool ok = t.connected();
        // Each floor square must keep at least two floor neighbours. Connectedness alone would
        // still allow dead ends.
        for (int i = 0; i < t.h && ok; ++i)
            for (int j = 0; j < t.w && ok; ++j)
                ok = !t.at(i, j) || t.neighbours(i, j) >= 2;
        if (ok) {
            a = std::move(t);
            --count;
        }
    }
}

// Works in plan coordinates, with the store beside the area, and turns or flips only when copying
// to the final canvas. Any misfit starts a fresh attempt; after the last one the plan comes back
// without goals, which the caller must check.
Plan drawDesigned(Rng& rng, int w, int h, int n, int lo, int hi)
{
    for (int attempt = 0; attempt < 3000; ++attempt) {
        // The goal block: a few rows deep against the store's back wall.
        const int gRows = between(rng, 2, std::min(5, h - 2));
        // Rounds up to whole columns. Ten goals in 4 rows need 3 columns, and the last then holds
        // 10 - 4 * 2 = 2.
        const int gCols = (n + gRows - 1) / gRows;
        // Refuses blocks that are too wide or too thin for their height: a single column passes
        // with at most 3 rows.
        if (gCols > 7 || gCols * 2 + 1 < gRows)
            continue;
        const int lastCol = n - gRows * (gCols - 1); // goals in the column nearest the doors
        const bool twoSided = below(rng, 3) == 0;
        const int front = between(rng, 2, 3);
        const int margin = below(rng, 2);
        // The store is the goal columns plus clear columns in front of them, on both sides when
        // areas lie left and right.
        const int sw = gCols + front * (twoSided ? 2 : 1);
        const int sh = gRows + 2 * margin;
        const Pattern pat = static_cast<Pattern>(below(rng, 4));
        // Horizontal plan: [area |] store | area, then maybe turned a quarter.
        const bool turn = below(rng, 3) == 0 && w != h;
        // Size limits in plan coordinates. They are swapped for a turned plan, whose width will
        // run down the canvas.
        const int pw = turn ? h : w, ph = turn ? w : h;
        // Width left for an area after the store and one wall column per area. With pw = 17 and sw
        // = 7 that is 9 for a single area, or 4 for each of two.
        const int room = twoSided ? (pw - sw - 2) / 2 : pw - sw - 1;
        int aw = 0, ah = 0;
        switch (pat) {
        case Pattern::Grid2:
            aw = fitSize(rng, 3, room, 2, 1);
            ah = fitSize(rng, std::max(3, sh - 2), ph, 2, 1);
            break;
        case Pattern::Bars:
            aw = fitSize(rng, 4, room, 3, 1);
            ah = fitSize(rng, std::max(3, sh - 2), ph, 2, 1);
            break;
        case Pattern::Grid3:
            aw = fitSize(rng, 5, room, 3, 2);
            ah = fitSize(rng, std::max(5, sh - 2), ph, 3, 2);
            break;
        case Pattern::Rooms:
            aw = fitSize(rng, 7, room, 4, 3);
            if (aw == 0)
                aw = fitSize(rng, 9, room, 5, 4);
            ah = fitSize(rng, std::max(7, sh), ph, 4, 3);
            // A height for rooms of 4 is tried when none fits for rooms of 3, and otherwise half
            // the time; the larger height then wins.
            if (ah == 0 || below(rng, 2))
                ah = std::max(ah, fitSize(rng, std::max(9, sh), ph, 5, 4));
            break;
        }
        // fitSize reports failure as 0, so a missing width or height ends the attempt here.
        if (aw < 3 || ah < 3 || sh > ph)
            continue;
        Canvas area = drawArea(rng, pat, aw, ah);
        if (pat == Pattern::Grid2)
            addLinks(rng, area, below(rng, 1 + aw * ah / 16));
        const int tw = sw + 1 + aw + (twoSided ? aw + 1 : 0);
        const int th = std::max(sh, ah);
        Canvas plan{tw, th, std::vector<uint8_t>(tw * th, 0)};
        // Centres the store and the area on the plan's height, whichever of the two is taller.
        const int sr = (th - sh) / 2, ar = (th - ah) / 2;
        const int sc = twoSided ? aw + 1 : 0;
        plan.rect(sr, sc, sh, sw);
        for (int r = 0; r < ah; ++r)
            for (int c = 0; c < aw; ++c) {
                // Column 0 of the area faces the store on both sides: the right copy is laid as
                // drawn and the left copy mirrored. This lets one test of column 0 decide the
                // doors for both.
                plan.set(ar + r, sc + sw + 1 + c, area.at(r, c));
                if (twoSided)
                    plan.set(ar + r, aw - 1 - c, area.at(r, c));
            }
        // Doors from the store into the area, placed symmetrically about the middle row.
        std::vector<int> doorRows;
        // A door row must belong to the store and meet floor in the first column of the area,
        // otherwise the opening would lead into a wall.
        for (int r = sr; r < sr + sh; ++r)
            if (r >= ar && r < ar + ah && area.at(r - ar, 0))
                doorRows.push_back(r);
        if (doorRows.empty())
            continue;
        const int doors = between(rng, 1, std::min<int>(2, doorRows.size()));
        for (int k = 0; k < doors; ++k) {
            const int r = doorRows[below(rng, static_cast<int>(doorRows.size()))];
            for (int row : {r, th - 1 - r}) {
                // Needed for the mirrored row, which can fall on a wall of the area or outside the
                // store even though r itself qualifies.
                if (!plan.at(row, sc) || row < ar || row >= ar + ah || !area.at(row - ar, 0))
                    continue;
                plan.set(row, sc + sw, true);
                if (twoSided)
                    plan.set(row, sc - 1, true);
            }
        }
        // Goals fill the back of the store; the short column sits in the middle.
        std::vector<std::pair<int, int>> goals;
        // Each column but the last is full. With gRows = 5 and 2 goals left over, skip is 1 and
        // the short column uses rows 1 and 2 of the block.
        for (int j = 0; j < gCols; ++j) {
            const int inCol = j == gCols - 1 ? lastCol : gRows;
            const int skip = (gRows - inCol) / 2;
            for (int i = skip; i < skip + inCol; ++i)
                goals.push_back({sr + margin + i, sc + (twoSided ? front : 0) + j});
        }
        // Counted after the doors are cut, since they add floor and are what joins the store to
        // the area.
        const int floor = plan.count();
        if (floor < lo || floor > hi || !plan.connected())
            continue;
        // Flip and turn the plan into the canvas.
        const bool flip = below(rng, 2);
        Plan out{Canvas{w, h, std::vector<uint8_t>(w * h, 0)}, {}};
        const int ow = turn ? th : tw, oh = turn ? tw : th;
        if (ow > w || oh > h)
            continue;
        const int r0 = (h - oh) / 2, c0 = (w - ow) / 2;
        // The flip is applied in plan coordinates before the turn. Floor and goals both go through
        // this one mapping, so they cannot drift apart.
        auto place = [&](int r, int c) {
            if (flip)
                c = tw - 1 - c;
            return turn ? std::pair{r0 + c, c0 + r} : std::pair{r0 + r, c0 + c};
        };
        for (int r = 0; r < th; ++r)
            for (int c = 0; c < tw; ++c)
                if (plan.at(r, c)) {
                    const auto [rr, cc] = place(r, c);
                    out.cv.set(rr, cc, true);
                }
        for (auto [r, c] : goals) {
            const auto [rr, cc] = place(r, c);
            out.goals.push_back(rr * w + cc);
        }
        return out;
    }
    return {};
}

// Reverse play for designed layouts: boxes leave the goal block one at a time, each pulled along a
// shortest pull path to a square far from the goals. A box never lands where it would split the
// free floor, so the pusher can always reach the next box and the boxes spread through the area.
ReverseResult pullOut(const Level& solved, Rng& rng)
{
    // Each box leaves the goals at most once, in a single run of pulls, and the recorded pulls are
    // finally reversed into pushes. If no further box can leave, the rest stay on their goals and
    // the caller judges whether enough have moved.
    const int size = solved.width * solved.height;
    const int n = solved.boxCount();
    // Index i stands for the same box throughout, which is how its tag is found at the end. taken
    // has to change together with this list.
    std::vector<int> at = solved.boxes;
    std::vector<uint8_t> taken(size, 0);
    for (int b : at)
        taken[b] = 1;
    auto free = [&](int q) { return !solved.blocked(q) && !taken[q]; };

    // Walking distance from the goal block, the measure of "far".
    std::vector<int> far(size, -1);
    // A breadth-first search from all goals at once, ignoring boxes. Squares it does not reach
    // keep -1 and so rank last as destinations.
    std::vector<int> queue = solved.goals();
    for (int g : queue)
        far[g] = 0;
    for (size_t qi = 0; qi < queue.size(); ++qi)
        for (int d = 0; d < 4; ++d) {
            const int q = queue[qi] + solved.offset(d);
            if (!solved.blocked(q) && far[q] < 0) {
                far[q] = far[queue[qi]] + 1;
                queue.push_back(q);
            }
        }

    // Component labels of the free floor.
    auto label = [&](std::vector<int>& comp) {
        // Fills comp with a part number for each free square, -1 elsewhere, and returns the number
        // of parts. Two squares share a number exactly when the pusher can walk between them with
        // the boxes as marked in taken.
        comp.assign(size, -1);
        int next = 0;
        for (int p = 0; p < size; ++p) {
            if (!free(p) || comp[p] >= 0)
                continue;
            std::vector<int> stack{p};
            comp[p] = next;
            while (!stack.empty()) {
                const int s = stack.back();
                stack.pop_back();
                for (int d = 0; d < 4; ++d) {
                    const int q = s + solved.offset(d);
                    if (free(q) && comp[q] < 0) {
                        comp[q] = next;
                        stack.push_back(q);
                    }
                }
            }
            ++next;
        }
        return next;
    };

    std::vector<int> spots;
    for (int p = 0; p < size; ++p)
        if (free(p))
            spots.push_back(p);
    // The empty result has no boxes and no pushes, so makeLevel drops it at its test for boxes off
    // the goals.
    if (spots.empty())
        return {};
    int pusher = spots[below(rng, static_cast<int>(spots.size()))];
    struct Pull {
        // box is the square the box leaves, and dir is the way both pusher and box move.
        int box, dir;
    };
    std::vector<Pull> pulls;
    std::vector<uint8_t> moved(n, 0);

    for (int round = 0; round < n; ++round) {
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        // Boxes still on the goals go first.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return moved[a] < moved[b]; });
        bool done = false;
        for (int i : order) {
            // Boxes not yet moved are sorted to the front, so the first moved one means that there
            // are none left to try.
            if (moved[i])
                break;
            const int from = at[i];
            // The box is lifted off the board so that its own square counts as free during the
            // search. Each way out of this iteration must mark a square again, either this one or
            // the new one.
            taken[from] = 0;
            // Free-floor components with the box at each square it visits, computed on demand.
            std::vector<std::vector<int>> comps(size);
            // The labels hold only while the other boxes stand still, so the cache is made anew
            // for each box. An empty entry means not yet computed.
            auto compAt = [&](int s) -> const std::vector<int>& {
                if (comps[s].empty()) {
                    taken[s] = 1;
                    label(comps[s]);
                    taken[s] = 0;
                }
                return comps[s];
            };
            const int pusherComp = compAt(from)[pusher];
            // Nodes: box square * 4 + side of the pusher.
            std::vector<int> parent(size * 4, -2);
            std::vector<int> nodes;
            // The search starts from the sides of the box that the pusher can walk to. In parent,
            // -2 marks an unseen node and -1 a starting one. Node 182, for example, is box square
            // 45 with the pusher on side 2.
            for (int d = 0; d < 4; ++d) {
                const int side = from + solved.offset(d);
                if (free(side) && compAt(from)[side] == pusherComp) {
                    parent[from * 4 + d] = -1;
                    nodes.push_back(from * 4 + d);
                }
            }
            // A breadth-first search in which a walk round the box and a pull each count as one
            // step. The order of nodes is therefore the order of distance from the start.
            for (size_t k = 0; k < nodes.size(); ++k) {
                const int s = nodes[k] / 4, d = nodes[k] % 4;
                const auto& comp = compAt(s);
                // Walk round the box to another side.
                for (int e = 0; e < 4; ++e) {
                    const int side = s + solved.offset(e);
                    if (parent[s * 4 + e] == -2 && free(side) && comp[side] == comp[s + solved.offset(d)]) {
                        parent[s * 4 + e] = nodes[k];
                        nodes.push_back(s * 4 + e);
                    }
                }
                const int stand = s + solved.offset(d), back = stand + solved.offset(d);
                // The pusher steps from stand to back and the box follows onto stand, so the
                // pusher keeps its side. Only back needs testing, because the pusher's square is
                // free in any node.
                if (free(back) && parent[stand * 4 + d] == -2) {
                    parent[stand * 4 + d] = nodes[k];
                    nodes.push_back(stand * 4 + d);
                }
            }
            // Destinations off the goals that keep the free floor in one piece, farthest favoured.
            std::vector<int> dests;
            std::vector<uint8_t> seenSquare(size, 0);
            // A square can appear with several pusher sides. The first node found is the nearest,
            // and the others are skipped.
            for (int node : nodes) {
                const int s = node / 4;
                if (seenSquare[s] || solved.goal[s])
                    continue;
                seenSquare[s] = 1;
                std::vector<int> comp;
                taken[s] = 1;
                const int parts = label(comp);
                taken[s] = 0;
                if (parts == 1)
                    dests.push_back(node);
            }
            if (dests.empty()) {
                // Puts the box back on its goal before another box is tried.
                taken[from] = 1;
                continue;
            }
            std::sort(dests.begin(), dests.end(), [&](int a, int b) { return far[a / 4] > far[b / 4]; });
            // Chooses at random among the farthest quarter, but at least one: 13 destinations
            // leave the 3 farthest. This varies the levels without bringing boxes to rest close to
            // the goals.
            const int top = std::max(1, static_cast<int>(dests.size()) / 4);
            const int pick = dests[below(rng, top)];
            // Replay the path: pulls in order, side changes are walks.
            std::vector<int> path;
            // Follows the parents back to a starting node, whose parent of -1 ends the loop.
            for (int v = pick; v >= 0; v = parent[v])
                path.push_back(v);
            std::reverse(path.begin(), path.end());
            for (size_t k = 1; k < path.size(); ++k) {
                const int s0 = path[k - 1] / 4, s1 = path[k] / 4, d = path[k] % 4;
                // Two nodes with the same box square differ only in the pusher's side. That is a
                // walk, which is not recorded because only pulls are kept.
                if (s0 != s1)
                    pulls.push_back({s0, d});
            }
            const int end = pick / 4, endSide = pick % 4;
            at[i] = end;
            taken[end] = 1;
            // The pusher stays where the last pull left it, and the next box is searched from
            // there.
            pusher = end + solved.offset(endSide);
            moved[i] = 1;
            done = true;
            break;
        }
        if (!done)
            break;
    }

    ReverseResult res;
    res.start = solved;
    std::vector<std::pair<int, int>> placed;
    for (int i = 0; i < n; ++i)
        placed.push_back({at[i], solved.tagged() ? solved.boxTags[i] : 0});
    // Level needs its boxes in ascending order, so each tag is sorted along with its square. The 0
    // used for untagged levels is a filler and is not stored.
    std::sort(placed.begin(), placed.end());
    res.start.boxes.clear();
    res.start.boxTags.clear();
    for (auto [sq, tag] : placed) {
        res.start.boxes.push_back(sq);
        if (solved.tagged())
            res.start.boxTags.push_back(tag);
    }
    res.start.pusher = pusher;
    // Undoing a pull pushes the box back from where it arrived. A pull from square 40 to the right
    // ends on 41 and becomes a push of the box on 41 to the left; the last pull gives the first
    // push.
    for (auto it = pulls.rbegin(); it != pulls.rend(); ++it)
        res.pushes.push_back({it->box + solved.offset(it->dir), opposite(it->dir)});
    res.states = static_cast<long>(pulls.size());
    return res;
}

// Goals grow as one cluster from a random floor square.
std::vector<int> placeGoals(Rng& rng, const Level& lv, int count)
{
    // Needs at least one floor square, because the first goal is picked from this list without a
    // check.
    std::vector<int> floor;
    for (int p = 0; p < lv.width * lv.height; ++p)
        if (!lv.blocked(p))
            floor.push_back(p);
    std::vector<int> goals;
    std::vector<uint8_t> in(lv.cells.size(), 0);
    goals.push_back(floor[below(rng, static_cast<int>(floor.size()))]);
    in[goals[0]] = 1;
    while (static_cast<int>(goals.size()) < count) {
        // A square is listed once for each goal it touches, so squares beside several goals are
        // likelier to be drawn and the cluster tends to stay compact.
        std::vector<int> rim;
        for (int g : goals)
            for (int d = 0; d < 4; ++d) {
                const int q = g + lv.offset(d);
                if (!lv.blocked(q) && !in[q])
                    rim.push_back(q);
            }
        // The floor around the cluster has run out before count was reached. The caller treats the
        // empty list as a failed attempt.
        if (rim.empty())
            return {};
        const int q = rim[below(rng, static_cast<int>(rim.size()))];
        in[q] = 1;
        goals.push_back(q);
    }
    std::sort(goals.begin(), goals.end());
    return goals;
}

// Settings for one slot of a set. They stay the same over its attempts; only the random draws
// differ.
struct Recipe {
    int boxes;
    int columns, rows; // canvas including the outer wall ring
    // Limits for the floor drawn at first. Trimming comes later, so a finished level can have less
    // floor than floorLo.
    int floorLo, floorHi;
    long pullStates; // 0: random pulling instead of a full pull search
    // Used for random pulling only; makeLevel raises it to at least 150 steps per box.
    int walkSteps;
    int walkShare; // percent of attempts that use random pulling even when pullStates > 0
    // Caps each forward search separately, so a numbered level can spend it several times over.
    long solveCap;
    bool tagged;
    bool designed; // store room and patterned area instead of a free room shape
};

// One attempt at a level. Returns false when the attempt is not worth keeping.
bool makeLevel(Rng& rng, const Recipe& rc, const SetLimits& limits, Rated& out)
{
    // The cheap tests come first and the searches last, as most of the work lies in solving. out
    // may already be filled in when a later test fails, so it has meaning only if the result is
    // true.
    Plan plan;
    if (rc.designed) {
        plan = drawDesigned(rng, rc.columns - 2, rc.rows - 2, rc.boxes, rc.floorLo, rc.floorHi);
        if (plan.goals.empty())
            return false;
    } else {
        plan.cv = drawRoom(rng, rc.columns - 2, rc.rows - 2, rc.floorLo, rc.floorHi);
    }
    const Canvas& cv = plan.cv;
    Level lv = makeBlank(rc.columns, rc.rows);
    for (int r = 0; r < rc.rows; ++r)
        for (int c = 0; c < rc.columns; ++c) {
            // The canvas leaves out the outer ring, and this test writes that ring as wall.
            const bool inner = r > 0 && c > 0 && r < rc.rows - 1 && c < rc.columns - 1;
            lv.cells[(r + 1) * lv.width + c + 1] = inner && cv.at(r - 1, c - 1) ? Cell::Floor : Cell::Wall;
        }
    std::vector<int> goals;
    // Converts canvas indices to level indices; the 2 covers the Outside margin and the wall ring.
    // On a canvas 10 wide, goal 23 is row 2, column 3 and becomes row 4, column 5.
    for (int g : plan.goals)
        goals.push_back((g / cv.w + 2) * lv.width + g % cv.w + 2);
    std::sort(goals.begin(), goals.end());
    // Must follow the loop that fills the cells, since the cluster grows over the level's floor.
    if (!rc.designed)
        goals = placeGoals(rng, lv, rc.boxes);
    if (goals.empty())
        return false;
    for (int g : goals)
        lv.goal[g] = 1;
    // Reverse play begins from the solved position with a box on each goal. The goals are sorted
    // by now, which gives boxes the ascending order that Level requires.
    lv.boxes = goals;
    if (rc.tagged) {
        // Numbers 1 to n in random order. Boxes and goals take the same list because box i starts
        // on goal i; reverse play moves the box tags along and leaves the goal tags alone.
        std::vector<int> tags(rc.boxes);
        std::iota(tags.begin(), tags.end(), 1);
        std::shuffle(tags.begin(), tags.end(), rng);
        lv.goalTags = tags;
        lv.boxTags = tags;
    }
    // With a walkShare of 50 about half the attempts pull at random. Designed layouts use neither
    // of these two methods.
    const bool pullSearch = !rc.designed && rc.pullStates > 0 && below(rng, 100) >= rc.walkShare;
    const ReverseResult rev = rc.designed  ? pullOut(lv, rng)
                              : pullSearch ? farthestByPulling(lv, rc.pullStates, rng)
                                           : randomPulling(lv, std::max(rc.walkSteps, 150 * rc.boxes), rng);
    Level start = rev.start;
    int offGoal = 0;
    for (int b : start.boxes)
        offGoal += !start.goal[b];
    // Wants at least three quarters of the boxes off the goals and two pushes per box. With 6
    // boxes, 4 off the goals fail (16 < 18) and 5 pass (20).
    if (offGoal * 4 < rc.boxes * 3 || static_cast<int>(rev.pushes.size()) < 2 * rc.boxes)
        return false;
    std::string solution = pushesToSolution(start, rev.pushes);
    ReplayResult check = replay(start, solution, true);
    if (!check.ok)
        return false;
    trimUnusedFloor(start, check.used, !rc.designed);
    dropLooseWalls(start);
    // Trimming changed the board, so the solution must prove itself again on the final walls; the
    // push and move counts below come from this replay.
    check = replay(start, solution, true);
    if (!check.ok || !cleanOutline(start))
        return false;
    const auto [cols, rows] = boardSize(start);
    if (cols > limits.maxColumns || rows > limits.maxRows)
        return false;

    out = Rated{};
    out.level = start;
    out.solution = solution;
    out.pushes = check.pushes;
    out.moves = check.moves;
    // A pull-search result is marked as proven at once. For the other kinds the mark depends on
    // the forward search below.
    out.optimal = pullSearch;

    SolveOptions so;
    so.maxExpanded = rc.solveCap;
    SolveResult best = solve(start, so);
    // Stored before the weighted searches replace best, so that the effort refers to the same kind
    // of search for all levels.
    out.effort = best.expanded;
    // Too big to prove: weighted searches may still shorten the pulled path.
    for (double weight : {3.0, 8.0}) {
        if (best.solved || pullSearch)
            break;
        so.weight = weight;
        best = solve(start, so);
    }
    // The pulled solution stays unless the search needs fewer pushes, or as many pushes with fewer
    // moves.
    if (best.solved && (best.pushes < out.pushes || (best.pushes == out.pushes && best.moves < out.moves))) {
        out.solution = best.solution;
        out.pushes = best.pushes;
        out.moves = best.moves;
    }
    if (best.complete && best.solved)
        out.optimal = true;
    if (out.pushes < rc.boxes + 3)
        return false;

    // The numbers must make a difference, so the level is also solved with tags ignored. If the
    // push count is not proven, a clear gap is required: against 50 pushes the solution without
    // numbers may have at most 39.
    if (rc.tagged) {
        SolveOptions plain;
        plain.maxExpanded = rc.solveCap;
        plain.useTags = false;
        // Kept apart from p, which the weighted searches may overwrite, because the effort test
        // needs the figures of this first search.
        const SolveResult proven = solve(start, plain);
        SolveResult p = proven;
        for (double weight : {3.0, 8.0}) {
            if (p.solved)
                break;
            plain.weight = weight;
            p = solve(start, plain);
        }
        if (!p.solved)
            return false;
        out.plainPushes = p.pushes;
        out.plainEffort = proven.expanded;
        // Any solution without numbers that beats the fewest pushes with numbers shows the numbers
        // cost pushes. Unproven big levels need a clear margin instead. Effort only counts when
        // the search without numbers finished.
        const bool morePushes = out.optimal ? p.pushes < out.pushes : p.pushes * 5 < out.pushes * 4;
        // If the search without numbers finished after 1000 expansions, the one with numbers must
        // have taken more than 2050.
        const bool moreWork = proven.solved && out.effort > 2 * proven.expanded + 50;
        if (!morePushes && !moreWork)
            return false;
    }
    // Effort enters through its logarithm so that huge searches do not swamp the pushes. 50
    // pushes, effort 999 and 5 boxes give 50 * (1 + 3 / 3) + 15 = 115.
    out.difficulty = out.pushes * (1.0 + std::log10(1.0 + out.effort) / 3.0) + 3.0 * rc.boxes;
    return true;
}

// Fills one slot per recipe with the hardest of up to `tries` accepted levels. A slot that finds
// none within the attempt limit is logged and left out, so the set can be shorter than the recipe
// list.
std::vector<Rated> buildSet(Rng& rng, const std::vector<Recipe>& recipes, const SetLimits& limits, int tries,
                            std::set<std::string>& seen, std::ostream& log, const char* name)
{
    std::vector<Rated> set;
    for (size_t k = 0; k < recipes.size(); ++k) {
        Rated best;
        bool have = false;
        int kept = 0;
        for (int attempt = 0; kept < tries && attempt < 400; ++attempt) {
            Rated r;
            if (!makeLevel(rng, recipes[k], limits, r))
                continue;
            // Repeats do not count towards `tries`, but they do use up an attempt.
            if (seen.count(canonicalKey(r.level)))
                continue;
            ++kept;
            if (!have || r.difficulty > best.difficulty) {
                best = std::move(r);
                have = true;
            }
        }
        if (!have) {
            log << name << " slot " << k + 1 << ": no level found\n";
            continue;
        }
        // Only the winner is recorded; a beaten candidate may turn up again in a later slot.
        seen.insert(canonicalKey(best.level));
        log << name << " slot " << k + 1 << ": boxes " << best.level.boxCount() << " pushes " << best.pushes
            << " effort " << best.effort
            << (best.level.tagged() ? " plain " + std::to_string(best.plainPushes) : "") << std::endl;
        set.push_back(std::move(best));
    }
    // Levels are ordered by rating rather than by slot, so the slot numbers in the log need not
    // match the final level numbers.
    std::stable_sort(set.begin(), set.end(),
                     [](const Rated& a, const Rated& b) { return a.difficulty < b.difficulty; });
    return set;
}

// One recipe per entry of the box list, 60 in all. Canvas, floor range and search budget grow with
// the box count and with the position in the list.
std::vector<Recipe> standardRecipes()
{
    const std::vector<int> boxes{4, 4, 4, 4, 4, 4, 5, 4,  5,  5,  4,  5,  5,  5,  5,  6,  5,  6,  6,  5,
                                 6, 6, 6, 6, 6, 7, 6, 7,  7,  6,  7,  7,  7,  7,  7,  7,  8,  7,  8,  8,
                                 7, 8, 8, 8, 8, 9, 9, 10, 10, 11, 12, 12, 13, 14, 15, 16, 18, 20, 22, 26};
    std::vector<Recipe> out;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const int n = boxes[k];
        // Position in the set, from 0 for the first slot to 1 for the last.
        const double t = static_cast<double>(k) / (boxes.size() - 1);
        Recipe rc{};
        rc.boxes = n;
        rc.tagged = false;
        // The second third of the set and beyond is built on designed layouts.
        rc.designed = k >= 40;
        if (n <= 8) {
            rc.columns = std::min(19, 7 + n + static_cast<int>(t * 4));
            rc.rows = std::min(17, 6 + n / 2 + static_cast<int>(t * 3));
            rc.floorLo = 3 * n + 8;
            rc.floorHi = 5 * n + 16;
            // Grows from 2000 to 200000 states and reaches the cap once t passes about 0.71. The
            // first slot, with 4 boxes, gets an 11 by 8 canvas and 20 to 36 floor squares.
            rc.pullStates = static_cast<long>(2000 * std::pow(100.0, std::min(1.0, t * 1.4)));
            rc.walkShare = t < 0.4 ? 0 : 50;
            rc.solveCap = 60000;
        } else {
            rc.columns = 19;
            // 26 boxes give 9 + 8 = 17 rows, just at the cap, with 88 to 170 floor squares.
            rc.rows = std::min(17, 9 + n / 3);
            rc.floorLo = 3 * n + 10;
            rc.floorHi = 5 * n + 40;
            rc.pullStates = 0;
            rc.walkSteps = 300 * n;
            rc.solveCap = 40000;
        }
        out.push_back(rc);
    }
    return out;
}

// Works like standardRecipes but with numbered boxes, smaller canvases and 20 entries. The first,
// with 2 boxes, gets an 8 by 7 canvas and 14 to 26 floor squares.
std::vector<Recipe> plusRecipes()
{
    const std::vector<int> boxes{2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 7, 8, 9, 10};
    std::vector<Recipe> out;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const int n = boxes[k];
        const double t = static_cast<double>(k) / (boxes.size() - 1);
        Recipe rc{};
        rc.boxes = n;
        rc.tagged = true;
        rc.designed = n >= 6;
        rc.columns = std::min(16, 6 + n + static_cast<int>(t * 3));
        rc.rows = std::min(15, 6 + n / 2 + static_cast<int>(t * 2));
        rc.floorLo = 3 * n + 8;
        rc.floorHi = 5 * n + 16;
        if (n <= 6) {
            rc.pullStates = static_cast<long>(2000 * std::pow(60.0, std::min(1.0, t * 1.3)));
            rc.walkShare = t < 0.4 ? 0 : 40;
        } else {
            rc.pullStates = 0;
            rc.walkSteps = 400 * n;
        }
        rc.solveCap = 60000;
        out.push_back(rc);
    }
    return out;
}

} // namespace

// The standard set is built first and shares its generator and its record of layouts with the plus
// set. A change to the standard recipes therefore alters the plus levels as well, and no layout is
// chosen for both.
std::vector<Rated> generateAll(uint64_t seed, std::ostream& log)
{
    Rng rng(seed);
    std::set<std::string> seen;
    std::vector<Rated> all = buildSet(rng, standardRecipes(), StandardLimits, 3, seen, log, "standard");
    std::vector<Rated> plus = buildSet(rng, plusRecipes(), PlusLimits, 3, seen, log, "plus");
    // One numbered level lists its goal numbers first; the reader takes either order.
    if (plus.size() > 9)
        plus[9].goalLineFirst = true;
    // The standard levels must come first, because the writers below tell the two sets apart by
    // position alone.
    all.insert(all.end(), plus.begin(), plus.end());
    return all;
}

} // namespace levelgen
