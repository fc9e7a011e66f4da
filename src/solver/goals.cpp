// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/goals.h"

namespace quaderon::solver {

std::vector<std::uint16_t> PullDistances(const PuzzleAnalysis& an, int goal)
{
    std::vector<std::uint16_t> dist(an.Size(), PuzzleAnalysis::Far);
    std::vector<int> queue{goal};
    dist[goal] = 0;
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
        const int t = queue[qi];
        for (int d = 0; d < 4; ++d) {
            const int s = t - an.Offset(d);
            if (an.Blocked(s) || an.Blocked(s - an.Offset(d)) || dist[s] != PuzzleAnalysis::Far)
                continue;
            dist[s] = static_cast<std::uint16_t>(dist[t] + 1);
            queue.push_back(s);
        }
    }
    return dist;
}

GoalPulls::GoalPulls(const PuzzleAnalysis& an) : IndexOf(an.Size(), -1)
{
    for (int sq = 0; sq < an.Size(); ++sq)
        for (int c = 0; c < an.ClassCount(); ++c)
            if (an.Home(c, sq) && an.InArea(sq)) {
                IndexOf[sq] = static_cast<int>(From.size());
                From.push_back(PullDistances(an, sq));
            }
}

std::vector<std::uint8_t> MustFillGoals(const PuzzleAnalysis& an, const BoxLayout& layout)
{
    std::vector<int> boxes(an.ClassCount(), 0), goals(an.ClassCount(), 0);
    for (int c : layout.ClassOfSlot)
        ++boxes[c];
    for (int sq = 0; sq < an.Size(); ++sq)
        for (int c = 0; c < an.ClassCount(); ++c)
            goals[c] += an.Home(c, sq) && an.InArea(sq);
    std::vector<std::uint8_t> mustFill(an.Size(), 0);
    for (int sq = 0; sq < an.Size(); ++sq)
        for (int c = 0; c < an.ClassCount(); ++c)
            if (an.Home(c, sq) && an.InArea(sq) && boxes[c] == goals[c])
                mustFill[sq] = 1;
    return mustFill;
}

} // namespace quaderon::solver
