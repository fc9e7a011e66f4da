// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The solver's steps on its padded grid against the board's step rule.
#include "core/deadlock.h"
#include "core/step_rule.h"
#include "solver/grid_steps.h"
#include "support/puzzle_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

TEST(GridSteps, AgreeWithTheBoardRuleOnEverySquareAndDirection)
{
    // Boxes against walls, against each other and at the edges of the board, floor reaching the edge.
    const std::vector<std::string> rows = {
        "$  ####", //
        "  $ $$#", //
        "#  $  #", //
        "#$#@$  ", //
        "### # $",
    };
    const Puzzle p = FromRows(rows);
    const PuzzleAnalysis an(p);
    std::vector<std::uint8_t> box(an.Size(), 0);
    for (int b : p.Boxes)
        box[an.ToPadded(b)] = 1;
    const auto occupied = [&](int sq) { return box[sq] != 0; };
    const auto at = [&](int col, int row) {
        if (col < 0 || row < 0 || col >= p.Width || row >= p.Height)
            return StepSquare::Blocked;
        const int sq = an.ToPadded(row * p.Width + col);
        return an.Blocked(sq) ? StepSquare::Blocked : box[sq] ? StepSquare::Box : StepSquare::Free;
    };
    const char letters[4] = {'l', 'u', 'r', 'd'}; // the order of the grid's offsets
    int seen[4] = {};                             // per outcome
    for (int row = 0; row < p.Height; ++row)
        for (int col = 0; col < p.Width; ++col) {
            const int sq = an.ToPadded(row * p.Width + col);
            if (an.Blocked(sq) || box[sq])
                continue;
            for (int d = 0; d < 4; ++d) {
                SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row) + " " + letters[d]);
                const StepResult step = TryStep(col, row, letters[d], at);
                EXPECT_EQ(StepOnGrid(an, occupied, sq, an.Offset(d)), step.Outcome);
                if (step.Outcome == StepOutcome::Push || step.Outcome == StepOutcome::BoxBlocked) {
                    EXPECT_EQ(BoxGoesTo(an, occupied, sq + 2 * an.Offset(d)),
                              step.Outcome == StepOutcome::Push);
                }
                ++seen[static_cast<int>(step.Outcome)];
            }
        }
    // The board offers every kind of step, so the comparison covers them all.
    for (int outcome = 0; outcome < 4; ++outcome)
        EXPECT_GT(seen[outcome], 0) << "outcome " << outcome;
}

} // namespace
} // namespace quaderon::testing
