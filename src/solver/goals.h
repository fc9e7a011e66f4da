// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/search_types.h"

#include <cstdint>
#include <vector>

namespace quaderon::solver {

// Pushes a lone box needs from every square to `goal`; Far where it never gets there.
std::vector<std::uint16_t> PullDistances(const PuzzleAnalysis& an, int goal);

// For every goal in the pusher's area, the pushes a lone box needs from each square to it: worked out once
// per solve and shared by the bound of every search run and by the packing advisor.
struct GoalPulls {
    explicit GoalPulls(const PuzzleAnalysis& an);

    std::vector<int> IndexOf;                     // per square: index into From of its goal, or -1
    std::vector<std::vector<std::uint16_t>> From; // per goal: pushes from every square
};

// Per square, 1 on the goals that must all be filled: those of a class with as many boxes as goals.
std::vector<std::uint8_t> MustFillGoals(const PuzzleAnalysis& an, const BoxLayout& layout);

} // namespace quaderon::solver
