// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {

// What a square holds, as far as a step onto it is concerned.
enum class StepSquare { Free, Box, Blocked };

enum class StepOutcome {
    Blocked,    // the pusher cannot go there: a wall, or off the board
    Walk,       // a step onto a free square
    Push,       // a step that pushes the box in front one square on
    BoxBlocked, // a box in front that cannot move: a wall or another box behind it
};

struct StepResult {
    StepOutcome Outcome = StepOutcome::Blocked;
    int Col = 0; // where the pusher goes
    int Row = 0;
    int BoxCol = 0; // where a pushed box goes
    int BoxRow = 0;
};

// The column and row change of a step letter (l, u, r, d in either case); false for any other letter.
constexpr bool StepDelta(char letter, int& dc, int& dr)
{
    dc = 0;
    dr = 0;
    switch (letter) {
    case 'l':
    case 'L': dc = -1; return true;
    case 'r':
    case 'R': dc = 1; return true;
    case 'u':
    case 'U': dr = -1; return true;
    case 'd':
    case 'D': dr = 1; return true;
    default: return false;
    }
}

// The one rule of a step, for play, replay, imports and the checks of solutions: the pusher at (col, row)
// steps in a direction; a box in front is pushed when the square behind it is free. `at(col, row)` tells what
// a square holds, squares off the board included (Blocked).
template <class SquareAt> constexpr StepResult TryStep(int col, int row, char direction, const SquareAt& at)
{
    StepResult result;
    int dc = 0, dr = 0;
    if (!StepDelta(direction, dc, dr))
        return result;
    result.Col = col + dc;
    result.Row = row + dr;
    const StepSquare front = at(result.Col, result.Row);
    if (front == StepSquare::Blocked)
        return result;
    if (front == StepSquare::Free) {
        result.Outcome = StepOutcome::Walk;
        return result;
    }
    result.BoxCol = result.Col + dc;
    result.BoxRow = result.Row + dr;
    result.Outcome =
        at(result.BoxCol, result.BoxRow) == StepSquare::Free ? StepOutcome::Push : StepOutcome::BoxBlocked;
    return result;
}

} // namespace quaderon
