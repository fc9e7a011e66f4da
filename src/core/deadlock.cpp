// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/deadlock.h"

#include <algorithm>
#include <map>

namespace quaderon {

namespace {

// A freeze test never follows a chain of boxes longer than this.
constexpr int MaxFreezeDepth = 48;

} // namespace

PuzzleAnalysis::PuzzleAnalysis(const Puzzle& puzzle)
    : width_(puzzle.Width + 2), height_(puzzle.Height + 2), size_(width_ * height_), innerWidth_(puzzle.Width)
{
    off_[0] = -1;
    off_[1] = -width_;
    off_[2] = 1;
    off_[3] = width_;
    wall_.assign(size_, 1);
    goal_.assign(size_, 0);
    goalClass_.assign(size_, 0);
    area_.assign(size_, 0);
    asWall_.assign(size_, 0);
    const int cells = puzzle.Width * puzzle.Height;
    auto at = [](const std::vector<std::uint8_t>& v, int i) {
        return i < static_cast<int>(v.size()) ? v[i] : std::uint8_t{0};
    };
    for (int i = 0; i < cells; ++i) {
        wall_[ToPadded(i)] = at(puzzle.Wall, i) ? 1 : 0;
        goal_[ToPadded(i)] = at(puzzle.Goal, i) && !at(puzzle.Wall, i) ? 1 : 0;
    }

    // What the pusher can reach when boxes are ignored; everything else is as good as a wall.
    if (puzzle.Pusher >= 0 && puzzle.Pusher < cells && !Blocked(ToPadded(puzzle.Pusher))) {
        std::vector<int> queue{ToPadded(puzzle.Pusher)};
        area_[queue[0]] = 1;
        for (std::size_t qi = 0; qi < queue.size(); ++qi)
            for (int d = 0; d < 4; ++d) {
                const int q = queue[qi] + off_[d];
                if (!wall_[q] && !area_[q]) {
                    area_[q] = 1;
                    queue.push_back(q);
                }
            }
    }
    for (int i = 0; i < size_; ++i)
        if (!area_[i])
            wall_[i] = 1;

    // Boxes of one number form a class; without numbers all boxes are one class.
    std::map<int, int> classOfTag;
    boxClass_.assign(puzzle.Boxes.size(), 0);
    if (puzzle.Numbered()) {
        for (std::size_t b = 0; b < puzzle.Boxes.size(); ++b) {
            const int tag = b < puzzle.BoxTags.size() ? puzzle.BoxTags[b] : 0;
            const auto [it, fresh] = classOfTag.emplace(tag, static_cast<int>(classOfTag.size()));
            boxClass_[b] = it->second;
        }
        for (int i = 0; i < cells; ++i) {
            if (!goal_[ToPadded(i)])
                continue;
            const int tag = i < static_cast<int>(puzzle.GoalTags.size()) ? puzzle.GoalTags[i] : 0;
            const auto it = classOfTag.find(tag);
            if (it != classOfTag.end())
                goalClass_[ToPadded(i)] = it->second + 1;
        }
    } else {
        classOfTag.emplace(0, 0);
        for (int i = 0; i < size_; ++i)
            if (goal_[i])
                goalClass_[i] = 1;
    }

    // Pushes a lone box needs, found by pulling it away from the goals of its class.
    const int classes = static_cast<int>(classOfTag.size());
    toGoal_.assign(classes, std::vector<std::uint16_t>(size_, Far));
    for (int c = 0; c < classes; ++c) {
        auto& dist = toGoal_[c];
        std::vector<int> queue;
        for (int i = 0; i < size_; ++i)
            if (goalClass_[i] == c + 1 && !wall_[i]) {
                dist[i] = 0;
                queue.push_back(i);
            }
        for (std::size_t qi = 0; qi < queue.size(); ++qi) {
            const int t = queue[qi];
            for (int d = 0; d < 4; ++d) {
                const int s = t - off_[d]; // the box came from s, the pusher stood behind it
                if (wall_[s] || wall_[s - off_[d]] || dist[s] != Far)
                    continue;
                dist[s] = static_cast<std::uint16_t>(dist[t] + 1);
                queue.push_back(s);
            }
        }
    }
    goalCount_.assign(classes, 0);
    for (int i = 0; i < size_; ++i)
        if (goalClass_[i] > 0 && area_[i])
            ++goalCount_[goalClass_[i] - 1];
}

int PuzzleAnalysis::ToPadded(int sq) const
{
    return (sq / innerWidth_ + 1) * width_ + sq % innerWidth_ + 1;
}

int PuzzleAnalysis::FromPadded(int sq) const
{
    return (sq / width_ - 1) * innerWidth_ + sq % width_ - 1;
}

bool PuzzleAnalysis::DeadForAll(int sq) const
{
    for (const auto& dist : toGoal_)
        if (dist[sq] != Far)
            return false;
    return true;
}

// A box is held on an axis by a wall on either side, by dead squares on both sides, or by a box on either
// side that is frozen itself while this one stands still.
bool PuzzleAnalysis::BlockedOnAxis(const std::vector<int>& boxAt, int sq, int axis, bool& allHome,
                                   int depth) const
{
    const int o = off_[axis];
    const int a = sq - o, b = sq + o;
    if (wall_[a] || wall_[b] || asWall_[a] || asWall_[b])
        return true;
    const int c = boxAt[sq];
    if (Dead(c, a) && Dead(c, b))
        return true;
    if (depth >= MaxFreezeDepth)
        return false;
    for (int n : {a, b}) {
        if (boxAt[n] < 0)
            continue;
        asWall_[sq] = 1;
        const bool frozen = Frozen(boxAt, n, allHome, depth + 1);
        asWall_[sq] = 0;
        if (frozen)
            return true;
    }
    return false;
}

bool PuzzleAnalysis::Frozen(const std::vector<int>& boxAt, int sq, bool& allHome, int depth) const
{
    if (!BlockedOnAxis(boxAt, sq, 0, allHome, depth) || !BlockedOnAxis(boxAt, sq, 1, allHome, depth))
        return false;
    allHome = allHome && Home(boxAt[sq], sq);
    return true;
}

DeadlockKind PuzzleAnalysis::DeadlockAfterPush(const std::vector<int>& boxAt, int sq) const
{
    const int c = boxAt[sq];
    if (c < 0)
        return DeadlockKind::None;
    if (Dead(c, sq))
        return DeadlockKind::DeadSquare;
    const int w = width_;
    for (const auto& [a, b] : {std::pair{-1, -w}, std::pair{1, -w}, std::pair{-1, w}, std::pair{1, w}}) {
        bool closed = true;
        bool allHome = true;
        for (const int s : {sq, sq + a, sq + b, sq + a + b}) {
            if (boxAt[s] >= 0)
                allHome = allHome && Home(boxAt[s], s);
            else if (!wall_[s]) {
                closed = false;
                break;
            }
        }
        if (closed && !allHome)
            return DeadlockKind::Block;
    }
    bool allHome = true;
    if (Frozen(boxAt, sq, allHome, 0) && !allHome)
        return DeadlockKind::Frozen;
    return DeadlockKind::None;
}

bool PuzzleAnalysis::GoalsCutOff(const std::vector<int>& boxAt, int sq) const
{
    const int c = boxAt[sq];
    if (c < 0)
        return false;
    // Only a box that froze on its goal with this push, or one next to it, can cut goals off now.
    bool froze = false;
    for (int d = -1; d < 4 && !froze; ++d) {
        const int q = d < 0 ? sq : sq + off_[d];
        bool allHome = true;
        froze = boxAt[q] >= 0 && Home(boxAt[q], q) && Frozen(boxAt, q, allHome, 0) && allHome;
    }
    if (!froze)
        return false;
    // Every box frozen on a goal of its own stands for good, not only those next to the push.
    frozenHome_.assign(size_, 0);
    for (int q = 0; q < size_; ++q) {
        bool allHome = true;
        if (boxAt[q] >= 0 && Home(boxAt[q], q) && Frozen(boxAt, q, allHome, 0) && allHome)
            frozenHome_[q] = 1;
    }
    auto isWall = [&](int q) { return wall_[q] || frozenHome_[q]; };
    auto isSource = [&](int q) { return boxAt[q] == c && !isWall(q); };
    // Squares from which a lone box reaches one of `targets` around those walls: pulls back from them.
    // With `anyBox`, stops at the first box of the class found and tells whether there was one.
    pulled_.resize(size_);
    auto pullFrom = [&](const int* targets, std::size_t count, bool anyBox) {
        if (++stamp_ == 0) {
            std::fill(pulled_.begin(), pulled_.end(), 0);
            stamp_ = 1;
        }
        pullQueue_.assign(targets, targets + count);
        for (int g : pullQueue_)
            pulled_[g] = stamp_;
        for (std::size_t qi = 0; qi < pullQueue_.size(); ++qi) {
            const int t = pullQueue_[qi];
            for (int d = 0; d < 4; ++d) {
                const int q = t - off_[d], stand = q - off_[d];
                if (pulled_[q] == stamp_ || isWall(q) || isWall(stand))
                    continue;
                if (anyBox && isSource(q))
                    return true;
                pulled_[q] = stamp_;
                pullQueue_.push_back(q);
            }
        }
        return false;
    };
    // Goals must all be filled only when the class has as many boxes as goals.
    int boxes = 0;
    sources_.clear();
    emptyGoals_.clear();
    for (int q = 0; q < size_; ++q) {
        boxes += boxAt[q] == c;
        if (isSource(q))
            sources_.push_back(q);
        else if (boxAt[q] < 0 && Home(c, q) && area_[q])
            emptyGoals_.push_back(q);
    }
    if (emptyGoals_.empty() || boxes != goalCount_[c])
        return false;
    for (int g : emptyGoals_)
        if (!pullFrom(&g, 1, true))
            return true;
    pullFrom(emptyGoals_.data(), emptyGoals_.size(), false);
    return std::any_of(sources_.begin(), sources_.end(),
                       [&](int b) { return !Home(c, b) && pulled_[b] != stamp_; });
}

std::vector<std::uint8_t> DeadSquares(const Puzzle& puzzle)
{
    std::vector<std::uint8_t> dead(static_cast<std::size_t>(puzzle.Width) * puzzle.Height, 0);
    if (puzzle.Width <= 0 || puzzle.Height <= 0)
        return dead;
    const PuzzleAnalysis analysis(puzzle);
    for (int i = 0; i < puzzle.Width * puzzle.Height; ++i) {
        const int p = analysis.ToPadded(i);
        dead[i] = analysis.InArea(p) && !analysis.IsGoal(p) && analysis.DeadForAll(p) ? 1 : 0;
    }
    return dead;
}

namespace {

// Runs `check` on the analysis of `puzzle` with its boxes placed, for the box at puzzle square `boxSquare`.
template <typename Result, typename Check>
Result CheckBoxAt(const Puzzle& puzzle, int boxSquare, Result none, Check check)
{
    if (puzzle.Width <= 0 || puzzle.Height <= 0 || boxSquare < 0 || boxSquare >= puzzle.Width * puzzle.Height)
        return none;
    const PuzzleAnalysis analysis(puzzle);
    std::vector<int> boxAt(analysis.Size(), -1);
    for (std::size_t b = 0; b < puzzle.Boxes.size(); ++b) {
        const int sq = puzzle.Boxes[b];
        if (sq >= 0 && sq < puzzle.Width * puzzle.Height)
            boxAt[analysis.ToPadded(sq)] = analysis.ClassOfBox(static_cast<int>(b));
    }
    return check(analysis, boxAt, analysis.ToPadded(boxSquare));
}

} // namespace

DeadlockKind FindDeadlock(const Puzzle& puzzle, int boxSquare)
{
    return CheckBoxAt(puzzle, boxSquare, DeadlockKind::None,
                      [](const PuzzleAnalysis& an, const std::vector<int>& boxAt, int sq) {
                          return an.DeadlockAfterPush(boxAt, sq);
                      });
}

bool GoalsCutOff(const Puzzle& puzzle, int boxSquare)
{
    return CheckBoxAt(puzzle, boxSquare, false,
                      [](const PuzzleAnalysis& an, const std::vector<int>& boxAt, int sq) {
                          return an.GoalsCutOff(boxAt, sq);
                      });
}

} // namespace quaderon
