// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/search.h"

#include "solver/grid_steps.h"
#include "solver/matching_bound.h"
#include "solver/open_list.h"
#include "solver/search_tables.h"

#include <algorithm>
#include <utility>

namespace quaderon::solver {

Search::Search(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin, long& expanded)
    : SearchBase(ground, opt, begin, expanded), floorParts_(ground.Floor), packing_(ground.Packing),
      goalMacros_(ground.Macros), corrals_(ground.Corrals)
{
}

PhaseEnd Search::Run(const SearchMode& mode, Clock::time_point deadline, std::vector<Push>& pushes)
{
    pruned_ = false;
    const PuzzleAnalysis& an = an_;
    PositionTable table(n_ + 1);
    std::vector<int> parent, gCost, moves, hCost;
    std::vector<std::uint16_t> from, pusherAt;
    std::vector<std::uint8_t> dirOf, countOf, closed;
    std::vector<int> macroOf; // index into macros_ of a child made by a goal macro, or -1
    macros_.clear();
    struct Entry {
        int F, G, Moves, Node;
        bool operator<(const Entry& o) const
        {
            if (F != o.F)
                return F > o.F;
            if (G != o.G)
                return G < o.G;
            return Moves > o.Moves;
        }
    };
    OpenList<Entry> open;
    std::vector<std::int16_t> packedOf; // per node, when cells are kept
    std::vector<std::uint8_t> piecesOf;
    std::vector<int> weightOf;
    int solvedNode = -1;

    BoxMaps maps(an.Size());
    std::vector<std::int16_t>& occ = maps.Occ; // slot of the box on a square
    auto occupied = [&](int q) { return occ[q] >= 0; };
    auto place = [&](const std::vector<std::uint16_t>& boxes, bool on) { maps.Place(boxes, layout_, on); };
    Reach reach(an.Size()), normal(an.Size());

    std::vector<std::uint16_t> boxes = start_;
    MatchingBound bound(an, layout_, pulls_);
    const int h0 = bound.Prepare(boxes.data());
    if (h0 == MatchingBound::Infeasible)
        return PhaseEnd::Exhausted;
    std::vector<std::uint16_t> key(boxes);
    place(boxes, true);
    key.push_back(static_cast<std::uint16_t>(normal.Run(an, pusher_, occupied)));
    place(boxes, false);
    table.Insert(key.data());
    parent.push_back(-1);
    gCost.push_back(0);
    moves.push_back(0);
    hCost.push_back(h0);
    from.push_back(0);
    pusherAt.push_back(static_cast<std::uint16_t>(pusher_));
    dirOf.push_back(0);
    countOf.push_back(0);
    macroOf.push_back(-1);
    closed.push_back(0);
    if (mode.Features) {
        place(boxes, true);
        packedOf.push_back(static_cast<std::int16_t>(packing_.Packed(occ)));
        piecesOf.push_back(static_cast<std::uint8_t>(floorParts_.Pieces(occ)));
        place(boxes, false);
        weightOf.push_back(0);
        open.Push({h0, 0, 0, 0}, CellOf(packedOf[0], piecesOf[0]));
    } else {
        open.Push({h0 * mode.Weight10, 0, 0, 0}, 0);
    }

    const std::size_t perNode = static_cast<std::size_t>(n_ + 1) * 2 + 5 * 4 + 2 * 2 + 3 + 2 * sizeof(Entry);
    int goalNode = -1;
    RunLimits limits(opt_, begin_, expanded_, stop_, deadline, mode.MaxExpanded, ExpansionsPerClockCheck(an),
                     cut_, mode.Proving);
    PhaseEnd stopped = PhaseEnd::Time;
    Entry top{};
    while (solvedNode < 0 && open.Pop(top)) {
        const int node = top.Node;
        if (closed[node] || top.G != gCost[node] || top.Moves != moves[node])
            continue;
        closed[node] = 1;
        if (hCost[node] == 0) {
            goalNode = node;
            break;
        }
        if (!limits.Expand(table.Bytes() + table.Size() * perNode + open.Size() * sizeof(Entry), table.Size(),
                           false, stopped))
            return stopped;

        const std::uint16_t* k = table.Key(node);
        boxes.assign(k, k + n_);
        place(boxes, true);
        if (!bound.Recall(node))
            bound.Prepare(k);
        const int lowest = reach.Run(an, pusherAt[node], occupied);
        // A corral (only where some floor is out of the pusher's reach) that can never change is a
        // deadlock in any search; leaving out the pushes outside a corral keeps a solution but may lose
        // the shortest.
        Corral corral =
            reach.Count() + n_ < floorParts_.Count() ? corrals_.FindCorral(boxes, occ, reach) : Corral::None;
        if (corral == Corral::Restrict && !mode.Corrals)
            corral = Corral::None;
        pruned_ = pruned_ || corral == Corral::Restrict;
        if (corral == Corral::Deadlock) {
            place(boxes, false);
            continue;
        }
        // Puts the position after the box of slot i went from b to `to` in the table and the open list:
        // the pusher ends on pusherTo after `added` pushes, the first made from `stand` in direction d,
        // `count` times; `path` holds the pushes of a macro, null for one push or a run in a tunnel.
        auto offer = [&](int i, int b, int to, int pusherTo, int added, int stand, int d, int count,
                         const std::vector<Push>* path) {
            const int c = layout_.ClassOfSlot[i];
            const bool viaMacro = path != nullptr;
            int nh = MoveBoxAndBound(an, bound, maps, i, c, b, to);
            // Only a push onto or off a goal of a room changes the floor its packed boxes shut off.
            if (nh != MatchingBound::Infeasible && mode.Features && mode.Packing && packing_.AllBig() &&
                (packing_.Room(b) >= 0 || packing_.Room(to) >= 0) &&
                packing_.ShutOffWrong(occ, pusherTo, floorParts_)) {
                nh = MatchingBound::Infeasible;
                pruned_ = true;
            }
            if (nh != MatchingBound::Infeasible) {
                key = boxes;
                const int slotAfter = PlaceBox(layout_, key, i, to);
                const int area = viaMacro ? normal.Run(an, pusherTo, occupied)
                                          : floorParts_.AreaAfterPush(reach, lowest, occ, b, to, [&] {
                                                return normal.Run(an, pusherTo, occupied);
                                            });
                key.push_back(static_cast<std::uint16_t>(area));
                const auto [child, fresh] = table.Insert(key.data());
                const int ng = gCost[node] + added;
                const int nm = moves[node] + reach.Dist(stand) + added;
                const int macro = viaMacro ? static_cast<int>(macros_.size()) : -1;
                bool queue = true;
                if (fresh) {
                    bound.Remember(child, i, slotAfter);
                    parent.push_back(node);
                    gCost.push_back(ng);
                    moves.push_back(nm);
                    hCost.push_back(nh);
                    from.push_back(static_cast<std::uint16_t>(b));
                    pusherAt.push_back(static_cast<std::uint16_t>(pusherTo));
                    dirOf.push_back(static_cast<std::uint8_t>(d));
                    countOf.push_back(static_cast<std::uint8_t>(count));
                    macroOf.push_back(macro);
                    closed.push_back(0);
                } else if (!mode.Features && !closed[child] &&
                           (ng < gCost[child] || (ng == gCost[child] && nm < moves[child]))) {
                    parent[child] = node;
                    gCost[child] = ng;
                    moves[child] = nm;
                    from[child] = static_cast<std::uint16_t>(b);
                    pusherAt[child] = static_cast<std::uint16_t>(pusherTo);
                    dirOf[child] = static_cast<std::uint8_t>(d);
                    countOf[child] = static_cast<std::uint8_t>(count);
                    macroOf[child] = macro;
                } else {
                    queue = false;
                }
                if (queue && viaMacro)
                    macros_.push_back(*path);
                if (queue && mode.Features) {
                    const int packed = packing_.Packed(occ);
                    const int pieces = viaMacro || count > 1
                                           ? floorParts_.Pieces(occ)
                                           : floorParts_.PiecesAfterPush(piecesOf[node], occ, b, to);
                    const bool advised =
                        viaMacro || packed > packedOf[node] || pieces < piecesOf[node] || nh < hCost[node];
                    const int weight = std::min(weightOf[node] + (advised ? 0 : 1), 30000);
                    packedOf.push_back(static_cast<std::int16_t>(packed));
                    piecesOf.push_back(static_cast<std::uint8_t>(std::min(pieces, 255)));
                    weightOf.push_back(weight);
                    // One queue of the cell puts the fewest unadvised pushes first, the other the lowest
                    // bound.
                    const int cell = CellOf(packed, pieces);
                    if (!mode.BoundOnly)
                        open.Push({weight * 65536 + std::min(nh, 65535), ng, nm, child}, cell, 0);
                    open.Push({std::min(nh, 32767) * 65536 + weight, ng, nm, child}, cell, 1);
                    if (nh == 0)
                        solvedNode = child;
                } else if (queue) {
                    const int penalty = mode.Packing ? packing_.PackingPenalty(occ) : 0;
                    open.Push({ng * 10 + (nh + penalty) * mode.Weight10, ng, nm, child}, 0);
                }
            }
            maps.Move(i, c, to, b);
        };
        for (int i = 0; i < n_; ++i) {
            if (corral == Corral::Restrict && !corrals_.InCorral(i))
                continue;
            const int b = boxes[i];
            const int c = layout_.ClassOfSlot[i];
            for (int d = 0; d < 4; ++d) {
                const int o = an.Offset(d);
                const int stand = b - o;
                int t = b + o;
                if (!reach.Reached(stand) || StepOnGrid(an, occupied, stand, o) != StepOutcome::Push ||
                    an.Dead(c, t))
                    continue;
                const int count = mode.Tunnels ? TunnelPushes(an, occ, c, t, d) : 1;
                t = b + o * count;
                pruned_ = pruned_ || count > 1; // the squares passed in the tunnel are left out
                // A goal macro takes the place of the plain push: quicker, but it may lose the way.
                macroPath_.clear();
                if (mode.Packing && packing_.RoomNear(b) < 0 && packing_.RoomNear(t) >= 0) {
                    occ[b] = -1;
                    if (goalMacros_.GoalMacro(occ, c, t, d, macroPath_))
                        macroPath_.insert(macroPath_.begin(), Push{b, d, count});
                    occ[b] = static_cast<std::int16_t>(i);
                }
                if (macroPath_.empty()) {
                    offer(i, b, t, t - o, count, stand, d, count, nullptr);
                    continue;
                }
                pruned_ = true;
                const Push& last = macroPath_.back();
                offer(i, b, last.Box + an.Offset(last.Dir), last.Box,
                      count + static_cast<int>(macroPath_.size()) - 1, stand, d, count, &macroPath_);
            }
        }
        // The packing advisor: a box that can go on its own to the next goal of a room, as one move.
        int adviceSlot = -1;
        if (mode.Features && mode.Packing &&
            goalMacros_.PackingAdvice(boxes, occ, reach, adviceSlot, advicePath_)) {
            const Push& first = advicePath_.front();
            const Push& last = advicePath_.back();
            offer(adviceSlot, first.Box, last.Box + an.Offset(last.Dir), last.Box,
                  static_cast<int>(advicePath_.size()), first.Box - an.Offset(first.Dir), first.Dir, 1,
                  &advicePath_);
        }
        place(boxes, false);
    }
    if (solvedNode >= 0)
        goalNode = solvedNode;
    if (goalNode < 0)
        return PhaseEnd::Exhausted;
    UnwindPushes(goalNode, parent, macroOf, macros_, from, dirOf, countOf, pushes);
    return PhaseEnd::Found;
}

void UnwindPushes(int end, const std::vector<int>& parent, const std::vector<int>& macroOf,
                  const std::vector<std::vector<Push>>& macros, const std::vector<std::uint16_t>& from,
                  const std::vector<std::uint8_t>& dirOf, const std::vector<std::uint8_t>& countOf,
                  std::vector<Push>& pushes)
{
    pushes.clear();
    for (int v = end; parent[v] >= 0; v = parent[v]) {
        if (macroOf[v] >= 0)
            pushes.insert(pushes.end(), macros[macroOf[v]].rbegin(), macros[macroOf[v]].rend());
        else
            pushes.push_back({from[v], dirOf[v], countOf[v]});
    }
    std::reverse(pushes.begin(), pushes.end());
}

int TunnelPushes(const PuzzleAnalysis& an, const std::vector<std::int16_t>& occ, int c, int to, int d)
{
    const int o = an.Offset(d);
    auto occupied = [&](int q) { return occ[q] >= 0; };
    const int side1 = an.Offset((d + 1) & 3), side2 = an.Offset((d + 3) & 3);
    auto narrow = [&](int sq) { return an.Blocked(sq + side1) && an.Blocked(sq + side2); };
    int count = 1;
    int box = to;
    while (count < 250 && !an.IsGoal(box) && narrow(box) && narrow(box - o)) {
        const int next = box + o;
        if (!BoxGoesTo(an, occupied, next) || an.Dead(c, next))
            break;
        box = next;
        ++count;
    }
    return count;
}

int PlaceBox(const BoxLayout& layout, std::vector<std::uint16_t>& boxes, int i, int to)
{
    boxes[i] = static_cast<std::uint16_t>(to);
    const int lo = layout.SegmentBegin[i], hi = layout.SegmentEnd[i];
    while (i > lo && boxes[i - 1] > boxes[i]) {
        std::swap(boxes[i - 1], boxes[i]);
        --i;
    }
    while (i + 1 < hi && boxes[i + 1] < boxes[i]) {
        std::swap(boxes[i + 1], boxes[i]);
        ++i;
    }
    return i;
}

} // namespace quaderon::solver
