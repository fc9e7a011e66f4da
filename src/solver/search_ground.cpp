// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/search_ground.h"

namespace quaderon::solver {

SearchGround::SearchGround(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
                           const std::vector<std::uint16_t>& start, int pusher)
    : An(an), Layout(layout), Pulls(pulls), Start(start), Pusher(pusher), MustFill(MustFillGoals(an, layout)),
      Floor(an), Packing(an, start, MustFill), Macros(an, layout, pulls, Packing),
      Corrals(an, layout, Floor.Squares(), MustFill)
{
}

} // namespace quaderon::solver
