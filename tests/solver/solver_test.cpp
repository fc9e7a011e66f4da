// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The solver and the way its answers reach the game.
#include "core/assistance.h"
#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/navigation.h"
#include "levels/solve_command.h"
#include "solver/solver.h"
#include "support/corpus.h"
#include "support/game_fixture.h"
#include "support/puzzle_rows.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

namespace quaderon::testing {
namespace {

TEST(Solver, FillsTheDeadEndGoalBeforeTheCornerThatShutsIt)
{
    const Puzzle p = FromRows({"#####", "#. .#", "#  ##", "#$$ #", "#  @#", "#####"});
    SolverOptions options;
    options.Seconds = 0;
    options.MaxExpanded = 100000;
    const SolverResult r = Solve(p, options);
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_TRUE(r.FewestPushes);
}

TEST(Solver, SettlesTheSmallCases)
{
    struct Case {
        std::vector<std::string> rows;
        SolveOutcome outcome;
        int pushes;
    };
    // The quick search too: a tunnel is taken in one stride, and its answers say they may not be the
    // shortest.
    SolverOptions quick;
    quick.FewestPushes = false;
    for (const Case& c : {Case{{"#####", "#@$.#", "#####"}, SolveOutcome::Solved, 1},
                          Case{{"#####", "#@*.#", "#####"}, SolveOutcome::Solved, 0},
                          Case{{"######", "#$  .#", "#   @#", "######"}, SolveOutcome::Unsolvable, 0},
                          Case{{"#######", "#@$$ .#", "#######"}, SolveOutcome::Unsolvable, 0},
                          Case{{"##########", "#@$    . #", "##########"}, SolveOutcome::Solved, 5},
                          Case{{"#####", "# $.#", "#####"}, SolveOutcome::Invalid, 0}}) {
        SCOPED_TRACE(c.rows[1]);
        const Puzzle p = FromRows(c.rows);
        const SolverResult r = Solve(p, {});
        EXPECT_EQ(r.Outcome, c.outcome);
        EXPECT_EQ(r.Pushes, c.pushes);
        EXPECT_EQ(r.FewestPushes, r.Outcome == SolveOutcome::Solved);
        EXPECT_EQ(r.Outcome == SolveOutcome::Solved, SolutionSolves(p, r.Solution));
        const SolverResult q = Solve(p, quick);
        EXPECT_EQ(q.Outcome, c.outcome);
        EXPECT_FALSE(q.FewestPushes);
        EXPECT_GE(q.Pushes, r.Pushes);
        EXPECT_EQ(q.Outcome == SolveOutcome::Solved, SolutionSolves(p, q.Solution));
    }
}

// A box under a one-square niche can leave only when the pusher stands in the niche above it; with the
// pusher out in the room nothing ever moves it, though no simple test sees that.
TEST(SolverCorrals, ANicheThatNeverOpensIsADeadlockAtOnce)
{
    const std::vector<std::string> outside{"########", "## #####", "##$#####", "#      #",
                                           "#  $   #", "# . .  #", "#     @#", "########"};
    SolverOptions options;
    options.AnySolution = false;
    const SolverResult dead = Solve(FromRows(outside), options);
    EXPECT_EQ(dead.Outcome, SolveOutcome::Unsolvable);
    EXPECT_EQ(dead.Expanded, 1) << "the start itself is seen to be dead, without looking further";

    std::vector<std::string> inside = outside;
    inside[1][2] = '@';
    inside[6][6] = ' ';
    const Puzzle p = FromRows(inside);
    const SolverResult r = Solve(p, options);
    ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
    EXPECT_TRUE(r.FewestPushes);
    EXPECT_TRUE(SolutionSolves(p, r.Solution));
}

TEST(Solver, StopsAtItsBudgets)
{
    const Puzzle p = FromRows({"##########", "#@       #", "# $ $ $  #", "#  ...   #", "# $ $ $  #",
                               "#   ...  #", "#        #", "##########"});
    SolverOptions capped;
    capped.MaxExpanded = 3;
    capped.AnySolution = false;
    EXPECT_EQ(Solve(p, capped).Outcome, SolveOutcome::OutOfTime);
    SolverOptions tiny;
    tiny.MemoryBytes = 1;
    tiny.AnySolution = false;
    EXPECT_EQ(Solve(p, tiny).Outcome, SolveOutcome::OutOfMemory);
    const SolverResult full = Solve(p, {});
    ASSERT_EQ(full.Outcome, SolveOutcome::Solved);
    EXPECT_TRUE(SolutionSolves(p, full.Solution));
}

std::vector<std::string> CorpusLines(const char* name)
{
    std::vector<std::string> lines;
    std::string error;
    EXPECT_TRUE(ReadLevelFileLines((CorpusFolder() / name).string(), lines, error)) << error;
    return lines;
}

// Pushes of each known solution of a collection.
std::map<int, int> KnownPushes(const char* name)
{
    std::map<int, int> pushes;
    for (const auto& s : ReadSolutions(CorpusFolder() / name))
        pushes[s.Level] = static_cast<int>(
            std::count_if(s.Steps.begin(), s.Steps.end(), [](char ch) { return std::isupper(ch); }));
    return pushes;
}

class SolverOnCorpus : public GameTest {
protected:
    // Starts level n of the text as the game does.
    void StartLevel(const std::vector<std::string>& lines, int n)
    {
        game.FileLines = lines;
        ReadLevel(game, n);
        PlaceLevelRows(game);
        game.MoveHistory.clear();
        StartFileLevel(game);
    }
    // Plays step letters through Step as the arrow keys would, quietly.
    void PlayQuietly(const std::string& steps)
    {
        game.QuietMode = 1;
        for (char letter : steps) {
            const auto before = game.MoveCount;
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
            ASSERT_EQ(game.MoveCount, before + 1);
        }
        game.QuietMode = 0;
    }
};

TEST_F(SolverOnCorpus, SolutionsReplayThroughStep)
{
    const auto lines = CorpusLines("microban.txt");
    const auto known = KnownPushes("microban.solutions.txt");
    for (int n = 1; n <= 40; n += 3) {
        SCOPED_TRACE("microban " + std::to_string(n));
        StartLevel(lines, n);
        SolverOptions options;
        options.Seconds = 20;
        const SolverResult r = Solve(PuzzleFromGame(game), options);
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        PlayQuietly(r.Solution);
        EXPECT_TRUE(IsSolved(game));
        EXPECT_EQ(game.PushCount, r.Pushes);
        if (r.FewestPushes) {
            EXPECT_LE(r.Pushes, known.at(n));
        }
    }
}

// The quick search (goal rooms filled in order, tunnels, corrals, cells of features taking turns, boxes sent
// whole to the next goal of their room) on levels too big for the proof. XSokoban 4, 5 and 8 fill big goal
// rooms: without the turns of the cells or without whole moves to the next goal they stay unsolved within
// the cap. XSokoban 11 needs a packing order in which the pusher can walk to every pull (and a bigger cap:
// the feature-space search takes two thirds of it first); XSokoban 12 needs the second queue of each cell,
// lowest bound first.
TEST_F(SolverOnCorpus, QuickSolutionsReplayThroughStep)
{
    struct Case {
        const char* file;
        int level;
        long cap = 200000;
    };
    // Microban 93: a cross of goals round the pusher, reached only through the four corners; filled in
    // the wrong order, the boxes on it shut the pusher into one corner. Microban 153: a long clearing of
    // three rooms before the first box can reach its goal, found within the cap only by the second search,
    // which orders each cell by the bound alone.
    for (const Case& c : {Case{"xsokoban.txt", 1}, Case{"xsokoban.txt", 2}, Case{"xsokoban.txt", 4},
                          Case{"xsokoban.txt", 5}, Case{"xsokoban.txt", 6}, Case{"xsokoban.txt", 8},
                          Case{"xsokoban.txt", 10}, Case{"xsokoban.txt", 11, 600000},
                          Case{"xsokoban.txt", 12}, Case{"microban.txt", 3}, Case{"microban.txt", 93, 30000},
                          Case{"microban.txt", 144}, Case{"microban.txt", 153}, Case{"microban.txt", 155}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.level));
        StartLevel(CorpusLines(c.file), c.level);
        SolverOptions options;
        options.FewestPushes = false;
        options.Seconds = 0;
        options.MaxExpanded = c.cap; // a cap instead of a clock: the same on every machine
        const SolverResult r = Solve(PuzzleFromGame(game), options);
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        EXPECT_FALSE(r.FewestPushes);
        PlayQuietly(r.Solution);
        EXPECT_TRUE(IsSolved(game));
        EXPECT_EQ(game.PushCount, r.Pushes);
    }
}

// On a level with very many positions the proof gets only a small share of the budget before the quick
// search: a big level is answered within a modest budget, marked as maybe not the shortest, and a crowded
// one with a short solution is still proven. Without a fallback the proof gets everything.
TEST_F(SolverOnCorpus, ABigLevelGivesTheProofASmallShare)
{
    struct Case {
        const char* file;
        int level;
        bool proven;
    };
    for (const Case& c : {Case{"xsokoban.txt", 2, false}, Case{"microban.txt", 146, true}}) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.level));
        StartLevel(CorpusLines(c.file), c.level);
        const Puzzle p = PuzzleFromGame(game);
        SolverOptions options;
        // No clock at all: a cap on positions decides, the same on every machine, also under sanitizers.
        options.Seconds = 0;
        options.MaxExpanded = 200000;
        const SolverResult r = Solve(p, options);
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        EXPECT_EQ(r.FewestPushes, c.proven);
        PlayQuietly(r.Solution);
        EXPECT_TRUE(IsSolved(game));
        EXPECT_EQ(game.PushCount, r.Pushes);
        if (!c.proven) {
            options.AnySolution = false;
            const SolverResult proof = Solve(p, options);
            EXPECT_EQ(proof.Outcome, SolveOutcome::OutOfTime);
            EXPECT_EQ(proof.Expanded, options.MaxExpanded);
        }
    }
}

TEST_F(SolverOnCorpus, NumberedLevelsEndOnTheirOwnGoals)
{
    BuildBuiltInLevelIndex(game);
    // The fewest pushes the level tool proved for the first numbered levels.
    for (auto [level, fewest] :
         {std::pair{61, 10}, std::pair{62, 11}, std::pair{63, 14}, std::pair{65, 18}}) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartBuiltInLevel(game, level);
        ASSERT_TRUE(game.TagsMustMatch);
        const Puzzle puzzle = PuzzleFromGame(game);
        const SolverResult r = Solve(puzzle, {});
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        EXPECT_TRUE(r.FewestPushes);
        EXPECT_EQ(r.Pushes, fewest);
        // The quick search fills goal rooms by their order too; its boxes must still find their own goals.
        SolverOptions quick;
        quick.FewestPushes = false;
        const SolverResult q = Solve(puzzle, quick);
        ASSERT_EQ(q.Outcome, SolveOutcome::Solved);
        EXPECT_GE(q.Pushes, fewest);
        PlayQuietly(r.Solution);
        EXPECT_TRUE(IsSolved(game));
        StartBuiltInLevel(game, level);
        PlayQuietly(q.Solution);
        EXPECT_TRUE(IsSolved(game));
    }
}

TEST_F(SolverOnCorpus, SolveFillsTheRedoLineInAnyOrientation)
{
    const auto lines = CorpusLines("microban.txt");
    for (std::uint8_t orientation : {0, 1, 3}) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        StartLevel(lines, 7);
        SetOrientation(game, orientation);
        Step(game, 'l'); // a move of the player's own (when there is room) stays in front of the solution
        const auto board = game.Board;
        const auto moves = game.MoveCount;
        const SolverResult r = Solve(PuzzleFromGame(game), {});
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        LoadSolutionAsRedo(game, r.Solution);
        EXPECT_EQ(game.Board, board);
        EXPECT_EQ(game.MoveCount, moves);
        EXPECT_TRUE(game.Commands.Enabled(Control::Redo1));
        ui.ClearCalls();
        while (game.MoveCount < static_cast<std::int32_t>(game.MoveHistory.size()) && !game.SolvedState)
            RedoStep(game);
        EXPECT_TRUE(IsSolved(game));
        // The solver's solution is kept as the solver's, never as a record.
        EXPECT_EQ(ui.CountCalls("UpdateBestScores"), 0);
    }
}

// On one thread and without the proof, the quick answer is the feature-space search's: XSokoban levels the
// orders of the older quick search left unsolved in ten seconds each, within a cap on positions.
TEST_F(SolverOnCorpus, FeatureSearchSolutionsReplayThroughStep)
{
    const auto lines = CorpusLines("xsokoban.txt");
    struct Case {
        int level;
        long cap;
    };
    for (const Case& c : {Case{3, 5000}, Case{13, 30000}, Case{17, 10000}, Case{22, 30000}}) {
        SCOPED_TRACE("xsokoban " + std::to_string(c.level));
        StartLevel(lines, c.level);
        SolverOptions options;
        options.FewestPushes = false;
        options.Seconds = 0;
        options.Threads = 1;
        options.MaxExpanded = c.cap;
        const SolverResult r = Solve(PuzzleFromGame(game), options);
        ASSERT_EQ(r.Outcome, SolveOutcome::Solved);
        EXPECT_LE(r.Expanded, c.cap);
        PlayQuietly(r.Solution);
        EXPECT_TRUE(IsSolved(game));
        EXPECT_EQ(game.PushCount, r.Pushes);
    }
}

// A cancel stops every search of the portfolio: during the proof, and when only the quick searches run.
TEST(SolverCancel, ACancelledSearchReturnsWithoutASolution)
{
    const auto lines = CorpusLines("xsokoban.txt");
    Puzzle p;
    int count = 0;
    ASSERT_TRUE(PuzzleFromLevelText(lines, 50, p, count));
    for (const bool fewest : {true, false}) {
        SCOPED_TRACE(fewest ? "with the proof" : "quick searches only");
        std::atomic<bool> cancel{false};
        SolverOptions options;
        options.Seconds = 600;
        options.FewestPushes = fewest;
        options.Threads = 2;
        options.Cancel = &cancel;
        SolverResult r;
        std::thread worker([&] { r = Solve(p, options); });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
        worker.join();
        EXPECT_EQ(r.Outcome, SolveOutcome::Cancelled);
        EXPECT_TRUE(r.Solution.empty());
    }
}

} // namespace
} // namespace quaderon::testing
