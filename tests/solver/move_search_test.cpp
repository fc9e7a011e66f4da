// SPDX-FileCopyrightText: 2027 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The search of whole box moves and the routes of one box that its moves are made of.
#include "levels/level_files.h"
#include "levels/solve_command.h"
#include "solver/goals.h"
#include "solver/move_search.h"
#include "solver/search_ground.h"
#include "solver/solution_letters.h"
#include "solver/solver.h"
#include "support/corpus.h"
#include "support/puzzle_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

using solver::BoxRoutes;
using solver::Push;

// A puzzle made ready for the searches as Solve makes it.
struct Ready {
    explicit Ready(const Puzzle& p) : puzzle(p), an(puzzle), pulls(an)
    {
        refused = solver::PrepareSearch(puzzle, an, form);
        if (refused == SolveOutcome::Solved)
            ground = std::make_unique<solver::SearchGround>(an, form.Layout, pulls, form.Boxes,
                                                            an.ToPadded(puzzle.Pusher));
    }
    // The squares of a puzzle row and column, padded.
    int At(int row, int col) const { return an.ToPadded(row * puzzle.Width + col); }
    std::vector<std::int16_t> Occupied() const
    {
        std::vector<std::int16_t> occ(an.Size(), -1);
        for (std::size_t i = 0; i < form.Boxes.size(); ++i)
            occ[form.Boxes[i]] = static_cast<std::int16_t>(i);
        return occ;
    }

    Puzzle puzzle;
    PuzzleAnalysis an;
    solver::GoalPulls pulls;
    solver::SearchStart form;
    SolveOutcome refused = SolveOutcome::Invalid;
    std::unique_ptr<solver::SearchGround> ground;
};

// Plays step letters on the board of a puzzle with the plain rule (a walk onto free floor, a push of one
// box onto free floor); the squares of the boxes afterwards, sorted, or nothing for a step that breaks it.
std::vector<int> PlayLetters(const Puzzle& p, const std::string& letters)
{
    std::vector<int> boxes = p.Boxes;
    int pusher = p.Pusher;
    auto blocked = [&](int r, int c) {
        return r < 0 || c < 0 || r >= p.Height || c >= p.Width || p.Wall[r * p.Width + c];
    };
    auto boxAt = [&](int sq) { return std::find(boxes.begin(), boxes.end(), sq); };
    for (char letter : letters) {
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
        const int dr = lower == 'u' ? -1 : lower == 'd' ? 1 : 0;
        const int dc = lower == 'l' ? -1 : lower == 'r' ? 1 : 0;
        const int r = pusher / p.Width + dr, c = pusher % p.Width + dc;
        if (blocked(r, c))
            return {};
        const auto box = boxAt(r * p.Width + c);
        const bool push = box != boxes.end();
        if (push != (letter != lower))
            return {};
        if (push) {
            if (blocked(r + dr, c + dc) || boxAt((r + dr) * p.Width + c + dc) != boxes.end())
                return {};
            *box = (r + dr) * p.Width + c + dc;
        }
        pusher = r * p.Width + c;
    }
    std::sort(boxes.begin(), boxes.end());
    return boxes;
}

// Where the box of the fixture at (row, column) goes, the other boxes standing, and that the route to each
// of those squares is pushes the plain rule plays to that very square.
TEST(BoxRoutes, EveryEndIsASquareTheBoxGetsToAndItsRoutePlaysThere)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int row, col;
        std::set<std::pair<int, int>> ends;
    };
    const std::vector<Case> cases = {
        // In a corridor the pusher never gets past the box: it only goes on to the right.
        {"corridor", {"#######", "#@$  .#", "#######"}, 1, 2, {{1, 3}, {1, 4}, {1, 5}}},
        // A second box in the corridor stops the first in front of it.
        {"box in the way", {"#########", "#@$ $ ..#", "#########"}, 1, 2, {{1, 3}}},
        // In a room the box goes round the pillar to the goal, but never onto a dead square (along the
        // walls, where no goal is) nor onto the other box.
        {"room", {"########", "#      #", "# $  $ #", "#  #   #", "#@   ..#", "########"}, 2, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ready ready(FromRows(c.rows));
        ASSERT_EQ(ready.refused, SolveOutcome::Solved);
        const int width = ready.puzzle.Width;
        const int pusher = ready.an.ToPadded(ready.puzzle.Pusher);
        const int from = ready.At(c.row, c.col);
        std::vector<std::int16_t> occ = ready.Occupied();
        const int slot = occ[from];
        ASSERT_GE(slot, 0);
        Reach reach(ready.an.Size());
        reach.Run(ready.an, pusher, [&](int q) { return occ[q] >= 0; });
        occ[from] = -1;
        BoxRoutes routes(ready.an);
        const auto ends = routes.Run(occ, 0, from, reach);
        std::set<std::pair<int, int>> squares;
        for (const auto& end : ends)
            if (end.Square != from)
                squares.insert(
                    {ready.an.FromPadded(end.Square) / width, ready.an.FromPadded(end.Square) % width});
        if (!c.ends.empty())
            EXPECT_EQ(squares, c.ends);
        else
            EXPECT_EQ(squares.count({4, 5}), 1u) << "the goal";
        for (const auto& end : ends)
            EXPECT_FALSE(ready.an.Dead(0, end.Square)) << end.Square;
        for (const auto& end : ends) {
            std::vector<Push> pushes;
            ASSERT_TRUE(routes.Route(occ, 0, from, pusher, end.Square, end.Dir, pushes));
            const std::string letters = solver::Letters(ready.an, ready.form.Boxes, pusher, pushes);
            ASSERT_FALSE(letters.empty());
            std::vector<int> expected = ready.puzzle.Boxes;
            *std::find(expected.begin(), expected.end(), ready.an.FromPadded(from)) =
                ready.an.FromPadded(end.Square);
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(PlayLetters(ready.puzzle, letters), expected);
        }
    }
}

Puzzle CorpusLevel(const char* file, int level)
{
    std::vector<std::string> lines;
    std::string error;
    Puzzle p;
    int count = 0;
    EXPECT_TRUE(ReadLevelFileLines((CorpusFolder() / file).string(), lines, error)) << error;
    EXPECT_TRUE(PuzzleFromLevelText(lines, level, p, count));
    return p;
}

bool AllOnGoals(const Puzzle& p, const std::vector<int>& boxes)
{
    return !boxes.empty() && std::all_of(boxes.begin(), boxes.end(), [&](int sq) { return p.Goal[sq] != 0; });
}

// The search of whole box moves alone, within a cap on positions, so that the outcome is the same on every
// machine: XSokoban levels, 37 among them, which the portfolio without this search left unsolved in ten
// seconds. Each solution, played by the plain rule, leaves every box on a goal.
TEST(BoxMoveSearch, SolvesCorpusLevelsWithinACap)
{
    struct Case {
        int level;
        long cap;
    };
    for (const Case& c : {Case{1, 200}, Case{3, 200}, Case{37, 4000}, Case{67, 12000}}) {
        SCOPED_TRACE("xsokoban " + std::to_string(c.level));
        Ready ready(CorpusLevel("xsokoban.txt", c.level));
        ASSERT_EQ(ready.refused, SolveOutcome::Solved);
        SolverOptions options;
        options.Seconds = 0;
        long expanded = 0;
        solver::BoxMoveSearch search(*ready.ground, options, solver::Clock::now(), expanded);
        std::vector<Push> pushes;
        ASSERT_EQ(search.Run(solver::Clock::time_point::max(), c.cap, pushes), solver::PhaseEnd::Found);
        EXPECT_LE(expanded, c.cap);
        const std::string letters =
            solver::Letters(ready.an, ready.form.Boxes, ready.an.ToPadded(ready.puzzle.Pusher), pushes);
        EXPECT_TRUE(AllOnGoals(ready.puzzle, PlayLetters(ready.puzzle, letters)));
    }
}

// A search that runs out of its cap, or is told to stop, ends without a solution.
TEST(BoxMoveSearch, StopsAtItsCapAndWhenTold)
{
    Ready ready(CorpusLevel("xsokoban.txt", 50));
    ASSERT_EQ(ready.refused, SolveOutcome::Solved);
    SolverOptions options;
    long expanded = 0;
    std::vector<Push> pushes;
    solver::BoxMoveSearch capped(*ready.ground, options, solver::Clock::now(), expanded);
    EXPECT_EQ(capped.Run(solver::Clock::time_point::max(), 300, pushes), solver::PhaseEnd::Time);
    EXPECT_EQ(expanded, 300);
    std::atomic<bool> stop{true};
    solver::BoxMoveSearch stopped(*ready.ground, options, solver::Clock::now(), expanded);
    stopped.StopWhen(&stop);
    EXPECT_EQ(stopped.Run(solver::Clock::time_point::max(), 0, pushes), solver::PhaseEnd::Cancelled);
    EXPECT_TRUE(pushes.empty());
}

// In the portfolio the box moves run on the second thread, after the first quick order: on XSokoban 20 the
// searches of the first thread and that order use up their shares of the cap without a solution (the
// portfolio without the box moves left it unsolved in ten seconds), and the answer is the box moves'.
// With a cap every search runs to its end, so the outcome is the same on every machine.
TEST(BoxMoveSearch, AnswersForThePortfolioWhereTheOthersFail)
{
    const Puzzle p = CorpusLevel("xsokoban.txt", 20);
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        SolverOptions options;
        options.Seconds = 0;
        options.FewestPushes = false;
        options.Threads = threads;
        options.MaxExpanded = 200000; // the first phase of the second thread takes 100,000
        const SolverResult r = Solve(p, options);
        if (threads == 1) {
            EXPECT_NE(r.Outcome, SolveOutcome::Solved) << "the first thread's searches alone";
            continue;
        }
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        EXPECT_TRUE(AllOnGoals(p, PlayLetters(p, r.Solution)));
    }
}

} // namespace
} // namespace quaderon::testing
