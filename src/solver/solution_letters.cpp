// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/solution_letters.h"

#include "core/step_rule.h"
#include "solver/grid_steps.h"
#include "solver/solver.h"

#include <cctype>
#include <cstddef>

namespace quaderon {

namespace solver {

namespace {

constexpr char WalkLetters[4] = {'l', 'u', 'r', 'd'};
constexpr char PushLetters[4] = {'L', 'U', 'R', 'D'};

// The shortest walk between two squares around the boxes; false when there is none.
bool Walk(const PuzzleAnalysis& an, const std::vector<std::uint8_t>& box, int from, int to, std::string& out)
{
    if (from == to)
        return true;
    auto occupied = [&](int q) { return box[q] != 0; };
    std::vector<int> prevDir(an.Size(), -1);
    std::vector<int> queue{from};
    prevDir[from] = 4;
    for (std::size_t qi = 0; qi < queue.size() && prevDir[to] < 0; ++qi) {
        const int p = queue[qi];
        for (int d = 0; d < 4; ++d) {
            const int q = p + an.Offset(d);
            if (prevDir[q] >= 0 || StepOnGrid(an, occupied, p, an.Offset(d)) != StepOutcome::Walk)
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

} // namespace

std::string Letters(const PuzzleAnalysis& an, const std::vector<std::uint16_t>& boxes, int pusher,
                    const std::vector<Push>& pushes)
{
    std::vector<std::uint8_t> box(an.Size(), 0);
    for (int b : boxes)
        box[b] = 1;
    auto occupied = [&](int q) { return box[q] != 0; };
    std::string out;
    for (const Push& p : pushes) {
        const int stand = p.Box - an.Offset(p.Dir);
        if (!Walk(an, box, pusher, stand, out))
            return {};
        for (int k = 0, at = p.Box; k < p.Count; ++k, at += an.Offset(p.Dir)) {
            const int to = at + an.Offset(p.Dir);
            if (StepOnGrid(an, occupied, at - an.Offset(p.Dir), an.Offset(p.Dir)) != StepOutcome::Push)
                return {};
            out.push_back(PushLetters[p.Dir]);
            box[at] = 0;
            box[to] = 1;
            pusher = at;
        }
    }
    return out;
}

} // namespace solver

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

} // namespace quaderon
