// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "solver/corrals.h"
#include "solver/floor_parts.h"
#include "solver/goal_macros.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "solver/search_types.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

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

} // namespace quaderon::solver
