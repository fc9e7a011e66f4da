// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/search_boards.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace quaderon::testing {

Position Place(const std::vector<std::string>& rows, int col0, int row0)
{
    Position p;
    p.Board.fill(cell::Wall);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            if (!ClassicShape.Contains(col0 + c, row0 + r))
                continue;
            std::uint8_t code = cell::Wall;
            CharToCell(rows[r][c], code);
            p.Board[ClassicShape.Idx(col0 + c, row0 + r)] = code;
            if (code & cell::PusherBit) {
                p.PusherCol = col0 + c;
                p.PusherRow = row0 + r;
            }
        }
    return p;
}

std::vector<std::string> OpenBigRows()
{
    std::vector<std::string> rows(ClassicRows, std::string(ClassicCols, ' '));
    rows.front() = rows.back() = std::string(ClassicCols, '#');
    for (auto& row : rows)
        row.front() = row.back() = '#';
    return rows;
}

std::vector<std::string> MazeRows(unsigned seed)
{
    std::vector<std::string> rows(ClassicRows, std::string(ClassicCols, '#'));
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    rows[1][1] = ' ';
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (auto [dc, dr] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}})
            if (c + dc > 0 && c + dc < ClassicCols - 1 && r + dr > 0 && r + dr < ClassicRows - 1 &&
                rows[r + dr][c + dc] == '#')
                next.emplace_back(c + dc, r + dr);
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        auto [nc, nr] = next[rng() % next.size()];
        rows[(r + nr) / 2][(c + nc) / 2] = ' ';
        rows[nr][nc] = ' ';
        stack.emplace_back(nc, nr);
    }
    for (int r = 1; r < ClassicRows - 1; ++r)
        for (int c = 1; c < ClassicCols - 1; ++c)
            if (rows[r][c] == '#' && rng() % 3 == 0)
                rows[r][c] = ' ';
    return rows;
}

Position RandomPosition(std::mt19937& rng, int maxWidth, int maxHeight, int wallPercent, int boxPercent)
{
    int width = 3 + static_cast<int>(rng() % (maxWidth - 2));
    int height = 3 + static_cast<int>(rng() % (maxHeight - 2));
    auto offset = [&](int room) {
        int pick = static_cast<int>(rng() % 3);
        return pick == 0 ? 0 : pick == 1 ? room : static_cast<int>(rng() % (room + 1));
    };
    int col0 = offset(ClassicCols - width);
    int row0 = offset(ClassicRows - height);
    std::vector<std::string> rows(height, std::string(width, ' '));
    for (auto& row : rows)
        for (auto& ch : row) {
            int roll = static_cast<int>(rng() % 100);
            ch = roll < wallPercent                    ? '#'
                 : roll < wallPercent + boxPercent     ? (rng() % 4 ? '$' : '*')
                 : roll < wallPercent + boxPercent + 8 ? '.'
                                                       : ' ';
        }
    for (int tries = 0; tries < 100; ++tries) {
        auto& ch = rows[rng() % height][rng() % width];
        if (ch == ' ' || ch == '.') {
            ch = ch == ' ' ? '@' : '+';
            break;
        }
    }
    return Place(rows, col0, row0);
}

std::vector<int> BoxSquares(const BoardMap& board)
{
    std::vector<int> boxes;
    for (int i = 0; i < ClassicShape.Cells(); ++i)
        if (board[i] == cell::Box || board[i] == cell::BoxOnGoal)
            boxes.push_back(i);
    return boxes;
}

bool ReplayPath(const Position& start, const std::string& path, int& box)
{
    BoardMap board = start.Board;
    int col = start.PusherCol;
    int row = start.PusherRow;
    for (char letter : path) {
        int dc = 0;
        int dr = 0;
        switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'r': dc = 1; break;
        case 'l': dc = -1; break;
        case 'u': dr = -1; break;
        case 'd': dr = 1; break;
        default: return false;
        }
        bool push = std::isupper(static_cast<unsigned char>(letter));
        int nc = col + dc;
        int nr = row + dr;
        if (!ClassicShape.Contains(nc, nr))
            return false;
        std::uint8_t& next = board[ClassicShape.Idx(nc, nr)];
        if (push) {
            if (!ClassicShape.Contains(nc + dc, nr + dr) || ClassicShape.Idx(nc, nr) != box ||
                !(next & cell::BoxBit))
                return false;
            std::uint8_t& beyond = board[ClassicShape.Idx(nc + dc, nr + dr)];
            if (beyond > cell::Goal)
                return false;
            beyond |= cell::BoxBit;
            next &= static_cast<std::uint8_t>(~cell::BoxBit);
            box = ClassicShape.Idx(nc + dc, nr + dr);
        } else if (next > cell::Goal) {
            return false;
        }
        board[ClassicShape.Idx(col, row)] &= static_cast<std::uint8_t>(~cell::PusherBit);
        next |= cell::PusherBit;
        col = nc;
        row = nr;
    }
    return true;
}

int CountPushes(const std::string& path)
{
    return static_cast<int>(std::count_if(
        path.begin(), path.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); }));
}

} // namespace quaderon::testing
