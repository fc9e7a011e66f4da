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

// The one rule of a step, on any grid: what a step does when the square in front holds `front`; for a box
// there, `beyond()` tells what the square behind it holds (asked only then). A box goes on when that square
// is free.
template <class Beyond> constexpr StepOutcome StepOutcomeOf(StepSquare front, const Beyond& beyond)
{
    if (front == StepSquare::Blocked)
        return StepOutcome::Blocked;
    if (front == StepSquare::Free)
        return StepOutcome::Walk;
    return beyond() == StepSquare::Free ? StepOutcome::Push : StepOutcome::BoxBlocked;
}

// A step on the board, for play, replay, imports and the checks of solutions: the pusher at (col, row)
// steps in a direction. `at(col, row)` tells what a square holds, squares off the board included (Blocked).
template <class SquareAt> constexpr StepResult TryStep(int col, int row, char direction, const SquareAt& at)
{
    StepResult result;
    int dc = 0, dr = 0;
    if (!StepDelta(direction, dc, dr))
        return result;
    result.Col = col + dc;
    result.Row = row + dr;
    result.Outcome =
        StepOutcomeOf(at(result.Col, result.Row), [&] { return at(result.Col + dc, result.Row + dr); });
    if (result.Outcome == StepOutcome::Push || result.Outcome == StepOutcome::BoxBlocked) {
        result.BoxCol = result.Col + dc;
        result.BoxRow = result.Row + dr;
    }
    return result;
}

} // namespace quaderon
