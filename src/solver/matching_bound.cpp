// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/matching_bound.h"

#include <algorithm>
#include <limits>

namespace quaderon::solver {

MatchingBound::MatchingBound(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls)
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

int MatchingBound::Prepare(const std::uint16_t* boxes)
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

int MatchingBound::Child(int slot, int square)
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

void MatchingBound::Remember(int node, int slot, int slotAfter)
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
        std::copy(from.C.begin() + r * width, from.C.begin() + (r + 1) * width, to.C.begin() + after * width);
        to.U[after] = from.U[r];
    }
    to.V = from.V;
    to.P.resize(from.P.size());
    for (int j = 0; j < width; ++j)
        to.P[j] = from.P[j] == 0 ? 0 : moved(from.P[j]);
}

bool MatchingBound::Recall(int node)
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

void MatchingBound::FillRow(Assignment& a, const std::vector<int>& goals, int row, int square) const
{
    int* costs = &a.C[row * (a.Cols + 1)];
    for (int j = 1; j <= a.Cols; ++j) {
        const std::uint16_t d = pulls_.From[goals[j - 1]][square];
        costs[j] = d == PuzzleAnalysis::Far ? Big : static_cast<int>(d);
    }
}

int MatchingBound::Cost(const Assignment& a)
{
    int total = 0;
    for (int j = 1; j <= a.Cols; ++j)
        total += a.C[a.P[j] * (a.Cols + 1) + j];
    return total;
}

void MatchingBound::AddRow(Assignment& a, int i)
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

} // namespace quaderon::solver
