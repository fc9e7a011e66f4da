// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/paced_play.h"

#include "core/mouse_control.h"
#include "core/path_finding.h"
#include "core/undo.h"
#include "levels/clipboard_input.h"
#include "levels/level_start.h"
#include "support/game_fixture.h"

#include <functional>

namespace quaderon::testing {
namespace {

// A box stands aside so that the level is not solved by the first step.
const std::vector<std::string> Room = {"#######", "#@    #", "#     #", "#$.   #", "#######"};

// Walks driven the way the window drives them: each further step comes when the test ends the pacing.
class PacedPlayTest : public GameTest {
protected:
    void SetUp() override { ui.KeepsTime = true; }
    void Board(const std::vector<std::string>& rows)
    {
        SetBoard(game, rows);
        ComputeReachMap(game);
    }
    void Click(int col, int row, bool ctrl = false)
    {
        BoardMouseDown(game, col, row, MouseButton::Left, false, ctrl);
    }
    // Ends the pacing until nothing runs; returns how many times it ended.
    int RunToTheEnd()
    {
        int ends = 0;
        while (game.StepPacingRunning) {
            EndStepPacing(game);
            ++ends;
        }
        return ends;
    }
};

TEST_F(PacedPlayTest, AWalkMakesItsFirstStepAtOnceAndOneMoreEachTimeThePacingEnds)
{
    Board(Room);
    game.RightButtonHeld = 1; // a right press during the walk
    Click(6, 3);
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_EQ(game.RightButtonHeld, 1); // cleared at the end of the walk, not at its start
    EXPECT_TRUE(EndStepPacing(game));
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_EQ(RunToTheEnd(), 4); // three more steps, then the end that finds the pusher arrived
    EXPECT_EQ(game.MoveCount, 5);
    EXPECT_EQ(game.PusherCol, 6);
    EXPECT_EQ(game.PusherRow, 3);
    EXPECT_EQ(game.RightButtonHeld, 0);
    EXPECT_TRUE(game.Runs.empty());
}

TEST_F(PacedPlayTest, WithoutAClockAWalkGoesToItsEndAtOnce)
{
    ui.KeepsTime = false;
    Board(Room);
    Click(6, 3);
    EXPECT_EQ(game.MoveCount, 5);
    EXPECT_EQ(game.PusherCol, 6);
    EXPECT_EQ(game.PusherRow, 3);
    EXPECT_FALSE(game.StepPacingRunning);
    EXPECT_TRUE(game.Runs.empty());
}

TEST_F(PacedPlayTest, AKeyDuringAWalkEndsItAfterTheKeysOwnStep)
{
    Board(Room);
    Click(6, 2);
    EndStepPacing(game);
    ASSERT_EQ(game.MoveCount, 2);
    // The key press: its prelude, then its step.
    ASSERT_TRUE(KeyDownPrelude(game, false));
    NoteUserActivity(game);
    Step(game, 'd');
    RunToTheEnd();
    EXPECT_EQ(game.MoveHistory, "rrd");
    EXPECT_TRUE(game.Runs.empty());
}

TEST_F(PacedPlayTest, AStraightPushGoesOnUntilTheBoxStopsAndSolvesOnce)
{
    Board({"########", "#@$   .#", "########"});
    Click(7, 2);
    EXPECT_EQ(game.MoveCount, 1);
    RunToTheEnd();
    EXPECT_EQ(game.PushCount, 4);
    EXPECT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ui.CountCalls("ShowSolvedDisplay"), 1);
    EXPECT_EQ(ui.CountCalls("UpdateBestScores"), 1);
    EXPECT_TRUE(game.Runs.empty());
}

TEST_F(PacedPlayTest, ACtrlClickWalksByThePathInsteadOfPushing)
{
    Board({"#######", "#@$   #", "#     #", "#######"});
    Click(5, 2, true);
    RunToTheEnd();
    EXPECT_EQ(game.PushCount, 0);
    EXPECT_EQ(game.PusherCol, 5);
    EXPECT_EQ(game.PusherRow, 2);
}

TEST_F(PacedPlayTest, ABoxWalkEndsWhereItWasSentOrStartsAfreshWhenACommandBreaksItOff)
{
    const std::vector<std::string> rows = {"########", "#@ $   #", "#      #", "########"};
    Board(rows);
    Click(4, 2); // select the box
    ASSERT_EQ(game.SelectedBox.Active, 1);
    Click(7, 2);
    EXPECT_TRUE(BoxWalkUnderWay(game));
    RunToTheEnd();
    EXPECT_EQ(game.At(7, 2), cell::Box);
    EXPECT_FALSE(BoxWalkUnderWay(game));
    EXPECT_EQ(game.SelectedBox.Active, 1); // the box stays selected
    EXPECT_EQ(game.BoxPathStartCol, 7);
    EXPECT_EQ(game.BoxPathStartRow, 2);

    Board(rows);
    game.SelectedBox = {};
    Click(4, 2);
    Click(7, 2);
    EndStepPacing(game);
    const auto moves = game.MoveCount;
    Click(2, 3); // a click during a box walk only counts as the player's: it ends the walk
    EXPECT_FALSE(BoxWalkUnderWay(game));
    EXPECT_EQ(game.SelectedBox.Active, 0);
    RunToTheEnd();
    EXPECT_EQ(game.MoveCount, moves);
    EXPECT_EQ(game.BoxPathStartCol, 0);
    EXPECT_EQ(game.BoxPathStartRow, 0);
}

TEST_F(PacedPlayTest, ALevelStartEndsEveryRun)
{
    Board(Room);
    Click(6, 3);
    ImportMovesFromClipboard(game, "dd"); // pushed onto the walk: it goes first
    ASSERT_EQ(game.Runs.size(), 2u);
    ResetPlayForLevelStart(game);
    const auto moves = game.MoveCount;
    RunToTheEnd();
    EXPECT_EQ(game.MoveCount, moves);
    EXPECT_TRUE(game.Runs.empty());
}

TEST_F(PacedPlayTest, QuietBatchesRunAtOnceWithoutThePacing)
{
    Board(Room);
    Play("rrrr");
    RunToTheEnd();
    struct Case {
        const char* name;
        std::function<void(Game&)> batch;
        std::int32_t moves;
    };
    const std::vector<Case> cases = {
        {"undo several", [](Game& g) { UndoSeveral(g); }, 0},
        {"redo several", [](Game& g) { RedoSeveral(g); }, 4},
        {"jump to the bookmark", [](Game& g) { JumpToPreviousBookmark(g); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearCalls();
        c.batch(game);
        EXPECT_EQ(game.MoveCount, c.moves);
        EXPECT_EQ(ui.CountCalls("StartStepPacing"), 0);
        EXPECT_FALSE(game.StepPacingRunning);
    }
}

} // namespace
} // namespace quaderon::testing
