// SPDX-FileCopyrightText: 2027 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/move_search.h"

#include "solver/grid_steps.h"
#include "solver/matching_bound.h"
#include "solver/open_list.h"
#include "solver/search.h"

#include <algorithm>
#include <array>

namespace quaderon::solver {

BoxRoutes::BoxRoutes(const PuzzleAnalysis& an)
    : an_(an), seen_(static_cast<std::size_t>(an.Size()) * 4, 0),
      parent_(static_cast<std::size_t>(an.Size()) * 4, -1), flood_(an.Size()), start_(an.Size())
{
}

int BoxRoutes::Search(const std::vector<std::int16_t>& occ, int c, int from, const Reach& reach, int stopAt)
{
    // Two stamps a run: queued, and done by another state of the same box square and area.
    if (mark_ >= 0xfffffff0u) {
        std::fill(seen_.begin(), seen_.end(), 0);
        mark_ = 0;
    }
    mark_ += 2;
    queue_.clear();
    ends_.clear();
    auto free = [&](int q) { return !an_.Blocked(q) && occ[q] < 0 && !an_.Dead(c, q); };
    for (int d = 0; d < 4; ++d) {
        const int o = an_.Offset(d);
        if (!reach.Reached(from - o) || !free(from + o))
            continue;
        const int st = (from + o) * 4 + d;
        seen_[st] = mark_;
        parent_[st] = -1;
        queue_.push_back(st);
    }
    for (std::size_t qi = 0; qi < queue_.size(); ++qi) {
        const int st = queue_[qi];
        const int s = st / 4;
        const int d = st % 4;
        // A state whose pusher stands where an earlier one of the same box square reached is that one again.
        if (seen_[st] != mark_)
            continue;
        const int area = flood_.Run(an_, s - an_.Offset(d), [&](int q) { return q == s || occ[q] >= 0; });
        if (stopAt >= 0 && s == stopAt / 4 && flood_.Reached(s - an_.Offset(stopAt % 4)))
            return st;
        if (stopAt < 0)
            ends_.push_back({s, d, area});
        for (int d2 = 0; d2 < 4; ++d2) {
            const int o2 = an_.Offset(d2);
            if (d2 != d && flood_.Reached(s - o2))
                seen_[s * 4 + d2] = mark_ + 1; // the same box square and area: done with this one
        }
        for (int d2 = 0; d2 < 4; ++d2) {
            const int o2 = an_.Offset(d2);
            if (!flood_.Reached(s - o2) || !free(s + o2))
                continue;
            const int st2 = (s + o2) * 4 + d2;
            if (seen_[st2] == mark_ || seen_[st2] == mark_ + 1)
                continue;
            seen_[st2] = mark_;
            parent_[st2] = st;
            queue_.push_back(st2);
        }
    }
    return -1;
}

const std::vector<BoxRoutes::End>& BoxRoutes::Run(const std::vector<std::int16_t>& occ, int c, int from,
                                                  const Reach& reach)
{
    Search(occ, c, from, reach, -1);
    return ends_;
}

bool BoxRoutes::Route(const std::vector<std::int16_t>& occ, int c, int from, int pusher, int to, int dir,
                      std::vector<Push>& pushes)
{
    start_.Run(an_, pusher, [&](int q) { return q == from || occ[q] >= 0; });
    int st = Search(occ, c, from, start_, to * 4 + dir);
    if (st < 0)
        return false;
    const std::size_t first = pushes.size();
    for (; st >= 0; st = parent_[st]) {
        const int d = st % 4;
        pushes.push_back({st / 4 - an_.Offset(d), d, 1});
    }
    std::reverse(pushes.begin() + static_cast<std::ptrdiff_t>(first), pushes.end());
    return true;
}

BoxMoveSearch::BoxMoveSearch(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin,
                             long& expanded)
    : SearchBase(ground, opt, begin, expanded), floorParts_(ground.Floor), packing_(ground.Packing),
      corrals_(ground.Corrals), meter_(ground.An, ground.Layout, ground.Packing, ground.Floor)
{
}

PhaseEnd BoxMoveSearch::Run(Clock::time_point deadline, long maxExpanded, std::vector<Push>& pushes)
{
    const PuzzleAnalysis& an = an_;
    PositionTable table(n_ + 1);
    // Per position taken into the tree: its parent, the move that made it (box from, to, the last push's
    // direction), the unadvised moves on its path and its features.
    std::vector<int> parent, weightOf;
    std::vector<std::uint16_t> from, to, pusherAt;
    std::vector<std::uint8_t> dirOf;
    std::vector<Features> featuresOf;
    // A move waiting in the cell of the position it starts from, its key made of the unadvised moves up to
    // it, the lower bound after it and that position.
    struct Move {
        std::uint64_t Key; // CellOrder
        std::uint16_t To, Area;
        std::uint8_t Slot, Dir;
        int Node() const { return CellOrder::Node(Key); }
        bool operator<(const Move& o) const { return Key > o.Key; }
    };
    OpenList<Move> open;

    BoxMaps maps(an.Size());
    std::vector<std::int16_t>& occ = maps.Occ;
    auto occupied = [&](int q) { return occ[q] >= 0; };
    std::vector<std::uint16_t> boxes = start_;
    auto place = [&](bool on) { maps.Place(boxes, layout_, on); };
    Reach reach(an.Size());
    BoxRoutes routes(an);
    MatchingBound bound(an, layout_, pulls_);
    std::vector<std::uint16_t> key, nodeKey;
    auto addNode = [&](int par, int b, int t, int pusherTo, int d, int weight) {
        parent.push_back(par);
        weightOf.push_back(weight);
        from.push_back(static_cast<std::uint16_t>(b));
        to.push_back(static_cast<std::uint16_t>(t));
        pusherAt.push_back(static_cast<std::uint16_t>(pusherTo));
        dirOf.push_back(static_cast<std::uint8_t>(d));
    };
    struct Option {
        Move M;
        int H;
        int Gain[5];
    };
    std::vector<Option> options;
    int solvedNode = -1;
    // Takes the position of `node` (boxes and occ placed) and puts its moves into the open list, each
    // advisor's choice at no cost.
    auto generate = [&](int node) {
        bound.Prepare(nodeKey.data());
        reach.Run(an, pusherAt[node], occupied);
        const Corral corral =
            reach.Count() + n_ < floorParts_.Count() ? corrals_.FindCorral(boxes, occ, reach) : Corral::None;
        if (corral == Corral::Deadlock)
            return;
        const Features before = featuresOf[node];
        options.clear();
        for (int i = 0; i < n_ && solvedNode < 0; ++i) {
            if (corral == Corral::Restrict && !corrals_.InCorral(i))
                continue;
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            occ[b] = -1;
            const auto& ends = routes.Run(occ, c, b, reach);
            occ[b] = static_cast<std::int16_t>(i);
            for (const BoxRoutes::End& end : ends) {
                const int t = end.Square;
                if (t == b && end.Area == nodeKey[n_])
                    continue;
                int nh = t == b ? bound.Child(i, t) : MoveBoxAndBound(an, bound, maps, i, c, b, t);
                const int pusherTo = t - an.Offset(end.Dir);
                if (nh != MatchingBound::Infeasible && t != b && packing_.AllBig() &&
                    (packing_.Room(b) >= 0 || packing_.Room(t) >= 0) &&
                    packing_.ShutOffWrong(occ, pusherTo, floorParts_))
                    nh = MatchingBound::Infeasible;
                if (nh != MatchingBound::Infeasible) {
                    key = boxes;
                    PlaceBox(layout_, key, i, t);
                    key.push_back(static_cast<std::uint16_t>(end.Area));
                    if (!table.Contains(key.data())) {
                        if (nh == 0) {
                            table.Insert(key.data());
                            addNode(node, b, t, pusherTo, end.Dir, weightOf[node]);
                            featuresOf.push_back(before);
                            solvedNode = static_cast<int>(parent.size()) - 1;
                        } else {
                            key.pop_back();
                            const Features after = meter_.Measure(occ, key);
                            options.push_back(
                                {{0, static_cast<std::uint16_t>(t), static_cast<std::uint16_t>(end.Area),
                                  static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(end.Dir)},
                                 nh,
                                 {after.Packed - before.Packed, before.Pieces - after.Pieces,
                                  before.Stuck - after.Stuck, before.OutOfPlan - after.OutOfPlan,
                                  before.Doors - after.Doors}});
                        }
                    }
                }
                maps.Move(i, c, t, b);
                if (solvedNode >= 0)
                    break;
            }
        }
        // Each advisor picks the move that brings its feature furthest, the lower bound breaking ties.
        std::array<int, 5> advised{-1, -1, -1, -1, -1};
        for (int f = 0; f < 5; ++f)
            for (int m = 0; m < static_cast<int>(options.size()); ++m) {
                const Option& o = options[m];
                if (o.Gain[f] <= 0)
                    continue;
                if (advised[f] < 0 || o.Gain[f] > options[advised[f]].Gain[f] ||
                    (o.Gain[f] == options[advised[f]].Gain[f] && o.H < options[advised[f]].H))
                    advised[f] = m;
            }
        const int cell = before.Cell();
        for (int m = 0; m < static_cast<int>(options.size()); ++m) {
            Option& o = options[m];
            const bool free = std::find(advised.begin(), advised.end(), m) != advised.end();
            o.M.Key = CellOrder::Key(weightOf[node] + (free ? 0 : 1), o.H, node);
            open.Push(o.M, cell);
        }
    };

    const int h0 = bound.Prepare(boxes.data());
    if (h0 == MatchingBound::Infeasible)
        return PhaseEnd::Exhausted;
    place(true);
    nodeKey = boxes;
    nodeKey.push_back(static_cast<std::uint16_t>(reach.Run(an, pusher_, occupied)));
    table.Insert(nodeKey.data());
    addNode(-1, 0, 0, pusher_, 0, 0);
    featuresOf.push_back(meter_.Measure(occ, boxes));
    if (h0 == 0)
        solvedNode = 0;
    else
        generate(0);
    place(false);

    const std::size_t perNode = static_cast<std::size_t>(n_ + 1) * 2 + 2 * 4 + 3 * 2 + 1 + sizeof(Features);
    // A position costs far more here than in the searches of single pushes: the clock is read more often.
    RunLimits limits(opt_, begin_, expanded_, stop_, deadline, maxExpanded,
                     std::max(1L, ExpansionsPerClockCheck(an) / 16));
    PhaseEnd stopped = PhaseEnd::Time;
    Move top{};
    while (solvedNode < 0 && open.Pop(top)) {
        if (!limits.Expand(table.Bytes() + table.Size() * perNode + open.Size() * sizeof(Move) * 3 / 2,
                           table.Size(), table.Size() >= CellOrder::MaxNode, stopped))
            return stopped;
        // The move taken: the position it makes joins the tree, and its own moves wait in its cell.
        const int par = top.Node();
        boxes.assign(table.Key(par), table.Key(par) + n_);
        const int slot = top.Slot;
        const int b = boxes[slot];
        key = boxes;
        PlaceBox(layout_, key, slot, top.To);
        key.push_back(top.Area);
        const auto [node, fresh] = table.Insert(key.data());
        if (!fresh)
            continue;
        const int weight = CellOrder::Weight(top.Key);
        addNode(par, b, top.To, top.To - an.Offset(top.Dir), top.Dir, weight);
        nodeKey = key;
        boxes.assign(key.begin(), key.begin() + n_);
        place(true);
        featuresOf.push_back(meter_.Measure(occ, boxes));
        generate(node);
        place(false);
    }
    if (solvedNode < 0)
        return open.Size() == 0 ? PhaseEnd::Exhausted : PhaseEnd::Time;
    // The pushes of each move, found again on the position it was made from.
    std::vector<int> path;
    for (int v = solvedNode; v > 0; v = parent[v])
        path.push_back(v);
    std::reverse(path.begin(), path.end());
    pushes.clear();
    for (int v : path) {
        const std::uint16_t* pk = table.Key(parent[v]);
        boxes.assign(pk, pk + n_);
        place(true);
        const int b = from[v];
        const int slot = occ[b];
        occ[b] = -1;
        const bool ok =
            routes.Route(occ, layout_.ClassOfSlot[slot], b, pusherAt[parent[v]], to[v], dirOf[v], pushes);
        occ[b] = static_cast<std::int16_t>(slot);
        place(false);
        if (!ok)
            return PhaseEnd::Exhausted;
    }
    return PhaseEnd::Found;
}

} // namespace quaderon::solver
