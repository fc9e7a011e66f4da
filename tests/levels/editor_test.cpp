// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/editor.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "levels/level_writer.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quaderon {
namespace {

namespace fs = std::filesystem;
using testing::ErrorFrontend;
using testing::TempFolder;

class EditorFrontend : public ErrorFrontend {
public:
    std::string SaveFolder;
    std::string SaveName; // empty: the save dialog is cancelled
    int SaveDialogs = 0;
    LevelSaveRequest LastRequest;
    bool Editing = false;
    bool CursorShown = false;
    EditSquare Cursor;
    BoardCursor LastBoardCursor = BoardCursor::Walk;

    bool AskSaveLevel(LevelSaveRequest& request) override
    {
        ++SaveDialogs;
        LastRequest = request;
        request.Folder = SaveFolder;
        request.FileName = SaveName;
        return !SaveName.empty();
    }
    void DrawEditorSquare(int col, int row) override
    {
        Calls.push_back("DrawEditorSquare " + std::to_string(col) + " " + std::to_string(row));
    }
    void SetEditCursor(bool shown, int col, int row) override
    {
        CursorShown = shown;
        Cursor = {col, row};
    }
    void EditModeChanged(bool editing) override { Editing = editing; }
    void SetBoardCursor(BoardCursor cursor) override { LastBoardCursor = cursor; }
};

// The level starts at (2, 2): the pusher at (3, 3), a box at (5, 3), a goal at (7, 3).
const std::vector<std::string> Level = {
    "#######",
    "#@ $ .#",
    "#     #",
    "#######",
};

class EditorTest : public ::testing::Test {
protected:
    TempFolder temp{"quaderon-editor"};
    fs::path folder = temp.Path();
    EditorFrontend ui;
    Game game{ui};

    void SetUp() override
    {
        fs::create_directories(folder / "program");
        game.ProgramFolder = (folder / "program").string();
        ui.SaveFolder = folder.string();
        ui.Texts[914] = "Illegal board setup:\n";
        ui.Texts[915] = "boxes,\n";
        ui.Texts[916] = "target squares,\n";
        ui.Texts[917] = "Quaderon man/men.";
        ui.Texts[910] = "Custom level";
        ui.Texts[963] = "The pusher cannot be deleted.";
        // A custom level: restarting it takes back its moves.
        testing::SetBoard(game, Level, 2, 2);
        game.LevelNumber = 0;
        game.CustomLevel = 1;
    }

    void Enter() { ASSERT_TRUE(EnterEditMode(game)); }
    std::uint8_t At(int col, int row) const { return game.SourceBoard[ClassicShape.Idx(col, row)]; }
    void Key(EditorKey key, bool shift = false, bool ctrl = false) { EditorKeyDown(game, key, shift, ctrl); }
    void PlaceAt(int col, int row, EditorKey key, bool shift = false)
    {
        game.EditCursor = {col, row};
        Key(key, shift);
    }
    int Count(std::uint8_t code) const
    {
        return static_cast<int>(std::count(game.SourceBoard.begin(), game.SourceBoard.end(), code));
    }
};

TEST_F(EditorTest, PlacingKeysPutTheirPieceAndOneUndoTakesTheLastBack)
{
    Enter();
    struct Case {
        EditorKey key;
        bool shift;
        std::uint8_t code;
    };
    for (const Case& c : {Case{EditorKey::Z, false, cell::Goal}, Case{EditorKey::W, false, cell::Wall},
                          Case{EditorKey::K, false, cell::Box}, Case{EditorKey::K, true, cell::BoxOnGoal},
                          Case{EditorKey::Space, false, cell::Floor}}) {
        PlaceAt(4, 4, c.key, c.shift);
        EXPECT_EQ(At(4, 4), c.code);
        EXPECT_EQ(game.Board[ClassicShape.Idx(4, 4)], c.code);
    }
    EXPECT_GE(ui.CountCalls("DrawEditorSquare 4 4"), 5);

    PlaceAt(4, 4, EditorKey::S, true);
    EXPECT_EQ(At(4, 4), cell::PusherOnGoal);
    EXPECT_EQ(At(3, 3), cell::Floor);
    EXPECT_EQ(Count(cell::Pusher) + Count(cell::PusherOnGoal), 1);

    ASSERT_TRUE(game.EditUndoAvailable);
    EXPECT_TRUE(game.Commands.Enabled(Control::tbnUndo));
    Key(EditorKey::Backspace);
    EXPECT_EQ(At(4, 4), cell::Floor);
    EXPECT_EQ(At(3, 3), cell::Pusher);
    EXPECT_FALSE(game.Commands.Enabled(Control::tbnUndo));
    Key(EditorKey::Delete); // one level of undo only
    EXPECT_EQ(At(4, 4), cell::Floor);
}

TEST_F(EditorTest, ThePusherCannotBeOverwritten)
{
    Enter();
    PlaceAt(3, 3, EditorKey::K);
    EXPECT_EQ(At(3, 3), cell::Pusher);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "The pusher cannot be deleted.");
}

TEST_F(EditorTest, WhatThePusherCoveredComesBackWhenItMovesOn)
{
    Enter();
    PlaceAt(5, 3, EditorKey::S); // onto the box
    EXPECT_EQ(At(5, 3), cell::Pusher);
    PlaceAt(7, 3, EditorKey::S, true); // onto the goal
    EXPECT_EQ(At(5, 3), cell::Box);
    PlaceAt(4, 4, EditorKey::S);
    EXPECT_EQ(At(7, 3), cell::Goal);

    // Undo puts back what the pusher covered as well, so no box is left behind later.
    PlaceAt(5, 3, EditorKey::Space);
    PlaceAt(5, 4, EditorKey::K);
    PlaceAt(5, 4, EditorKey::S);
    Key(EditorKey::Backspace);
    PlaceAt(6, 4, EditorKey::S);
    EXPECT_EQ(At(4, 4), cell::Floor);
    EXPECT_EQ(At(5, 4), cell::Box);
    EXPECT_EQ(Count(cell::Box), 1);
}

TEST_F(EditorTest, PusherStartingOnAGoalLeavesTheGoal)
{
    testing::SetBoard(game, {"#####", "#+$ #", "#####"}, 2, 2);
    Enter();
    PlaceAt(5, 3, EditorKey::S);
    EXPECT_EQ(At(3, 3), cell::Goal);
}

TEST_F(EditorTest, ClearBoardEmptiesOrFillsTheArea)
{
    Enter();
    ui.DialogAnswers = {2}; // cancel
    ClearBoard(game);
    EXPECT_EQ(At(5, 3), cell::Box);
    EXPECT_FALSE(game.BoardCleared);

    ui.DialogAnswers = {1}; // "0": floor
    ClearBoard(game);
    EXPECT_TRUE(game.BoardCleared);
    EXPECT_EQ(At(9, 8), cell::Pusher);
    EXPECT_EQ(game.EditCursor, (EditSquare{9, 8}));
    EXPECT_EQ(At(5, 3), cell::Floor);
    EXPECT_EQ(At(0, 0), cell::Wall);
    EXPECT_EQ(At(18, 5), cell::Wall);
    EXPECT_EQ(At(5, 16), cell::Wall);
    PlaceAt(2, 2, EditorKey::S);
    EXPECT_EQ(At(9, 8), cell::Floor);

    ui.DialogAnswers = {7}; // "1": walls
    ClearBoard(game);
    EXPECT_EQ(At(5, 3), cell::Wall);
    EXPECT_EQ(At(9, 8), cell::Pusher);
    PlaceAt(2, 2, EditorKey::S);
    EXPECT_EQ(At(9, 8), cell::Wall);
}

TEST_F(EditorTest, TagKeysCycleAndPickBoxOrGoalTag)
{
    Enter();
    const int box = ClassicShape.Idx(5, 3), goal = ClassicShape.Idx(7, 3);
    game.EditCursor = {5, 3};
    Key(EditorKey::PageDown);
    EXPECT_EQ(game.BoxTags[box], 59);
    EXPECT_TRUE(game.TagsActive);
    Key(EditorKey::PageUp);
    EXPECT_EQ(game.BoxTags[box], 0);
    Key(EditorKey::PageUp, true); // Shift on a plain box: nothing
    EXPECT_EQ(game.BoxTags[box], 0);

    game.EditCursor = {7, 3};
    Key(EditorKey::PageUp);
    Key(EditorKey::PageUp);
    EXPECT_EQ(game.GoalTags[goal], 2);
    Key(EditorKey::Home);
    EXPECT_EQ(game.GoalTags[goal], 0);

    PlaceAt(4, 4, EditorKey::K, true); // box on goal: box tag, with Shift the goal tag
    Key(EditorKey::PageUp);
    Key(EditorKey::PageUp, true);
    Key(EditorKey::PageUp, true);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 4)], 1);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(4, 4)], 2);
    Key(EditorKey::Home, true);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(4, 4)], 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 4)], 1);

    game.EditCursor = {3, 3}; // the pusher's floor has no number
    Key(EditorKey::PageUp);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(3, 3)], 0);

    game.BoxOrder[0] = 4;
    Key(EditorKey::Home, true, true);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 4)], 0);
    EXPECT_EQ(game.BoxOrder[0], 0);

    // Placing on a square clears its numbers.
    game.EditCursor = {5, 3};
    Key(EditorKey::PageUp);
    PlaceAt(5, 3, EditorKey::K);
    EXPECT_EQ(game.BoxTags[box], 0);
}

TEST_F(EditorTest, IllegalSetUpCannotBeFinished)
{
    Enter();
    PlaceAt(4, 4, EditorKey::K);
    PlaceAt(5, 4, EditorKey::Z);
    PlaceAt(6, 4, EditorKey::Z);
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0], "Illegal board setup:\n2 boxes,\n3 target squares,\n1 Quaderon man/men.");
    EXPECT_TRUE(game.EditMode);

    ClearBoard(game); // answered "0": no box at all
    ui.Messages.clear();
    EXPECT_FALSE(CheckLevel(game));
    EXPECT_EQ(ui.Messages[0], "Illegal board setup:\n0 boxes,\n0 target squares,\n1 Quaderon man/men.");
}

TEST_F(EditorTest, ShiftingStopsBeforeTheOutermostRing)
{
    Enter();
    game.Anzeigeart |= 2;
    Key(EditorKey::Left, false, true);
    EXPECT_EQ(game.Anzeigeart & 2, 0); // outer squares recognised again
    EXPECT_EQ(At(2, 3), cell::Pusher);
    EXPECT_EQ(game.PusherSquare, (EditSquare{2, 3}));
    Key(EditorKey::Left, false, true);
    EXPECT_EQ(At(1, 3), cell::Pusher);
    const BoardMap before = game.SourceBoard;
    Key(EditorKey::Left, false, true); // column 1 holds the pusher
    EXPECT_EQ(game.SourceBoard, before);
    EXPECT_FALSE(ShiftLevel(game, 0, -3)); // the pusher's row would reach row 0
    EXPECT_TRUE(ShiftLevel(game, 0, -1));
    EXPECT_EQ(At(1, 2), cell::Pusher);

    Key(EditorKey::Backspace);
    EXPECT_EQ(At(1, 3), cell::Pusher);
    EXPECT_EQ(game.PusherSquare, (EditSquare{1, 3}));
}

TEST_F(EditorTest, CentringPutsTheLevelInTheMiddle)
{
    Enter();
    CentreLevel(game);
    int left = 32, right = 0, top = 24, bottom = 0;
    for (int r = 0; r < ClassicRows; ++r)
        for (int c = 0; c < ClassicCols; ++c)
            if (At(c, r) != cell::Wall) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
    EXPECT_EQ((left + right - game.MaxCol) / 2, 0);
    EXPECT_EQ((top + bottom - game.MaxRow) / 2, 0);
    EXPECT_EQ(right - left, 4);
    EXPECT_EQ(At(game.PusherSquare.Col, game.PusherSquare.Row), cell::Pusher);
}

TEST_F(EditorTest, BoardSizeShrinksOnlyWhenNothingButWallsIsCutOff)
{
    Enter();
    ChangeBoardSize(game);
    EXPECT_EQ(game.SizeMode, 0);
    EXPECT_EQ(game.MaxCol, 32);
    PlaceAt(20, 5, EditorKey::Space);
    ChangeBoardSize(game);
    EXPECT_EQ(game.SizeMode, 0);
    PlaceAt(20, 5, EditorKey::W);
    ChangeBoardSize(game);
    EXPECT_EQ(game.SizeMode, 5);
    EXPECT_EQ(game.MaxCol, 18);
    EXPECT_EQ(game.EditCursor, (EditSquare{1, 1}));
}

// "Bigger board" puts the level on the next bigger board each time, up to 128 x 128, every square in its
// place; "Change board size" takes a big board back to the smallest one that holds the level, and a level
// made on a big board is saved and read back whole.
TEST_F(EditorTest, ABoardGrowsToTheLargestAndShrinksToWhatHoldsTheLevel)
{
    Enter();
    const auto level = BuildLevelText(game.SourceBoard, game.Shape);
    const BoardShape shapes[] = {{50, 38}, {66, 50}, {98, 74}, {130, 130}};
    for (const BoardShape& shape : shapes) {
        MakeBoardBigger(game);
        ASSERT_EQ(game.Shape, shape);
        EXPECT_EQ(game.SizeMode, 0);
        EXPECT_EQ(game.MaxCol, shape.Cols - 1);
        EXPECT_EQ(game.MaxRow, shape.Rows - 1);
        EXPECT_EQ(BuildLevelText(game.SourceBoard, game.Shape), level) << shape.Cols;
        EXPECT_EQ(game.SourceBoard[game.Idx(3, 3)], cell::Pusher);
        EXPECT_EQ(game.SourceBoard[game.Idx(shape.Cols - 1, shape.Rows - 1)], cell::Wall);
    }
    MakeBoardBigger(game);
    EXPECT_EQ(game.Shape, (BoardShape{130, 130}));
    // Back to the classic large board, since the level fits it.
    ChangeBoardSize(game);
    EXPECT_EQ(game.Shape, ClassicShape);
    EXPECT_EQ(game.SizeMode, 0);
    EXPECT_EQ(BuildLevelText(game.SourceBoard, game.Shape), level);

    // A level that reaches column 60 keeps the board that holds it.
    MakeBoardBigger(game);
    MakeBoardBigger(game);
    ASSERT_EQ(game.Shape, (BoardShape{66, 50}));
    for (int c = 8; c <= 60; ++c)
        PlaceAt(c, 3, EditorKey::Space);
    PlaceAt(61, 3, EditorKey::W);
    PlaceAt(60, 4, EditorKey::Z);
    PlaceAt(59, 3, EditorKey::K);
    MakeBoardBigger(game);
    ChangeBoardSize(game);
    EXPECT_EQ(game.Shape, (BoardShape{66, 50}));
    const auto wide = BuildLevelText(game.SourceBoard, game.Shape);
    ASSERT_GT(wide.front().size(), 33u);

    ui.DialogAnswers = {1};
    ui.SaveName = "wide.xsb";
    ASSERT_EQ(FinishEditing(game), FinishResult::Saved);
    EXPECT_FALSE(game.Shape.Classic());
    EXPECT_EQ(BuildLevelText(game.SourceBoard, game.Shape), wide);
}

TEST_F(EditorTest, CancelPutsTheBoardOfTheGameBack)
{
    Enter();
    MakeBoardBigger(game);
    ASSERT_FALSE(game.Shape.Classic());
    ui.DialogAnswers = {1};
    ASSERT_TRUE(CancelEditing(game));
    EXPECT_EQ(game.Shape, ClassicShape);
    EXPECT_EQ(game.MaxCol, 18);
    EXPECT_EQ(game.Board[ClassicShape.Idx(3, 3)], cell::Pusher);
}

TEST_F(EditorTest, EditModeSwitchesTheCommandsAndLeavingPutsThemBack)
{
    const bool nextVisible = game.Commands.Visible(Control::tbnNxtLvl);
    Enter();
    EXPECT_TRUE(ui.Editing);
    EXPECT_TRUE(ui.CursorShown);
    EXPECT_EQ(ui.Cursor, (EditSquare{1, 1}));
    for (auto name :
         {Control::tbnSpace, Control::tbnWall, Control::tbnOK, Control::tbnCancel, Control::tbnUndo})
        EXPECT_TRUE(game.Commands.Visible(name)) << name;
    for (auto name : {Control::tbnNxtLvl, Control::tbnRedo, Control::tbnEdit, Control::pmnMirror})
        EXPECT_FALSE(game.Commands.Visible(name)) << name;
    for (auto name : {Control::mnuDatei, Control::mnuLevel, Control::mnuZugRueck, Control::mnuSetup,
                      Control::mnuEditEin, Control::mnuWandTransparent})
        EXPECT_FALSE(game.Commands.Enabled(name)) << name;
    for (auto name :
         {Control::mnuSpielfeldNeu, Control::mnuChngBoardSz, Control::mnuWeiterNeu, Control::mnuWeiterAlt})
        EXPECT_TRUE(game.Commands.Enabled(name)) << name;
    EXPECT_TRUE(game.Commands.Checked(Control::tbnSpace));
    EXPECT_FALSE(EnterEditMode(game)); // already editing

    SetPiece(game, cell::Wall);
    EXPECT_EQ(game.CurrentPiece, cell::Wall);
    EXPECT_TRUE(game.Commands.Checked(Control::tbnWall));
    EXPECT_FALSE(game.Commands.Checked(Control::tbnSpace));

    ui.DialogAnswers = {1};
    ASSERT_TRUE(CancelEditing(game));
    EXPECT_FALSE(ui.Editing);
    EXPECT_FALSE(ui.CursorShown);
    EXPECT_EQ(game.Commands.Visible(Control::tbnNxtLvl), nextVisible);
    EXPECT_FALSE(game.Commands.Visible(Control::tbnWall));
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuDatei));
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuWeiterNeu));

    // The tool button pressed last is the piece of the next session.
    Enter();
    EXPECT_EQ(game.CurrentPiece, cell::Wall);
}

TEST_F(EditorTest, EditorStaysClosedWhenReplaysAreForbiddenOrTheLevelIsSolved)
{
    game.EditorNoReplay = true;
    EXPECT_FALSE(EnterEditMode(game));
    game.EditorNoReplay = false;
    game.SolvedState = 1;
    EXPECT_FALSE(EnterEditMode(game));
    EXPECT_FALSE(game.EditMode);
    EXPECT_FALSE(ui.Editing);
}

TEST_F(EditorTest, CancelRestoresThePositionWithItsMoves)
{
    Step(game, 'r');
    Step(game, 'r'); // pushes the box
    const BoardMap played = game.Board;
    ASSERT_EQ(game.MoveCount, 2);
    game.Anzeigeart = 2;
    Enter();
    EXPECT_EQ(At(3, 3), cell::Pusher) << "the level is edited from its start";
    PlaceAt(4, 4, EditorKey::W);

    ui.DialogAnswers = {7};
    EXPECT_FALSE(CancelEditing(game));
    EXPECT_TRUE(game.EditMode);

    ui.DialogAnswers = {1};
    ASSERT_TRUE(CancelEditing(game));
    EXPECT_FALSE(game.EditMode);
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_EQ(game.PushCount, 1);
    EXPECT_EQ(game.MoveHistory, "rR");
    EXPECT_EQ(game.Board[ClassicShape.Idx(5, 3)], cell::Pusher);
    EXPECT_EQ(game.Board[ClassicShape.Idx(6, 3)], cell::Box);
    EXPECT_EQ(game.Board[ClassicShape.Idx(4, 4)], played[ClassicShape.Idx(4, 4)]);
    EXPECT_EQ(game.Anzeigeart, 2);
    EXPECT_EQ(ui.MoveCounter, "2 moves");
    EXPECT_EQ(ui.PushCounter, "1 push");
}

TEST_F(EditorTest, AdministratorEditsThePositionReached)
{
    Step(game, 'r');
    game.Administrator = true;
    Enter();
    EXPECT_EQ(At(4, 3), cell::Pusher);
    EXPECT_EQ(game.PusherSquare, (EditSquare{4, 3}));
}

TEST_F(EditorTest, MouseDrawsWhileTheLeftButtonIsHeld)
{
    Enter();
    SetPiece(game, cell::Wall);
    EditorMouseDown(game, 4, 4, EditorButton::Left);
    EditorMouseMove(game, 5, 4);
    EditorMouseMove(game, 6, 4);
    EditorMouseUp(game);
    EditorMouseMove(game, 4, 3);
    EXPECT_EQ(At(4, 4), cell::Wall);
    EXPECT_EQ(At(5, 4), cell::Wall);
    EXPECT_EQ(At(6, 4), cell::Wall);
    EXPECT_EQ(At(4, 3), cell::Floor);
    EXPECT_EQ(game.EditCursor, (EditSquare{6, 4}));

    EditUndo(game); // the whole stroke
    EXPECT_EQ(At(4, 4), cell::Floor);
    EXPECT_EQ(At(6, 4), cell::Floor);

    // The right button moves the cursor and clears the square's numbers; a pop-up piece goes there.
    game.BoxTags[ClassicShape.Idx(5, 3)] = 3;
    EditorMouseDown(game, 5, 3, EditorButton::Right);
    EXPECT_EQ(game.EditCursor, (EditSquare{5, 3}));
    EXPECT_EQ(At(5, 3), cell::Box);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(5, 3)], 0);
    PlacePopupPiece(game, cell::Goal);
    EXPECT_EQ(At(5, 3), cell::Goal);
    EXPECT_EQ(game.CurrentPiece, cell::Wall);
    EditUndo(game);
    EXPECT_EQ(At(5, 3), cell::Box);

    // The outermost ring cannot be changed.
    EditorMouseDown(game, 0, 5, EditorButton::Left);
    EXPECT_EQ(At(0, 5), cell::Wall);
    EXPECT_EQ(game.EditCursor, (EditSquare{5, 3}));

    EditorMouseMove(game, 0, 5);
    EXPECT_EQ(ui.LastBoardCursor, BoardCursor::NotPossible);
    EditorMouseMove(game, 4, 4);
    EXPECT_EQ(ui.LastBoardCursor, BoardCursor::Drag);
    EditorMouseMove(game, 25, 4);
    EXPECT_EQ(ui.LastBoardCursor, BoardCursor::Arrow);
}

TEST_F(EditorTest, DoneWithoutSavingPlaysTheLevelWithItsNumbers)
{
    const std::string levelFile = (folder / "orig.xsb").string();
    game.CurrentLevelFile = levelFile;
    game.LastExternalFile = levelFile;
    Enter();
    PlaceAt(4, 4, EditorKey::K);
    PlaceAt(5, 4, EditorKey::Z);
    game.EditCursor = {4, 4};
    Key(EditorKey::PageUp);
    Key(EditorKey::PageUp);
    game.EditCursor = {5, 4};
    Key(EditorKey::PageUp);
    Key(EditorKey::PageUp);

    ui.DialogAnswers = {2};
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    EXPECT_TRUE(game.EditMode);

    ui.DialogAnswers = {7};
    ASSERT_EQ(FinishEditing(game), FinishResult::PlayedUnsaved);
    EXPECT_FALSE(game.EditMode);
    EXPECT_FALSE(ui.Editing);
    EXPECT_TRUE(game.CustomLevel);
    EXPECT_FALSE(game.ExternalLevel);
    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_EQ(game.CurrentLevelFile, levelFile);
    EXPECT_EQ(game.LastExternalFile, levelFile);
    EXPECT_FALSE(fs::exists(folder / "program" / "tmp$$$.xsb"));
    EXPECT_EQ(ui.Caption, std::string(AppTitle) + " - Custom level");
    EXPECT_EQ(ui.SaveDialogs, 0);

    // The played level is the edited one, with the numbers on the same box and goal.
    int boxes = 0, tagged = 0;
    for (int i = 0; i < ClassicShape.Cells(); ++i) {
        boxes += game.Board[i] == cell::Box;
        if (game.Board[i] == cell::Box && game.BoxTags[i] == 2)
            ++tagged;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(tagged, 1);
    EXPECT_TRUE(game.TagsActive);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_FALSE(game.Commands.Enabled(Control::tbnPlayback));
    EXPECT_FALSE(game.Commands.Visible(Control::tbnSpace));
}

TEST_F(EditorTest, DoneWithSavingReadsTheFileBack)
{
    Enter();
    PlaceAt(4, 4, EditorKey::K);
    PlaceAt(5, 4, EditorKey::Z);
    const auto edited = BuildLevelText(game.SourceBoard);

    ui.DialogAnswers = {1};
    ui.SaveName.clear(); // the save dialog is cancelled
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    EXPECT_TRUE(game.EditMode);

    ui.DialogAnswers = {1};
    ui.SaveName = "mine.xsb";
    ASSERT_EQ(FinishEditing(game), FinishResult::Saved);
    const std::string target = (folder / "mine.xsb").string();
    EXPECT_TRUE(fs::exists(target));
    EXPECT_FALSE(game.EditMode);
    EXPECT_EQ(game.CurrentLevelFile, target);
    EXPECT_TRUE(game.ExternalLevel);
    EXPECT_FALSE(game.CustomLevel);
    EXPECT_EQ(BuildLevelText(game.SourceBoard), edited);
    EXPECT_EQ(game.LevelFileList, (std::vector<std::string>{"mine.xsb"}));
}

TEST_F(EditorTest, SavingIntoACollectionReadsItsFirstLevel)
{
    game.CollectionPosition = 7;
    Enter();
    const auto edited = BuildLevelText(game.SourceBoard);
    ui.DialogAnswers = {1};
    ui.SaveName = "set.xsc";
    ASSERT_EQ(FinishEditing(game), FinishResult::Saved);
    EXPECT_EQ(game.CollectionPosition, 1);
    EXPECT_TRUE(game.CollectionMode);
    EXPECT_EQ(BuildLevelText(game.SourceBoard), edited);
}

TEST_F(EditorTest, ScrambledExportKeepsTheEditorOpen)
{
    Enter();
    ui.DialogAnswers = {1};
    ui.SaveName = "secret.xsx";
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    EXPECT_TRUE(fs::exists(folder / "secret.xsx"));
    EXPECT_TRUE(game.EditMode);
}

TEST_F(EditorTest, UnwritableProgramFolderKeepsTheEditorOpen)
{
    Enter();
    game.ProgramFolder = (folder / "missing").string();
    ui.DialogAnswers = {7};
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    EXPECT_EQ(ui.Errors.size(), 1u);
    EXPECT_TRUE(game.EditMode);
    EXPECT_EQ(At(3, 3), cell::Pusher);
}

TEST_F(EditorTest, NewLevelOffersNoOldTitleAndNoFileName)
{
    game.CurrentLevelFile = (folder / "orig.xsb").string();
    game.LevelTitle = "Old";
    Enter();
    ui.DialogAnswers = {1};
    ClearBoard(game);
    PlaceAt(4, 4, EditorKey::K);
    PlaceAt(5, 4, EditorKey::Z);
    ui.SaveName.clear();
    ui.DialogAnswers = {1};
    EXPECT_EQ(FinishEditing(game), FinishResult::StayInEditor);
    ASSERT_EQ(ui.SaveDialogs, 1);
    EXPECT_EQ(ui.LastRequest.Folder, folder.string());
    EXPECT_EQ(ui.LastRequest.FileName, "");
    EXPECT_EQ(ui.LastRequest.Title, "");
    EXPECT_TRUE(ui.LastRequest.FieldsEditable);
    EXPECT_EQ(game.CurrentLevelFile, (folder / "orig.xsb").string()); // the level in play keeps its file
}

} // namespace
} // namespace quaderon
