// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board.hpp"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace levelgen {

struct Push {
    int box; // square of the box before the push
    int dir;
};

struct ReplayResult {
    bool ok = false;
    std::string error;
    int moves = 0;
    int pushes = 0;
    std::vector<uint8_t> used; // squares the pusher or a box stood on
};

// Plays a solution with the usual rules. With `matchTags` the end position must put every box on
// the goal with its own number.
ReplayResult replay(const Level& level, const std::string& solution, bool matchTags);

// Turns a push list into step letters, walking the shortest way to each push. Empty on failure.
std::string pushesToSolution(const Level& level, const std::vector<Push>& pushes);

struct SolveOptions {
    long maxExpanded = 500000;
    double weight = 1.0; // above 1 trades optimality for speed
    bool useTags = true;
};

struct SolveResult {
    bool solved = false;
    bool complete = false; // search finished: solved with fewest pushes, or proven unsolvable
    int pushes = 0;
    int moves = 0;
    long expanded = 0;
    std::string solution;
};

// Best-first search over push positions, fewest pushes first and fewer moves on ties.
SolveResult solve(const Level& level, const SolveOptions& options);

struct ReverseResult {
    Level start;
    std::vector<Push> pushes; // a forward solution of `start`
    long states = 0;
};

// Pulls boxes away from the goals breadth-first and returns a position that needs the most pushes
// among those reached (exact for every state found). Boxes keep their numbers if the level has them.
ReverseResult farthestByPulling(const Level& solved, long maxStates, std::mt19937_64& rng);

// A long random walk of pulls for levels too big for the breadth-first pull search.
ReverseResult randomPulling(const Level& solved, int steps, std::mt19937_64& rng);

} // namespace levelgen
