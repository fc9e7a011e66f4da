// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/corrals.h"
#include "solver/feature_space.h"
#include "solver/floor_parts.h"
#include "solver/goal_macros.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "solver/search_ground.h"
#include "solver/search_types.h"
#include "solver/solver.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// A search in the feature space: every position falls into the cell of its features (FeatureMeter), and
// the cells that hold positions take turns, one position each, whatever their features; so a way forward
// that looks poor to the lower bound still gets its share. Inside a cell the position whose path made the
// fewest unadvised moves comes first, the lower bound breaking ties. Advisors mark moves that cost
// nothing: a push that improves some feature, a box sent whole to the next goal of its room (goal macros),
// a box pushed on through a tunnel. Dead squares, frozen boxes, dead corrals and the matching bound prune
// as in the other searches; corrals also restrict the pushes looked at. Finds some solution, not the
// shortest; numbered boxes are matched to their own goals by the bound.
class FeatureSearch : public SearchBase {
public:
    FeatureSearch(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin, long& expanded);

    // Stops at the deadline, when `expanded` reaches maxExpanded (0: no cap), on the memory budget or when
    // told to. Pushes that solve the puzzle go to `pushes` when it ends with Found.
    PhaseEnd Run(Clock::time_point deadline, long maxExpanded, std::vector<Push>& pushes);

private:
    FloorParts& floorParts_;
    PackingOrder& packing_;
    GoalMacros& goalMacros_;
    CorralFinder& corrals_;
    FeatureMeter meter_;
};

} // namespace quaderon::solver
