// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Solutions that level files carry under their boards: found, checked by replaying them, offered.
#include "levels/file_solutions.h"

#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/navigation.h"
#include "records/replay.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

TEST(SolutionHeading, KnowsTheUsualHeadingsAndNothingElse)
{
    const std::pair<const char*, bool> cases[] = {
        {"Solution", true},
        {"solution:", true},
        {"SOLUTION (moves/pushes)", true},
        {"Solution (97/35): uuLL", true},
        {"  Solution 2", true},
        {"Solutions", true},
        {"Solution/Moves", true},
        {"Solutionless", false},
        {"Solver: someone", false},
        {"; Solution", false},
        {"Title: Solution", false},
        {"", false},
    };
    for (const auto& [line, heading] : cases)
        EXPECT_EQ(IsSolutionHeading(line), heading) << line;
}

TEST(SolutionSections, TakeMoveLinesUpToTheFirstOtherLine)
{
    struct Case {
        const char* Name;
        std::string Text;
        std::vector<std::string> Written;
        std::vector<std::size_t> HeadingLines;
    };
    const Case cases[] = {
        {"inline after the colon", "Solution: uuLL\n", {"uuLL"}, {1}},
        {"counts in brackets", "Solution (12/3): rR\n", {"rR"}, {1}},
        {"a colon inside the brackets", "Solution (by: Jo) uu\n", {}, {}},
        {"lines under the heading", "Solution (moves/pushes)\nuuLL\nddRR\n\nuu\n", {"\nuuLL\nddRR"}, {1}},
        {"run-length lines", "Solution\n3(lu)2R\n  4d \n", {"\n3(lu)2R\n  4d "}, {1}},
        {"a title line ends it", "Solution\nuuLL\n; 2 dull\n", {"\nuuLL"}, {1}},
        {"words after the heading are no moves", "Solution: by Jo\nlR\n", {"\nlR"}, {1}},
        {"a heading without moves is none", "Solution\n\nuu\n", {}, {}},
        {"counts alone are no moves", "Solution\n97/35\n", {}, {}},
        {"two sections", "Solution (moves)\nrR\nSolution (pushes): R\n", {"\nrR", "R"}, {1, 3}},
        {"the next level's board ends the search", "; x\n####\n#@ #\n####\nSolution: R\n", {}, {}},
    };
    for (const auto& c : cases) {
        const Lines lines = SplitLines(c.Text);
        const auto sections = FindSolutionSections(lines, 0);
        std::vector<std::string> written;
        std::vector<std::size_t> headings;
        for (const auto& s : sections) {
            written.push_back(s.Written);
            headings.push_back(s.Line);
        }
        EXPECT_EQ(written, c.Written) << c.Name;
        EXPECT_EQ(headings, c.HeadingLines) << c.Name;
    }
}

TEST(SolutionSections, AreCappedPerLevel)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "Solution: R\n";
    EXPECT_EQ(FindSolutionSections(SplitLines(text), 0).size(), MaxSolutionSections);
}

// Four small levels, each with a solution written in another way. Level 1 is solved by "R", level 2 by
// "rR", level 3 by "rrR"; level 4 by "LrR" when its box numbers allow it.
const char* const Collection = "; 1\n"
                               "######\n"
                               "# @$.#\n"
                               "######\n"
                               "Title: L1\n"
                               "Solution (1/1): R\n"
                               "\n"
                               "; 2\n"
                               "#######\n"
                               "# @ $.#\n"
                               "#######\n"
                               "Solution (moves/pushes)\n"
                               "rr\n" // written as walks: the replay finds the push
                               "\n"
                               "; 3\n"
                               "########\n"
                               "# @  $.#\n"
                               "########\n"
                               "Author: Jo\n"
                               "Solution\n"
                               "2r\n"
                               "R\n"
                               "Solution (worse): rrRlr\n"
                               "Solution (broken): 3(rR\n"
                               "Solution (walks into the wall): llR\n"
                               "; 4\n"
                               "########\n"
                               "#.$@$.##\n"
                               "########\n"
                               "Comment:\n"
                               "boxorder 1 2\n"
                               "goalorder 1 2\n"
                               "Comment-End:\n"
                               "Solution: LrR\n";

class TransportView : public ReplayView {
public:
    TransportState Last;
    void ShowTransport(const TransportState& state) override { Last = state; }
    void ShowReplayCategory(const std::string&) override {}
};

class FileSolutionsTest : public GameTest {
protected:
    TempFolder temp{"quaderon-filesolutions"};
    fs::path folder = temp.Path();
    fs::path program = folder / "program";
    HistoryRecorder history{program};

    void SetUp() override
    {
        fs::create_directories(program);
        game.ProgramFolder = program.string();
        game.SetRecorder(&history);
        LoadPlayerHistory(game, program, "");
        BuildBuiltInLevelIndex(game);
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    void Open(const std::string& text, int level = 1)
    {
        ASSERT_TRUE(OpenLevelFile(game, Write("set.txt", text))) << ::testing::PrintToString(ui.Messages);
        if (level > 1) {
            ASSERT_TRUE(GoToCollectionLevel(game, level));
        }
    }
    std::vector<FileSolutionStatus> Statuses() const
    {
        std::vector<FileSolutionStatus> out;
        for (const auto& s : game.FileSolutions)
            out.push_back(s.Status);
        return out;
    }
};

TEST_F(FileSolutionsTest, SectionsChangeNeitherTheLevelsNorTheirRows)
{
    std::string plain;
    std::istringstream in(Collection);
    for (std::string line; std::getline(in, line);)
        if (!IsSolutionHeading(line) && line != "rr" && line != "2r" && line != "R")
            plain += line + "\n";
    const Lines with = SplitLines(Collection);
    const Lines without = SplitLines(plain);
    ASSERT_EQ(CountLevelsInText(with), 4);
    EXPECT_EQ(CountLevelsInText(without), 4);
    for (int n = 1; n <= 4; ++n) {
        game.FileLines = with;
        ReadLevel(game, n);
        const Lines rows = game.LevelRows;
        const std::string title = game.LevelTitle, author = game.LevelAuthor;
        const int count = game.LevelCount;
        game.FileLines = without;
        ReadLevel(game, n);
        EXPECT_EQ(rows, game.LevelRows) << n;
        EXPECT_EQ(title, game.LevelTitle) << n;
        EXPECT_EQ(author, game.LevelAuthor) << n;
        EXPECT_EQ(count, game.LevelCount) << n;
    }
}

TEST_F(FileSolutionsTest, EachLevelGetsTheSolutionsWrittenUnderIt)
{
    struct Case {
        int Level;
        std::string BestByMoves;
        std::int32_t Moves, Pushes;
    };
    const Case cases[] = {{1, "R", 1, 1}, {2, "rR", 2, 1}, {3, "rrR", 3, 1}, {4, "LrR", 3, 2}};
    for (const auto& c : cases) {
        Open(Collection, c.Level);
        const FileSolution* best = BestFileSolution(game, false);
        ASSERT_NE(best, nullptr) << c.Level;
        EXPECT_EQ(best->Moves, c.BestByMoves) << c.Level;
        EXPECT_EQ(best->MoveCount, c.Moves) << c.Level;
        EXPECT_EQ(best->PushCount, c.Pushes) << c.Level;
        EXPECT_TRUE(game.Commands.Enabled(Control::mnuVorspielen)) << c.Level;
    }
}

TEST_F(FileSolutionsTest, OnlySolutionsThatSolveAreOffered)
{
    Open(Collection, 3);
    using S = FileSolutionStatus;
    EXPECT_EQ(Statuses(), (std::vector{S::Solves, S::Solves, S::Unreadable, S::DoesNotSolve}));
    // "rrRlr" solves after three steps: the steps after the solve are dropped.
    EXPECT_EQ(game.FileSolutions[1].Moves, "rrR");
    // The fault names the file's line (the heading holds the text).
    EXPECT_EQ(game.FileSolutions[2].FaultLine, 24u);
    EXPECT_EQ(BestFileSolution(game, true)->Moves, "rrR");
}

TEST_F(FileSolutionsTest, NumberedBoxesMustReachTheirOwnGoals)
{
    std::string swapped = Collection;
    swapped.replace(swapped.find("goalorder 1 2"), 13, "goalorder 2 1");
    Open(swapped, 4);
    ASSERT_EQ(game.TagsMustMatch, 1);
    EXPECT_EQ(Statuses(), std::vector{FileSolutionStatus::DoesNotSolve});
    EXPECT_EQ(BestFileSolution(game, false), nullptr);
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuVorspielen));
}

TEST_F(FileSolutionsTest, HugeCountsAreRefusedWithoutAHang)
{
    Open("####\n#@$.#\n####\nSolution: 99999999999999R\nSolution: 999999(999999(R))\n");
    EXPECT_EQ(Statuses(), (std::vector{FileSolutionStatus::Unreadable, FileSolutionStatus::Unreadable}));
    EXPECT_EQ(game.FileSolutions[0].FaultLine, 4u);
    EXPECT_EQ(BestFileSolution(game, false), nullptr);
}

TEST_F(FileSolutionsTest, ASolutionBelongsToItsLevelOnly)
{
    Open(Collection, 1);
    ASSERT_NE(BestFileSolution(game, false), nullptr);
    // A built-in level, or a board made in the editor, is not the level the solution was checked on.
    game.LevelNumber = 5;
    StartBuiltInLevel(game, 5);
    EXPECT_EQ(BestFileSolution(game, false), nullptr);
    Open(Collection, 1);
    game.CustomLevel = 1;
    EXPECT_EQ(BestFileSolution(game, false), nullptr);
    game.CustomLevel = 0;
    game.StartBoard[ClassicShape.Idx(0, 0)] ^= cell::Wall;
    EXPECT_EQ(BestFileSolution(game, false), nullptr);
}

TEST_F(FileSolutionsTest, ReplayShowsTheFileSolutionAndStoresNothing)
{
    TransportView view;
    Replay replay(game, view, program);
    Open(Collection, 3);
    Play("r");                   // the player's own line, to be put back at the exit
    ASSERT_TRUE(replay.Start()); // not solved by the player: the file's solution
    EXPECT_TRUE(replay.ShowsFileSolution());
    EXPECT_FALSE(view.Last.TakeoverEnabled);
    EXPECT_EQ(game.MoveCount, 0);
    for (int i = 0; i < 10; ++i)
        replay.Tick();
    EXPECT_TRUE(IsSolved(game));
    EXPECT_EQ(game.SolvedState, 0);
    replay.Takeover(); // taken over, the file's steps would count as the player's solve
    EXPECT_TRUE(replay.Active());
    replay.Exit(ReplayExit::Eject);
    EXPECT_EQ(game.MoveHistory, "r");
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_EQ(game.ExtScores[0], 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".xht") << entry.path();

    // Once the player has solved it, the replay command shows the player's solve; the file's stays at hand.
    RestartLevel(game);
    Play("rrR");
    ASSERT_EQ(game.SolvedState, 1);
    game.SolvedState = 0;
    ASSERT_TRUE(replay.Start());
    EXPECT_FALSE(replay.ShowsFileSolution());
    EXPECT_TRUE(view.Last.TakeoverEnabled);
    replay.Exit(ReplayExit::Eject);
    ASSERT_TRUE(replay.StartFileSolution());
    EXPECT_TRUE(replay.ShowsFileSolution());
    EXPECT_EQ(replay.Text(), "rrR");
    replay.Exit(ReplayExit::Eject);
}

// Real collections with their known solutions written under the boards: plain, all in lower case over
// several lines (as some programs write them), and run-length coded.
std::string RunLengthCoded(const std::string& steps)
{
    std::string out;
    for (std::size_t i = 0; i < steps.size();) {
        std::size_t j = i;
        while (j < steps.size() && steps[j] == steps[i])
            ++j;
        if (j - i > 1)
            out += std::to_string(j - i);
        out += steps[i];
        i = j;
    }
    return out;
}

std::string Wrapped(const std::string& text, std::size_t width)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += width)
        out += text.substr(i, width) + "\n";
    return out;
}

TEST_F(FileSolutionsTest, CorpusSolutionsUnderTheirBoardsReplay)
{
    const fs::path corpus = QUADERON_CORPUS_DIR;
    std::ifstream levelsIn(corpus / "microban.txt", std::ios::binary);
    std::ifstream solutionsIn(corpus / "microban.solutions.txt", std::ios::binary);
    ASSERT_TRUE(levelsIn && solutionsIn) << corpus;
    std::ostringstream levelsText, solutionsText;
    levelsText << levelsIn.rdbuf();
    solutionsText << solutionsIn.rdbuf();

    std::map<int, std::string> known;
    for (const auto& line : SplitLines(solutionsText.str()))
        if (const auto tab = line.find('\t'); tab != std::string::npos)
            known[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);

    constexpr int Levels = 30;
    std::string text;
    int level = 0;
    const Lines lines = SplitLines(levelsText.str());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\r\n";
        if (!IsBoardRow(lines[i]) || (i + 1 < lines.size() && IsBoardRow(lines[i + 1])))
            continue;
        ++level;
        if (level > Levels)
            continue;
        const std::string& steps = known.at(level);
        std::string lower = steps;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (level % 3 == 0)
            text += "Solution (" + std::to_string(steps.size()) + "/x): " + steps + "\r\n";
        else if (level % 3 == 1)
            text += "Solution (moves/pushes)\r\n" + Wrapped(lower, 40);
        else
            text += "Solution\r\n" + Wrapped(RunLengthCoded(steps), 25);
    }

    for (int n = 1; n <= Levels; ++n) {
        Open(text, n);
        const FileSolution* best = BestFileSolution(game, false);
        ASSERT_NE(best, nullptr) << "level " << n;
        EXPECT_EQ(best->Moves, known.at(n)) << "level " << n;
    }
}

} // namespace
} // namespace quaderon::testing
