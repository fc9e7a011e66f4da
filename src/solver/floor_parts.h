// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/grid_steps.h"
#include "solver/search_tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// The free floor of a position and the pusher's area in it: the pieces the boxes cut the floor into, and
// the area after a push worked out from the one before. `occ` holds, per padded square, the slot of the box
// there or -1.
class FloorParts {
public:
    explicit FloorParts(const PuzzleAnalysis& an);

    // The squares that are not wall, and how many.
    const std::vector<int>& Squares() const { return floorSquares_; }
    int Count() const { return static_cast<int>(floorSquares_.size()); }

    // Pieces the free floor falls into, the boxes standing as walls.
    int Pieces(const std::vector<std::int16_t>& occ);

    // Pieces of free floor after one push from `from` to `to` (`occ` showing it), from the count before;
    // counted afresh when the squares round them leave it open.
    int PiecesAfterPush(int before, const std::vector<std::int16_t>& occ, int from, int to);

    // Floods the parts of the floor made of the squares `open` lets through, one after the other: `visit`
    // sees every square of a part, then `done` is asked whether to stop there. True when it stopped.
    template <typename Open, typename Visit, typename Done>
    bool ForEachPart(Open open, Visit visit, Done done)
    {
        const PuzzleAnalysis& an = an_;
        NewAreaMark();
        for (const int start : floorSquares_) {
            if (areaSeen_[start] == areaMark_ || !open(start))
                continue;
            areaSeen_[start] = areaMark_;
            areaQueue_.assign(1, start);
            for (std::size_t qi = 0; qi < areaQueue_.size(); ++qi) {
                const int p = areaQueue_[qi];
                visit(p);
                for (int d = 0; d < 4; ++d) {
                    const int q = p + an.Offset(d);
                    if (areaSeen_[q] != areaMark_ && !an.Blocked(q) && open(q)) {
                        areaSeen_[q] = areaMark_;
                        areaQueue_.push_back(q);
                    }
                }
            }
            if (done())
                return true;
        }
        return false;
    }

    // The lowest square of the pusher's area after a box went from `from` to `to` in one line, `occ`
    // already showing it, worked out from the area before (`reach`, its lowest square `lowest`): that area
    // loses `to` and gains what opens up behind the box. When `to` was its lowest square or may have been
    // the only link between parts of it, `full` works the area out from scratch.
    template <typename Full>
    int AreaAfterPush(const Reach& reach, int lowest, const std::vector<std::int16_t>& occ, int from, int to,
                      Full full)
    {
        const PuzzleAnalysis& an = an_;
        auto open = [&](int q) { return !an.Blocked(q) && occ[q] < 0; };
        auto occupied = [&](int q) { return occ[q] >= 0; };
        if (reach.Reached(to) && (to == lowest || OpenRuns(open, to) > 1))
            return full();
        // The squares the moved box shut off before, joined through the square it left.
        NewAreaMark();
        areaQueue_.assign(1, from);
        areaSeen_[from] = areaMark_;
        int low = std::min(lowest, from);
        for (std::size_t qi = 0; qi < areaQueue_.size(); ++qi)
            for (int d = 0; d < 4; ++d) {
                const int q = areaQueue_[qi] + an.Offset(d);
                if (areaSeen_[q] == areaMark_ || reach.Reached(q) ||
                    StepOnGrid(an, occupied, areaQueue_[qi], an.Offset(d)) != StepOutcome::Walk)
                    continue;
                areaSeen_[q] = areaMark_;
                low = std::min(low, q);
                areaQueue_.push_back(q);
            }
        return low;
    }

    // The runs of open squares in the ring of eight round `sq` that hold one of its four sides: how many
    // pieces its open sides fall into nearby. One run means they are joined whatever `sq` holds.
    template <typename Open> int OpenRuns(Open open, int sq) const
    {
        const int up = an_.Offset(1), right = an_.Offset(2);
        const int ring[8] = {up, up + right, right, right - up, -up, -up - right, -right, -right + up};
        int shut = -1;
        for (int k = 0; k < 8 && shut < 0; ++k)
            if (!open(sq + ring[k]))
                shut = k;
        if (shut < 0)
            return 1;
        int runs = 0;
        bool side = false;
        for (int step = 1; step <= 8; ++step) {
            const int k = (shut + step) % 8;
            if (open(sq + ring[k])) {
                side = side || k % 2 == 0;
            } else {
                runs += side;
                side = false;
            }
        }
        return runs;
    }

private:
    // A fresh mark for areaSeen_.
    void NewAreaMark()
    {
        ++areaMark_;
        if (areaSeen_.size() != static_cast<std::size_t>(an_.Size()))
            areaSeen_.assign(an_.Size(), 0);
    }

    const PuzzleAnalysis& an_;
    std::vector<int> floorSquares_;
    std::vector<int> areaQueue_;
    std::vector<std::uint32_t> areaSeen_;
    std::uint32_t areaMark_ = 0;
};

} // namespace quaderon::solver
