// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/solved_display.h"
#include "core/undo.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <functional>

namespace quaderon::testing {
namespace {

struct StepCase {
    const char* name;
    std::vector<std::string> rows;
    char direction;
    std::vector<std::string> expected; // rows after the step, at the same place
    int moves;
    int pushes;
    std::string history;
};

class StepTable : public GameTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTable, MovesPushesOrRefuses)
{
    const StepCase& c = GetParam();
    SetBoard(game, c.rows);
    Step(game, c.direction);
    std::vector<std::string> got;
    for (std::size_t r = 0; r < c.expected.size(); ++r) {
        std::string line;
        for (std::size_t col = 0; col < c.expected[r].size(); ++col)
            line +=
                CellToChar(game.Board[ClassicShape.Idx(1 + static_cast<int>(col), 1 + static_cast<int>(r))]);
        got.push_back(line);
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(game.MoveCount, c.moves);
    EXPECT_EQ(game.PushCount, c.pushes);
    EXPECT_EQ(game.MoveHistory, c.history);
    EXPECT_EQ(game.Board[ClassicShape.Idx(game.PusherCol, game.PusherRow)] & cell::PusherBit,
              cell::PusherBit);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StepTable,
    ::testing::Values(
        StepCase{"walk", {"#####", "# @ #", "#####"}, 'r', {"#####", "#  @#", "#####"}, 1, 0, "r"},
        StepCase{"walk_onto_goal", {"#####", "# @.#", "#####"}, 'r', {"#####", "#  +#", "#####"}, 1, 0, "r"},
        StepCase{"off_goal", {"#####", "# +.#", "#####"}, 'l', {"#####", "#@..#", "#####"}, 1, 0, "l"},
        StepCase{"into_wall", {"#####", "#@  #", "#####"}, 'l', {"#####", "#@  #", "#####"}, 0, 0, ""},
        StepCase{"push", {"######", "#@$  #", "######"}, 'r', {"######", "# @$ #", "######"}, 1, 1, "R"},
        StepCase{"push_onto_goal", {"#####", "#@$.#", "#####"}, 'r', {"#####", "# @*#", "#####"}, 1, 1, "R"},
        StepCase{
            "push_off_goal", {"######", "#@*  #", "######"}, 'r', {"######", "# +$ #", "######"}, 1, 1, "R"},
        StepCase{"push_into_wall", {"####", "#@$#", "####"}, 'r', {"####", "#@$#", "####"}, 0, 0, ""},
        StepCase{
            "push_into_box", {"######", "#@$$ #", "######"}, 'r', {"######", "#@$$ #", "######"}, 0, 0, ""},
        StepCase{"push_up",
                 {"###", "# #", "#$#", "#@#", "###"},
                 'u',
                 {"###", "#$#", "#@#", "# #", "###"},
                 1,
                 1,
                 "U"},
        StepCase{"push_down",
                 {"###", "#@#", "#*#", "# #", "###"},
                 'd',
                 {"###", "# #", "#+#", "#$#", "###"},
                 1,
                 1,
                 "D"},
        StepCase{"foreign_letter", {"#####", "# @ #", "#####"}, 'x', {"#####", "# @ #", "#####"}, 0, 0, ""},
        StepCase{"upper_case_letter_is_foreign",
                 {"#####", "# @ #", "#####"},
                 'R',
                 {"#####", "# @ #", "#####"},
                 0,
                 0,
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, PusherNeverLeavesTheUsableAreaEvenOverFloor)
{
    // The normal board ends at column 18 and row 16; the array beyond holds floor here.
    SetBoard(game, {"#"}, 0, 0);
    game.Board.fill(cell::Floor);
    game.Board[ClassicShape.Idx(18, 16)] = cell::Pusher;
    game.PusherCol = 18;
    game.PusherRow = 16;
    Step(game, 'r');
    Step(game, 'd');
    EXPECT_EQ(game.MoveCount, 0);

    // Row 0 and column 0: the step wraps to 255 and is refused, nothing is touched outside the array.
    game.Board[ClassicShape.Idx(18, 16)] = cell::Floor;
    game.Board[ClassicShape.Idx(0, 0)] = cell::Pusher;
    game.PusherCol = 0;
    game.PusherRow = 0;
    Step(game, 'l');
    Step(game, 'u');
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.At(0, 0), cell::Pusher);
}

TEST_F(GameTest, PushAtTheArrayEdgeIsRefused)
{
    // Big board: a box on the last column cannot be pushed beyond the array.
    SetBoard(game, {"#"}, 0, 0);
    game.SizeMode = 0;
    game.MaxCol = 32;
    game.MaxRow = 24;
    game.Board.fill(cell::Floor);
    game.Board[ClassicShape.Idx(31, 5)] = cell::Pusher;
    game.Board[ClassicShape.Idx(32, 5)] = cell::Box;
    game.PusherCol = 31;
    game.PusherRow = 5;
    Step(game, 'r');
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.At(32, 5), cell::Box);
}

TEST_F(GameTest, BlockedPushBeepsOncePerAttemptOnlyWithTheOption)
{
    SetBoard(game, {"####", "#@$#", "####"});
    game.Prefs.UnreachableBeep = true;
    Step(game, 'r');
    Step(game, 'r');
    EXPECT_EQ(ui.CountCalls("Sound SPUSH"), 2);
    game.Prefs.UnreachableBeep = false;
    Step(game, 'r');
    EXPECT_EQ(ui.CountCalls("Sound SPUSH"), 2);
    Step(game, 'u'); // a wall: no sound either
    EXPECT_EQ(ui.CountCalls("Sound"), 2);
}

TEST_F(GameTest, StepDrawsOnlyTheChangedSquaresAndShowsCounters)
{
    SetBoard(game, {"######", "#@$ .#", "######"});
    ui.ClearCalls();
    Step(game, 'r');
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 0);
    EXPECT_EQ(ui.CountCalls("DrawBox 4 2"), 1);
    EXPECT_EQ(ui.CountCalls("DrawSquare 2 2"), 1);
    EXPECT_EQ(ui.CountCalls("DrawPusher 3 2"), 1);
    EXPECT_EQ(ui.CountCalls("StartStepPacing"), 1);
    EXPECT_EQ(ui.MoveCounter, "1 move");
    EXPECT_EQ(ui.PushCounter, "1 push");
    Step(game, 'r');
    EXPECT_EQ(ui.MoveCounter, "2 moves");
    EXPECT_EQ(ui.PushCounter, "2 pushes");
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuUndo));
    EXPECT_FALSE(game.Commands.Enabled(Control::Redo1));
}

TEST_F(GameTest, QuietStepsDrawNothingAndNeverSolve)
{
    SetBoard(game, {"#####", "#@$.#", "#####"});
    game.QuietMode = 1;
    ui.ClearCalls();
    Step(game, 'r');
    EXPECT_EQ(game.PushCount, 1);
    EXPECT_TRUE(IsSolved(game));
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_TRUE(ui.Calls.empty()) << ui.Calls.front();
}

TEST_F(GameTest, ReplayStepsSkipLimitsAndTheSolvedTest)
{
    SetBoard(game, {"#####", "#@$.#", "#####"});
    game.ReplayMode = 1;
    game.MoveLimit = 0;
    Step(game, 'r');
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(GameTest, MoveLimitAllowsTheTenthStepAndRefusesTheEleventh)
{
    SetBoard(game, {"#############", "#@          #", "#$.         #", "#############"});
    game.MoveLimit = 10;
    game.PushLimit = 20;
    Play("rrrrrrrrrr");
    EXPECT_EQ(game.MoveCount, 10);
    EXPECT_EQ(game.LimitReached, 0);
    EXPECT_TRUE(ui.Messages.empty());
    Step(game, 'l');
    EXPECT_EQ(game.MoveCount, 10);
    EXPECT_EQ(game.LimitReached, 1);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Game over - \nonly 10 moves and\n 20 pushes allowed.");
    // A step into a wall is refused before the limit is consulted.
    ui.Messages.clear();
    Step(game, 'u');
    EXPECT_TRUE(ui.Messages.empty());
}

TEST_F(GameTest, UsedUpPushLimitRefusesEvenPlainStepsButNotRedo)
{
    SetBoard(game, {"########", "#@$    #", "########"});
    game.PushLimit = 3;
    Play("rrr");
    Step(game, 'l');
    EXPECT_EQ(game.MoveCount, 3);
    EXPECT_EQ(game.LimitReached, 1);

    // Redo is never refused by the limits.
    UndoLast(game);
    UndoLast(game);
    game.PushLimit = 1;
    RedoStep(game);
    RedoStep(game);
    EXPECT_EQ(game.MoveCount, 3);
    EXPECT_EQ(game.PushCount, 3);
}

TEST_F(GameTest, HistoryKeepsTheUntransformedLetters)
{
    SetBoard(game, {"######", "#@$  #", "######"});
    game.Orientation = 1; // on screen the level is mirrored: a push to the right is a push left
    Step(game, 'r');
    Step(game, 'l');
    EXPECT_EQ(game.MoveHistory, "Lr");
}

TEST_F(GameTest, NewStepDropsTheRedoTail)
{
    SetBoard(game, {"######", "#@   #", "#    #", "#$.  #", "######"});
    Play("rrr");
    UndoLast(game);
    UndoLast(game);
    EXPECT_EQ(game.MoveHistory, "rrr");
    Step(game, 'd');
    EXPECT_EQ(game.MoveHistory, "rd");
    EXPECT_FALSE(game.Commands.Enabled(Control::tbnRedo));
}

// Two boxes, each pushed right onto the goal in its row: "RdR".
const std::vector<std::string> TwoGoals = {"######", "#@$.##", "#  $.#", "######"};

TEST_F(GameTest, TagsTravelWithTheirBoxAndMustMatchToSolve)
{
    SetBoard(game, TwoGoals);
    game.TagsActive = 1;
    game.TagsMustMatch = 1;
    game.BoxTags[ClassicShape.Idx(3, 2)] = 1;
    game.BoxTags[ClassicShape.Idx(4, 3)] = 2;
    game.GoalTags[ClassicShape.Idx(4, 2)] = 1;
    game.GoalTags[ClassicShape.Idx(5, 3)] = 2;
    Play("Rd");
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 2)], 1);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(3, 2)], 0);
    EXPECT_EQ(game.SolvedState, 0);
    Play("R");
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(5, 3)], 2);
    EXPECT_EQ(game.SolvedState, 1);
}

TEST_F(GameTest, SwappedTagsAreNotSolved)
{
    SetBoard(game, TwoGoals);
    game.TagsActive = 1;
    game.TagsMustMatch = 1;
    game.BoxTags[ClassicShape.Idx(3, 2)] = 1;
    game.BoxTags[ClassicShape.Idx(4, 3)] = 2;
    game.GoalTags[ClassicShape.Idx(4, 2)] = 2;
    game.GoalTags[ClassicShape.Idx(5, 3)] = 1;
    Play("RdR");
    EXPECT_EQ(game.Board[ClassicShape.Idx(4, 2)], cell::BoxOnGoal);
    EXPECT_EQ(game.Board[ClassicShape.Idx(5, 3)], cell::BoxOnGoal);
    EXPECT_EQ(game.SolvedState, 0);
    // Without the matching rule the same position is solved.
    game.TagsMustMatch = 0;
    EXPECT_TRUE(IsSolved(game));
}

TEST_F(GameTest, LevelSolvedFromTheStartIsReportedOnlyAfterAStep)
{
    SetBoard(game, {"#####", "#@ *#", "#####"});
    EXPECT_EQ(game.SolvedState, 0);
    Step(game, 'r');
    EXPECT_EQ(game.SolvedState, 1);
}

TEST_F(GameTest, SolveSequenceRunsInOrderAndFreezesTheBoard)
{
    SetBoard(game, {"#####", "#@$.#", "#####"});
    game.LevelNumber = 7;
    game.HighestLevel = 5;
    game.Prefs.HighscoreSound = true;
    ui.ClearCalls();
    Step(game, 'r');
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(game.HighestLevel, 8);

    std::vector<std::string> sequence;
    for (const auto& c : ui.Calls)
        if (c.rfind("UpdateBestScores", 0) == 0 || c == "EraseSelectionMarker" || c == "ShowSolvedDisplay" ||
            c.rfind("Write", 0) == 0 || c == "ShowRecordsPanel" || c.rfind("Sound", 0) == 0)
            sequence.push_back(c);
    EXPECT_EQ(sequence,
              (std::vector<std::string>{"UpdateBestScores 7 1 1", "EraseSelectionMarker", "ShowSolvedDisplay",
                                        "WriteBuiltinHistory 7", "ShowRecordsPanel", "Sound JUBEL"}));
    for (auto name : {Control::mnuDatei, Control::mnuLevel, Control::mnuZugRueck, Control::mnuEditor,
                      Control::mnuSetup, Control::tbnUndo, Control::tbnNxtLvl})
        EXPECT_FALSE(game.Commands.Enabled(name)) << name;
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuHilfe));

    // Frozen: no step is taken while the solved display is up.
    Step(game, 'l');
    EXPECT_EQ(game.MoveCount, 1);
}

TEST_F(GameTest, TheSolvedCaptionReadsOneMoveAndOnePushInTheSingular)
{
    const struct {
        int Level, Moves, Pushes;
        const char* Caption;
    } cases[] = {
        {7, 1, 1, "1 move, 1 push   -   Next level: click here"},
        {7, 2, 1, "2 moves, 1 push   -   Next level: click here"},
        {7, 3, 2, "3 moves, 2 pushes   -   Next level: click here"},
        {BuiltInLevelCount, 40, 12, "40 moves, 12 pushes - no more levels"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SolvedCaption(ui, c.Level, c.Moves, c.Pushes), c.Caption);
}

TEST_F(GameTest, WorseSolveShowsNoRecordsAndPlaysNoSound)
{
    SetBoard(game, {"#####", "#@$.#", "#####"});
    game.LevelNumber = 3;
    recorder.ReportNewRecord = false;
    Step(game, 'r');
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(ui.CountCalls("ShowRecordsPanel"), 0);
    EXPECT_EQ(ui.CountCalls("Sound"), 0);
    EXPECT_EQ(ui.CountCalls("WriteBuiltinHistory 3"), 1);
}

TEST_F(GameTest, FileLevelWithHistoryWritesItAndMarksTheSolve)
{
    SetBoard(game, {"#####", "#@$.#", "#####"});
    game.LevelNumber = 0;
    game.KeepsOwnHistory = 1;
    Step(game, 'r');
    EXPECT_EQ(ui.CountCalls("WriteBuiltinHistory"), 0);
    EXPECT_EQ(ui.CountCalls("ShowRecordsPanel"), 1);
    EXPECT_EQ(ui.CountCalls("WriteLevelHistory"), 1);
    EXPECT_EQ(game.KeepsOwnHistory, 0);
    EXPECT_EQ(game.FileLevelSolved, 1);
    EXPECT_EQ(game.HighestLevel, 80); // unchanged by a level from a file
}

TEST_F(GameTest, TheSolvedTestWaitsForTheEndOfThePacingAndSeesTheInputMadeMeanwhile)
{
    ui.KeepsTime = true;
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::function<void(Game&)> duringPause; // what the player does before the pacing ends
        int solvedDisplays;
    };
    const std::vector<Case> cases = {
        {"a step solves", {"#####", "#@$.#", "#####"}, [](Game&) {}, 1},
        {"a second key makes the solving push",
         {"######", "#@ $.#", "######"},
         [](Game& g) { Step(g, 'r'); },
         1},
        {"the solving push is undone", {"#####", "#@$.#", "#####"}, [](Game& g) { UndoLast(g); }, 0},
        {"two solving steps, one sequence",
         {"#######", "#@$. .#", "#######"},
         [](Game& g) {
             Step(g, 'r');
             Step(g, 'r');
             Step(g, 'r');
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetBoard(game, c.board);
        game.SolvedState = 0;
        ui.ClearCalls();
        Step(game, 'r');
        c.duringPause(game);
        EXPECT_EQ(game.SolvedState, 0); // not before the pause is over
        EXPECT_EQ(ui.CountCalls("ShowSolvedDisplay"), 0);
        EXPECT_FALSE(EndStepPacing(game));
        EXPECT_EQ(game.SolvedState, c.solvedDisplays);
        EXPECT_EQ(ui.CountCalls("ShowSolvedDisplay"), c.solvedDisplays);
        EXPECT_EQ(ui.CountCalls("UpdateBestScores"), c.solvedDisplays);
    }
}

TEST_F(GameTest, SelectedBoxFollowsItsPushAndItsMarkerIsRedrawn)
{
    SetBoard(game, {"######", "#@$  #", "######"});
    game.SelectedBox = {1, 3, 2};
    ui.ClearCalls();
    Step(game, 'r');
    EXPECT_EQ(game.SelectedBox.Col, 4);
    EXPECT_EQ(game.SelectedBox.Row, 2);
    EXPECT_GE(ui.CountCalls("DrawSelectionMarker"), 1);
}

} // namespace
} // namespace quaderon::testing

namespace quaderon::testing {
namespace {

TEST_F(GameTest, PauseStopsTheClockAndTheNextCommandLeavesIt)
{
    SetBoard(game, {"######", "#@$ .#", "######"});
    game.LevelStartMs = ui.Now - 5000; // five seconds into the level
    EnterPause(game);
    ui.Now += 60000; // a minute away
    ui.ClearCalls();
    NoteUserActivity(game);
    EXPECT_EQ(game.Paused, 0);
    EXPECT_EQ(ui.Now - game.LevelStartMs, 5000) << "the pause does not count";
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 1) << "the level is shown again";
    NoteUserActivity(game); // not paused: nothing to leave
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 1);
}

} // namespace
} // namespace quaderon::testing
