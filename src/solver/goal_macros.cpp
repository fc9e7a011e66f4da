// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/goal_macros.h"

#include "solver/grid_steps.h"

#include <algorithm>

namespace quaderon::solver {

GoalMacros::GoalMacros(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
                       const PackingOrder& order)
    : an_(an), layout_(layout), pulls_(pulls), order_(order), macroReach_(an.Size())
{
}

bool GoalMacros::GoalMacro(const std::vector<std::int16_t>& occ, int c, int at, int d,
                           std::vector<Push>& path)
{
    const int room = order_.RoomNear(at);
    const int next = order_.NextRank(occ, room, c);
    if (next < 0 || (order_.Room(at) == room && order_.Rank(at) == next))
        return false;
    StartMacro();
    macroQueue_.assign(1, at * 4 + d);
    macroSeen_[at * 4 + d] = macroMark_;
    macroFrom_[at * 4 + d] = -1;
    return MacroSearch(occ, c, room, next, MacroStates, false, path);
}

bool GoalMacros::PackingAdvice(const std::vector<std::uint16_t>& boxes, std::vector<std::int16_t>& occ,
                               const Reach& reach, int& slot, std::vector<Push>& path)
{
    const PuzzleAnalysis& an = an_;
    auto occupied = [&](int q) { return occ[q] >= 0; };
    for (std::size_t room = 0; room < order_.Rooms(); ++room) {
        candidates_.clear();
        // The boxes are sorted by class: the next goals of a class are looked up once. Boxes on goals of
        // the room are no candidates, so moving one away leaves its class's next goal as it is.
        nextOfClass_.resize(an.ClassCount());
        int classDone = -1;
        nextGoals_.clear();
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            if (c != classDone) {
                classDone = c;
                nextGoals_.clear();
                const int next = order_.NextRank(occ, static_cast<int>(room), c);
                nextOfClass_[c] = next;
                for (int g : order_.RoomGoals(room))
                    if (next >= 0 && order_.Rank(g) == next && occ[g] < 0 && an.Home(c, g))
                        nextGoals_.push_back(pulls_.IndexOf[g]);
            }
            if (order_.Room(b) == static_cast<int>(room))
                continue;
            int nearest = PuzzleAnalysis::Far;
            for (int idx : nextGoals_)
                nearest = std::min<int>(nearest, pulls_.From[idx][b]);
            if (nearest != PuzzleAnalysis::Far)
                candidates_.push_back({nearest, i});
        }
        std::sort(candidates_.begin(), candidates_.end());
        // Boxes the pusher cannot push at all do not count against the boxes tried.
        std::size_t tried = 0;
        for (std::size_t k = 0; k < candidates_.size() && tried < AdviceBoxes; ++k) {
            const int i = candidates_[k].second;
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            StartMacro();
            macroQueue_.clear();
            for (int e = 0; e < 4; ++e) {
                const int stand = b - an.Offset(e), to = b + an.Offset(e);
                if (!reach.Reached(stand) || !BoxGoesTo(an, occupied, to) || an.Dead(c, to))
                    continue;
                macroQueue_.push_back(to * 4 + e);
                macroSeen_[to * 4 + e] = macroMark_;
                macroFrom_[to * 4 + e] = -1;
            }
            if (macroQueue_.empty())
                continue;
            ++tried;
            occ[b] = -1;
            const int next = nextOfClass_[c];
            const bool found = LoneBoxMayReach(occ, c, static_cast<int>(room), next) &&
                               MacroSearch(occ, c, static_cast<int>(room), next, AdviceStates, true, path);
            occ[b] = static_cast<std::int16_t>(i);
            if (found) {
                slot = i;
                return true;
            }
        }
    }
    return false;
}

void GoalMacros::StartMacro()
{
    if (macroSeen_.size() != static_cast<std::size_t>(an_.Size()) * 4) {
        macroSeen_.assign(static_cast<std::size_t>(an_.Size()) * 4, 0);
        macroFrom_.assign(macroSeen_.size(), -1);
    }
    ++macroMark_;
}

bool GoalMacros::MacroSearch(const std::vector<std::int16_t>& occ, int c, int room, int next,
                             std::size_t limit, bool withStarts, std::vector<Push>& path)
{
    const PuzzleAnalysis& an = an_;
    auto occupied = [&](int q) { return occ[q] >= 0; };
    auto target = [&](int sq) {
        return order_.Room(sq) == room && order_.Rank(sq) == next && an.Home(c, sq);
    };
    auto trace = [&](int after) {
        path.clear();
        for (int st = after; st >= 0 && (withStarts || macroFrom_[st] >= 0); st = macroFrom_[st])
            path.push_back({st / 4 - an.Offset(st % 4), st % 4, 1});
        std::reverse(path.begin(), path.end());
        return true;
    };
    if (withStarts)
        for (int state : macroQueue_)
            if (target(state / 4))
                return trace(state);
    // From given starts the nearest position to a goal goes first: one way is enough, not the shortest.
    targets_.clear();
    if (withStarts)
        for (int g : order_.RoomGoals(room))
            if (target(g) && occ[g] < 0)
                targets_.push_back(pulls_.IndexOf[g]);
    auto nearness = [&](int sq) {
        int best = PuzzleAnalysis::Far;
        for (int idx : targets_)
            best = std::min<int>(best, pulls_.From[idx][sq]);
        return best;
    };
    macroOpen_ = {};
    macroArrival_ = 0;
    for (int state : macroQueue_)
        macroOpen_.push({withStarts ? nearness(state / 4) : 0, macroArrival_++, state});
    std::size_t looked = 0;
    while (!macroOpen_.empty() && looked++ < limit) {
        const int state = macroOpen_.top().State;
        macroOpen_.pop();
        const int sq = state / 4;
        macroReach_.Run(an, sq - an.Offset(state % 4), [&](int q) { return occ[q] >= 0 || q == sq; });
        for (int e = 0; e < 4; ++e) {
            const int stand = sq - an.Offset(e), to = sq + an.Offset(e);
            const int after = to * 4 + e;
            if (!macroReach_.Reached(stand) || !BoxGoesTo(an, occupied, to) || an.Dead(c, to) ||
                macroSeen_[after] == macroMark_)
                continue;
            macroSeen_[after] = macroMark_;
            macroFrom_[after] = state;
            if (target(to))
                return trace(after);
            // Breadth first when no nearness is given: the order of arrival decides.
            macroOpen_.push({withStarts ? nearness(to) : 0, macroArrival_++, after});
        }
    }
    return false;
}

bool GoalMacros::LoneBoxMayReach(const std::vector<std::int16_t>& occ, int c, int room, int next)
{
    const PuzzleAnalysis& an = an_;
    auto occupied = [&](int q) { return occ[q] >= 0; };
    auto free = [&](int q) { return SquareOnGrid(an, occupied, q) == StepSquare::Free; };
    ++areaMark_;
    if (areaSeen_.size() != static_cast<std::size_t>(an.Size()))
        areaSeen_.assign(an.Size(), 0);
    areaQueue_.clear();
    for (int state : macroQueue_)
        if (areaSeen_[state / 4] != areaMark_) {
            areaSeen_[state / 4] = areaMark_;
            areaQueue_.push_back(state / 4);
        }
    for (std::size_t qi = 0; qi < areaQueue_.size(); ++qi) {
        const int sq = areaQueue_[qi];
        if (order_.Room(sq) == room && order_.Rank(sq) == next && an.Home(c, sq))
            return true;
        for (int e = 0; e < 4; ++e) {
            const int to = sq + an.Offset(e);
            if (areaSeen_[to] == areaMark_ || !BoxGoesTo(an, occupied, to) || !free(sq - an.Offset(e)) ||
                an.Dead(c, to))
                continue;
            areaSeen_[to] = areaMark_;
            areaQueue_.push_back(to);
        }
    }
    return false;
}

} // namespace quaderon::solver
