// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/solver.h"

#include "core/search_tables.h"
#include "core/step_rule.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <queue>
#include <system_error>
#include <thread>

namespace quaderon {

namespace {

constexpr char WalkLetters[4] = {'l', 'u', 'r', 'd'};
constexpr char PushLetters[4] = {'L', 'U', 'R', 'D'};
using Clock = std::chrono::steady_clock;

struct Push {
    int Box; // padded square of the box before the push
    int Dir;
    int Count = 1; // pushes in a row in that direction
};

// The boxes in search order: sorted by class, then by square inside each class, so that interchangeable
// boxes give one key.
struct BoxLayout {
    std::vector<int> ClassOfSlot;
    std::vector<int> SegmentBegin; // per slot: first slot of its class
    std::vector<int> SegmentEnd;
};

enum class PhaseEnd { Found, Exhausted, Time, Memory, Cancelled };

// Pushes a lone box needs from every square to `goal`; Far where it never gets there.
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

// For every goal in the pusher's area, the pushes a lone box needs from each square to it: worked out once
// per solve and shared by the bound of every search run and by the packing advisor.
struct GoalPulls {
    explicit GoalPulls(const PuzzleAnalysis& an) : IndexOf(an.Size(), -1)
    {
        for (int sq = 0; sq < an.Size(); ++sq)
            for (int c = 0; c < an.ClassCount(); ++c)
                if (an.Home(c, sq) && an.InArea(sq)) {
                    IndexOf[sq] = static_cast<int>(From.size());
                    From.push_back(PullDistances(an, sq));
                }
    }
    std::vector<int> IndexOf;                     // per square: index into From of its goal, or -1
    std::vector<std::vector<std::uint16_t>> From; // per goal: pushes from every square
};

// The fewest pushes that bring every box to its own goal of its class, each box pushed as if alone: a
// minimum-cost matching of boxes to goals. It never overestimates and changes by at most one per push.
// Solved once per expanded position (Prepare); the position after one push then costs a single
// augmenting path (Child).
class MatchingBound {
public:
    static constexpr int Infeasible = -1;

    MatchingBound(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls)
        : layout_(layout), pulls_(pulls)
    {
        goals_.resize(an.ClassCount());
        for (int sq = 0; sq < an.Size(); ++sq)
            for (int c = 0; c < an.ClassCount(); ++c)
                if (an.Home(c, sq) && an.InArea(sq))
                    goals_[c].push_back(pulls.IndexOf[sq]);
        state_.resize(an.ClassCount());
        const std::size_t side = pulls.From.size() + 1;
        const std::size_t bytes = (side * side + 4 * side) * sizeof(int) + sizeof(Kept);
        kept_.resize(std::clamp<std::size_t>(KeptBytes / bytes, 256, 4096));
    }

    // The bound for boxes in slot order, or Infeasible when some boxes cannot all find a goal. Keeps the
    // matching for Child.
    int Prepare(const std::uint16_t* boxes)
    {
        const int n = static_cast<int>(layout_.ClassOfSlot.size());
        total_ = 0;
        for (int i = 0; i < n;) {
            const int c = layout_.ClassOfSlot[i];
            const int end = layout_.SegmentEnd[i];
            Assignment& a = state_[c];
            const int cols = static_cast<int>(goals_[c].size());
            a.Rows = end - i;
            if (a.Rows > cols)
                return Infeasible;
            a.Cols = cols;
            a.C.assign(static_cast<std::size_t>(cols + 1) * (cols + 1), 0);
            for (int r = 1; r <= a.Rows; ++r)
                FillRow(a, goals_[c], r, boxes[i + r - 1]);
            a.U.assign(cols + 1, 0);
            a.V.assign(cols + 1, 0);
            a.P.assign(cols + 1, 0);
            for (int r = 1; r <= cols; ++r)
                AddRow(a, r);
            a.Cost = Cost(a);
            if (a.Cost >= Big)
                return Infeasible;
            total_ += a.Cost;
            i = end;
        }
        return total_;
    }

    // The bound after the box of `slot` (in the prepared position) moved to `square`.
    int Child(int slot, int square)
    {
        const int c = layout_.ClassOfSlot[slot];
        const int row = slot - layout_.SegmentBegin[slot] + 1;
        scratch_ = state_[c];
        Assignment& a = scratch_;
        for (std::size_t j = 1; j < a.P.size(); ++j)
            if (a.P[j] == row)
                a.P[j] = 0;
        FillRow(a, goals_[c], row, square);
        a.U[row] = std::numeric_limits<int>::max();
        for (int j = 1; j <= a.Cols; ++j)
            a.U[row] = std::min(a.U[row], a.C[row * (a.Cols + 1) + j] - a.V[j]);
        AddRow(a, row);
        a.Cost = Cost(a);
        return a.Cost >= Big ? Infeasible : total_ - state_[c].Cost + a.Cost;
    }

    // Keeps the matching of the last Child for the position it made (node), the moved box's row now in
    // its slot there: when that position is expanded soon after, as in a greedy dive, Recall spares the
    // full Prepare. Only for boxes of one class.
    void Remember(int node, int slot, int slotAfter)
    {
        if (state_.size() != 1)
            return;
        Kept& kept = kept_[static_cast<std::size_t>(node) % kept_.size()];
        kept.Node = node;
        const Assignment& from = scratch_;
        Assignment& to = kept.Matching;
        const int r0 = slot + 1, r1 = slotAfter + 1;
        auto moved = [&](int row) {
            if (row == r0)
                return r1;
            if (r0 < r1 && row > r0 && row <= r1)
                return row - 1;
            if (r1 < r0 && row >= r1 && row < r0)
                return row + 1;
            return row;
        };
        const int width = from.Cols + 1;
        to.Rows = from.Rows;
        to.Cols = from.Cols;
        to.Cost = from.Cost;
        to.C.resize(from.C.size());
        to.U.resize(from.U.size());
        for (int r = 0; r < width; ++r) {
            const int after = r == 0 ? 0 : moved(r);
            std::copy(from.C.begin() + r * width, from.C.begin() + (r + 1) * width,
                      to.C.begin() + after * width);
            to.U[after] = from.U[r];
        }
        to.V = from.V;
        to.P.resize(from.P.size());
        for (int j = 0; j < width; ++j)
            to.P[j] = from.P[j] == 0 ? 0 : moved(from.P[j]);
    }

    // Takes the kept matching of a position as the prepared one; false when it is gone.
    bool Recall(int node)
    {
        if (state_.size() != 1)
            return false;
        const Kept& kept = kept_[static_cast<std::size_t>(node) % kept_.size()];
        if (kept.Node != node)
            return false;
        state_[0] = kept.Matching;
        total_ = kept.Matching.Cost;
        return true;
    }

private:
    static constexpr int Big = 1 << 20;

    // A square assignment problem: the boxes of one class as the first rows, rows of cost 0 for the goals
    // left over. P: the row of each column; all 1-based.
    struct Assignment {
        int Rows = 0;
        int Cols = 0;
        int Cost = 0;
        std::vector<int> C; // costs, row-major, (Cols + 1) squared; row 0 and column 0 unused
        std::vector<int> U, V, P;
    };

    // The costs of a box row: pushes to each goal, Big where it never gets there.
    void FillRow(Assignment& a, const std::vector<int>& goals, int row, int square) const
    {
        int* costs = &a.C[row * (a.Cols + 1)];
        for (int j = 1; j <= a.Cols; ++j) {
            const std::uint16_t d = pulls_.From[goals[j - 1]][square];
            costs[j] = d == PuzzleAnalysis::Far ? Big : static_cast<int>(d);
        }
    }

    static int Cost(const Assignment& a)
    {
        int total = 0;
        for (int j = 1; j <= a.Cols; ++j)
            total += a.C[a.P[j] * (a.Cols + 1) + j];
        return total;
    }

    // Hungarian method: matches the free row i along a shortest augmenting path, keeping the potentials.
    void AddRow(Assignment& a, int i)
    {
        const int cols = a.Cols;
        a.P[0] = i;
        int j0 = 0;
        minv_.assign(cols + 1, std::numeric_limits<int>::max());
        used_.assign(cols + 1, 0);
        way_.assign(cols + 1, 0);
        do {
            used_[j0] = 1;
            const int i0 = a.P[j0];
            const int* costs = &a.C[i0 * (cols + 1)];
            int delta = std::numeric_limits<int>::max(), j1 = 0;
            for (int j = 1; j <= cols; ++j) {
                if (used_[j])
                    continue;
                const int cur = costs[j] - a.U[i0] - a.V[j];
                if (cur < minv_[j]) {
                    minv_[j] = cur;
                    way_[j] = j0;
                }
                if (minv_[j] < delta) {
                    delta = minv_[j];
                    j1 = j;
                }
            }
            for (int j = 0; j <= cols; ++j) {
                if (used_[j]) {
                    a.U[a.P[j]] += delta;
                    a.V[j] -= delta;
                } else {
                    minv_[j] -= delta;
                }
            }
            j0 = j1;
        } while (a.P[j0] != 0);
        do {
            const int j1 = way_[j0];
            a.P[j0] = a.P[j1];
            j0 = j1;
        } while (j0);
    }

    // Matchings kept for Recall: up to 4096, within about 16 MiB.
    static constexpr std::size_t KeptBytes = 16u << 20;
    struct Kept {
        int Node = -1;
        Assignment Matching;
    };

    const BoxLayout& layout_;
    std::vector<Kept> kept_;
    const GoalPulls& pulls_;
    std::vector<std::vector<int>> goals_; // per class: indices into pulls_.From
    std::vector<Assignment> state_;       // per class, of the prepared position
    Assignment scratch_;
    int total_ = 0;
    std::vector<int> way_, minv_;
    std::vector<std::uint8_t> used_;
};

// Priority queues of search entries, two per cell; Pop takes an entry of the next cell in turn, from its
// two queues by turns. With one cell and one queue it is a plain priority queue.
template <typename Entry> class OpenList {
public:
    void Push(const Entry& e, int cell, int queue = 0)
    {
        cells_[cell][queue].push(e);
        ++size_;
    }
    bool Pop(Entry& e)
    {
        while (size_ > 0) {
            auto it = cells_.upper_bound(turn_);
            if (it == cells_.end())
                it = cells_.begin();
            turn_ = it->first;
            auto& queues = it->second;
            side_ ^= 1;
            const int from = queues[side_].empty() ? 1 - side_ : side_;
            if (queues[from].empty()) {
                cells_.erase(it);
                continue;
            }
            e = queues[from].top();
            queues[from].pop();
            --size_;
            return true;
        }
        return false;
    }
    std::size_t Size() const { return size_; }

private:
    std::map<int, std::array<std::priority_queue<Entry>, 2>> cells_;
    int turn_ = -1;
    int side_ = 0;
    std::size_t size_ = 0;
};

// How a search run orders and prunes its positions.
struct SearchMode {
    int Weight10 = 10;    // ten times the weight of the lower bound against the pushes made
    bool Proving = false; // the run may claim the fewest pushes
    bool Corrals = false; // PI-corral pruning: keeps a solution, may lose the one with the fewest pushes
    bool Tunnels = false; // a box pushed into a one-wide tunnel goes on through it at once
    bool Packing = false; // positions that fill goals of a room out of their order come later
    // Positions are grouped in cells by their features: goals filled in the packing order and pieces of
    // floor the boxes cut apart. The cells take turns; inside one, the position reached with the fewest
    // pushes that improved neither feature comes first. Several ways forward are followed at once, so
    // that one plateau of the bound cannot hold the whole search.
    bool Features = false;
    bool BoundOnly = false; // each cell orders its positions by the lower bound alone
    long MaxExpanded = 0;   // the run stops when its search has expanded this many positions; 0: no cap
};

class Search {
public:
    Search(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
           const std::vector<std::uint16_t>& start, int pusher, const SolverOptions& opt,
           Clock::time_point begin, long& expanded)
        : an_(an), layout_(layout), pulls_(pulls), start_(start), pusher_(pusher), opt_(opt), begin_(begin),
          expanded_(expanded), n_(static_cast<int>(start.size())), macroReach_(an.Size())
    {
        // Goals that must all be filled: those of a class with as many boxes as goals.
        std::vector<int> boxes(an.ClassCount(), 0), goals(an.ClassCount(), 0);
        for (int c : layout.ClassOfSlot)
            ++boxes[c];
        for (int sq = 0; sq < an.Size(); ++sq)
            for (int c = 0; c < an.ClassCount(); ++c)
                goals[c] += an.Home(c, sq) && an.InArea(sq);
        for (int sq = 0; sq < an.Size(); ++sq)
            if (!an.Blocked(sq))
                floorSquares_.push_back(sq);
        floor_ = static_cast<int>(floorSquares_.size());
        mustFill_.assign(an.Size(), 0);
        for (int sq = 0; sq < an.Size(); ++sq)
            for (int c = 0; c < an.ClassCount(); ++c)
                if (an.Home(c, sq) && an.InArea(sq) && boxes[c] == goals[c])
                    mustFill_[sq] = 1;
        PlanPacking();
    }

    PhaseEnd Run(const SearchMode& mode, Clock::time_point deadline, std::vector<Push>& pushes)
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

        std::vector<std::int16_t> occ(an.Size(), -1); // slot of the box on a square
        std::vector<int> classAt(an.Size(), -1);
        auto occupied = [&](int q) { return occ[q] >= 0; };
        auto place = [&](const std::vector<std::uint16_t>& boxes, bool on) {
            for (int i = 0; i < n_; ++i) {
                occ[boxes[i]] = on ? static_cast<std::int16_t>(i) : -1;
                classAt[boxes[i]] = on ? layout_.ClassOfSlot[i] : -1;
            }
        };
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
            packedOf.push_back(static_cast<std::int16_t>(Packed(occ)));
            piecesOf.push_back(static_cast<std::uint8_t>(Pieces(occ)));
            place(boxes, false);
            weightOf.push_back(0);
            open.Push({h0, 0, 0, 0}, CellOf(packedOf[0], piecesOf[0]));
        } else {
            open.Push({h0 * mode.Weight10, 0, 0, 0}, 0);
        }

        const std::size_t perNode =
            static_cast<std::size_t>(n_ + 1) * 2 + 5 * 4 + 2 * 2 + 3 + 2 * sizeof(Entry);
        Clock::time_point nextReport = Clock::now();
        int goalNode = -1;
        long sinceCheck = 0;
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
            if (mode.MaxExpanded > 0 && expanded_ >= mode.MaxExpanded)
                return PhaseEnd::Time;
            ++expanded_;
            if ((opt_.Cancel && opt_.Cancel->load(std::memory_order_relaxed)) ||
                (stop_ && stop_->load(std::memory_order_relaxed)))
                return PhaseEnd::Cancelled;
            if (table.Bytes() + table.Size() * perNode + open.Size() * sizeof(Entry) > opt_.MemoryBytes)
                return PhaseEnd::Memory;
            if (++sinceCheck >= 256) {
                sinceCheck = 0;
                const auto now = Clock::now();
                if (now >= deadline ||
                    (cut_ && now.time_since_epoch().count() >= cut_->load(std::memory_order_relaxed)))
                    return PhaseEnd::Time;
                if (opt_.Progress && now >= nextReport) {
                    nextReport = now + std::chrono::milliseconds(200);
                    opt_.Progress({expanded_, table.Size(),
                                   std::chrono::duration<double>(now - begin_).count(), mode.Proving});
                }
            }

            const std::uint16_t* k = table.Key(node);
            boxes.assign(k, k + n_);
            place(boxes, true);
            if (!bound.Recall(node))
                bound.Prepare(k);
            const int lowest = reach.Run(an, pusherAt[node], occupied);
            // A corral (only where some floor is out of the pusher's reach) that can never change is a
            // deadlock in any search; leaving out the pushes outside a corral keeps a solution but may lose
            // the shortest.
            Corral corral = reach.Count() + n_ < floor_ ? FindCorral(boxes, occ, reach) : Corral::None;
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
                occ[b] = -1;
                classAt[b] = -1;
                occ[to] = static_cast<std::int16_t>(i);
                classAt[to] = c;
                int nh = MatchingBound::Infeasible;
                if (an.DeadlockAfterPush(classAt, to) == DeadlockKind::None && !an.GoalsCutOff(classAt, to))
                    nh = bound.Child(i, to);
                // Only a push onto or off a goal of a room changes the floor its packed boxes shut off.
                if (nh != MatchingBound::Infeasible && mode.Features && mode.Packing && allBig_ &&
                    (room_[b] >= 0 || room_[to] >= 0) && ShutOffWrong(occ, pusherTo)) {
                    nh = MatchingBound::Infeasible;
                    pruned_ = true;
                }
                if (nh != MatchingBound::Infeasible) {
                    key = boxes;
                    const int slotAfter = PlaceBox(key, i, to);
                    const int area = viaMacro ? normal.Run(an, pusherTo, occupied)
                                              : AreaAfterPush(reach, lowest, occ, b, to, [&] {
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
                        const int packed = Packed(occ);
                        const int pieces =
                            viaMacro || count > 1 ? Pieces(occ) : PiecesAfterPush(piecesOf[node], occ, b, to);
                        const bool advised = viaMacro || packed > packedOf[node] || pieces < piecesOf[node] ||
                                             nh < hCost[node];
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
                        const int penalty = mode.Packing ? PackingPenalty(occ) : 0;
                        open.Push({ng * 10 + (nh + penalty) * mode.Weight10, ng, nm, child}, 0);
                    }
                }
                occ[to] = -1;
                classAt[to] = -1;
                occ[b] = static_cast<std::int16_t>(i);
                classAt[b] = c;
            };
            for (int i = 0; i < n_; ++i) {
                if (corral == Corral::Restrict && !corralBox_[i])
                    continue;
                const int b = boxes[i];
                const int c = layout_.ClassOfSlot[i];
                for (int d = 0; d < 4; ++d) {
                    const int o = an.Offset(d);
                    const int stand = b - o;
                    int t = b + o;
                    if (!reach.Reached(stand) || an.Blocked(t) || occ[t] >= 0 || an.Dead(c, t))
                        continue;
                    const int count = mode.Tunnels ? TunnelPushes(occ, c, t, d) : 1;
                    t = b + o * count;
                    pruned_ = pruned_ || count > 1; // the squares passed in the tunnel are left out
                    // A goal macro takes the place of the plain push: quicker, but it may lose the way.
                    macroPath_.clear();
                    if (mode.Packing && roomNear_[b] < 0 && roomNear_[t] >= 0) {
                        occ[b] = -1;
                        if (GoalMacro(occ, c, t, d, macroPath_))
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
            if (mode.Features && mode.Packing && PackingAdvice(boxes, occ, reach, adviceSlot, advicePath_)) {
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
        pushes.clear();
        for (int v = goalNode; parent[v] >= 0; v = parent[v]) {
            if (macroOf[v] >= 0)
                pushes.insert(pushes.end(), macros_[macroOf[v]].rbegin(), macros_[macroOf[v]].rend());
            else
                pushes.push_back({from[v], dirOf[v], countOf[v]});
        }
        std::reverse(pushes.begin(), pushes.end());
        return PhaseEnd::Found;
    }

    // The last run left out positions (corrals, tunnels, goal macros): running out of them proves nothing.
    bool Pruned() const { return pruned_; }

    // Another search that found a solution first sets this flag to stop this one.
    void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }
    // Another search may bring the deadline forward (a time since the clock's epoch); nullptr: it cannot.
    void DeadlineFrom(const std::atomic<Clock::rep>* cut) { cut_ = cut; }

private:
    enum class Corral { None, Restrict, Deadlock };

    // Goals in a room with one way in fill from the far end: a box on a goal near the door early on shuts
    // the goals behind it. The order comes from the solved position played backwards: goals whose box
    // can be pulled out to where some box starts, with the other goals of the room still filled, are
    // filled last; then the next ones, and so on. A room is a connected group of goals that must all be
    // filled; goals that never come free get no place in the order.
    void PlanPacking()
    {
        const PuzzleAnalysis& an = an_;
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
                    macroReach_.Run(an, q, [&](int r) { return filled[r] != 0; });
                    for (int r = 0; r < an.Size(); ++r) {
                        area[r] = macroReach_.Reached(r) ? 1 : 0;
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

    // Waves of goals of a room freed by playing its solved position backwards (`filled` holding it): each
    // wave holds the goals whose box can be pulled out to where some box starts, the goals still filled
    // standing as walls; the pusher starts in `area` and must find its way to each pull. Where no goal comes
    // free that way, the pulls alone decide, so that every goal still gets a place. Returns a score: the
    // goals freed, then the fewer waves found without the walk the better; `filled` is as before.
    std::size_t Waves(const std::vector<int>& goals, int id, const std::vector<std::uint8_t>& source,
                      std::vector<std::uint8_t>& filled, std::vector<std::uint8_t>& area,
                      std::vector<std::vector<int>>& waves)
    {
        const PuzzleAnalysis& an = an_;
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
                        macroReach_.Run(an, at, [&](int q) { return q == t || filled[q] != 0; });
                    }
                    for (int d = 0; d < 4 && !out; ++d) {
                        const int sq = t - an.Offset(d), behind = sq - an.Offset(d);
                        const bool reached = qi == 0 ? area[sq] != 0 : macroReach_.Reached(sq);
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
                    if (!area[q] && !an.Blocked(q) && !filled[q]) {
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

    // A box pushed to the door of a room goes on, as the pushes the pusher can make allow, to the goal of
    // the room that comes next in the packing order. `occ` holds the other boxes. The pushes after the
    // first one go to `path`; false when that goal is out of reach or the box is there already.
    bool GoalMacro(const std::vector<std::int16_t>& occ, int c, int at, int d, std::vector<Push>& path)
    {
        const int room = roomNear_[at];
        const int next = NextRank(occ, room, c);
        if (next < 0 || (room_[at] == room && rank_[at] == next))
            return false;
        StartMacro();
        macroQueue_.assign(1, at * 4 + d);
        macroSeen_[at * 4 + d] = macroMark_;
        macroFrom_[at * 4 + d] = -1;
        return MacroSearch(occ, c, room, next, MacroStates, false, path);
    }

    // The earliest place in the packing order of an empty goal of a room, for a box of class c or of any
    // class when c < 0; -1: none.
    int NextRank(const std::vector<std::int16_t>& occ, int room, int c = -1) const
    {
        int next = -1;
        for (int g : roomGoals_[room])
            if (occ[g] < 0 && rank_[g] >= 0 && (c < 0 || an_.Home(c, g)) && (next < 0 || rank_[g] < next))
                next = rank_[g];
        return next;
    }

    void StartMacro()
    {
        if (macroSeen_.size() != static_cast<std::size_t>(an_.Size()) * 4) {
            macroSeen_.assign(static_cast<std::size_t>(an_.Size()) * 4, 0);
            macroFrom_.assign(macroSeen_.size(), -1);
        }
        ++macroMark_;
    }

    // Pushes of a lone box from the queued positions (square * 4 + the direction of the push that brought
    // it there) until it stands on a goal of `room` with place `next` in the packing order; looks at no more
    // than `limit` positions. The pushes go to `path`, with those into the queued positions when
    // `withStarts`.
    bool MacroSearch(const std::vector<std::int16_t>& occ, int c, int room, int next, std::size_t limit,
                     bool withStarts, std::vector<Push>& path)
    {
        const PuzzleAnalysis& an = an_;
        auto target = [&](int sq) { return room_[sq] == room && rank_[sq] == next && an.Home(c, sq); };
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
            for (int g : roomGoals_[room])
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
                if (!macroReach_.Reached(stand) || an.Blocked(to) || occ[to] >= 0 || an.Dead(c, to) ||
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

    // Whether the lone box of the queued positions might get to the goal a macro search looks for, where
    // the pusher could stand behind it wherever the other boxes leave room: one flood over squares instead
    // of a walk of the pusher for every position of the box. False means the macro search fails too.
    bool LoneBoxMayReach(const std::vector<std::int16_t>& occ, int c, int room, int next)
    {
        const PuzzleAnalysis& an = an_;
        auto free = [&](int q) { return !an.Blocked(q) && occ[q] < 0; };
        NewAreaMark();
        areaQueue_.clear();
        for (int state : macroQueue_)
            if (areaSeen_[state / 4] != areaMark_) {
                areaSeen_[state / 4] = areaMark_;
                areaQueue_.push_back(state / 4);
            }
        for (std::size_t qi = 0; qi < areaQueue_.size(); ++qi) {
            const int sq = areaQueue_[qi];
            if (room_[sq] == room && rank_[sq] == next && an.Home(c, sq))
                return true;
            for (int e = 0; e < 4; ++e) {
                const int to = sq + an.Offset(e);
                if (areaSeen_[to] == areaMark_ || !free(to) || !free(sq - an.Offset(e)) || an.Dead(c, to))
                    continue;
                areaSeen_[to] = areaMark_;
                areaQueue_.push_back(to);
            }
        }
        return false;
    }

    // A box off the goals of its room that can be pushed, the others standing still, to the next goal of a
    // room in the packing order: the nearest boxes to that goal are tried. `occ` and `reach` show the
    // position; the slot of the box and its pushes go to slot and path.
    bool PackingAdvice(const std::vector<std::uint16_t>& boxes, std::vector<std::int16_t>& occ,
                       const Reach& reach, int& slot, std::vector<Push>& path)
    {
        const PuzzleAnalysis& an = an_;
        for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
            candidates_.clear();
            // The boxes are sorted by class: the next goals of a class are looked up once. Boxes on goals of
            // the room are no candidates, so moving one away leaves its class's next goal as it is.
            nextOfClass_.resize(an.ClassCount());
            int classDone = -1;
            nextGoals_.clear();
            for (int i = 0; i < n_; ++i) {
                const int b = boxes[i];
                const int c = layout_.ClassOfSlot[i];
                if (c != classDone) {
                    classDone = c;
                    nextGoals_.clear();
                    const int next = NextRank(occ, static_cast<int>(room), c);
                    nextOfClass_[c] = next;
                    for (int g : roomGoals_[room])
                        if (next >= 0 && rank_[g] == next && occ[g] < 0 && an.Home(c, g))
                            nextGoals_.push_back(pulls_.IndexOf[g]);
                }
                if (room_[b] == static_cast<int>(room))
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
                    if (!reach.Reached(stand) || an.Blocked(to) || occ[to] >= 0 || an.Dead(c, to))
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
                const bool found =
                    LoneBoxMayReach(occ, c, static_cast<int>(room), next) &&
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

    // Goals filled in the packing order: per room, the filled goals up to the first wave with an empty
    // goal, and goals that never come free.
    int Packed(const std::vector<std::int16_t>& occ) const
    {
        int packed = 0;
        for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
            const int next = NextRank(occ, static_cast<int>(room));
            for (int g : roomGoals_[room])
                packed += occ[g] >= 0 && (next < 0 || rank_[g] <= next);
        }
        return packed;
    }

    // The boxes packed in the order taken as walls: some part of the floor they shut off holds more boxes
    // than goals, or work (a box off its goal, an empty goal) the pusher can no longer reach. Filling a room
    // out of its order can shut the pusher off from goals it still needs.
    bool ShutOffWrong(const std::vector<std::int16_t>& occ, int pusher)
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
            ForEachPart([&](int q) { return !packedWall_[q]; },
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

    // Pieces the free floor falls into, the boxes standing as walls.
    int Pieces(const std::vector<std::int16_t>& occ)
    {
        int pieces = 0;
        ForEachPart([&](int q) { return occ[q] < 0; }, [](int) {},
                    [&] {
                        ++pieces;
                        return false;
                    });
        return pieces;
    }

    // A fresh mark for areaSeen_.
    void NewAreaMark()
    {
        ++areaMark_;
        if (areaSeen_.size() != static_cast<std::size_t>(an_.Size()))
            areaSeen_.assign(an_.Size(), 0);
    }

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

    // More goals packed come first in the turns of the cells, then fewer pieces.
    static int CellOf(int packed, int pieces) { return (4096 - packed) * 256 + std::min(pieces, 255); }

    // Goals filled while a goal of their room that comes earlier is still empty.
    int PackingPenalty(const std::vector<std::int16_t>& occ) const
    {
        int penalty = 0;
        for (std::size_t room = 0; room < roomGoals_.size(); ++room) {
            const int next = NextRank(occ, static_cast<int>(room));
            for (int g : roomGoals_[room])
                penalty += occ[g] >= 0 && next >= 0 && rank_[g] > next;
        }
        return penalty * PackingWeight;
    }

    // A box just pushed into a one-wide tunnel, the pusher in the tunnel behind it, can do nothing but go on
    // (or wait for the same push later). Returns how many pushes in direction d the box at `to` makes in
    // all: one, or more while the tunnel lasts, the next square is free and not dead, and no goal is passed.
    int TunnelPushes(const std::vector<std::int16_t>& occ, int c, int to, int d) const
    {
        const PuzzleAnalysis& an = an_;
        const int o = an.Offset(d);
        const int side1 = an.Offset((d + 1) & 3), side2 = an.Offset((d + 3) & 3);
        auto narrow = [&](int sq) { return an.Blocked(sq + side1) && an.Blocked(sq + side2); };
        int count = 1;
        int box = to;
        while (count < 250 && !an.IsGoal(box) && narrow(box) && narrow(box - o)) {
            const int next = box + o;
            if (an.Blocked(next) || occ[next] >= 0 || an.Dead(c, next))
                break;
            box = next;
            ++count;
        }
        return count;
    }

    // A corral is a region of floor the pusher cannot reach, fenced by walls and boxes. When every push
    // of its boxes the pusher can make goes into the region, no other push can become possible without
    // one of them, and the corral still holds work (a box off its goal or an empty goal), one of these
    // pushes must come first anyway: only they need looking at. When there is none, the corral can never
    // change: a deadlock. Marks the boxes of the corral with the fewest pushes in corralBox_.
    Corral FindCorral(const std::vector<std::uint16_t>& boxes, const std::vector<std::int16_t>& occ,
                      const Reach& reach)
    {
        const PuzzleAnalysis& an = an_;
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
            inCorral_.assign(n_, 0);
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
            for (int i = 0; i < n_ && valid; ++i) {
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
                    if (occ[t] >= 0)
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
                if (areaSeen_[q] == areaMark_ || !open(q) || reach.Reached(q))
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

    // Pieces of free floor after one push from `from` to `to` (`occ` showing it), from the count before;
    // counted afresh when the squares round them leave it open.
    int PiecesAfterPush(int before, const std::vector<std::int16_t>& occ, int from, int to)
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

    // Moves the box of a slot to `to`, keeping its class segment sorted; returns its new slot.
    int PlaceBox(std::vector<std::uint16_t>& boxes, int i, int to) const
    {
        boxes[i] = static_cast<std::uint16_t>(to);
        const int lo = layout_.SegmentBegin[i], hi = layout_.SegmentEnd[i];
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

    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const GoalPulls& pulls_;
    const std::vector<std::uint16_t>& start_;
    int pusher_;
    const SolverOptions& opt_;
    Clock::time_point begin_;
    long& expanded_;
    int n_;
    bool pruned_ = false;
    const std::atomic<bool>* stop_ = nullptr;
    const std::atomic<Clock::rep>* cut_ = nullptr;
    int floor_ = 0;                 // squares of the pusher's area
    std::vector<int> floorSquares_; // the squares that are not wall
    std::vector<int> region_, queue_, areaQueue_;
    std::vector<std::uint32_t> areaSeen_;
    std::uint32_t areaMark_ = 0;
    static constexpr int PackingWeight = 2;
    static constexpr std::size_t MacroStates = 4000;
    static constexpr std::size_t AdviceStates = 2000;
    static constexpr std::size_t AdviceBoxes = 2;
    static constexpr std::size_t BigRoom = 3; // goals
    std::vector<std::pair<int, int>> candidates_;
    std::vector<Push> advicePath_;
    std::vector<int> targets_, nextGoals_, wallGoals_, nextOfClass_;
    struct MacroEntry {
        int Near, Arrival, State;
        bool operator<(const MacroEntry& o) const
        {
            return Near != o.Near ? Near > o.Near : Arrival > o.Arrival;
        }
    };
    std::priority_queue<MacroEntry> macroOpen_;
    int macroArrival_ = 0;

    bool allBig_ = false; // every room has at least BigRoom goals
    std::vector<std::uint8_t> mustFill_, inCorral_, corralBox_, packedWall_;
    std::vector<int> rank_, room_; // per square: place in the packing order, room of a goal
    std::vector<std::vector<int>> roomGoals_;
    std::vector<int> roomNear_; // per square: the room of a goal on it or next to it, or -1
    std::vector<std::vector<Push>> macros_;
    std::vector<Push> macroPath_;
    std::vector<std::uint32_t> macroSeen_;
    std::vector<int> macroFrom_, macroQueue_;
    std::uint32_t macroMark_ = 0;
    Reach macroReach_;
};

// The shortest walk between two squares around the boxes; false when there is none.
bool Walk(const PuzzleAnalysis& an, const std::vector<std::uint8_t>& box, int from, int to, std::string& out)
{
    if (from == to)
        return true;
    std::vector<int> prevDir(an.Size(), -1);
    std::vector<int> queue{from};
    prevDir[from] = 4;
    for (std::size_t qi = 0; qi < queue.size() && prevDir[to] < 0; ++qi) {
        const int p = queue[qi];
        for (int d = 0; d < 4; ++d) {
            const int q = p + an.Offset(d);
            if (prevDir[q] >= 0 || an.Blocked(q) || box[q])
                continue;
            prevDir[q] = d;
            queue.push_back(q);
        }
    }
    if (prevDir[to] < 0)
        return false;
    std::string path;
    for (int p = to; p != from; p -= an.Offset(prevDir[p]))
        path.push_back(WalkLetters[prevDir[p]]);
    out.append(path.rbegin(), path.rend());
    return true;
}

// Step letters for a list of pushes, walking the shortest way to each; empty when a push is impossible.
std::string Letters(const PuzzleAnalysis& an, const std::vector<std::uint16_t>& boxes, int pusher,
                    const std::vector<Push>& pushes)
{
    std::vector<std::uint8_t> box(an.Size(), 0);
    for (int b : boxes)
        box[b] = 1;
    std::string out;
    for (const Push& p : pushes) {
        const int stand = p.Box - an.Offset(p.Dir);
        if (!box[p.Box] || !Walk(an, box, pusher, stand, out))
            return {};
        for (int k = 0, at = p.Box; k < p.Count; ++k, at += an.Offset(p.Dir)) {
            const int to = at + an.Offset(p.Dir);
            if (an.Blocked(to) || box[to])
                return {};
            out.push_back(PushLetters[p.Dir]);
            box[at] = 0;
            box[to] = 1;
            pusher = at;
        }
    }
    return out;
}

// More box placements than a proof can look at in seconds: the binary logarithm of the ways to put the
// boxes on the pusher's area, against a limit.
bool ManyPositions(const PuzzleAnalysis& an, int boxes)
{
    constexpr double LimitBits = 33.0;
    int area = 0;
    for (int sq = 0; sq < an.Size(); ++sq)
        area += an.InArea(sq);
    double bits = 0;
    for (int k = 0; k < boxes && k < area; ++k)
        bits += std::log2(static_cast<double>(area - k) / (k + 1));
    return bits >= LimitBits;
}

} // namespace

bool SolutionSolves(const Puzzle& puzzle, const std::string& solution, int* moves, int* pushes)
{
    const int cells = puzzle.Width * puzzle.Height;
    if (puzzle.Width <= 0 || puzzle.Height <= 0 || puzzle.Pusher < 0 || puzzle.Pusher >= cells)
        return false;
    auto wall = [&](int col, int row) {
        return col < 0 || row < 0 || col >= puzzle.Width || row >= puzzle.Height ||
               puzzle.Wall[row * puzzle.Width + col];
    };
    std::vector<int> tagAt(cells, -1);
    for (std::size_t b = 0; b < puzzle.Boxes.size(); ++b)
        tagAt[puzzle.Boxes[b]] = puzzle.Numbered() ? puzzle.BoxTags[b] : 0;
    const auto at = [&](int col, int row) {
        if (wall(col, row))
            return StepSquare::Blocked;
        return tagAt[row * puzzle.Width + col] >= 0 ? StepSquare::Box : StepSquare::Free;
    };
    int col = puzzle.Pusher % puzzle.Width, row = puzzle.Pusher / puzzle.Width;
    int m = 0, p = 0;
    for (char ch : solution) {
        // The letter's case says whether the step pushes; the board must agree.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const bool push = ch != lower;
        const StepResult step = TryStep(col, row, lower, at);
        if (step.Outcome != (push ? StepOutcome::Push : StepOutcome::Walk))
            return false;
        if (push) {
            const int from = step.Row * puzzle.Width + step.Col;
            tagAt[step.BoxRow * puzzle.Width + step.BoxCol] = tagAt[from];
            tagAt[from] = -1;
            ++p;
        }
        col = step.Col;
        row = step.Row;
        ++m;
    }
    for (int i = 0; i < cells; ++i) {
        if (tagAt[i] < 0)
            continue;
        if (!puzzle.Goal[i])
            return false;
        if (puzzle.Numbered() &&
            tagAt[i] != (i < static_cast<int>(puzzle.GoalTags.size()) ? puzzle.GoalTags[i] : 0))
            return false;
    }
    if (moves)
        *moves = m;
    if (pushes)
        *pushes = p;
    return true;
}

SolverResult Solve(const Puzzle& puzzle, const SolverOptions& opt)
{
    const auto begin = Clock::now();
    SolverResult res;
    auto finish = [&](SolveOutcome outcome) {
        res.Outcome = outcome;
        res.Seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        return res;
    };
    const int cells = puzzle.Width * puzzle.Height;
    if (puzzle.Width <= 0 || puzzle.Height <= 0 || puzzle.Pusher < 0 || puzzle.Pusher >= cells ||
        static_cast<int>(puzzle.Wall.size()) < cells || static_cast<int>(puzzle.Goal.size()) < cells ||
        (puzzle.Width + 2) * (puzzle.Height + 2) > 0xfff0 || puzzle.Wall[puzzle.Pusher] ||
        (puzzle.Numbered() && puzzle.BoxTags.size() != puzzle.Boxes.size()))
        return finish(SolveOutcome::Invalid);
    const PuzzleAnalysis an(puzzle);

    // Boxes the pusher can never reach stay where they are: fine on a goal of their own, fatal elsewhere.
    std::vector<std::pair<int, int>> order; // class, padded square
    std::vector<std::uint8_t> taken(an.Size(), 0);
    for (std::size_t b = 0; b < puzzle.Boxes.size(); ++b) {
        const int sq = puzzle.Boxes[b];
        if (sq < 0 || sq >= cells)
            return finish(SolveOutcome::Invalid);
        const int p = an.ToPadded(sq);
        const int c = an.ClassOfBox(static_cast<int>(b));
        if (taken[p] || puzzle.Wall[sq])
            return finish(SolveOutcome::Invalid);
        taken[p] = 1;
        if (!an.InArea(p)) {
            if (!an.Home(c, p))
                return finish(SolveOutcome::Unsolvable);
            continue;
        }
        if (an.Dead(c, p))
            return finish(SolveOutcome::Unsolvable);
        order.push_back({c, p});
    }
    std::sort(order.begin(), order.end());
    BoxLayout layout;
    std::vector<std::uint16_t> start;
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
            return finish(SolveOutcome::Unsolvable);

    const int pusher = an.ToPadded(puzzle.Pusher);
    const auto noLimit = Clock::time_point::max();
    const auto deadline =
        opt.Seconds > 0
            ? begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.Seconds))
            : noLimit;
    const GoalPulls pulls(an);

    // A second quick search, with other orders of the positions in its cells, runs on another thread from
    // the start: the orders get stuck on different levels, and the first to find a solution answers (the
    // proof still gets its share). With a cap on positions, for repeatable runs, every search runs to its
    // end and the main thread's solution comes first, so the result is the same on every machine; with a
    // clock, the second search runs only where a second core is there to take it.
    const bool quick = !opt.FewestPushes || opt.AnySolution;
    const bool capped = opt.MaxExpanded > 0;
    const bool second = quick && (capped || std::thread::hardware_concurrency() > 1);
    SolverOptions mainOpt = opt, secondOpt = opt;
    if (second) {
        // The main search, which finds most solutions, keeps three quarters of the memory.
        secondOpt.MemoryBytes = opt.MemoryBytes / 4;
        mainOpt.MemoryBytes = opt.MemoryBytes - secondOpt.MemoryBytes;
    }
    std::mutex progressMutex;
    std::atomic<long> mainSeen{0}, secondSeen{0};
    auto relay = [&](std::atomic<long>& mine) {
        return [&opt, &progressMutex, &mainSeen, &secondSeen, &mine](const SolverProgress& p) {
            mine = p.Expanded;
            const std::lock_guard<std::mutex> lock(progressMutex);
            SolverProgress sum = p;
            sum.Expanded = mainSeen + secondSeen;
            opt.Progress(sum);
        };
    };
    if (second && opt.Progress) {
        mainOpt.Progress = relay(mainSeen);
        secondOpt.Progress = relay(secondSeen);
    }
    auto quickMode = [](long cap) {
        // Greedily: the bound leads, fewer pushes only break ties.
        SearchMode fast;
        fast.Weight10 = 1000;
        fast.Corrals = true;
        fast.Tunnels = true;
        fast.Packing = true;
        fast.Features = true;
        fast.MaxExpanded = cap;
        return fast;
    };
    std::atomic<bool> stopMain{false}, stopSecond{false}, secondFound{false};
    // Once the second search has a solution, the proof gets at most this much longer: a hint should not
    // wait seconds for a proof that may never come.
    constexpr auto proofGrace = std::chrono::seconds(1);
    std::atomic<Clock::rep> proofCut{Clock::time_point::max().time_since_epoch().count()};
    std::vector<Push> secondPushes;
    long secondExpanded = 0;
    std::thread worker;
    struct Joiner {
        std::atomic<bool>& Stop;
        std::thread& Worker;
        ~Joiner()
        {
            Stop = true;
            if (Worker.joinable())
                Worker.join();
        }
    } joiner{stopSecond, worker};
    auto secondSearch = [&] {
        try {
            // The deadlock tests keep scratch space in the analysis, so the second search has its own, built
            // on its thread: a copy made on the main thread lands next to the main search's memory, and with
            // both threads writing side by side Microban 153 ran markedly slower.
            const PuzzleAnalysis own(puzzle);
            Search search(own, layout, pulls, start, pusher, secondOpt, begin, secondExpanded);
            search.StopWhen(&stopSecond);
            // Three orders one after the other: by the bound alone, first with the packing order, then
            // without it, then without it with both queues. The first gets half of the budget (all of a
            // short one), the others a quarter each; a cap on positions is shared out the same way.
            SearchMode modes[3] = {quickMode(0), quickMode(0), quickMode(0)};
            modes[0].BoundOnly = modes[1].BoundOnly = true;
            modes[1].Packing = modes[2].Packing = false;
            const int quarters[3] = {2, 3, 4};
            const auto budget = deadline == noLimit ? Clock::duration::zero() : deadline - begin;
            for (int k = 0; k < 3; ++k) {
                if (deadline != noLimit && Clock::now() >= deadline)
                    return;
                auto until = deadline;
                if (deadline != noLimit && k < 2)
                    until = begin + std::max<Clock::duration>(
                                        budget * quarters[k] / 4,
                                        std::min<Clock::duration>(budget, std::chrono::seconds(2)));
                modes[k].MaxExpanded = capped ? std::max(1L, opt.MaxExpanded * quarters[k] / 4) : 0;
                if (capped && secondExpanded >= modes[k].MaxExpanded)
                    continue; // an earlier order used this one's share
                const PhaseEnd end = search.Run(modes[k], until, secondPushes);
                if (end == PhaseEnd::Found) {
                    secondFound = true;
                    if (!capped) {
                        stopMain = true;
                        proofCut = (Clock::now() + proofGrace).time_since_epoch().count();
                    }
                    return;
                }
                if (end == PhaseEnd::Cancelled || (deadline == noLimit && !capped))
                    return;
            }
        } catch (const std::exception&) {
            // out of memory: the main search answers alone
        }
    };
    if (second) {
        try {
            worker = std::thread(secondSearch);
        } catch (const std::system_error&) {
            // no thread to be had: the main search answers alone
        }
    }

    Search search(an, layout, pulls, start, pusher, mainOpt, begin, res.Expanded);
    std::vector<Push> pushes;
    PhaseEnd end = PhaseEnd::Exhausted;
    bool found = false;
    if (opt.FewestPushes) {
        // The proof gets a share of the budget when a fallback follows; a small one on a level with very
        // many positions, where it seldom gets anywhere and only delays the answer.
        auto firstDeadline = deadline;
        long firstCap = opt.MaxExpanded;
        if (opt.AnySolution) {
            const bool many = ManyPositions(an, n);
            const int tenths = many ? 1 : 3;
            if (deadline != noLimit) {
                // Capped in seconds too: a long budget (the game's Hint and Solve) answers with the quick
                // search after a few seconds instead of waiting for the proof's share to run out.
                const auto share =
                    std::min<Clock::duration>((deadline - begin) * tenths / 10,
                                              many ? std::chrono::seconds(2) : std::chrono::seconds(5));
                firstDeadline = begin + share;
            }
            if (opt.MaxExpanded > 0)
                firstCap = std::max(1L, opt.MaxExpanded * tenths / 10);
        }
        SearchMode optimal;
        optimal.Weight10 = std::max(10, static_cast<int>(std::lround(opt.Weight * 10)));
        optimal.Proving = optimal.Weight10 == 10;
        optimal.MaxExpanded = firstCap;
        const int weight10 = optimal.Weight10;
        if (opt.AnySolution)
            search.DeadlineFrom(&proofCut);
        end = search.Run(optimal, firstDeadline, pushes);
        search.DeadlineFrom(nullptr);
        found = end == PhaseEnd::Found;
        res.FewestPushes = found && weight10 == 10;
        if (end == PhaseEnd::Exhausted)
            return finish(SolveOutcome::Unsolvable);
    }
    if (!found && quick && end != PhaseEnd::Cancelled && !(secondFound && !capped)) {
        search.StopWhen(&stopMain);
        SearchMode fast = quickMode(opt.MaxExpanded);
        end = search.Run(fast, deadline, pushes);
        // Running out of positions after leaving some out proves nothing: again without goal macros, then
        // without any pruning that may lose a solution.
        if (end == PhaseEnd::Exhausted && search.Pruned()) {
            fast.Packing = false;
            end = search.Run(fast, deadline, pushes);
        }
        if (end == PhaseEnd::Exhausted && search.Pruned()) {
            fast.Corrals = fast.Tunnels = false;
            end = search.Run(fast, deadline, pushes);
        }
        found = end == PhaseEnd::Found;
    }
    if (found)
        stopSecond = true;
    if (worker.joinable())
        worker.join();
    res.Expanded += secondExpanded;
    if (!found && secondFound) {
        pushes = secondPushes;
        found = true;
    }
    if (!found) {
        switch (end) {
        case PhaseEnd::Cancelled: return finish(SolveOutcome::Cancelled);
        case PhaseEnd::Memory: return finish(SolveOutcome::OutOfMemory);
        case PhaseEnd::Time: return finish(SolveOutcome::OutOfTime);
        default: return finish(SolveOutcome::Unsolvable);
        }
    }
    res.Solution = Letters(an, start, pusher, pushes);
    if (!SolutionSolves(puzzle, res.Solution, &res.Moves, &res.Pushes)) {
        res.Solution.clear();
        res.FewestPushes = false;
        return finish(SolveOutcome::Invalid);
    }
    return finish(SolveOutcome::Solved);
}

} // namespace quaderon
