// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/navigation.h"

#include "core/solved_display.h"
#include "levels/builtin_levels.h"
#include "levels/folder_scan.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

// Small levels solved by "R", "rR" and "rrR"; the title tells them apart.
std::string Level(int n)
{
    const std::string gap(static_cast<std::size_t>(n - 1), ' ');
    const std::string wall(static_cast<std::size_t>(n + 5), '#');
    return wall + "\n# @" + gap + "$.#\n" + wall + "\nTitle: L" + std::to_string(n) + "\n";
}

std::string Collection()
{
    return "; 1\n" + Level(1) + "\n; 2\n" + Level(2) + "\n; 3\n" + Level(3);
}

class NavigationFrontend : public ErrorFrontend {
public:
    int CtrlPasses = 0;
    int PositionAnswer = 0;
    std::string FileAnswer;

    void PassCtrlKey() override { ++CtrlPasses; }
    int AskCollectionPosition(int, int) override { return PositionAnswer; }
    std::string AskLevelFile() override { return FileAnswer; }
};

class NavigationTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-navigation"};
    fs::path folder = temp.Path();
    NavigationFrontend ui;
    RecordingRecorder recorder{ui};
    Game game{ui, &recorder};

    void SetUp() override
    {
        fs::create_directories(folder / "program");
        game.ProgramFolder = (folder / "program").string();
        ui.Texts[911] = "Out of custom level files. Return to built-in levels?";
        BuildBuiltInLevelIndex(game);
        StartBuiltIn(7);
    }

    void StartBuiltIn(int n)
    {
        game.LevelNumber = static_cast<std::uint8_t>(n);
        StartBuiltInLevel(game, n);
        game.PreviousBuiltInLevel = game.LevelNumber;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    }
    std::string Open(const std::string& name, const std::string& text)
    {
        const std::string path = Write(name, text);
        EXPECT_TRUE(OpenLevelFile(game, path)) << name;
        return path;
    }
    // Clipboard text as the paste command leaves it.
    void PasteLevels(const std::string& text)
    {
        game.ClipboardLevel = 1;
        game.CustomLevel = 0;
        game.ReloadMark = 0;
        game.MoveHistory.clear();
        game.FileLines = SplitLines(text);
        game.CollectionPosition = 1;
        ASSERT_TRUE(LoadFileLevel(game, 1));
    }
    void Play(const std::string& letters)
    {
        for (char c : letters)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    std::string FileName() const { return fs::path(game.CurrentLevelFile).filename().string(); }
};

TEST_F(NavigationTest, CustomLevelStaysWhereItIs)
{
    game.LevelNumber = 0;
    game.CustomLevel = 1;
    SetBoard(game, {"#####", "#@$.#", "#####"});
    Play("l");
    const auto board = BoardText(game);
    for (auto move : {&NextLevel, &PreviousLevel}) {
        move(game, LevelSender::Plain);
        EXPECT_EQ(BoardText(game), board);
        EXPECT_EQ(game.LevelNumber, 0);
        EXPECT_EQ(game.CustomLevel, 1);
    }
}

TEST_F(NavigationTest, ClipboardTextMovesInsideItself)
{
    // A numbered file played before must not stop the clipboard text from being walked.
    Open("screen.4", Level(1));
    PasteLevels(Collection());
    EXPECT_EQ(game.SourceName, "Clipboard");
    NextLevel(game);
    EXPECT_EQ(game.LevelTitle, "L2");
    NextLevel(game);
    NextLevel(game);
    EXPECT_EQ(game.LevelTitle, "L3");
    PreviousLevel(game);
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.ClipboardLevel, 1);
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(FileName(), "screen.4");
}

TEST_F(NavigationTest, BuiltInNeighbours)
{
    struct Case {
        int from;
        bool forward;
        LevelSender sender;
        std::vector<int> solved;
        int expected;
    };
    const Case cases[] = {
        {10, true, LevelSender::Plain, {}, 11},
        {10, false, LevelSender::Plain, {}, 9},
        {1, false, LevelSender::Plain, {}, 1}, // level 1 again
        {5, true, LevelSender::Unsolved, {6, 7}, 8},
        {78, true, LevelSender::Unsolved, {79, 80}, 78}, // nothing unsolved above: the same level again
        {10, false, LevelSender::Unsolved, {9}, 8},
        {3, false, LevelSender::Unsolved, {1, 2}, 3},
        {80, true, LevelSender::Plain, {}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        game.SolvedMarks.fill(0);
        for (int n : c.solved)
            game.SolvedMarks[static_cast<std::size_t>(n)] = 1;
        StartBuiltIn(c.from);
        Play("rrdd");
        if (c.forward)
            NextLevel(game, c.sender);
        else
            PreviousLevel(game, c.sender);
        EXPECT_EQ(game.LevelNumber, c.expected);
        EXPECT_EQ(game.MoveCount, 0);
        EXPECT_TRUE(game.MoveHistory.empty());
    }
}

TEST_F(NavigationTest, LevelSetsStartTheirLastLevel)
{
    struct Case {
        bool fromCollection;
        int lastStandard, lastPlus;
        bool plus;
        int expected;
    };
    const Case cases[] = {
        {false, 12, 61, true, 61},
        {false, 12, 61, false, 12},
        {true, 12, 70, true, 70},
        {true, 33, 61, false, 33},
    };
    for (const Case& c : cases) {
        StartBuiltIn(7);
        if (c.fromCollection)
            Open("set.xsc", Collection());
        game.LastStandardLevel = static_cast<std::uint8_t>(c.lastStandard);
        game.LastPlusLevel = static_cast<std::uint8_t>(c.lastPlus);
        if (c.plus)
            ChoosePlusSet(game);
        else
            ChooseStandardSet(game);
        EXPECT_EQ(game.LevelNumber, c.expected);
        EXPECT_EQ(game.ExternalLevel, 0);
        EXPECT_EQ(game.CollectionMode, 0);
    }
}

TEST_F(NavigationTest, ReturnToBuiltInFromACollection)
{
    StartBuiltIn(23);
    const std::string set = Open("set.xsc", Collection());
    NextLevel(game);
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
    BackToBuiltIn(game);
    EXPECT_EQ(game.LevelNumber, 23);
    EXPECT_EQ(game.ExternalLevel, 0);
    EXPECT_EQ(game.CollectionMode, 0);
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuZuStandard));
    // What the next start needs to reopen the collection is kept.
    EXPECT_EQ(game.CollectionPosition, 2);
    EXPECT_EQ(game.LastExternalFile, set);
}

TEST_F(NavigationTest, CollectionNextAndPreviousStopAtItsEnds)
{
    Open("set.txt", Collection());
    PreviousLevel(game);
    EXPECT_EQ(game.LevelTitle, "L1");
    NextLevel(game);
    NextLevel(game);
    Play("r");
    NextLevel(game); // the last level read again, from its start
    EXPECT_EQ(game.LevelTitle, "L3");
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_TRUE(game.MoveHistory.empty());
    EXPECT_EQ(game.CollectionPosition, 3);
}

TEST_F(NavigationTest, NumberedFilesWalkTheFolderInNumericOrder)
{
    Write("screen.6", Level(2));
    Write("screen.10", Level(3));
    Open("screen.5", Level(1) + "\n" + Level(3));
    EXPECT_EQ(game.LevelTitle, "L1");
    const std::pair<bool, std::string> walk[] = {
        {true, "screen.6"},  {true, "screen.10"}, {true, "screen.10"},
        {false, "screen.6"}, {false, "screen.5"},
    };
    for (const auto& [forward, name] : walk) {
        if (forward)
            NextLevel(game);
        else
            PreviousLevel(game);
        EXPECT_EQ(FileName(), name);
        EXPECT_EQ(game.CollectionMode, 0);
        EXPECT_EQ(game.ExternalLevel, 1);
        EXPECT_EQ(game.LevelNumber, 0);
    }
    EXPECT_EQ(game.LevelTitle, "L1");
}

TEST_F(NavigationTest, SingleFilesWalkTheFolderAndSkipSolvedOnes)
{
    for (int n = 1; n <= 3; ++n)
        Write("a" + std::to_string(n) + ".xsb", Level(n));
    Write("a2.xht", "rR\r\nrR\r\n");
    Open("a1.xsb", Level(1));
    NextLevel(game, LevelSender::Unsolved);
    EXPECT_EQ(FileName(), "a3.xsb");
    PreviousLevel(game);
    EXPECT_EQ(FileName(), "a2.xsb");
    EXPECT_EQ(game.ExtScores, (std::array<std::int32_t, 4>{2, 1, 2, 1}));
}

TEST_F(NavigationTest, OutOfFilesAsksToReturnToBuiltInLevels)
{
    struct Case {
        int answer;
        bool forward;
        bool returns;
    };
    const Case cases[] = {{1, true, true}, {1, false, true}, {7, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        StartBuiltIn(7);
        Open("only.xsb", Level(2));
        // The folder was emptied since it was listed.
        fs::remove(folder / "only.xsb");
        ScanCurrentLevelFolder(game);
        Play("r");
        const auto board = BoardText(game);
        ui.Messages.clear();
        ui.CtrlPasses = 0;
        ui.DialogAnswers = {c.answer};
        if (c.forward)
            NextLevel(game);
        else
            PreviousLevel(game);
        EXPECT_EQ(ui.Messages,
                  std::vector<std::string>{"Out of custom level files. Return to built-in levels?"});
        if (c.returns) {
            EXPECT_EQ(game.LevelNumber, 7); // next to the built-in level left for the file
            EXPECT_EQ(game.ExternalLevel, 0);
            EXPECT_EQ(ui.CtrlPasses, 0);
        } else {
            EXPECT_EQ(game.LevelNumber, 0);
            EXPECT_EQ(game.ExternalLevel, 1);
            EXPECT_EQ(game.ScreenFileMode, 0);
            EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
            EXPECT_EQ(ui.CtrlPasses, 1);
            EXPECT_EQ(BoardText(game), board);
            EXPECT_EQ(game.LevelTitle, "L2");
        }
    }
}

TEST_F(NavigationTest, NextFileThatCannotBeReadLeavesTheLevelInPlay)
{
    Write("a1.xsb", Level(1));
    Write("a2.xsb", Level(2));
    Open("a1.xsb", Level(1));
    fs::remove(folder / "a2.xsb");
    Play("l");
    const auto board = BoardText(game);
    NextLevel(game);
    ASSERT_EQ(ui.Errors.size(), 1u);
    EXPECT_NE(ui.Errors[0].find("a2.xsb: No such file or directory"), std::string::npos);
    EXPECT_EQ(BoardText(game), board);
    EXPECT_EQ(FileName(), "a1.xsb");
    EXPECT_EQ(game.ExternalLevel, 1);
    EXPECT_EQ(game.MoveHistory, "l");
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuZuStandard));
    // The player can still go the other way.
    PreviousLevel(game);
    EXPECT_EQ(FileName(), "a1.xsb");
    EXPECT_EQ(game.MoveCount, 0);
}

// Restarting reads a file level again from its start; the clock runs on and the steps stay for redo.
TEST_F(NavigationTest, RestartReadsFileLevelsAgain)
{
    struct Case {
        std::string name;
        std::string text;
        int position; // inside a collection
        std::string title;
    };
    const Case cases[] = {
        {"set.xsc", Collection(), 2, "L2"},
        {"screen.5", Level(3), 1, "L3"},
        {"single.xsb", Level(1), 1, "L1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.name, c.text);
        if (c.position > 1)
            GoToCollectionLevel(game, c.position);
        const auto start = BoardText(game);
        Play("l");
        ASSERT_EQ(game.MoveCount, 1);
        const std::int64_t clock = game.LevelStartMs;
        ui.Now += 5000;
        RestartLevel(game);
        EXPECT_EQ(game.LevelTitle, c.title);
        EXPECT_EQ(game.MoveCount, 0);
        EXPECT_EQ(BoardText(game), start);
        EXPECT_EQ(game.MoveHistory, "l");
        EXPECT_EQ(game.LevelStartMs, clock);
        EXPECT_EQ(game.CollectionPosition, c.position);
    }
}

TEST_F(NavigationTest, RestartOfANumberedFileFromTheCommandLine)
{
    // Opened at start-up as text of its own, so it counts as a collection until "Next level".
    game.CurrentLevelFile = Write("screen.8", Level(2));
    game.ReloadMark = 1;
    ASSERT_TRUE(LoadFileLevel(game, 1));
    EXPECT_EQ(game.CollectionMode, 1);
    Play("r");
    RestartLevel(game);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.LevelTitle, "L2");
}

TEST_F(NavigationTest, RestartingClipboardTextUndoesEveryMove)
{
    PasteLevels(Collection());
    NextLevel(game);
    const auto start = BoardText(game);
    game.FileLines.clear(); // the text is not read again
    Play("rl");
    RestartLevel(game);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(BoardText(game), start);
    EXPECT_EQ(game.MoveHistory, "rl");
    EXPECT_EQ(game.LevelTitle, "L2");
}

TEST_F(NavigationTest, GoToLevelBySource)
{
    EXPECT_EQ(GoToLevel(game), GoToChoice::RecordsDialog);

    Open("set.xsc", Collection());
    ui.PositionAnswer = 0; // cancelled
    EXPECT_EQ(GoToLevel(game), GoToChoice::Done);
    EXPECT_EQ(game.LevelTitle, "L1");
    ui.PositionAnswer = 3;
    GoToLevel(game);
    EXPECT_EQ(game.LevelTitle, "L3");
    EXPECT_EQ(game.CollectionPosition, 3);

    Open("single.xsb", Level(1));
    ui.FileAnswer = Write("other.xsb", Level(2));
    EXPECT_EQ(GoToLevel(game), GoToChoice::Done);
    EXPECT_EQ(FileName(), "other.xsb");
    EXPECT_EQ(game.LevelTitle, "L2");
}

// The solved button goes on by source: the next level of a collection, the next file of a folder, the same
// clipboard level again.
TEST_F(NavigationTest, SolvedButtonGoesOnBySource)
{
    Open("set.xsc", Collection());
    Play("R");
    ASSERT_EQ(game.SolvedState, 1);
    SolvedButtonClick(game, SolvedButton::Geloest);
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_EQ(ui.CountCalls("WriteLevelHistory"), 1);

    Write("b2.xsb", Level(2));
    Open("b1.xsb", Level(1));
    Play("R");
    SolvedButtonClick(game, SolvedButton::Geloest);
    EXPECT_EQ(FileName(), "b2.xsb");
    Play("rR");
    ASSERT_EQ(game.SolvedState, 1);
    SolvedButtonClick(game, SolvedButton::Geloest); // the last file of the folder again
    EXPECT_EQ(FileName(), "b2.xsb");
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_TRUE(ui.Messages.empty());

    // No file to go on with: the level is played again.
    fs::remove(folder / "b1.xsb");
    Open("b2.xsb", Level(2));
    game.LevelFileList.clear();
    Play("rR");
    SolvedButtonClick(game, SolvedButton::Geloest);
    EXPECT_EQ(FileName(), "b2.xsb");
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_TRUE(ui.Messages.empty());

    // Clipboard text goes on with its next level, started afresh; its last level is played again.
    PasteLevels(Collection());
    Play("R");
    ASSERT_EQ(game.SolvedState, 1);
    SolvedButtonClick(game, SolvedButton::Geloest);
    EXPECT_EQ(game.LevelTitle, "L2");
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.MoveHistory, "");
    NextLevel(game);
    ASSERT_EQ(game.LevelTitle, "L3");
    Play("rrR");
    ASSERT_EQ(game.SolvedState, 1);
    SolvedButtonClick(game, SolvedButton::Geloest);
    EXPECT_EQ(game.LevelTitle, "L3");
    EXPECT_EQ(game.MoveCount, 0);
    // Solved again after the restart: its records are shown again.
    ui.ClearCalls();
    Play("rrR");
    EXPECT_EQ(ui.CountCalls("ShowRecordsPanel"), 1);
}

TEST_F(NavigationTest, PlayAgainAndNextUnsolvedAfterAFileLevel)
{
    for (int n = 1; n <= 3; ++n)
        Write("c" + std::to_string(n) + ".xsb", Level(n));
    Write("c2.xht", "rR\r\nrR\r\n");
    Open("c1.xsb", Level(1));
    Play("R");
    SolvedButtonClick(game, SolvedButton::Repeat);
    EXPECT_EQ(FileName(), "c1.xsb");
    EXPECT_EQ(game.MoveCount, 0);
    Play("R");
    SolvedButtonClick(game, SolvedButton::NextUnsolved);
    EXPECT_EQ(FileName(), "c3.xsb");
}

} // namespace
} // namespace quaderon::testing
