// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/goals.h"
#include "solver/search_types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// The fewest pushes that bring every box to its own goal of its class, each box pushed as if alone: a
// minimum-cost matching of boxes to goals. It never overestimates and changes by at most one per push.
// Solved once per expanded position (Prepare); the position after one push then costs a single
// augmenting path (Child).
class MatchingBound {
public:
    static constexpr int Infeasible = -1;

    MatchingBound(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls);

    // The bound for boxes in slot order, or Infeasible when some boxes cannot all find a goal. Keeps the
    // matching for Child.
    int Prepare(const std::uint16_t* boxes);

    // The bound after the box of `slot` (in the prepared position) moved to `square`.
    int Child(int slot, int square);

    // Keeps the matching of the last Child for the position it made (node), the moved box's row now in
    // its slot there: when that position is expanded soon after, as in a greedy dive, Recall spares the
    // full Prepare. Only for boxes of one class.
    void Remember(int node, int slot, int slotAfter);

    // Takes the kept matching of a position as the prepared one; false when it is gone.
    bool Recall(int node);

private:
    static constexpr int Big = 1 << 20;

    // A square assignment problem: the boxes of one class as the first rows, rows of cost 0 for the goals
    // left over. P: the row of each column; all 1-based.
    struct Assignment {
        int Rows = 0;
        int Cols = 0;
        int Cost = 0;
        std::vector<int> C; // costs, row-major, (Cols + 1) squared; row 0 and column 0 unused
        std::vector<int> U, V, P;
    };

    // The costs of a box row: pushes to each goal, Big where it never gets there.
    void FillRow(Assignment& a, const std::vector<int>& goals, int row, int square) const;
    static int Cost(const Assignment& a);

    // Hungarian method: matches the free row i along a shortest augmenting path, keeping the potentials.
    void AddRow(Assignment& a, int i);

    // Matchings kept for Recall: up to 4096, within about 16 MiB.
    static constexpr std::size_t KeptBytes = 16u << 20;
    struct Kept {
        int Node = -1;
        Assignment Matching;
    };

    const BoxLayout& layout_;
    std::vector<Kept> kept_;
    const GoalPulls& pulls_;
    std::vector<std::vector<int>> goals_; // per class: indices into pulls_.From
    std::vector<Assignment> state_;       // per class, of the prepared position
    Assignment scratch_;
    int total_ = 0;
    std::vector<int> way_, minv_;
    std::vector<std::uint8_t> used_;
};

} // namespace quaderon::solver
