// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/step_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

// The rule on a board of characters: '#' wall, '$' box, anything else free; off the board is blocked.
StepResult StepOn(const std::vector<std::string>& rows, int col, int row, char direction)
{
    const auto at = [&rows](int c, int r) {
        if (r < 0 || c < 0 || r >= static_cast<int>(rows.size()) || c >= static_cast<int>(rows[r].size()))
            return StepSquare::Blocked;
        return rows[r][c] == '#'   ? StepSquare::Blocked
               : rows[r][c] == '$' ? StepSquare::Box
                                   : StepSquare::Free;
    };
    return TryStep(col, row, direction, at);
}

TEST(StepRule, WalksPushesAndStopsAsTheBoardSays)
{
    const std::vector<std::string> board = {
        "#######", //
        "# $ $$#", //
        "#  $  #", //
        "#$#   #", //
        "#######",
    };
    const struct {
        const char* Name;
        int Col, Row;
        char Direction;
        StepOutcome Outcome;
        int ToCol, ToRow, BoxCol, BoxRow;
    } cases[] = {
        {"walk", 1, 1, 'd', StepOutcome::Walk, 1, 2, 0, 0},
        {"into a wall", 1, 1, 'l', StepOutcome::Blocked, 0, 1, 0, 0},
        {"push", 1, 1, 'r', StepOutcome::Push, 2, 1, 3, 1},
        {"push up", 3, 3, 'u', StepOutcome::Push, 3, 2, 3, 1},
        {"box against a box", 3, 1, 'r', StepOutcome::BoxBlocked, 4, 1, 5, 1},
        {"box in front of a wall", 1, 2, 'd', StepOutcome::BoxBlocked, 1, 3, 1, 4},
        {"off the board", 0, 0, 'u', StepOutcome::Blocked, 0, -1, 0, 0},
        {"not a direction", 1, 1, 'x', StepOutcome::Blocked, 0, 0, 0, 0},
        {"either case", 1, 1, 'D', StepOutcome::Walk, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        const StepResult step = StepOn(board, c.Col, c.Row, c.Direction);
        EXPECT_EQ(step.Outcome, c.Outcome) << c.Name;
        EXPECT_EQ(step.Col, c.ToCol) << c.Name;
        EXPECT_EQ(step.Row, c.ToRow) << c.Name;
        if (c.Outcome == StepOutcome::Push || c.Outcome == StepOutcome::BoxBlocked) {
            EXPECT_EQ(step.BoxCol, c.BoxCol) << c.Name;
            EXPECT_EQ(step.BoxRow, c.BoxRow) << c.Name;
        }
    }
}

} // namespace
} // namespace quaderon::testing
