// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "solver/corrals.h"
#include "solver/floor_parts.h"
#include "solver/goal_macros.h"
#include "solver/goals.h"
#include "solver/matching_bound.h"
#include "solver/packing_order.h"
#include "solver/search_types.h"
#include "solver/solver.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// The puzzle in search form: the boxes the pusher can get at, in slot order (by class, then square), and
// their layout. Boxes out of the pusher's reach stay out of the search.
struct SearchStart {
    BoxLayout Layout;
    std::vector<std::uint16_t> Boxes; // padded squares
};

// Fills `form` from a puzzle that passed the size checks. Solved when a search can begin; Invalid for boxes
// off the board, on a wall or on one square; Unsolvable for a box out of reach off its goal, a box on a dead
// square or more boxes of a class than goals for it.
SolveOutcome PrepareSearch(const Puzzle& puzzle, const PuzzleAnalysis& an, SearchStart& form);

// What the searches of one thread work from: the puzzle in search form and what is learned of it once,
// before any search: the goals that must all be filled, the pieces of floor, the packing order, the goal
// macros and the corral finder. The searches of a thread take turns with it (the macros and the corral
// finder keep scratch space); each search keeps its own table and open list.
struct SearchGround {
    SearchGround(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
                 const std::vector<std::uint16_t>& start, int pusher);
    SearchGround(const SearchGround&) = delete;
    SearchGround& operator=(const SearchGround&) = delete;

    const PuzzleAnalysis& An;
    const BoxLayout& Layout;
    const GoalPulls& Pulls;
    const std::vector<std::uint16_t>& Start;
    int Pusher;
    std::vector<std::uint8_t> MustFill;
    FloorParts Floor;
    PackingOrder Packing;
    GoalMacros Macros;
    CorralFinder Corrals;
};

// How many expansions go between two looks at the clock: 256 on a board of the classic size, fewer on a
// bigger one, where one expansion floods far more squares, so that a search keeps to its time.
inline long ExpansionsPerClockCheck(const PuzzleAnalysis& an)
{
    constexpr long ClassicExpansions = 256;
    constexpr long ClassicSquares = 35 * 27; // the classic board with its margin
    return std::max(1L, ClassicExpansions * ClassicSquares / std::max(ClassicSquares, long{an.Size()}));
}

// Moves the box of slot `slot` (of class `c`) from `from` to `to` in the maps of the squares, and gives the
// lower bound of the position it makes: Infeasible when the push leaves a deadlock or cuts goals off.
inline int MoveBoxAndBound(const PuzzleAnalysis& an, MatchingBound& bound, std::vector<std::int16_t>& occ,
                           std::vector<int>& classAt, int slot, int c, int from, int to)
{
    occ[from] = -1;
    classAt[from] = -1;
    occ[to] = static_cast<std::int16_t>(slot);
    classAt[to] = c;
    if (an.DeadlockAfterPush(classAt, to) != DeadlockKind::None || an.GoalsCutOff(classAt, to))
        return MatchingBound::Infeasible;
    return bound.Child(slot, to);
}

} // namespace quaderon::solver
