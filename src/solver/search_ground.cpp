// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/search_ground.h"

#include <algorithm>
#include <utility>

namespace quaderon::solver {

SearchGround::SearchGround(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
                           const std::vector<std::uint16_t>& start, int pusher)
    : An(an), Layout(layout), Pulls(pulls), Start(start), Pusher(pusher), MustFill(MustFillGoals(an, layout)),
      Floor(an), Packing(an, start, MustFill), Macros(an, layout, pulls, Packing),
      Corrals(an, layout, Floor.Squares(), MustFill)
{
}

SolveOutcome PrepareSearch(const Puzzle& puzzle, const PuzzleAnalysis& an, SearchStart& form)
{
    // Boxes the pusher can never reach stay where they are: fine on a goal of their own, fatal elsewhere.
    std::vector<std::pair<int, int>> order; // class, padded square
    const int cells = puzzle.Width * puzzle.Height;
    std::vector<std::uint8_t> taken(an.Size(), 0);
    for (std::size_t b = 0; b < puzzle.Boxes.size(); ++b) {
        const int sq = puzzle.Boxes[b];
        if (sq < 0 || sq >= cells)
            return SolveOutcome::Invalid;
        const int p = an.ToPadded(sq);
        const int c = an.ClassOfBox(static_cast<int>(b));
        if (taken[p] || puzzle.Wall[sq])
            return SolveOutcome::Invalid;
        taken[p] = 1;
        if (!an.InArea(p)) {
            if (!an.Home(c, p))
                return SolveOutcome::Unsolvable;
            continue;
        }
        if (an.Dead(c, p))
            return SolveOutcome::Unsolvable;
        order.push_back({c, p});
    }
    std::sort(order.begin(), order.end());
    BoxLayout& layout = form.Layout;
    std::vector<std::uint16_t>& start = form.Boxes;
    layout = {};
    start.clear();
    for (std::size_t i = 0; i < order.size(); ++i) {
        layout.ClassOfSlot.push_back(order[i].first);
        start.push_back(static_cast<std::uint16_t>(order[i].second));
    }
    const int n = static_cast<int>(order.size());
    layout.SegmentBegin.assign(n, 0);
    layout.SegmentEnd.assign(n, n);
    for (int i = 1; i < n; ++i)
        layout.SegmentBegin[i] =
            layout.ClassOfSlot[i] == layout.ClassOfSlot[i - 1] ? layout.SegmentBegin[i - 1] : i;
    for (int i = n - 2; i >= 0; --i)
        layout.SegmentEnd[i] =
            layout.ClassOfSlot[i] == layout.ClassOfSlot[i + 1] ? layout.SegmentEnd[i + 1] : i + 1;

    // More boxes of a class than free goals for it can never all be home.
    std::vector<int> boxesOfClass(an.ClassCount(), 0), goalsOfClass(an.ClassCount(), 0);
    for (int c : layout.ClassOfSlot)
        ++boxesOfClass[c];
    for (int sq = 0; sq < an.Size(); ++sq)
        for (int c = 0; c < an.ClassCount(); ++c)
            if (an.Home(c, sq) && an.InArea(sq))
                ++goalsOfClass[c];
    for (int c = 0; c < an.ClassCount(); ++c)
        if (boxesOfClass[c] > goalsOfClass[c])
            return SolveOutcome::Unsolvable;

    return SolveOutcome::Solved;
}

} // namespace quaderon::solver
