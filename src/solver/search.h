// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/corrals.h"
#include "solver/floor_parts.h"
#include "solver/goal_macros.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "solver/search_ground.h"
#include "solver/search_types.h"
#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// A box just pushed into a one-wide tunnel, the pusher in the tunnel behind it, can do nothing but go on
// (or wait for the same push later). Returns how many pushes in direction d the box of class c at `to`
// makes in all: one, or more while the tunnel lasts, the next square is free and not dead, and no goal is
// passed. `occ` holds, per padded square, the slot of the box there or -1.
int TunnelPushes(const PuzzleAnalysis& an, const std::vector<std::int16_t>& occ, int c, int to, int d);

// The pushes from the start to node `end` of a search tree, following the parents back; a node made by a
// goal macro (macroOf >= 0) stands for all the pushes of that macro.
void UnwindPushes(int end, const std::vector<int>& parent, const std::vector<int>& macroOf,
                  const std::vector<std::vector<Push>>& macros, const std::vector<std::uint16_t>& from,
                  const std::vector<std::uint8_t>& dirOf, const std::vector<std::uint8_t>& countOf,
                  std::vector<Push>& pushes);

// Moves the box of slot i to `to`, keeping its class segment of `boxes` sorted; returns its new slot.
int PlaceBox(const BoxLayout& layout, std::vector<std::uint16_t>& boxes, int i, int to);

// How a search run orders and prunes its positions.
struct SearchMode {
    int Weight10 = 10;    // ten times the weight of the lower bound against the pushes made
    bool Proving = false; // the run may claim the fewest pushes
    bool Corrals = false; // PI-corral pruning: keeps a solution, may lose the one with the fewest pushes
    bool Tunnels = false; // a box pushed into a one-wide tunnel goes on through it at once
    bool Packing = false; // positions that fill goals of a room out of their order come later
    // Positions are grouped in cells by their features: goals filled in the packing order and pieces of
    // floor the boxes cut apart. The cells take turns; inside one, the position reached with the fewest
    // pushes that improved neither feature comes first. Several ways forward are followed at once, so
    // that one plateau of the bound cannot hold the whole search.
    bool Features = false;
    bool BoundOnly = false; // each cell orders its positions by the lower bound alone
    long MaxExpanded = 0;   // the run stops when its search has expanded this many positions; 0: no cap
};

// One search over push positions (box squares and the pusher's area) from the start, run as often as
// wanted in different modes; each run starts afresh and counts its expanded positions into `expanded`.
class Search : public SearchBase {
public:
    Search(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin, long& expanded);

    // Pushes that solve the puzzle go to `pushes` when the run ends with Found.
    PhaseEnd Run(const SearchMode& mode, Clock::time_point deadline, std::vector<Push>& pushes);

    // The last run left out positions (corrals, tunnels, goal macros): running out of them proves nothing.
    bool Pruned() const { return pruned_; }

    // Another search may bring the deadline forward (a time since the clock's epoch); nullptr: it cannot.
    void DeadlineFrom(const std::atomic<Clock::rep>* cut) { cut_ = cut; }

private:
    // More goals packed come first in the turns of the cells, then fewer pieces.
    static int CellOf(int packed, int pieces) { return (4096 - packed) * 256 + std::min(pieces, 255); }

    bool pruned_ = false;
    const std::atomic<Clock::rep>* cut_ = nullptr;
    FloorParts& floorParts_;
    PackingOrder& packing_;
    GoalMacros& goalMacros_;
    CorralFinder& corrals_;
    std::vector<Push> advicePath_;
    std::vector<std::vector<Push>> macros_;
    std::vector<Push> macroPath_;
};

} // namespace quaderon::solver
