// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quaderon::bench {

// A maze of the largest size: corridors dug from (1, 1), then a few thousand walls knocked out so rooms open
// up, and `boxes` boxes each beside its goal in a room. The same maze for the same seed on every machine.
inline std::vector<std::string> BigMazeRows(int boxes = 40, unsigned seed = 5)
{
    const int size = MaxBoardSide;
    std::vector<std::string> rows(static_cast<std::size_t>(size),
                                  std::string(static_cast<std::size_t>(size), '#'));
    std::mt19937 random(seed);
    const auto at = [&rows](int col, int row) -> char& {
        return rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    };
    std::vector<std::pair<int, int>> stack{{1, 1}};
    at(1, 1) = ' ';
    while (!stack.empty()) {
        const auto [col, row] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (const auto& [dc, dr] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            const int c = col + dc, r = row + dr;
            if (c >= 1 && c < size - 1 && r >= 1 && r < size - 1 && at(c, r) == '#')
                next.emplace_back(c, r);
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [c, r] = next[random() % next.size()];
        at((col + c) / 2, (row + r) / 2) = ' ';
        at(c, r) = ' ';
        stack.emplace_back(c, r);
    }
    for (int i = 0; i < 3000; ++i)
        at(2 + static_cast<int>(random() % (size - 4)), 2 + static_cast<int>(random() % (size - 4))) = ' ';
    at(1, 1) = '@';
    int placed = 0;
    for (int row = 3; row < size - 3 && placed < boxes; row += 3)
        for (int col = 3; col < size - 4 && placed < boxes; col += 7) {
            const bool open = at(col, row) == ' ' && at(col + 1, row) == ' ' && at(col - 1, row) == ' ' &&
                              at(col, row - 1) == ' ' && at(col, row + 1) == ' ';
            if (open && random() % 4 == 0) {
                at(col, row) = '$';
                at(col + 1, row) = '.';
                ++placed;
            }
        }
    return rows;
}

inline std::string BigMazeText(int boxes = 40, unsigned seed = 5)
{
    std::string text;
    for (const auto& row : BigMazeRows(boxes, seed))
        text += row + "\r\n";
    return text;
}

} // namespace quaderon::bench
