// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace quaderon {

enum class SolveOutcome {
    Solved,
    Unsolvable,  // the whole search space was looked at
    OutOfTime,   // the time budget or the expansion cap ran out first
    OutOfMemory, // the position table reached its memory budget
    Cancelled,
    Invalid, // no pusher, or a board too big to search
};

struct SolverProgress {
    long Expanded = 0;
    std::size_t Positions = 0;
    double Seconds = 0;
    bool ProvingFewestPushes = false; // the first, push-optimal search is running
};

struct SolverOptions {
    double Seconds = 10.0;                // <= 0: no time limit
    std::size_t MemoryBytes = 512u << 20; // for the position tables and open lists of all searches
    int Threads = 0;          // 1: only the calling thread; 0: one per core; at most two searches run at once
    long MaxExpanded = 0;     // 0: no cap; a cap makes runs repeatable
    bool FewestPushes = true; // first search for a solution with the fewest pushes
    bool AnySolution = true;  // when that runs out, settle for any solution
    double Weight = 1.0;      // of the first search; above 1 gives up the proof for speed
    const std::atomic<bool>* Cancel = nullptr; // set from another thread to stop the search
    // Called about five times a second from a searching thread, one call at a time; the count of positions
    // is that of all searches together.
    std::function<void(const SolverProgress&)> Progress;
};

struct SolverResult {
    SolveOutcome Outcome = SolveOutcome::Invalid;
    bool FewestPushes = false; // the solution needs the fewest pushes possible
    std::string Solution;      // step letters: l u r d walk, L U R D push
    int Moves = 0;
    int Pushes = 0;
    long Expanded = 0;
    double Seconds = 0;
};

// Searches push positions (box squares and the pusher's area), pruning dead squares, 2x2 blocks, frozen
// boxes and dead corrals. A push-optimal search comes first; when it runs out of its share, a search in the
// feature space (goals packed in order, pieces of floor, stuck boxes, goals filled out of order; the cells
// take turns, advised moves cost nothing) gets two thirds of what is left, and a quick search that groups
// positions by the first two features and moves a box whole to the next goal of its room the rest. A second
// thread (unless Threads is 1) runs from the start the quick search with another order, then a
// feature-space search whose moves are whole box moves (a box pushed, the others standing, to any square it
// can get to), then the quick search with two more orders; once it has a solution, the push-optimal search
// gets at most one more second. Every solution returned was replayed on the puzzle.
SolverResult Solve(const Puzzle& puzzle, const SolverOptions& options);

// Plays step letters on the puzzle; true when every box ends on a goal (of its own number).
bool SolutionSolves(const Puzzle& puzzle, const std::string& solution, int* moves = nullptr,
                    int* pushes = nullptr);

} // namespace quaderon
