#include "core/solver.h"

#include "core/search_tables.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <queue>

namespace quaderon {

namespace {

constexpr char WalkLetters[4] = {'l', 'u', 'r', 'd'};
constexpr char PushLetters[4] = {'L', 'U', 'R', 'D'};
using Clock = std::chrono::steady_clock;

struct Push {
    int Box; // padded square of the box before the push
    int Dir;
};

// The boxes in search order: sorted by class, then by square inside each class, so that interchangeable
// boxes give one key.
struct BoxLayout {
    std::vector<int> ClassOfSlot;
    std::vector<int> SegmentBegin; // per slot: first slot of its class
    std::vector<int> SegmentEnd;
};

enum class PhaseEnd { Found, Exhausted, Time, Memory, Cancelled };

// The fewest pushes that bring every box to its own goal of its class, each box pushed as if alone: a
// minimum-cost matching of boxes to goals. It never overestimates and changes by at most one per push.
class MatchingBound {
public:
    static constexpr int Infeasible = -1;

    MatchingBound(const PuzzleAnalysis& an, const BoxLayout& layout) : layout_(layout)
    {
        goals_.resize(an.ClassCount());
        for (int sq = 0; sq < an.Size(); ++sq)
            for (int c = 0; c < an.ClassCount(); ++c)
                if (an.Home(c, sq) && an.InArea(sq))
                    goals_[c].push_back(static_cast<int>(toGoal_.size())),
                        toGoal_.push_back(PullDistances(an, sq));
    }

    // The bound for boxes in slot order, or Infeasible when some boxes cannot all find a goal.
    int operator()(const std::uint16_t* boxes)
    {
        const int n = static_cast<int>(layout_.ClassOfSlot.size());
        int total = 0;
        for (int i = 0; i < n;) {
            const int c = layout_.ClassOfSlot[i];
            const int end = layout_.SegmentEnd[i];
            const int cost = Match(boxes + i, end - i, goals_[c]);
            if (cost == Infeasible)
                return Infeasible;
            total += cost;
            i = end;
        }
        return total;
    }

private:
    static constexpr int Big = 1 << 20;

    static std::vector<std::uint16_t> PullDistances(const PuzzleAnalysis& an, int goal)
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

    // Hungarian method with potentials, rows (boxes) no more than columns (goals).
    int Match(const std::uint16_t* boxes, int rows, const std::vector<int>& goals)
    {
        const int cols = static_cast<int>(goals.size());
        if (rows > cols)
            return Infeasible;
        if (rows == 1) {
            int best = Big;
            for (int g : goals)
                best = std::min<int>(
                    best, toGoal_[g][boxes[0]] == PuzzleAnalysis::Far ? Big : toGoal_[g][boxes[0]]);
            return best >= Big ? Infeasible : best;
        }
        auto cost = [&](int r, int c) {
            const std::uint16_t d = toGoal_[goals[c - 1]][boxes[r - 1]];
            return d == PuzzleAnalysis::Far ? Big : static_cast<int>(d);
        };
        u_.assign(rows + 1, 0);
        v_.assign(cols + 1, 0);
        p_.assign(cols + 1, 0);
        way_.assign(cols + 1, 0);
        for (int i = 1; i <= rows; ++i) {
            p_[0] = i;
            int j0 = 0;
            minv_.assign(cols + 1, std::numeric_limits<int>::max());
            used_.assign(cols + 1, 0);
            do {
                used_[j0] = 1;
                const int i0 = p_[j0];
                int delta = std::numeric_limits<int>::max(), j1 = 0;
                for (int j = 1; j <= cols; ++j) {
                    if (used_[j])
                        continue;
                    const int cur = cost(i0, j) - u_[i0] - v_[j];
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
                        u_[p_[j]] += delta;
                        v_[j] -= delta;
                    } else {
                        minv_[j] -= delta;
                    }
                }
                j0 = j1;
            } while (p_[j0] != 0);
            do {
                const int j1 = way_[j0];
                p_[j0] = p_[j1];
                j0 = j1;
            } while (j0);
        }
        const int total = -v_[0];
        return total >= Big ? Infeasible : total;
    }

    const BoxLayout& layout_;
    std::vector<std::vector<int>> goals_;            // per class: indices into toGoal_
    std::vector<std::vector<std::uint16_t>> toGoal_; // per goal: pushes from every square
    std::vector<int> u_, v_, p_, way_, minv_;
    std::vector<std::uint8_t> used_;
};

class Search {
public:
    Search(const PuzzleAnalysis& an, const BoxLayout& layout, const std::vector<std::uint16_t>& start,
           int pusher, const SolverOptions& opt, Clock::time_point begin, long& expanded)
        : an_(an), layout_(layout), start_(start), pusher_(pusher), opt_(opt), begin_(begin),
          expanded_(expanded), n_(static_cast<int>(start.size()))
    {
    }

    // weight10: ten times the weight of the lower bound against the pushes made. Corral pruning keeps a
    // solution but may lose the one with the fewest pushes.
    PhaseEnd Run(int weight10, Clock::time_point deadline, bool proving, bool corrals,
                 std::vector<Push>& pushes)
    {
        corralPruned_ = false;
        const PuzzleAnalysis& an = an_;
        PositionTable table(n_ + 1);
        std::vector<int> parent, gCost, moves, hCost;
        std::vector<std::uint16_t> from, pusherAt;
        std::vector<std::uint8_t> dirOf, closed;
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
        std::priority_queue<Entry> open;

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
        MatchingBound bound(an, layout_);
        const int h0 = bound(boxes.data());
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
        closed.push_back(0);
        open.push({h0 * weight10, 0, 0, 0});

        const std::size_t perNode =
            static_cast<std::size_t>(n_ + 1) * 2 + 4 * 4 + 2 * 2 + 2 + 2 * sizeof(Entry);
        Clock::time_point nextReport = Clock::now();
        int goalNode = -1;
        long sinceCheck = 0;
        while (!open.empty()) {
            const Entry top = open.top();
            open.pop();
            const int node = top.Node;
            if (closed[node] || top.G != gCost[node] || top.Moves != moves[node])
                continue;
            closed[node] = 1;
            if (hCost[node] == 0) {
                goalNode = node;
                break;
            }
            if (opt_.MaxExpanded > 0 && expanded_ >= opt_.MaxExpanded)
                return PhaseEnd::Time;
            ++expanded_;
            if (opt_.Cancel && opt_.Cancel->load(std::memory_order_relaxed))
                return PhaseEnd::Cancelled;
            if (table.Bytes() + table.Size() * perNode + open.size() * sizeof(Entry) > opt_.MemoryBytes)
                return PhaseEnd::Memory;
            if (++sinceCheck >= 256) {
                sinceCheck = 0;
                const auto now = Clock::now();
                if (now >= deadline)
                    return PhaseEnd::Time;
                if (opt_.Progress && now >= nextReport) {
                    nextReport = now + std::chrono::milliseconds(200);
                    opt_.Progress({expanded_, table.Size(),
                                   std::chrono::duration<double>(now - begin_).count(), proving});
                }
            }

            const std::uint16_t* k = table.Key(node);
            boxes.assign(k, k + n_);
            place(boxes, true);
            reach.Run(an, pusherAt[node], occupied);
            const bool restricted = corrals && FindCorral(boxes, occ, reach);
            corralPruned_ = corralPruned_ || restricted;
            for (int i = 0; i < n_; ++i) {
                if (restricted && !corralBox_[i])
                    continue;
                const int b = boxes[i];
                const int c = layout_.ClassOfSlot[i];
                for (int d = 0; d < 4; ++d) {
                    const int stand = b - an.Offset(d);
                    const int t = b + an.Offset(d);
                    if (!reach.Reached(stand) || an.Blocked(t) || occ[t] >= 0 || an.Dead(c, t))
                        continue;
                    occ[b] = -1;
                    classAt[b] = -1;
                    occ[t] = static_cast<std::int16_t>(i);
                    classAt[t] = c;
                    int nh = MatchingBound::Infeasible;
                    if (an.DeadlockAfterPush(classAt, t) == DeadlockKind::None) {
                        key = boxes;
                        PlaceBox(key, i, t);
                        nh = bound(key.data());
                    }
                    if (nh != MatchingBound::Infeasible) {
                        key.push_back(static_cast<std::uint16_t>(normal.Run(an, b, occupied)));
                        const auto [child, fresh] = table.Insert(key.data());
                        const int ng = gCost[node] + 1;
                        const int nm = moves[node] + reach.Dist(stand) + 1;
                        bool queue = true;
                        if (fresh) {
                            parent.push_back(node);
                            gCost.push_back(ng);
                            moves.push_back(nm);
                            hCost.push_back(nh);
                            from.push_back(static_cast<std::uint16_t>(b));
                            pusherAt.push_back(static_cast<std::uint16_t>(b));
                            dirOf.push_back(static_cast<std::uint8_t>(d));
                            closed.push_back(0);
                        } else if (!closed[child] &&
                                   (ng < gCost[child] || (ng == gCost[child] && nm < moves[child]))) {
                            parent[child] = node;
                            gCost[child] = ng;
                            moves[child] = nm;
                            from[child] = static_cast<std::uint16_t>(b);
                            pusherAt[child] = static_cast<std::uint16_t>(b);
                            dirOf[child] = static_cast<std::uint8_t>(d);
                        } else {
                            queue = false;
                        }
                        if (queue)
                            open.push({ng * 10 + nh * weight10, ng, nm, child});
                    }
                    occ[t] = -1;
                    classAt[t] = -1;
                    occ[b] = static_cast<std::int16_t>(i);
                    classAt[b] = c;
                }
            }
            place(boxes, false);
        }
        if (goalNode < 0)
            return PhaseEnd::Exhausted;
        pushes.clear();
        for (int v = goalNode; parent[v] >= 0; v = parent[v])
            pushes.push_back({from[v], dirOf[v]});
        std::reverse(pushes.begin(), pushes.end());
        return PhaseEnd::Found;
    }

    // The last run left out pushes because of a corral: running out of positions proves nothing then.
    bool CorralPruned() const { return corralPruned_; }

private:
    // A corral is a region of floor the pusher cannot reach, fenced by boxes. When every push of its fence
    // boxes goes into it and the pusher can make each of them, and it still holds work (a box off its goal
    // or an empty goal), some fence push must come first anyway: only those pushes need looking at.
    // Marks the fence boxes of the corral with the fewest of them in corralBox_.
    bool FindCorral(const std::vector<std::uint16_t>& boxes, const std::vector<std::int16_t>& occ,
                    const Reach& reach)
    {
        const PuzzleAnalysis& an = an_;
        region_.assign(an.Size(), -1);
        int regions = 0;
        int bestRegion = -1, bestFence = n_ + 1;
        std::vector<int> queue;
        for (int start = 0; start < an.Size(); ++start) {
            if (region_[start] >= 0 || an.Blocked(start) || occ[start] >= 0 || reach.Reached(start))
                continue;
            const int id = regions++;
            queue.assign(1, start);
            region_[start] = id;
            bool work = false;
            for (std::size_t qi = 0; qi < queue.size(); ++qi) {
                const int p = queue[qi];
                work = work || an.IsGoal(p);
                for (int d = 0; d < 4; ++d) {
                    const int q = p + an.Offset(d);
                    if (region_[q] < 0 && !an.Blocked(q) && occ[q] < 0 && !reach.Reached(q)) {
                        region_[q] = id;
                        queue.push_back(q);
                    }
                }
            }
            // The fence: boxes next to the region. Every push they may ever make must go in, and the pusher
            // must be able to make each of them now.
            int fence = 0;
            fence_.assign(n_, 0);
            for (int i = 0; i < n_; ++i) {
                const int b = boxes[i];
                for (int d = 0; d < 4; ++d)
                    if (region_[b + an.Offset(d)] == id)
                        fence_[i] = 1;
                if (fence_[i]) {
                    ++fence;
                    work = work || !an.Home(layout_.ClassOfSlot[i], b);
                }
            }
            bool valid = fence > 0 && work && fence < bestFence;
            int legal = 0;
            for (int i = 0; i < n_ && valid; ++i) {
                if (!fence_[i])
                    continue;
                const int b = boxes[i];
                for (int d = 0; d < 4 && valid; ++d) {
                    const int stand = b - an.Offset(d);
                    const int t = b + an.Offset(d);
                    if (an.Blocked(t) || an.Blocked(stand))
                        continue;
                    if (occ[t] >= 0)
                        valid = fence_[occ[t]] != 0; // a box outside the fence may leave and open the way
                    else if (region_[t] != id || occ[stand] >= 0 || !reach.Reached(stand))
                        valid = false;
                    else
                        ++legal;
                }
            }
            valid = valid && legal > 0;
            if (valid) {
                bestFence = fence;
                bestRegion = id;
                corralBox_ = fence_;
            }
        }
        return bestRegion >= 0;
    }

    // Moves the box of a slot to `to`, keeping its class segment sorted.
    void PlaceBox(std::vector<std::uint16_t>& boxes, int i, int to) const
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
    }

    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const std::vector<std::uint16_t>& start_;
    int pusher_;
    const SolverOptions& opt_;
    Clock::time_point begin_;
    long& expanded_;
    int n_;
    bool corralPruned_ = false;
    std::vector<int> region_;
    std::vector<std::uint8_t> fence_, corralBox_;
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
        const int to = p.Box + an.Offset(p.Dir);
        if (!box[p.Box] || an.Blocked(to) || box[to] || !Walk(an, box, pusher, stand, out))
            return {};
        out.push_back(PushLetters[p.Dir]);
        box[p.Box] = 0;
        box[to] = 1;
        pusher = p.Box;
    }
    return out;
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
    int col = puzzle.Pusher % puzzle.Width, row = puzzle.Pusher / puzzle.Width;
    int m = 0, p = 0;
    for (char ch : solution) {
        const char lower = static_cast<char>(ch | 0x20);
        const bool push = ch != lower;
        const int dc = lower == 'l' ? -1 : lower == 'r' ? 1 : 0;
        const int dr = lower == 'u' ? -1 : lower == 'd' ? 1 : 0;
        if (dc == 0 && dr == 0)
            return false;
        const int c1 = col + dc, r1 = row + dr;
        if (wall(c1, r1))
            return false;
        const int q = r1 * puzzle.Width + c1;
        if (tagAt[q] >= 0) {
            const int c2 = c1 + dc, r2 = r1 + dr;
            if (!push || wall(c2, r2) || tagAt[r2 * puzzle.Width + c2] >= 0)
                return false;
            tagAt[r2 * puzzle.Width + c2] = tagAt[q];
            tagAt[q] = -1;
            ++p;
        } else if (push) {
            return false;
        }
        col = c1;
        row = r1;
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
    Search search(an, layout, start, pusher, opt, begin, res.Expanded);
    std::vector<Push> pushes;
    PhaseEnd end = PhaseEnd::Exhausted;
    bool found = false;
    if (opt.FewestPushes) {
        // The proof gets a share of the time when a fallback follows.
        auto firstDeadline = deadline;
        if (opt.AnySolution && deadline != noLimit)
            firstDeadline = begin + (deadline - begin) * 3 / 10;
        const int weight10 = std::max(10, static_cast<int>(opt.Weight * 10 + 0.5));
        end = search.Run(weight10, firstDeadline, weight10 == 10, false, pushes);
        found = end == PhaseEnd::Found;
        res.FewestPushes = found && weight10 == 10;
        if (end == PhaseEnd::Exhausted)
            return finish(SolveOutcome::Unsolvable);
    }
    if (!found && (!opt.FewestPushes || opt.AnySolution) && end != PhaseEnd::Cancelled) {
        // Then greedily: the bound leads, fewer pushes only break ties.
        end = search.Run(1000, deadline, false, true, pushes);
        if (end == PhaseEnd::Exhausted && search.CorralPruned())
            end = search.Run(1000, deadline, false, false, pushes);
        found = end == PhaseEnd::Found;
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
