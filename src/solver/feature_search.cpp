// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/feature_search.h"

#include "solver/grid_steps.h"
#include "solver/matching_bound.h"
#include "solver/open_list.h"
#include "solver/search.h"
#include "solver/search_tables.h"

#include <algorithm>

namespace quaderon::solver {

FeatureSearch::FeatureSearch(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin,
                             long& expanded)
    : SearchBase(ground, opt, begin, expanded), floorParts_(ground.Floor), packing_(ground.Packing),
      goalMacros_(ground.Macros), corrals_(ground.Corrals),
      meter_(ground.An, ground.Layout, ground.Packing, ground.Floor, false)
{
}

PhaseEnd FeatureSearch::Run(Clock::time_point deadline, long maxExpanded, std::vector<Push>& pushes)
{
    const PuzzleAnalysis& an = an_;
    PositionTable table(n_ + 1);
    // Per node: how it was reached, its bound, its features and the unadvised moves on its path.
    std::vector<int> parent, hCost, weightOf, macroOf;
    std::vector<std::uint16_t> from, pusherAt;
    std::vector<std::uint8_t> dirOf, countOf;
    std::vector<Features> featuresOf;
    std::vector<std::vector<Push>> macros;
    struct Entry {
        std::uint64_t Key; // CellOrder
        int Node() const { return CellOrder::Node(Key); }
        bool operator<(const Entry& o) const { return Key > o.Key; }
    };
    auto entry = [](int weight, int h, int node) { return Entry{CellOrder::Key(weight, h, node)}; };
    OpenList<Entry> open;

    BoxMaps maps(an.Size());
    std::vector<std::int16_t>& occ = maps.Occ;
    auto occupied = [&](int q) { return occ[q] >= 0; };
    std::vector<std::uint16_t> boxes = start_;
    auto place = [&](bool on) { maps.Place(boxes, layout_, on); };
    Reach reach(an.Size()), normal(an.Size());
    MatchingBound bound(an, layout_, pulls_);
    const int h0 = bound.Prepare(boxes.data());
    if (h0 == MatchingBound::Infeasible)
        return PhaseEnd::Exhausted;
    std::vector<std::uint16_t> key(boxes);
    place(true);
    key.push_back(static_cast<std::uint16_t>(normal.Run(an, pusher_, occupied)));
    featuresOf.push_back(meter_.Measure(occ, boxes));
    place(false);
    table.Insert(key.data());
    parent.push_back(-1);
    hCost.push_back(h0);
    weightOf.push_back(0);
    macroOf.push_back(-1);
    from.push_back(0);
    pusherAt.push_back(static_cast<std::uint16_t>(pusher_));
    dirOf.push_back(0);
    countOf.push_back(0);
    open.Push(entry(0, h0, 0), featuresOf[0].Cell());

    const std::size_t perNode =
        static_cast<std::size_t>(n_ + 1) * 2 + 4 * 4 + 2 * 2 + 2 + sizeof(Features) + 2 * sizeof(Entry);
    std::size_t macroBytes = 0;
    int solvedNode = h0 == 0 ? 0 : -1;
    RunLimits limits(opt_, begin_, expanded_, stop_, deadline, maxExpanded, ExpansionsPerClockCheck(an));
    PhaseEnd stopped = PhaseEnd::Time;
    std::vector<Push> macroPath, advicePath;
    Entry top{};
    while (solvedNode < 0 && open.Pop(top)) {
        const int node = top.Node();
        if (!limits.Expand(table.Bytes() + table.Size() * perNode + macroBytes, table.Size(),
                           table.Size() >= CellOrder::MaxNode, stopped))
            return stopped;

        const std::uint16_t* k = table.Key(node);
        boxes.assign(k, k + n_);
        place(true);
        if (!bound.Recall(node))
            bound.Prepare(k);
        const int lowest = reach.Run(an, pusherAt[node], occupied);
        const Corral corral =
            reach.Count() + n_ < floorParts_.Count() ? corrals_.FindCorral(boxes, occ, reach) : Corral::None;
        if (corral == Corral::Deadlock) {
            place(false);
            continue;
        }
        const Features before = featuresOf[node];
        // Puts the position after the box of slot i went from b to `to` in the table and the open list; the
        // pusher ends on pusherTo after `added` pushes, the first from `stand` in direction d, `count` times
        // in a row; `path` holds the pushes of a whole move, null for one push or a run through a tunnel.
        auto offer = [&](int i, int b, int to, int pusherTo, int d, int count,
                         const std::vector<Push>* path) {
            const int c = layout_.ClassOfSlot[i];
            int nh = MoveBoxAndBound(an, bound, maps, i, c, b, to);
            if (nh != MatchingBound::Infeasible && packing_.AllBig() &&
                (packing_.Room(b) >= 0 || packing_.Room(to) >= 0) &&
                packing_.ShutOffWrong(occ, pusherTo, floorParts_))
                nh = MatchingBound::Infeasible;
            if (nh != MatchingBound::Infeasible) {
                key = boxes;
                const int slotAfter = PlaceBox(layout_, key, i, to);
                const int area = path != nullptr ? normal.Run(an, pusherTo, occupied)
                                                 : floorParts_.AreaAfterPush(reach, lowest, occ, b, to, [&] {
                                                       return normal.Run(an, pusherTo, occupied);
                                                   });
                key.push_back(static_cast<std::uint16_t>(area));
                const auto [child, fresh] = table.Insert(key.data());
                if (fresh) {
                    key.pop_back(); // the boxes as `occ` shows them, for the features
                    const Features after = path != nullptr || count > 1
                                               ? meter_.Measure(occ, key)
                                               : meter_.AfterPush(before, occ, key, b, to);
                    const bool advised = path != nullptr || count > 1 || after.Improves(before);
                    const int weight = std::min(weightOf[node] + (advised ? 0 : 1), CellOrder::MaxWeight);
                    bound.Remember(child, i, slotAfter);
                    parent.push_back(node);
                    hCost.push_back(nh);
                    weightOf.push_back(weight);
                    from.push_back(static_cast<std::uint16_t>(b));
                    pusherAt.push_back(static_cast<std::uint16_t>(pusherTo));
                    dirOf.push_back(static_cast<std::uint8_t>(d));
                    countOf.push_back(static_cast<std::uint8_t>(count));
                    macroOf.push_back(path != nullptr ? static_cast<int>(macros.size()) : -1);
                    featuresOf.push_back(after);
                    if (path != nullptr) {
                        macros.push_back(*path);
                        macroBytes += path->size() * sizeof(Push) + sizeof(std::vector<Push>);
                    }
                    open.Push(entry(weight, nh, child), after.Cell());
                    if (nh == 0)
                        solvedNode = child;
                }
            }
            maps.Move(i, c, to, b);
        };
        for (int i = 0; i < n_ && solvedNode < 0; ++i) {
            if (corral == Corral::Restrict && !corrals_.InCorral(i))
                continue;
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            for (int d = 0; d < 4 && solvedNode < 0; ++d) {
                const int o = an.Offset(d);
                const int stand = b - o;
                if (!reach.Reached(stand) || StepOnGrid(an, occupied, stand, o) != StepOutcome::Push ||
                    an.Dead(c, b + o))
                    continue;
                const int count = TunnelPushes(an, occ, c, b + o, d);
                const int t = b + o * count;
                macroPath.clear();
                if (packing_.RoomNear(b) < 0 && packing_.RoomNear(t) >= 0) {
                    occ[b] = -1;
                    if (goalMacros_.GoalMacro(occ, c, t, d, macroPath))
                        macroPath.insert(macroPath.begin(), Push{b, d, count});
                    occ[b] = static_cast<std::int16_t>(i);
                }
                if (macroPath.empty()) {
                    offer(i, b, t, t - o, d, count, nullptr);
                    continue;
                }
                const Push& last = macroPath.back();
                offer(i, b, last.Box + an.Offset(last.Dir), last.Box, d, count, &macroPath);
            }
        }
        // The packing advisor: a box that can go on its own to the next goal of a room, as one move.
        int adviceSlot = -1;
        if (solvedNode < 0 && goalMacros_.PackingAdvice(boxes, occ, reach, adviceSlot, advicePath)) {
            const Push& first = advicePath.front();
            const Push& last = advicePath.back();
            offer(adviceSlot, first.Box, last.Box + an.Offset(last.Dir), last.Box, first.Dir, 1, &advicePath);
        }
        place(false);
    }
    if (solvedNode < 0)
        return open.Size() == 0 ? PhaseEnd::Exhausted : PhaseEnd::Time;
    UnwindPushes(solvedNode, parent, macroOf, macros, from, dirOf, countOf, pushes);
    return PhaseEnd::Found;
}

} // namespace quaderon::solver
