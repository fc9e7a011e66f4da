// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/packing_order.h"

#include "solver/grid_steps.h"

#include <algorithm>

namespace quaderon::solver {

PackingOrder::PackingOrder(const PuzzleAnalysis& an, const std::vector<std::uint16_t>& start,
                           const std::vector<std::uint8_t>& mustFill)
    : an_(an), start_(start), mustFill_(mustFill), reach_(an.Size())
{
    rank_.assign(an.Size(), -1);
    room_.assign(an.Size(), -1);
    std::vector<std::uint8_t> source(an.Size(), 0);
    for (std::uint16_t b : start_)
        source[b] = 1;
    std::vector<std::uint8_t> filled(an.Size(), 0);
    for (int first = 0; first < an.Size(); ++first) {
        if (!mustFill_[first] || room_[first] >= 0)
            continue;
        const int id = static_cast<int>(roomGoals_.size());
        roomGoals_.emplace_back(1, first);
        room_[first] = id;
        auto& goals = roomGoals_.back();
        for (std::size_t qi = 0; qi < goals.size(); ++qi)
            for (int d = 0; d < 4; ++d) {
                const int q = goals[qi] + an.Offset(d);
                if (mustFill_[q] && room_[q] < 0) {
                    room_[q] = id;
                    goals.push_back(q);
                }
            }
        for (int g : goals)
            filled[g] = 1;
        // The solved position played backwards from each part of the floor next to the room where the
        // pusher may stand at the end: the one that frees the most goals, with the pusher walking to the
        // most pulls, in the fewest waves, decides.
        std::vector<std::vector<int>> waves, tried;
        std::vector<std::uint8_t> area(an.Size(), 0), tested(an.Size(), 0);
        std::size_t bestScore = 0;
        for (int g : goals)
            for (int d = 0; d < 4; ++d) {
                const int q = g + an.Offset(d);
                if (an.Blocked(q) || filled[q] || tested[q])
                    continue;
                reach_.Run(an, q, [&](int r) { return filled[r] != 0; });
                for (int r = 0; r < an.Size(); ++r) {
                    area[r] = reach_.Reached(r) ? 1 : 0;
                    tested[r] = tested[r] || area[r];
                }
                const std::size_t score = Waves(goals, id, source, filled, area, tried);
                if (waves.empty() || score > bestScore ||
                    (score == bestScore && tried.size() < waves.size())) {
                    bestScore = score;
                    waves = tried;
                }
            }
        for (int g : goals)
            filled[g] = 0;
        for (std::size_t w = 0; w < waves.size(); ++w)
            for (int g : waves[w])
                rank_[g] = static_cast<int>(waves.size() - 1 - w);
    }
    // Rooms are planned one by one: packed boxes of one room may shut off a small room that has to be
    // filled first. Boxes packed in the order are taken as walls only where every room is big.
    allBig_ = true;
    for (const auto& goals : roomGoals_)
        allBig_ = allBig_ && goals.size() >= BigRoom;
    roomNear_.assign(an.Size(), -1);
    for (int g = 0; g < an.Size(); ++g)
        if (room_[g] >= 0 && rank_[g] >= 0) {
            roomNear_[g] = room_[g];
            for (int d = 0; d < 4; ++d)
                if (!an.Blocked(g + an.Offset(d)) && roomNear_[g + an.Offset(d)] < 0)
                    roomNear_[g + an.Offset(d)] = room_[g];
        }
}

std::size_t PackingOrder::Waves(const std::vector<int>& goals, int id,
                                const std::vector<std::uint8_t>& source, std::vector<std::uint8_t>& filled,
                                std::vector<std::uint8_t>& area, std::vector<std::vector<int>>& waves)
{
    const PuzzleAnalysis& an = an_;
    auto isFilled = [&](int q) { return filled[q] != 0; };
    waves.clear();
    std::vector<std::uint8_t> seen;
    std::vector<int> left = goals;
    std::size_t freedAll = 0;
    int blind = 0; // waves found without the pusher's walk
    bool walk = true;
    while (!left.empty()) {
        std::vector<int> freed, kept;
        for (int g : left) {
            // Pull a lone box from g. A position is the box's square and the side the pusher stands on
            // after the pull (square * 4 + side).
            seen.assign(static_cast<std::size_t>(an.Size()) * 4, 0);
            queue_.clear();
            bool out = false;
            for (std::size_t qi = 0; qi <= queue_.size() && !out; ++qi) {
                const int t = qi == 0 ? g : queue_[qi - 1] / 4;
                out = source[t] && room_[t] != id;
                if (walk && qi > 0) {
                    const int at = t - an.Offset(queue_[qi - 1] % 4);
                    reach_.Run(an, at, [&](int q) { return q == t || filled[q] != 0; });
                }
                for (int d = 0; d < 4 && !out; ++d) {
                    const int sq = t - an.Offset(d), behind = sq - an.Offset(d);
                    const bool reached = qi == 0 ? area[sq] != 0 : reach_.Reached(sq);
                    if (an.Blocked(sq) || an.Blocked(behind) || filled[sq] || filled[behind] ||
                        (walk && !reached) || seen[sq * 4 + d])
                        continue;
                    seen[sq * 4 + d] = 1;
                    queue_.push_back(sq * 4 + d);
                }
            }
            (out ? freed : kept).push_back(g);
        }
        if (freed.empty() && walk) {
            walk = false;
            ++blind;
            continue;
        }
        if (freed.empty())
            break;
        walk = true;
        for (int g : freed)
            filled[g] = 0;
        freedAll += freed.size();
        // The pusher's part of the floor grows through the goals that came free.
        queue_.clear();
        for (int g : freed)
            for (int d = 0; d < 4; ++d)
                if (area[g + an.Offset(d)] && !area[g]) {
                    area[g] = 1;
                    queue_.push_back(g);
                }
        for (std::size_t qi = 0; qi < queue_.size(); ++qi)
            for (int d = 0; d < 4; ++d) {
                const int q = queue_[qi] + an.Offset(d);
                if (!area[q] && StepOnGrid(an, isFilled, queue_[qi], an.Offset(d)) == StepOutcome::Walk) {
                    area[q] = 1;
                    queue_.push_back(q);
                }
            }
        waves.push_back(std::move(freed));
        left = std::move(kept);
    }
    for (int g : goals)
        filled[g] = 1;
    return freedAll * 256 - std::min(blind, 255);
}

int PackingOrder::NextRank(const std::vector<std::int16_t>& occ, int room, int c) const
{
    int next = -1;
    for (int g : roomGoals_[room])
        if (occ[g] < 0 && rank_[g] >= 0 && (c < 0 || an_.Home(c, g)) && (next < 0 || rank_[g] < next))
            next = rank_[g];
    return next;
}

int PackingOrder::Packed(const std::vector<std::int16_t>& occ) const
{
    int packed = 0;
    for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
        const int next = NextRank(occ, static_cast<int>(room));
        for (int g : roomGoals_[room])
            packed += occ[g] >= 0 && (next < 0 || rank_[g] <= next);
    }
    return packed;
}

int PackingOrder::OutOfOrder(const std::vector<std::int16_t>& occ) const
{
    int penalty = 0;
    for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
        const int next = NextRank(occ, static_cast<int>(room));
        for (int g : roomGoals_[room])
            penalty += occ[g] >= 0 && next >= 0 && rank_[g] > next;
    }
    return penalty;
}

bool PackingOrder::ShutOffWrong(const std::vector<std::int16_t>& occ, int pusher, FloorParts& floor)
{
    const PuzzleAnalysis& an = an_;
    if (packedWall_.size() != static_cast<std::size_t>(an.Size()))
        packedWall_.assign(an.Size(), 0);
    wallGoals_.clear();
    for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
        const int next = NextRank(occ, static_cast<int>(room));
        for (int g : roomGoals_[room])
            if (occ[g] >= 0 && rank_[g] >= 0 && (next < 0 || rank_[g] <= next)) {
                packedWall_[g] = 1;
                wallGoals_.push_back(g);
            }
    }
    if (wallGoals_.empty())
        return false;
    int boxes = 0, goals = 0;
    bool work = false, withPusher = false;
    const bool wrong =
        floor.ForEachPart([&](int q) { return !packedWall_[q]; },
                          [&](int p) {
                              boxes += occ[p] >= 0;
                              goals += an.IsGoal(p);
                              work = work || (occ[p] >= 0 && !an.IsGoal(p)) || (mustFill_[p] && occ[p] < 0);
                              withPusher = withPusher || p == pusher;
                          },
                          [&] {
                              const bool wrong = boxes > goals || (work && !withPusher);
                              boxes = goals = 0;
                              work = withPusher = false;
                              return wrong;
                          });
    for (int g : wallGoals_)
        packedWall_[g] = 0;
    return wrong;
}

} // namespace quaderon::solver
