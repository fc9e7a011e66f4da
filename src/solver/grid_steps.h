// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/step_rule.h"

namespace quaderon {

// The step rule on a grid of numbered squares (the solver's padded grid): a grid answers Blocked(square),
// `occupied(square)` marks the boxes.
template <typename Grid, typename Occupied>
constexpr StepSquare SquareOnGrid(const Grid& grid, const Occupied& occupied, int sq)
{
    if (grid.Blocked(sq))
        return StepSquare::Blocked;
    return occupied(sq) ? StepSquare::Box : StepSquare::Free;
}

// What the pusher on `from` does with a step to `from + offset`.
template <typename Grid, typename Occupied>
constexpr StepOutcome StepOnGrid(const Grid& grid, const Occupied& occupied, int from, int offset)
{
    return StepOutcomeOf(SquareOnGrid(grid, occupied, from + offset),
                         [&] { return SquareOnGrid(grid, occupied, from + 2 * offset); });
}

// Whether a box the pusher stands behind goes on to `to`.
template <typename Grid, typename Occupied>
constexpr bool BoxGoesTo(const Grid& grid, const Occupied& occupied, int to)
{
    return StepOutcomeOf(StepSquare::Box, [&] { return SquareOnGrid(grid, occupied, to); }) ==
           StepOutcome::Push;
}

} // namespace quaderon
