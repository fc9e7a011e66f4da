// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plays the known solutions of public level collections through the reader and the move engine.
#include "core/game.h"
#include "core/move_engine.h"
#include "levels/level_text.h"
#include "support/corpus.h"
#include "support/fake_frontend.h"
#include "support/file_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace quaderon {
namespace {

namespace fs = std::filesystem;
using testing::CollectionsWithSolutions;
using testing::CorpusFolder;
using testing::ReadAll;
using testing::ReadSolutions;
using Collection = testing::CorpusCollection;

constexpr int LoudLevelsPerFile = 2; // played with drawing and pacing; the rest quietly

// The levels of a collection as maximal runs of board rows, counted independently of the reader.
std::vector<std::vector<std::string>> RowRuns(const std::vector<std::string>& lines)
{
    std::vector<std::vector<std::string>> runs;
    bool inRun = false;
    for (const auto& line : lines) {
        const bool row = !line.empty() && line.find('#') != std::string::npos &&
                         line.find_first_not_of(" #.$*@+") == std::string::npos;
        if (row && !inRun)
            runs.emplace_back();
        if (row)
            runs.back().push_back(line);
        inRun = row;
    }
    return runs;
}

// A test name of letters, digits and underscores from a collection's name.
std::string TestName(const Collection& c)
{
    std::string name = c.Name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

struct BoardCounts {
    int Pushers = 0, Boxes = 0, Goals = 0;
};

BoardCounts CountSquares(const BoardMap& board)
{
    BoardCounts counts;
    for (auto code : board) {
        if (code == cell::Wall)
            continue;
        counts.Pushers += (code & cell::PusherBit) != 0;
        counts.Boxes += (code & cell::BoxBit) != 0;
        counts.Goals += (code & cell::GoalBit) != 0;
    }
    return counts;
}

class CorpusTest : public ::testing::TestWithParam<Collection> {
protected:
    testing::FakeFrontend ui;
    Game game{ui};
};

TEST_P(CorpusTest, SolutionsSolveTheLevelsAsRead)
{
    const fs::path levelFile = GetParam().Levels();
    game.FileLines = SplitLines(ReadAll(levelFile));
    game.CurrentLevelFile = levelFile.string();
    const auto runs = RowRuns(game.FileLines);
    const auto solutions = ReadSolutions(GetParam().Solutions());
    ASSERT_FALSE(solutions.empty());

    int played = 0;
    int skipped = 0;
    for (const auto& solution : solutions) {
        SCOPED_TRACE("level " + std::to_string(solution.Level));
        ASSERT_GE(solution.Level, 1);
        ASSERT_LE(static_cast<std::size_t>(solution.Level), runs.size());
        ReadLevel(game, solution.Level);
        ASSERT_EQ(game.LevelRows, runs[static_cast<std::size_t>(solution.Level - 1)]);
        EXPECT_EQ(game.LevelCount, static_cast<int>(runs.size()));

        std::size_t width = 0;
        for (const auto& row : game.LevelRows)
            width = std::max(width, row.size());
        if (width > static_cast<std::size_t>(ClassicCols) ||
            game.LevelRows.size() > static_cast<std::size_t>(ClassicRows)) {
            ++skipped; // cut by the reader, so the solution no longer fits
            continue;
        }

        PlaceLevelRows(game);
        game.MoveHistory.clear();
        StartFileLevel(game);
        ASSERT_EQ(CountSquares(game.Board).Pushers, 1);

        const bool loud = played < LoudLevelsPerFile;
        game.QuietMode = loud ? 0 : 1;
        ui.ClearCalls();
        std::size_t made = 0;
        for (std::size_t i = 0; i < solution.Steps.size(); ++i) {
            // Played for real, the board freezes at the first solved position; some solver output
            // passes through one before its last step.
            if (game.SolvedState)
                break;
            const char letter = solution.Steps[i];
            const auto moves = game.MoveCount;
            const auto pushes = game.PushCount;
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
            ASSERT_EQ(game.MoveCount, moves + 1) << "step " << i + 1 << " '" << letter << "' did not move";
            ASSERT_EQ(game.PushCount == pushes + 1, std::isupper(static_cast<unsigned char>(letter)) != 0)
                << "step " << i + 1 << " '" << letter << "'";
            ++made;
        }
        EXPECT_EQ(game.MoveHistory, solution.Steps.substr(0, made));
        if (loud) {
            EXPECT_EQ(game.SolvedState, 1);
            EXPECT_EQ(ui.CountCalls("StartStepPacing"), static_cast<int>(made));
        } else {
            EXPECT_EQ(made, solution.Steps.size());
        }
        EXPECT_TRUE(IsSolved(game));
        game.QuietMode = 0;
        ++played;
    }
    std::cout << "[ corpus   ] " << GetParam().Name << ": " << played << " played, " << skipped
              << " skipped (over 33 x 25)\n";
    EXPECT_GT(played, 0);
}

INSTANTIATE_TEST_SUITE_P(Collections, CorpusTest, ::testing::ValuesIn(CollectionsWithSolutions()),
                         [](const ::testing::TestParamInfo<Collection>& info) {
                             return TestName(info.param);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusTest);

// Without the collections the test above would silently play nothing.
TEST(CorpusReader, CollectionsWithSolutionsArePresent)
{
    std::vector<std::string> names;
    for (const auto& c : CollectionsWithSolutions())
        names.push_back(c.Name);
    for (const char* name : {"microban", "xsokoban"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
            << name << " is not in " << CorpusFolder();
}

// A large collection without solutions: every level reads as one playable board.
TEST(CorpusReader, EveryBoxobanLevelHasOnePusherAndMatchingGoals)
{
    const fs::path levelFile = CorpusFolder() / "boxoban_hard_000.txt";
    if (!fs::exists(levelFile))
        GTEST_SKIP() << levelFile << " is missing";
    testing::FakeFrontend ui;
    Game game{ui};
    game.FileLines = SplitLines(ReadAll(levelFile));
    game.CurrentLevelFile = levelFile.string();
    const auto runs = RowRuns(game.FileLines);
    ASSERT_EQ(runs.size(), 1000u);

    for (int n = 1; n <= 1000; ++n) {
        ReadLevel(game, n);
        ASSERT_EQ(game.LevelRows, runs[static_cast<std::size_t>(n - 1)]) << "level " << n;
        ASSERT_EQ(game.LevelCount, 1000) << "level " << n;
        PlaceLevelRows(game);
        const BoardCounts counts = CountSquares(game.SourceBoard);
        EXPECT_EQ(counts.Pushers, 1) << "level " << n;
        EXPECT_EQ(counts.Boxes, counts.Goals) << "level " << n;
        EXPECT_EQ(counts.Boxes, 4) << "level " << n;
        EXPECT_EQ(game.SizeMode, 5) << "level " << n;
    }
}

} // namespace
} // namespace quaderon
