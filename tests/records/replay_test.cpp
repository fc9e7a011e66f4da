// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/replay.h"

#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/history.h"
#include "levels/navigation.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <filesystem>

namespace quaderon::testing {
namespace {

// Solved by "ddlLulDrrruLLdlU" (by moves) and the same by pushes.
const char* const Levels = "; one\r\n"
                           "#######\r\n"
                           "#.  @ #\r\n"
                           "#  $  #\r\n"
                           "# $   #\r\n"
                           "#.    #\r\n"
                           "#######\r\n"
                           ";\r\n";
const std::string Solution = "ddlLulDrrruLLdlU";

class RecordingView : public ReplayView {
public:
    TransportState Last;
    std::string Category;
    std::string Clipboard;
    void ShowTransport(const TransportState& state) override { Last = state; }
    void ShowReplayCategory(const std::string& word) override { Category = word; }
    void SetClipboardText(const std::string& text) override { Clipboard = text; }
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder = std::make_unique<HistoryRecorder>(folder);
        game.SetRecorder(recorder.get());
        LoadPlayerHistory(game, folder, "");
        BuildBuiltInLevelIndex(game, Levels);
        Begin();
        Play(Solution); // solved: the history now holds the solution in both categories
        ASSERT_EQ(game.SolvedState, 1);
        ASSERT_TRUE(std::filesystem::exists(folder / "quaderon.his"))
            << ::testing::PrintToString(ui.Messages);
        ASSERT_EQ(ReadStoredSolution(game, folder, 1, SolutionCategory::ByMoves), Solution);
        game.SolvedState = 0;
        game.MoveHistory.clear();
        Begin();
        replayOwner = std::make_unique<Replay>(game, view, folder);
    }

    void Begin()
    {
        game.LevelNumber = 1;
        StartBuiltInLevel(game, 1);
    }
    void Play(const std::string& letters)
    {
        for (char c : letters)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            replay().Tick();
    }

    TempFolder temp{"quaderon-replay"};
    std::filesystem::path folder = temp.Path();
    FakeFrontend ui;
    Game game{ui};
    std::unique_ptr<HistoryRecorder> recorder;
    RecordingView view;
    std::unique_ptr<Replay> replayOwner;
    Replay& replay() { return *replayOwner; }
};

TEST_F(ReplayTest, ExitRightAfterStartRestoresTheGameWithItsRedoTail)
{
    Play("dd");
    UndoLast(game); // a redo tail of one step
    const auto board = game.Board;
    ASSERT_TRUE(replay().Start());
    EXPECT_EQ(game.ReplayMode, 1);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_TRUE(view.Last.PanelVisible);
    EXPECT_EQ(view.Category, "moves");
    EXPECT_TRUE(game.Commands.Visible(Control::tbnCancel));
    EXPECT_FALSE(game.Commands.Visible(Control::tbnUndo));
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuLevel));
    Ticks(3);
    replay().Exit(ReplayExit::Eject);
    EXPECT_EQ(game.ReplayMode, 0);
    EXPECT_EQ(game.Board, board);
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_EQ(game.MoveHistory, "dd");
    EXPECT_FALSE(view.Last.PanelVisible);
    EXPECT_TRUE(game.Commands.Visible(Control::tbnUndo));
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuLevel));
    EXPECT_FALSE(game.Commands.Visible(Control::tbnCancel));
}

TEST_F(ReplayTest, ReplayPlaysTheStoredSolutionWithoutSolvingAgain)
{
    ASSERT_TRUE(replay().Start());
    Ticks(static_cast<int>(Solution.size()));
    EXPECT_EQ(game.MoveHistory, Solution);
    EXPECT_TRUE(IsSolved(game));
    EXPECT_EQ(game.SolvedState, 0); // steps in replay never run the solve sequence
    replay().Tick();                // the end: the timer stops
    EXPECT_FALSE(view.Last.TimerOn);
    EXPECT_TRUE(view.Last.StartVisible);
    EXPECT_EQ(view.Last.Focus, "bbtStart");
}

TEST_F(ReplayTest, TakeoverInTheMiddleKeepsThePositionAndAtTheEndRestores)
{
    Play("d");
    ASSERT_TRUE(replay().Start());
    Ticks(5);
    replay().Takeover();
    EXPECT_EQ(game.ReplayMode, 0);
    EXPECT_EQ(game.MoveCount, 5);
    EXPECT_EQ(game.MoveHistory, Solution.substr(0, 5)); // no redo tail

    ASSERT_TRUE(replay().Start());
    Ticks(static_cast<int>(Solution.size()));
    replay().Takeover(); // at the end: as exit
    EXPECT_EQ(game.MoveCount, 5);
    EXPECT_EQ(game.MoveHistory, Solution.substr(0, 5));
}

TEST_F(ReplayTest, BackwardsStopsAtTheStartAndSingleStepsMoveOneStep)
{
    ASSERT_TRUE(replay().Start());
    replay().SingleStepBack(); // at the start: nothing
    EXPECT_EQ(game.MoveCount, 0);
    replay().SingleStep();
    replay().SingleStep();
    EXPECT_EQ(game.MoveCount, 2);
    replay().PlayBackward();
    EXPECT_TRUE(view.Last.TimerOn);
    EXPECT_TRUE(view.Last.StopAtBackPlay);
    Ticks(2);
    EXPECT_EQ(game.MoveCount, 0);
    replay().Tick(); // past the start
    EXPECT_FALSE(view.Last.TimerOn);
    EXPECT_EQ(view.Last.Focus, "bbtStart");
    EXPECT_TRUE(view.Last.BackPlayVisible);
}

TEST_F(ReplayTest, SwitchingTheCategoryRestartsAtTheLevelStart)
{
    ASSERT_TRUE(replay().Start());
    Ticks(4);
    replay().SwitchCategory();
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(view.Category, "pushes");
    EXPECT_TRUE(replay().ShowsPushes());
    replay().SwitchCategory();
    EXPECT_EQ(view.Category, "moves");
}

TEST_F(ReplayTest, MirroredBoardReplaysTheStoredLettersMirrored)
{
    SetOrientation(game, 1);
    ASSERT_TRUE(replay().Start());
    ASSERT_EQ(game.Orientation, 1);
    const int col = game.PusherCol;
    replay().SingleStep(); // 'd'
    replay().SingleStep(); // 'd'
    replay().SingleStep(); // 'l' is a step to the right on the mirrored board
    EXPECT_EQ(game.PusherCol, col + 1);
    Ticks(static_cast<int>(Solution.size()) - 3);
    EXPECT_TRUE(IsSolved(game));
}

TEST_F(ReplayTest, NothingStoredMeansNoReplay)
{
    std::filesystem::remove_all(folder);
    LoadPlayerHistory(game, folder, "");
    const auto board = game.Board;
    EXPECT_FALSE(replay().Start());
    EXPECT_EQ(game.ReplayMode, 0);
    EXPECT_EQ(game.Board, board);
    EXPECT_TRUE(game.Commands.Visible(Control::tbnUndo));
}

struct LoopCase {
    std::string text;
    std::string left;
    int removed;
};

TEST(ReplayLoops, WalkingLoopsBetweenPushesGo)
{
    for (const LoopCase& c : {LoopCase{"rlR", "R", 2}, LoopCase{"RudlrU", "RU", 4},
                              LoopCase{"Rudlr", "Rudlr", 0}, LoopCase{"uRrrllD", "uRD", 4},
                              LoopCase{"LurU", "LurU", 0}, LoopCase{"", "", 0}, LoopCase{"l*rU", "U", 3}}) {
        std::string text = c.text;
        EXPECT_EQ(Replay::RemoveWalkingLoops(text), c.removed) << c.text;
        EXPECT_EQ(text, c.left) << c.text;
    }
}

} // namespace
} // namespace quaderon::testing
