// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/floor_parts.h"

namespace quaderon::solver {

FloorParts::FloorParts(const PuzzleAnalysis& an) : an_(an)
{
    for (int sq = 0; sq < an.Size(); ++sq)
        if (!an.Blocked(sq))
            floorSquares_.push_back(sq);
}

int FloorParts::Pieces(const std::vector<std::int16_t>& occ)
{
    int pieces = 0;
    ForEachPart([&](int q) { return occ[q] < 0; }, [](int) {},
                [&] {
                    ++pieces;
                    return false;
                });
    return pieces;
}

int FloorParts::PiecesAfterPush(int before, const std::vector<std::int16_t>& occ, int from, int to)
{
    const PuzzleAnalysis& an = an_;
    // First the box lands on `to` while `from` still holds it, then `from` comes free.
    auto openFirst = [&](int q) { return q != from && !an.Blocked(q) && occ[q] < 0; };
    auto openAfter = [&](int q) { return !an.Blocked(q) && occ[q] < 0; };
    const int landRuns = OpenRuns(openFirst, to);
    const int leaveRuns = OpenRuns(openAfter, from);
    if (landRuns > 1 || leaveRuns > 1)
        return Pieces(occ);
    return before - (landRuns == 0) + (leaveRuns == 0);
}

} // namespace quaderon::solver
