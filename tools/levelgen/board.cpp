// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board.hpp"

#include <algorithm>

namespace levelgen {

std::vector<int> Level::goals() const
{
    std::vector<int> out;
    for (int i = 0; i < width * height; ++i)
        if (goal[i])
            out.push_back(i);
    return out;
}

Level makeBlank(int innerWidth, int innerHeight)
{
    Level lv;
    lv.width = innerWidth + 2;
    lv.height = innerHeight + 2;
    lv.cells.assign(lv.width * lv.height, Cell::Outside);
    lv.goal.assign(lv.width * lv.height, 0);
    return lv;
}

std::optional<Level> parseRows(const std::vector<std::string>& rows, std::string& error)
{
    size_t w = 0;
    for (const auto& r : rows)
        w = std::max(w, r.size());
    if (rows.empty() || w == 0) {
        error = "level has no rows";
        return std::nullopt;
    }
    Level lv = makeBlank(static_cast<int>(w), static_cast<int>(rows.size()));
    int pushers = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const int pos = static_cast<int>((r + 1) * lv.width + c + 1);
            const char ch = rows[r][c];
            switch (ch) {
            case '#': lv.cells[pos] = Cell::Wall; break;
            case ' ': lv.cells[pos] = Cell::Floor; break;
            case '.':
                lv.cells[pos] = Cell::Floor;
                lv.goal[pos] = 1;
                break;
            case '$':
                lv.cells[pos] = Cell::Floor;
                lv.boxes.push_back(pos);
                break;
            case '*':
                lv.cells[pos] = Cell::Floor;
                lv.goal[pos] = 1;
                lv.boxes.push_back(pos);
                break;
            case '@':
                lv.cells[pos] = Cell::Floor;
                lv.pusher = pos;
                ++pushers;
                break;
            case '+':
                lv.cells[pos] = Cell::Floor;
                lv.goal[pos] = 1;
                lv.pusher = pos;
                ++pushers;
                break;
            default:
                error = "row " + std::to_string(r + 1) + " has the character '" + std::string(1, ch) +
                        "' at column " + std::to_string(c + 1);
                return std::nullopt;
            }
        }
    }
    if (pushers != 1) {
        error = "level has " + std::to_string(pushers) + " pushers instead of one";
        return std::nullopt;
    }
    return lv;
}

namespace {

struct Bounds {
    int r0, r1, c0, c1; // inclusive
};

Bounds wallBounds(const Level& lv)
{
    Bounds b{lv.height, -1, lv.width, -1};
    for (int r = 0; r < lv.height; ++r)
        for (int c = 0; c < lv.width; ++c)
            if (lv.cells[r * lv.width + c] != Cell::Outside) {
                b.r0 = std::min(b.r0, r);
                b.r1 = std::max(b.r1, r);
                b.c0 = std::min(b.c0, c);
                b.c1 = std::max(b.c1, c);
            }
    return b;
}

char squareChar(const Level& lv, int pos, bool box, bool pusher)
{
    if (lv.cells[pos] == Cell::Wall)
        return '#';
    if (lv.cells[pos] == Cell::Outside)
        return ' ';
    const bool g = lv.goal[pos] != 0;
    if (box)
        return g ? '*' : '$';
    if (pusher)
        return g ? '+' : '@';
    return g ? '.' : ' ';
}

} // namespace

std::vector<std::string> formatRows(const Level& lv)
{
    const Bounds b = wallBounds(lv);
    std::vector<std::string> rows;
    for (int r = b.r0; r <= b.r1; ++r) {
        std::string row;
        for (int c = b.c0; c <= b.c1; ++c) {
            const int pos = r * lv.width + c;
            const bool box = std::binary_search(lv.boxes.begin(), lv.boxes.end(), pos);
            row.push_back(squareChar(lv, pos, box, pos == lv.pusher));
        }
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        rows.push_back(row);
    }
    return rows;
}

std::pair<int, int> boardSize(const Level& lv)
{
    const auto rows = formatRows(lv);
    size_t w = 0;
    for (const auto& r : rows)
        w = std::max(w, r.size());
    return {static_cast<int>(w), static_cast<int>(rows.size())};
}

std::string canonicalKey(const Level& lv)
{
    const Bounds b = wallBounds(lv);
    const int h = b.r1 - b.r0 + 1;
    const int w = b.c1 - b.c0 + 1;
    std::vector<std::string> grid(h, std::string(w, ' '));
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int pos = (r + b.r0) * lv.width + c + b.c0;
            const bool box = std::binary_search(lv.boxes.begin(), lv.boxes.end(), pos);
            char ch = squareChar(lv, pos, box, false);
            grid[r][c] = ch;
        }
    std::string best;
    for (int t = 0; t < 8; ++t) {
        const bool swap = t & 4;
        const int th = swap ? w : h;
        const int tw = swap ? h : w;
        std::string s = std::to_string(tw) + "x" + std::to_string(th) + ":";
        for (int r = 0; r < th; ++r)
            for (int c = 0; c < tw; ++c) {
                int sr = swap ? c : r;
                int sc = swap ? r : c;
                if (t & 1)
                    sr = h - 1 - sr;
                if (t & 2)
                    sc = w - 1 - sc;
                s.push_back(grid[sr][sc]);
            }
        if (best.empty() || s < best)
            best = s;
    }
    return best;
}

std::vector<uint8_t> pusherArea(const Level& lv)
{
    std::vector<uint8_t> seen(lv.cells.size(), 0);
    if (lv.pusher < 0)
        return seen;
    std::vector<int> stack{lv.pusher};
    seen[lv.pusher] = 1;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        for (int d = 0; d < 4; ++d) {
            const int q = p + lv.offset(d);
            if (q < 0 || q >= static_cast<int>(lv.cells.size()) || seen[q] || lv.cells[q] == Cell::Wall)
                continue;
            seen[q] = 1;
            // An Outside square is marked but not entered: it shows the outline is open.
            if (lv.cells[q] == Cell::Floor)
                stack.push_back(q);
        }
    }
    return seen;
}

void dropLooseWalls(Level& lv)
{
    const auto area = pusherArea(lv);
    // Floor the pusher can never reach becomes wall first.
    for (size_t i = 0; i < lv.cells.size(); ++i)
        if (lv.cells[i] == Cell::Floor && !area[i])
            lv.cells[i] = Cell::Wall;
    for (int r = 0; r < lv.height; ++r)
        for (int c = 0; c < lv.width; ++c) {
            const int pos = r * lv.width + c;
            if (lv.cells[pos] != Cell::Wall)
                continue;
            bool touches = false;
            for (int dr = -1; dr <= 1 && !touches; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < lv.height && cc >= 0 && cc < lv.width &&
                        lv.cells[rr * lv.width + cc] == Cell::Floor) {
                        touches = true;
                        break;
                    }
                }
            if (!touches)
                lv.cells[pos] = Cell::Outside;
        }
    // Re-crop to a one-square margin.
    const Bounds b = wallBounds(lv);
    Level out = makeBlank(b.c1 - b.c0 + 1, b.r1 - b.r0 + 1);
    auto map = [&](int pos) { return (pos / lv.width - b.r0 + 1) * out.width + pos % lv.width - b.c0 + 1; };
    for (int r = b.r0; r <= b.r1; ++r)
        for (int c = b.c0; c <= b.c1; ++c) {
            const int pos = r * lv.width + c;
            out.cells[map(pos)] = lv.cells[pos];
            out.goal[map(pos)] = lv.goal[pos];
        }
    for (int box : lv.boxes)
        out.boxes.push_back(map(box));
    out.pusher = map(lv.pusher);
    out.boxTags = lv.boxTags;
    out.goalTags = lv.goalTags;
    lv = std::move(out);
}

bool cleanOutline(const Level& lv)
{
    auto inside = [&](int r, int c) { return lv.cells[r * lv.width + c] != Cell::Outside; };
    auto oneRun = [](auto count, auto at) {
        int runs = 0;
        for (int i = 0; i < count; ++i)
            runs += at(i) && (i == 0 || !at(i - 1));
        return runs <= 1;
    };
    for (int r = 0; r < lv.height; ++r)
        if (!oneRun(lv.width, [&](int c) { return inside(r, c); }))
            return false;
    for (int c = 0; c < lv.width; ++c)
        if (!oneRun(lv.height, [&](int r) { return inside(r, c); }))
            return false;
    return true;
}

void trimUnusedFloor(Level& lv, const std::vector<uint8_t>& used, bool corners)
{
    auto removable = [&](int pos) {
        return lv.cells[pos] == Cell::Floor && !lv.goal[pos] && !used[pos] && pos != lv.pusher &&
               !std::binary_search(lv.boxes.begin(), lv.boxes.end(), pos);
    };
    auto open = [&](int pos) { return lv.cells[pos] == Cell::Floor; };
    // Room corners first, in one pass so that unused open space is not eaten away diagonally.
    std::vector<int> cornerSquares;
    for (int pos = 0; corners && pos < lv.width * lv.height; ++pos) {
        if (!removable(pos))
            continue;
        int n = 0;
        std::array<bool, 4> f{};
        for (int d = 0; d < 4; ++d) {
            const int q = pos + lv.offset(d);
            f[d] = q >= 0 && q < lv.width * lv.height && open(q);
            n += f[d];
        }
        if (n != 2)
            continue;
        for (int d = 0; d < 4; ++d) {
            const int e = (d + 1) % 4;
            if (f[d] && f[e] && open(pos + lv.offset(d) + lv.offset(e)))
                cornerSquares.push_back(pos);
        }
    }
    // Two touching corners must not both go, or a passage could close.
    std::vector<uint8_t> removed(lv.cells.size(), 0);
    for (int pos : cornerSquares) {
        bool nextToRemoved = false;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                nextToRemoved = nextToRemoved || removed[pos + dr * lv.width + dc];
        if (nextToRemoved)
            continue;
        lv.cells[pos] = Cell::Wall;
        removed[pos] = 1;
    }
    // Then dead ends, repeatedly, since removing one may expose the next.
    bool changed = true;
    while (changed) {
        changed = false;
        for (int pos = 0; pos < lv.width * lv.height; ++pos) {
            if (!removable(pos))
                continue;
            int n = 0;
            for (int d = 0; d < 4; ++d)
                n += open(pos + lv.offset(d));
            if (n <= 1) {
                lv.cells[pos] = Cell::Wall;
                changed = true;
            }
        }
    }
}

} // namespace levelgen
