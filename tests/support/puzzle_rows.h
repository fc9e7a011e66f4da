// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quaderon::testing {

// A puzzle straight from board rows, independent of the game's reader. Digits after the rows are not
// used; numbered fixtures set their tags by hand.
inline Puzzle FromRows(const std::vector<std::string>& rows)
{
    Puzzle p;
    p.Height = static_cast<int>(rows.size());
    for (const auto& row : rows)
        p.Width = std::max(p.Width, static_cast<int>(row.size()));
    p.Wall.assign(p.Width * p.Height, 0);
    p.Goal.assign(p.Width * p.Height, 0);
    for (int r = 0; r < p.Height; ++r)
        for (int c = 0; c < p.Width; ++c) {
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : ' ';
            const int i = r * p.Width + c;
            p.Wall[i] = ch == '#';
            p.Goal[i] = ch == '.' || ch == '*' || ch == '+';
            if (ch == '$' || ch == '*')
                p.Boxes.push_back(i);
            if (ch == '@' || ch == '+')
                p.Pusher = i;
        }
    return p;
}

} // namespace quaderon::testing
