// SPDX-FileCopyrightText: 2027 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/corrals.h"
#include "solver/feature_space.h"
#include "solver/floor_parts.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "solver/search_ground.h"
#include "solver/search_tables.h"
#include "solver/search_types.h"
#include "solver/solver.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// Where one box can go by pushes of its own, the other boxes standing still: a search over the box's
// square and the side the pusher pushes from. `occ` holds, per padded square, the slot of the box there
// or -1, without the box that moves.
class BoxRoutes {
public:
    explicit BoxRoutes(const PuzzleAnalysis& an);

    // Every square the box of class c on `from` can be pushed to, the pusher starting in `reach` (the
    // area with the box on `from`). Each end is a square with the direction of the last push, the
    // pusher's area there named by its lowest square.
    struct End {
        int Square;
        int Dir;
        int Area;
    };
    const std::vector<End>& Run(const std::vector<std::int16_t>& occ, int c, int from, const Reach& reach);

    // The pushes that bring the box from `from` to `to`, the last one in direction `dir`, the pusher
    // starting on `pusher`; false when there is no such way.
    bool Route(const std::vector<std::int16_t>& occ, int c, int from, int pusher, int to, int dir,
               std::vector<Push>& pushes);

private:
    // The search itself; with `stopAt` >= 0 it ends on reaching that state (square * 4 + direction).
    int Search(const std::vector<std::int16_t>& occ, int c, int from, const Reach& reach, int stopAt);

    const PuzzleAnalysis& an_;
    std::vector<std::uint32_t> seen_;
    std::vector<int> parent_, queue_;
    std::vector<End> ends_;
    std::uint32_t mark_ = 0;
    Reach flood_;
    Reach start_;
};

// A search in the feature space whose moves are whole box moves: a box pushed, the others standing
// still, to any square it can get to. Positions fall into the cells of their features (FeatureMeter);
// the cells take turns, and inside a cell the position reached with the fewest unadvised moves comes
// first, the lower bound breaking ties. Of the moves of a position, the advisors each pick the one that
// brings their feature nearest the solved position (goals packed in order, pieces of floor, stuck
// boxes, goals filled out of order); those cost nothing, every other move one. Dead squares, frozen
// boxes, dead corrals and the matching bound prune as in the other searches. Finds some solution, not
// the shortest.
class BoxMoveSearch : public SearchBase {
public:
    BoxMoveSearch(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin, long& expanded);

    PhaseEnd Run(Clock::time_point deadline, long maxExpanded, std::vector<Push>& pushes);

private:
    FloorParts& floorParts_;
    PackingOrder& packing_;
    CorralFinder& corrals_;
    FeatureMeter meter_;
};

} // namespace quaderon::solver
