// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dead squares, deadlock kinds, the solver and the way its answers reach the game.
#include "core/assistance.h"
#include "core/orientation.h"
#include "core/solver.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/navigation.h"
#include "levels/solve_command.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace quaderon::testing {
namespace {

// A puzzle straight from board rows, independent of the game's reader. Digits after the rows are not
// used; numbered fixtures set their tags by hand.
Puzzle FromRows(const std::vector<std::string>& rows)
{
    Puzzle p;
    p.Height = static_cast<int>(rows.size());
    for (const auto& row : rows)
        p.Width = std::max(p.Width, static_cast<int>(row.size()));
    p.Wall.assign(p.Width * p.Height, 0);
    p.Goal.assign(p.Width * p.Height, 0);
    for (int r = 0; r < p.Height; ++r)
        for (int c = 0; c < p.Width; ++c) {
            const char ch = c < static_cast<int>(rows[r].size()) ? rows[r][c] : ' ';
            const int i = r * p.Width + c;
            p.Wall[i] = ch == '#';
            p.Goal[i] = ch == '.' || ch == '*' || ch == '+';
            if (ch == '$' || ch == '*')
                p.Boxes.push_back(i);
            if (ch == '@' || ch == '+')
                p.Pusher = i;
        }
    return p;
}

struct DeadlockCase {
    const char* name;
    std::vector<std::string> rows;
    int col, row; // the box just pushed
    DeadlockKind expected;
};

class DeadlockKinds : public ::testing::TestWithParam<DeadlockCase> {};

TEST_P(DeadlockKinds, AfterAPush)
{
    const DeadlockCase& c = GetParam();
    const Puzzle p = FromRows(c.rows);
    EXPECT_EQ(FindDeadlock(p, c.row * p.Width + c.col), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DeadlockKinds,
    ::testing::Values(
        DeadlockCase{"corner", {"######", "#$  .#", "#   @#", "######"}, 1, 1, DeadlockKind::DeadSquare},
        DeadlockCase{"corner_goal", {"######", "#*  $#", "#  .@#", "######"}, 1, 1, DeadlockKind::None},
        DeadlockCase{"wall_without_goal",
                     {"#######", "#     #", "#  .  #", "#@ $  #", "#######"},
                     3,
                     3,
                     DeadlockKind::DeadSquare},
        DeadlockCase{"wall_with_goal",
                     {"#######", "#     #", "#  $  #", "#@ $ .#", "###.###"},
                     3,
                     3,
                     DeadlockKind::None},
        DeadlockCase{"block_of_two_boxes",
                     {"########", "#. $$ .#", "#      #", "#@     #", "########"},
                     4,
                     1,
                     DeadlockKind::Block},
        DeadlockCase{"block_all_home",
                     {"########", "#  ** $#", "#    . #", "#@     #", "########"},
                     4,
                     1,
                     DeadlockKind::None},
        DeadlockCase{
            "block_of_four_boxes",
            {"#########", "#.      #", "#  $$   #", "#  $$  .#", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::Block},
        DeadlockCase{
            "frozen_pair",
            {"#########", "#.     .#", "#  #$   #", "#   $#  #", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::Frozen},
        DeadlockCase{
            "frozen_pair_home",
            {"#########", "#       #", "#  #*   #", "#   *#  #", "#   $  .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::None},
        DeadlockCase{
            "pair_that_can_move",
            {"#########", "#.     .#", "#   $   #", "#   $#  #", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::None},
        DeadlockCase{
            "free_box", {"#######", "#     #", "# $ . #", "#@    #", "#######"}, 2, 2, DeadlockKind::None}),
    [](const ::testing::TestParamInfo<DeadlockCase>& info) { return info.param.name; });

TEST(NumberedDeadlock, ABoxOnAGoalOfAnotherNumberInACornerIsDead)
{
    Puzzle p = FromRows({"######", "#*  *#", "#  @ #", "######"});
    p.GoalTags.assign(p.Width * p.Height, 0);
    p.GoalTags[1 * p.Width + 1] = 1;
    p.GoalTags[1 * p.Width + 4] = 2;
    p.BoxTags = {2, 1}; // boxes in reading order: (1,1) is number 2
    EXPECT_EQ(FindDeadlock(p, 1 * p.Width + 1), DeadlockKind::DeadSquare);
    p.BoxTags = {1, 2};
    EXPECT_EQ(FindDeadlock(p, 1 * p.Width + 1), DeadlockKind::None);
}

// A box frozen on a goal in the corner (1,1) is where the pusher must stand to fill the dead-end goal (3,1).
struct CutOffCase {
    const char* name;
    std::vector<std::string> rows;
    int col, row; // the box just pushed
    bool cutOff;
};

class GoalsCutOffCases : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(GoalsCutOffCases, AfterAPush)
{
    const CutOffCase& c = GetParam();
    const Puzzle p = FromRows(c.rows);
    const int sq = c.row * p.Width + c.col;
    EXPECT_EQ(FindDeadlock(p, sq), DeadlockKind::None); // frozen, but home: only the goals left show it
    EXPECT_EQ(GoalsCutOff(p, sq), c.cutOff);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, GoalsCutOffCases,
    ::testing::Values(
        CutOffCase{"corner_goal_shuts_the_last_one",
                   {"#####", "#* .#", "#  ##", "# $ #", "#  @#", "#####"},
                   1,
                   1,
                   true},
        CutOffCase{
            "far_goal_filled_first", {"#####", "#. *#", "#  ##", "#$  #", "#  @#", "#####"}, 3, 1, false},
        CutOffCase{"second_way_in", {"#####", "#* .#", "#   #", "#  $#", "#  @#", "#####"}, 1, 1, false},
        CutOffCase{"free_box_on_goal", {"######", "#    #", "# * .#", "# $ @#", "######"}, 2, 2, false}),
    [](const ::testing::TestParamInfo<CutOffCase>& info) { return info.param.name; });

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

// x: a square of the pusher's area where a box never reaches a goal.
std::vector<std::string> DeadText(const Puzzle& p)
{
    const auto dead = DeadSquares(p);
    std::vector<std::string> rows;
    for (int r = 0; r < p.Height; ++r) {
        std::string line;
        for (int c = 0; c < p.Width; ++c) {
            const int i = r * p.Width + c;
            line += p.Wall[i] ? '#' : dead[i] ? 'x' : ' ';
        }
        rows.push_back(line);
    }
    return rows;
}

struct DeadMapCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> dead;
};

class DeadSquareMaps : public ::testing::TestWithParam<DeadMapCase> {};

TEST_P(DeadSquareMaps, MarkWhereNoGoalIsInReach)
{
    EXPECT_EQ(DeadText(FromRows(GetParam().rows)), GetParam().dead);
}

INSTANTIATE_TEST_SUITE_P(Boards, DeadSquareMaps,
                         ::testing::Values(DeadMapCase{"room_goal_inside",
                                                       {"######", "#@   #", "# $. #", "#    #", "######"},
                                                       {"######", "#xxxx#", "#x  x#", "#xxxx#", "######"}},
                                           DeadMapCase{"goal_in_corner",
                                                       {"######", "#.   #", "# $  #", "#   @#", "######"},
                                                       {"######", "#   x#", "#   x#", "#xxxx#", "######"}},
                                           DeadMapCase{"corridor_with_dead_end",
                                                       {"#########", "#@ $  . #", "#########"},
                                                       {"#########", "#x     x#", "#########"}},
                                           DeadMapCase{"floor_beyond_the_walls_is_left_alone",
                                                       {"#######   ", "#@$ .#    ", "#######   "},
                                                       {"#######   ", "#x   #    ", "#######   "}}),
                         [](const ::testing::TestParamInfo<DeadMapCase>& info) { return info.param.name; });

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
    EXPECT_TRUE(ReadLevelFileLines(std::string(QUADERON_CORPUS_DIR) + "/" + name, lines, error)) << error;
    return lines;
}

// Pushes of each known solution of a collection.
std::map<int, int> KnownPushes(const char* name)
{
    std::map<int, int> pushes;
    std::ifstream in(std::string(QUADERON_CORPUS_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        pushes[std::stoi(line.substr(0, tab))] = static_cast<int>(
            std::count_if(line.begin() + tab, line.end(), [](char ch) { return std::isupper(ch); }));
    }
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
// the cap. XSokoban 11 needs a packing order in which the pusher can walk to every pull; XSokoban 12 needs
// the second queue of each cell, lowest bound first.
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
                          Case{"xsokoban.txt", 10}, Case{"xsokoban.txt", 11}, Case{"xsokoban.txt", 12},
                          Case{"microban.txt", 3}, Case{"microban.txt", 93, 30000}, Case{"microban.txt", 144},
                          Case{"microban.txt", 153}, Case{"microban.txt", 155}}) {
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
        EXPECT_EQ(ui.CountCalls("UpdateBestScores"), 1) << "played to the end, the solve counts as usual";
    }
}

TEST(SolverCancel, ACancelledSearchReturnsWithoutASolution)
{
    const auto lines = CorpusLines("xsokoban.txt");
    Puzzle p;
    int count = 0;
    ASSERT_TRUE(PuzzleFromLevelText(lines, 50, p, count));
    std::atomic<bool> cancel{false};
    SolverOptions options;
    options.Seconds = 120;
    options.Cancel = &cancel;
    SolverResult r;
    std::thread worker([&] { r = Solve(p, options); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cancel = true;
    worker.join();
    EXPECT_EQ(r.Outcome, SolveOutcome::Cancelled);
    EXPECT_TRUE(r.Solution.empty());
}

TEST_F(GameTest, APushIntoADeadlockWarnsAndBlocksNothing)
{
    struct Case {
        std::vector<std::string> rows;
        char push;
        bool warns;
    };
    for (const Case& c : {Case{{"#######", "#     #", "#  $@ #", "#  .  #", "#######"}, 'l', false},
                          Case{{"#######", "# $@  #", "#   . #", "#######"}, 'l', true},
                          Case{{"########", "#.  $@.#", "#      #", "########"}, 'l', false},
                          Case{{"########", "#. $ $@#", "#     .#", "########"}, 'l', true}}) {
        SCOPED_TRACE(c.rows[1]);
        SetBoard(game, c.rows);
        ui.ClearCalls();
        Step(game, c.push);
        EXPECT_EQ(game.PushCount, 1);
        EXPECT_EQ(ui.CountCalls("DeadlockWarning"), c.warns ? 1 : 0);
    }
    game.Prefs.DeadlockWarning = false;
    SetBoard(game, {"#######", "# $@  #", "#   . #", "#######"});
    ui.ClearCalls();
    Step(game, 'l');
    EXPECT_EQ(ui.CountCalls("DeadlockWarning"), 0);
}

// A folder of its own for a test's files, gone at the end.
struct ScopedFolder {
    explicit ScopedFolder(const char* name) : Path(UniqueTempFolder(name)) {}
    ~ScopedFolder() { std::filesystem::remove_all(Path); }
    std::filesystem::path Path;
};

TEST(SolveCommand, PrintsOneLinePerLevel)
{
    const ScopedFolder scoped("solve-command");
    const std::filesystem::path& folder = scoped.Path;
    const std::string file = (folder / "two.txt").string();
    std::ofstream(file)
        << "; 1\r\n\r\n#####\r\n#@$.#\r\n#####\r\n\r\n; 2\r\n\r\n######\r\n#$  .#\r\n#   @#\r\n######\r\n";
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--seconds", "5"}, out, err), 1);
    EXPECT_EQ(out.str(), "1\tR\n2\tunsolvable\n");
    std::ostringstream one;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--level", "1"}, one, err), 0);
    EXPECT_EQ(one.str(), "1\tR\n");
    std::ostringstream attached;
    EXPECT_EQ(RunSolveCommand({"--solve=" + file, "--level=2", "--seconds=5"}, attached, err), 1);
    EXPECT_EQ(attached.str(), "2\tunsolvable\n");
    // A wrong line: status 1, nothing solved, one line that names the mistake.
    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    for (const Bad& bad :
         {Bad{{"--solve"}, "--solve needs a value"}, Bad{{"--level", "2"}, "--solve needs a level file"},
          Bad{{"--solve", file, "--level"}, "--level needs a value"},
          Bad{{"--solve", file, "--level", "0"}, "'0'"}, Bad{{"--solve", file, "--level", "1.5"}, "'1.5'"},
          Bad{{"--solve", file, "--seconds", "x"}, "'x'"}, Bad{{"--solve", file, "--seconds=-1"}, "'-1'"},
          Bad{{"--solve", file, "--solve", file}, "one level file"},
          Bad{{"--solve", file, "--other"}, "'--other'"}}) {
        std::ostringstream none, why;
        EXPECT_EQ(RunSolveCommand(bad.args, none, why), 1) << bad.named;
        EXPECT_TRUE(none.str().empty());
        const std::string text = why.str();
        EXPECT_TRUE(text.starts_with("quaderon: ")) << text;
        EXPECT_NE(text.find(bad.named), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    std::ostringstream none, why;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--level", "3"}, none, why), 1);
    EXPECT_EQ(RunSolveCommand({"--solve", (folder / "missing.txt").string()}, none, why), 1);
    EXPECT_TRUE(none.str().empty());
}

// --solve takes every level the game opens, by the game's own size rule: a corridor of all 25 rows is
// solved; a level the game refuses is named as too large.
TEST(SolveCommand, SolvesWhatTheGameOpensAndNamesWhatItRefuses)
{
    const ScopedFolder scoped("solve-sizes");
    const std::filesystem::path& folder = scoped.Path;
    std::string corridor = "\r\n#####\r\n# @ #\r\n# $ #\r\n";
    for (int i = 0; i < 20; ++i)
        corridor += "#   #\r\n";
    corridor += "# . #\r\n#####\r\n"; // 5 x 25
    std::string wide = "\r\n" + std::string(35, '#') + "\r\n#@$." + std::string(30, ' ') + "#\r\n" +
                       std::string(35, '#') + "\r\n";
    const std::string file = (folder / "sizes.txt").string();
    std::ofstream(file, std::ios::binary) << corridor << wide;
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--seconds", "5"}, out, err), 1);
    EXPECT_EQ(out.str(), "1\t" + std::string("D") + std::string(20, 'D') +
                             "\n2\tunsolved: larger than 33 x 25 or empty\n")
        << out.str();
}

} // namespace
} // namespace quaderon::testing
