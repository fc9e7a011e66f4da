// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/corrals.h"

#include "solver/grid_steps.h"

namespace quaderon::solver {

CorralFinder::CorralFinder(const PuzzleAnalysis& an, const BoxLayout& layout,
                           const std::vector<int>& floorSquares, const std::vector<std::uint8_t>& mustFill)
    : an_(an), layout_(layout), floorSquares_(floorSquares), mustFill_(mustFill)
{
}

Corral CorralFinder::FindCorral(const std::vector<std::uint16_t>& boxes, const std::vector<std::int16_t>& occ,
                                const Reach& reach)
{
    const PuzzleAnalysis& an = an_;
    const int n = static_cast<int>(boxes.size());
    auto occupied = [&](int q) { return occ[q] >= 0; };
    region_.assign(an.Size(), -1);
    int regions = 0;
    int bestPushes = 1 << 30;
    bool found = false;
    for (const int start : floorSquares_) {
        if (region_[start] >= 0 || occ[start] >= 0 || reach.Reached(start))
            continue;
        const int id = regions++;
        queue_.assign(1, start);
        region_[start] = id;
        bool work = false;
        inCorral_.assign(n, 0);
        for (std::size_t qi = 0; qi < queue_.size(); ++qi) {
            const int p = queue_[qi];
            work = work || mustFill_[p];
            for (int d = 0; d < 4; ++d) {
                const int q = p + an.Offset(d);
                if (occ[q] >= 0)
                    inCorral_[occ[q]] = 1;
                else if (region_[q] < 0 && !an.Blocked(q) && !reach.Reached(q)) {
                    region_[q] = id;
                    queue_.push_back(q);
                }
            }
        }
        bool valid = true;
        int legal = 0;
        for (int i = 0; i < n && valid; ++i) {
            if (!inCorral_[i])
                continue;
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            work = work || !an.Home(c, b);
            for (int d = 0; d < 4 && valid; ++d) {
                const int stand = b - an.Offset(d);
                const int t = b + an.Offset(d);
                if (an.Blocked(t) || an.Blocked(stand) || an.Dead(c, t))
                    continue; // never a useful push
                if (!reach.Reached(stand)) {
                    // Only from inside the corral, unless another box or region leads there.
                    valid = occ[stand] >= 0 ? inCorral_[occ[stand]] != 0 : region_[stand] == id;
                    continue;
                }
                if (!BoxGoesTo(an, occupied, t))
                    valid = inCorral_[occ[t]] != 0; // a box outside may leave and open the way
                else if (region_[t] != id)
                    valid = false;
                else
                    ++legal;
            }
        }
        if (!valid || !work)
            continue;
        if (legal == 0)
            return Corral::Deadlock;
        if (legal < bestPushes) {
            bestPushes = legal;
            found = true;
            corralBox_ = inCorral_;
        }
    }
    return found ? Corral::Restrict : Corral::None;
}

} // namespace quaderon::solver
