// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "search.hpp"

#include "solver/search_tables.h"
#include "solver/solver.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

namespace levelgen {

namespace {

constexpr uint16_t Far = std::numeric_limits<uint16_t>::max();

// Fixed facts of a level that the searches share.
struct Context {
    const Level& lv;
    int size;
    std::array<int, 4> off{};
    bool tagged;
    std::vector<int> goalOfTag;                // tag - 1 -> goal square
    std::vector<int> tagOfGoal;                // square -> tag, 0 if none
    std::vector<std::vector<uint16_t>> toGoal; // per goal (tag order if tagged): pushes from a square
    std::vector<uint16_t> toAnyGoal;

    Context(const Level& level, bool useTags)
        : lv(level), size(level.width * level.height), tagged(useTags && level.tagged())
    {
        for (int d = 0; d < 4; ++d)
            off[d] = lv.offset(d);
        const auto goals = lv.goals();
        tagOfGoal.assign(size, 0);
        if (tagged) {
            goalOfTag.assign(goals.size(), -1);
            for (size_t i = 0; i < goals.size(); ++i) {
                goalOfTag[lv.goalTags[i] - 1] = goals[i];
                tagOfGoal[goals[i]] = lv.goalTags[i];
            }
        } else {
            goalOfTag = goals;
        }
        toAnyGoal.assign(size, Far);
        for (int g : goalOfTag) {
            toGoal.push_back(pushDistances(g));
            for (int i = 0; i < size; ++i)
                toAnyGoal[i] = std::min(toAnyGoal[i], toGoal.back()[i]);
        }
    }

    // Pushes a lone box needs from each square to `target`.
    std::vector<uint16_t> pushDistances(int target) const
    {
        std::vector<uint16_t> dist(size, Far);
        std::vector<int> queue{target};
        dist[target] = 0;
        for (size_t qi = 0; qi < queue.size(); ++qi) {
            const int t = queue[qi];
            for (int d = 0; d < 4; ++d) {
                const int s = t - off[d]; // box came from s, pusher stood at s - off[d]
                if (lv.blocked(s) || lv.blocked(s - off[d]) || dist[s] != Far)
                    continue;
                dist[s] = dist[t] + 1;
                queue.push_back(s);
            }
        }
        return dist;
    }

    bool Blocked(int q) const { return lv.blocked(q); }
    int Offset(int d) const { return off[d]; }

    // Lower bound of the pushes box `i` still needs from square `sq`.
    uint16_t boxCost(int i, int sq) const { return tagged ? toGoal[i][sq] : toAnyGoal[sq]; }
    bool home(int i, int sq) const { return tagged ? goalOfTag[i] == sq : lv.goal[sq] != 0; }
};

using quaderon::PositionTable;
using quaderon::Reach;

// Moves box `i` to `to` keeping the list sorted when boxes are interchangeable.
void placeBox(std::vector<uint16_t>& boxes, int i, int to, bool keepOrder)
{
    boxes[i] = static_cast<uint16_t>(to);
    if (keepOrder)
        return;
    while (i > 0 && boxes[i - 1] > boxes[i]) {
        std::swap(boxes[i - 1], boxes[i]);
        --i;
    }
    while (i + 1 < static_cast<int>(boxes.size()) && boxes[i + 1] < boxes[i]) {
        std::swap(boxes[i + 1], boxes[i]);
        ++i;
    }
}

std::vector<uint16_t> initialBoxes(const Context& ctx)
{
    const Level& lv = ctx.lv;
    std::vector<uint16_t> boxes(lv.boxes.size());
    for (size_t i = 0; i < lv.boxes.size(); ++i) {
        if (ctx.tagged)
            boxes[lv.boxTags[i] - 1] = static_cast<uint16_t>(lv.boxes[i]);
        else
            boxes[i] = static_cast<uint16_t>(lv.boxes[i]);
    }
    if (!ctx.tagged)
        std::sort(boxes.begin(), boxes.end());
    return boxes;
}

std::string bfsWalk(const Level& lv, const std::vector<uint8_t>& box, int from, int to)
{
    if (from == to)
        return {};
    std::vector<int> prevDir(lv.cells.size(), -1);
    std::vector<int> queue{from};
    prevDir[from] = 4;
    for (size_t qi = 0; qi < queue.size() && prevDir[to] < 0; ++qi) {
        const int p = queue[qi];
        for (int d = 0; d < 4; ++d) {
            const int q = p + lv.offset(d);
            if (prevDir[q] >= 0 || lv.blocked(q) || box[q])
                continue;
            prevDir[q] = d;
            queue.push_back(q);
        }
    }
    if (prevDir[to] < 0)
        return "?";
    std::string path;
    for (int p = to; p != from; p -= lv.offset(prevDir[p]))
        path.push_back(WalkLetters[prevDir[p]]);
    std::reverse(path.begin(), path.end());
    return path;
}

} // namespace

ReplayResult replay(const Level& lv, const std::string& solution, bool matchTags)
{
    ReplayResult res;
    const size_t n = lv.cells.size();
    std::vector<int> tagAt(n, -1); // box tag (0 without numbers) per square, -1 if no box
    for (size_t i = 0; i < lv.boxes.size(); ++i)
        tagAt[lv.boxes[i]] = lv.tagged() ? lv.boxTags[i] : 0;
    res.used.assign(n, 0);
    int pusher = lv.pusher;
    res.used[pusher] = 1;
    for (int b : lv.boxes)
        res.used[b] = 1;
    for (size_t k = 0; k < solution.size(); ++k) {
        const char ch = solution[k];
        int dir = -1;
        bool push = false;
        for (int d = 0; d < 4; ++d) {
            if (ch == WalkLetters[d])
                dir = d;
            if (ch == PushLetters[d]) {
                dir = d;
                push = true;
            }
        }
        const std::string where = "step " + std::to_string(k + 1) + " ('" + std::string(1, ch) + "')";
        if (dir < 0) {
            res.error = where + ": not a step letter";
            return res;
        }
        const int q = pusher + lv.offset(dir);
        if (lv.blocked(q)) {
            res.error = where + ": runs into a wall";
            return res;
        }
        if (tagAt[q] >= 0) {
            if (!push) {
                res.error = where + ": lower-case letter but a box is in the way";
                return res;
            }
            const int t = q + lv.offset(dir);
            if (lv.blocked(t) || tagAt[t] >= 0) {
                res.error = where + ": the box cannot move";
                return res;
            }
            tagAt[t] = tagAt[q];
            tagAt[q] = -1;
            res.used[t] = 1;
            ++res.pushes;
        } else if (push) {
            res.error = where + ": upper-case letter but no box to push";
            return res;
        }
        pusher = q;
        res.used[q] = 1;
        ++res.moves;
    }
    const auto goals = lv.goals();
    for (size_t i = 0; i < goals.size(); ++i) {
        const int g = goals[i];
        if (tagAt[g] < 0) {
            res.error = "at the end a goal is empty";
            return res;
        }
        if (matchTags && lv.tagged() && tagAt[g] != lv.goalTags[i]) {
            res.error = "at the end box " + std::to_string(tagAt[g]) + " stands on goal " +
                        std::to_string(lv.goalTags[i]);
            return res;
        }
    }
    res.ok = true;
    return res;
}

std::string pushesToSolution(const Level& lv, const std::vector<Push>& pushes)
{
    std::vector<uint8_t> box(lv.cells.size(), 0);
    for (int b : lv.boxes)
        box[b] = 1;
    int pusher = lv.pusher;
    std::string out;
    for (const Push& p : pushes) {
        const int stand = p.box - lv.offset(p.dir);
        const int to = p.box + lv.offset(p.dir);
        if (!box[p.box] || lv.blocked(to) || box[to])
            return {};
        const std::string walk = bfsWalk(lv, box, pusher, stand);
        if (walk == "?")
            return {};
        out += walk;
        out.push_back(PushLetters[p.dir]);
        box[p.box] = 0;
        box[to] = 1;
        pusher = p.box;
    }
    return out;
}

SolveResult solve(const Level& lv, const SolveOptions& opt)
{
    quaderon::Puzzle puzzle;
    puzzle.Width = lv.width;
    puzzle.Height = lv.height;
    puzzle.Wall.resize(lv.cells.size());
    for (size_t i = 0; i < lv.cells.size(); ++i)
        puzzle.Wall[i] = lv.blocked(static_cast<int>(i)) ? 1 : 0;
    puzzle.Goal = lv.goal;
    puzzle.Boxes = lv.boxes;
    puzzle.Pusher = lv.pusher;
    if (opt.useTags && lv.tagged()) {
        puzzle.BoxTags = lv.boxTags;
        puzzle.GoalTags.assign(lv.cells.size(), 0);
        const auto goals = lv.goals();
        for (size_t i = 0; i < goals.size(); ++i)
            puzzle.GoalTags[goals[i]] = lv.goalTags[i];
    }
    quaderon::SolverOptions so;
    so.Seconds = 0; // an expansion cap instead of a clock keeps runs repeatable
    so.MaxExpanded = opt.maxExpanded;
    so.Weight = opt.weight;
    so.AnySolution = false;
    const quaderon::SolverResult r = quaderon::Solve(puzzle, so);
    SolveResult res;
    res.solved = r.Outcome == quaderon::SolveOutcome::Solved;
    res.complete = r.FewestPushes || r.Outcome == quaderon::SolveOutcome::Unsolvable;
    res.pushes = r.Pushes;
    res.moves = r.Moves;
    res.expanded = r.Expanded;
    res.solution = r.Solution;
    return res;
}

namespace {

Level withBoxes(const Level& solved, const Context& ctx, const std::vector<uint16_t>& boxes, int pusher)
{
    Level start = solved;
    std::vector<std::pair<int, int>> placed; // square, tag
    for (size_t i = 0; i < boxes.size(); ++i)
        placed.push_back({boxes[i], ctx.tagged ? static_cast<int>(i) + 1 : 0});
    std::sort(placed.begin(), placed.end());
    start.boxes.clear();
    start.boxTags.clear();
    for (auto [sq, tag] : placed) {
        start.boxes.push_back(sq);
        if (ctx.tagged)
            start.boxTags.push_back(tag);
    }
    start.pusher = pusher;
    return start;
}

} // namespace

ReverseResult farthestByPulling(const Level& solved, long maxStates, std::mt19937_64& rng)
{
    const Context ctx(solved, true);
    const int n = solved.boxCount();
    std::vector<uint16_t> boxes = initialBoxes(ctx);
    std::vector<int16_t> occ(ctx.size, -1);
    auto occupied = [&](int q) { return occ[q] >= 0; };
    Reach reach(ctx.size);

    PositionTable store(n + 1);
    std::vector<int> parent, depth;
    std::vector<uint16_t> from, pusherAt;
    std::vector<uint8_t> dirOf;

    for (int i = 0; i < n; ++i)
        occ[boxes[i]] = static_cast<int16_t>(i);
    std::vector<uint8_t> seen(ctx.size, 0);
    for (int p = 0; p < ctx.size; ++p) {
        if (solved.blocked(p) || occ[p] >= 0 || seen[p])
            continue;
        const int low = reach.Run(ctx, p, occupied);
        for (int q = 0; q < ctx.size; ++q)
            if (reach.Reached(q))
                seen[q] = 1;
        std::vector<uint16_t> key(boxes);
        key.push_back(static_cast<uint16_t>(low));
        if (store.Insert(key.data()).second) {
            parent.push_back(-1);
            depth.push_back(0);
            from.push_back(0);
            pusherAt.push_back(static_cast<uint16_t>(p));
            dirOf.push_back(0);
        }
    }
    for (int i = 0; i < n; ++i)
        occ[boxes[i]] = -1;

    std::vector<uint16_t> key;
    for (size_t cur = 0; cur < store.Size() && static_cast<long>(store.Size()) < maxStates; ++cur) {
        const uint16_t* k = store.Key(static_cast<int>(cur));
        boxes.assign(k, k + n);
        for (int i = 0; i < n; ++i)
            occ[boxes[i]] = static_cast<int16_t>(i);
        // Copy the reach: the normalising runs below reuse nothing of it, but keep it simple.
        reach.Run(ctx, pusherAt[cur], occupied);
        std::vector<uint8_t> canStand(ctx.size, 0);
        for (int q = 0; q < ctx.size; ++q)
            canStand[q] = reach.Reached(q);
        for (int i = 0; i < n; ++i) {
            const int b = boxes[i];
            for (int d = 0; d < 4; ++d) {
                const int stand = b + ctx.off[d];
                const int back = stand + ctx.off[d];
                if (!canStand[stand] || solved.blocked(back) || occ[back] >= 0)
                    continue;
                occ[b] = -1;
                occ[stand] = static_cast<int16_t>(i);
                key = boxes;
                placeBox(key, i, stand, ctx.tagged);
                key.push_back(static_cast<uint16_t>(reach.Run(ctx, back, occupied)));
                if (store.Insert(key.data()).second) {
                    parent.push_back(static_cast<int>(cur));
                    depth.push_back(depth[cur] + 1);
                    from.push_back(static_cast<uint16_t>(b));
                    pusherAt.push_back(static_cast<uint16_t>(back));
                    dirOf.push_back(static_cast<uint8_t>(d));
                }
                occ[stand] = -1;
                occ[b] = static_cast<int16_t>(i);
            }
        }
        for (int i = 0; i < n; ++i)
            occ[boxes[i]] = -1;
    }

    // Deepest states first; among them those with the most boxes off their goals.
    int bestDepth = -1, bestOff = -1;
    std::vector<int> choice;
    for (size_t v = 0; v < store.Size(); ++v) {
        const uint16_t* k = store.Key(static_cast<int>(v));
        int offGoal = 0;
        for (int i = 0; i < n; ++i)
            offGoal += !ctx.home(i, k[i]);
        if (depth[v] > bestDepth || (depth[v] == bestDepth && offGoal > bestOff)) {
            bestDepth = depth[v];
            bestOff = offGoal;
            choice.clear();
        }
        if (depth[v] == bestDepth && offGoal == bestOff)
            choice.push_back(static_cast<int>(v));
    }
    const int pick = choice[rng() % choice.size()];
    ReverseResult res;
    res.states = static_cast<long>(store.Size());
    const uint16_t* k = store.Key(pick);
    res.start = withBoxes(solved, ctx, std::vector<uint16_t>(k, k + n), pusherAt[pick]);
    // Walking up from the chosen state undoes the last pull first, which is the first push.
    for (int v = pick; parent[v] >= 0; v = parent[v])
        res.pushes.push_back({from[v] + ctx.off[dirOf[v]], opposite(dirOf[v])});
    return res;
}

ReverseResult randomPulling(const Level& solved, int steps, std::mt19937_64& rng)
{
    const Context ctx(solved, true);
    const int n = solved.boxCount();
    std::vector<uint16_t> boxes = initialBoxes(ctx);
    std::vector<int16_t> occ(ctx.size, -1);
    for (int i = 0; i < n; ++i)
        occ[boxes[i]] = static_cast<int16_t>(i);
    auto occupied = [&](int q) { return occ[q] >= 0; };
    Reach reach(ctx.size);

    // Start with the pusher on a random free square.
    std::vector<int> free;
    for (int p = 0; p < ctx.size; ++p)
        if (!solved.blocked(p) && occ[p] < 0)
            free.push_back(p);
    int pusher = free[rng() % free.size()];

    struct Pull {
        int box, dir;
    };
    std::vector<Pull> pulls;
    std::vector<std::string> keys;
    std::unordered_map<std::string, size_t> index;
    auto stateKey = [&](int low) {
        std::vector<uint16_t> k(boxes);
        if (!ctx.tagged)
            std::sort(k.begin(), k.end());
        k.push_back(static_cast<uint16_t>(low));
        return std::string(reinterpret_cast<const char*>(k.data()), k.size() * sizeof(uint16_t));
    };
    auto score = [&]() {
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += ctx.boxCost(i, boxes[i]);
        return s;
    };
    keys.push_back(stateKey(reach.Run(ctx, pusher, occupied)));
    index[keys.back()] = 0;

    int bestScore = -1;
    std::vector<Pull> bestPulls;
    std::vector<uint16_t> bestBoxes = boxes;
    int bestPusher = pusher;
    Pull last{-1, -1};
    for (int step = 0; step < steps; ++step) {
        reach.Run(ctx, pusher, occupied);
        std::vector<Pull> options;
        std::vector<int> weights;
        for (int i = 0; i < n; ++i) {
            const int b = boxes[i];
            for (int d = 0; d < 4; ++d) {
                const int stand = b + ctx.off[d];
                const int back = stand + ctx.off[d];
                if (!reach.Reached(stand) || solved.blocked(back) || occ[back] >= 0)
                    continue;
                options.push_back({i, d});
                // Runs of pulls on one box and pulls away from the goals make longer, tidier levels.
                int w = 2;
                if (ctx.boxCost(i, stand) > ctx.boxCost(i, b))
                    w += 3;
                if (i == last.box && d == last.dir)
                    w += 8;
                weights.push_back(w);
            }
        }
        if (options.empty())
            break;
        int total = 0;
        for (int w : weights)
            total += w;
        int r = static_cast<int>(rng() % total);
        size_t o = 0;
        while (r >= weights[o])
            r -= weights[o++];
        const Pull pull = options[o];
        const int b = boxes[pull.box];
        const int stand = b + ctx.off[pull.dir];
        occ[b] = -1;
        occ[stand] = static_cast<int16_t>(pull.box);
        boxes[pull.box] = static_cast<uint16_t>(stand);
        pusher = stand + ctx.off[pull.dir];
        pulls.push_back({b, pull.dir});
        last = pull;
        const std::string key = stateKey(reach.Run(ctx, pusher, occupied));
        const auto found = index.find(key);
        if (found != index.end()) {
            // Back at an earlier position: cut the loop out of the path.
            const size_t keep = found->second;
            for (size_t j = keep + 1; j < keys.size(); ++j)
                index.erase(keys[j]);
            keys.resize(keep + 1);
            pulls.resize(keep);
        } else {
            index[key] = keys.size();
            keys.push_back(key);
        }
        // A far position reached by a very long path makes a tedious level; keep paths bounded.
        const int s = score();
        if (s > bestScore && static_cast<int>(pulls.size()) <= 10 * n + 20) {
            bestScore = s;
            bestPulls = pulls;
            bestBoxes = boxes;
            bestPusher = pusher;
        }
    }
    ReverseResult res;
    res.start = withBoxes(solved, ctx, bestBoxes, bestPusher);
    for (auto it = bestPulls.rbegin(); it != bestPulls.rend(); ++it)
        res.pushes.push_back({it->box + ctx.off[it->dir], opposite(it->dir)});
    res.states = static_cast<long>(keys.size());
    return res;
}

} // namespace levelgen
