// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/mouse_control.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "core/paced_play.h"
#include "core/path_finding.h"
#include "core/undo.h"

#include <cctype>

namespace quaderon {

namespace {

bool FreeOrPusher(std::uint8_t code)
{
    return code <= cell::PusherOnGoal && !(code & cell::BoxBit);
}

void ShowCursor(Game& game, BoardCursor cursor)
{
    game.CursorShowing = cursor;
    game.Ui().SetBoardCursor(cursor);
}

void SelectBox(Game& game, int col, int row)
{
    game.SelectedBox = {1, col, row};
    game.Ui().DrawSelectionMarker();
    game.BoxPathStartCol = col;
    game.BoxPathStartRow = row;
}

void PushSelectedBoxTo(Game& game, int col, int row)
{
    Frontend& ui = game.Ui();
    const BoardCursor before = game.CursorShowing;
    ui.SetBoardCursor(BoardCursor::Busy);
    std::string path;
    const int result =
        FindBoxPath(game.BoxPathStartCol, game.BoxPathStartRow, col, row, game.PusherCol, game.PusherRow,
                    game.Board, game.Shape, !game.MousePushAroundCorners, path);
    ui.SetBoardCursor(before);
    if (result != 0) {
        PlayBlockedSound(game);
        return;
    }
    StepRun run;
    run.Kind = RunKind::BoxWalk;
    for (char letter : path)
        run.Letters += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    run.TargetCol = col;
    run.TargetRow = row;
    BeginRun(game, std::move(run));
}

// The cursor the square earns: what a click there would do.
BoardCursor CursorForSquare(Game& game, int col, int row)
{
    const std::uint8_t code = game.Board[game.Idx(col, row)];
    const bool box = (code & cell::BoxBit) && code < cell::Wall;
    if (game.SelectedBox.Active) {
        if (box && !(col == game.SelectedBox.Col && row == game.SelectedBox.Row))
            return BoardCursor::Hand;
        return code >= cell::Wall ? BoardCursor::NotPossible : BoardCursor::Push;
    }
    if (box)
        return BoardCursor::Hand;
    if (code >= cell::Pusher)
        return BoardCursor::NotPossible;
    if (StraightPushPossible(game, row, col))
        return BoardCursor::Push;
    const auto distance = game.ReachMap[game.Idx(col, row)];
    return distance >= 1 && distance <= 253 ? BoardCursor::Walk : BoardCursor::NotPossible;
}

// Starts a walk to the clicked square; false when there is none (nothing to walk to, or a preview).
bool WalkTo(Game& game, int col, int row, bool shift, bool ctrl)
{
    Frontend& ui = game.Ui();
    const std::uint8_t code = game.Board[game.Idx(col, row)];
    // Held Shift or Ctrl freeze the cursor on screen (Shift shows "not possible" for the preview), so the
    // square's own cursor decides, never the frozen one.
    if (code == cell::Pusher || code == cell::PusherOnGoal || code >= cell::Wall ||
        CursorForSquare(game, col, row) == BoardCursor::NotPossible)
        return false;
    if (shift && game.CursorShowing == BoardCursor::Walk)
        ShowCursor(game, BoardCursor::NotPossible);

    const bool straight = StraightPushPossible(game, row, col);
    std::string path;
    const auto distance = game.ReachMap[game.Idx(col, row)];
    if (distance >= 1 && distance <= 253)
        path = TraceWalkPath(game, col, row);
    if (shift) {
        ui.SetMoveCounter("+" + std::to_string(path.size()));
        return false;
    }

    StepRun run;
    run.Kind = RunKind::PathWalk;
    run.Letters = std::move(path);
    run.TargetCol = col;
    run.TargetRow = row;
    run.TargetCode = code;
    run.StartCol = game.PusherCol;
    run.StartRow = game.PusherRow;
    run.Straight = straight;
    run.Ctrl = ctrl;
    BeginRun(game, std::move(run));
    return true;
}

} // namespace

void PlayBlockedSound(Game& game)
{
    if (game.Prefs.UnreachableBeep)
        game.Ui().PlayWaveResource("SPUSH");
}

bool BoardMouseDown(Game& game, int col, int row, MouseButton button, bool shift, bool ctrl)
{
    if (game.Paused || game.SolvedState || game.ReplayMode)
        return false;
    if (BoxWalkUnderWay(game)) {
        NoteUserActivity(game);
        return false;
    }
    if (game.RightButtonUndo && game.RightButtonHeld && button == MouseButton::Left)
        game.RightUndoCancelled = 1;
    game.Ui().NoteActivity();
    if (game.EditMode || !game.InArray(col, row))
        return false;
    const bool openMenu = !game.RightButtonUndo && !game.RightButtonHeld;

    if (button == MouseButton::Right) {
        if (game.CursorShowing == BoardCursor::Push)
            ShowCursor(game, BoardCursor::Walk);
        game.RightButtonHeld = 1;
        game.RightChordPressed = 1;
        return openMenu;
    }
    if (button != MouseButton::Left)
        return false;

    const std::uint8_t code = game.Board[game.Idx(col, row)];
    if (game.SelectedBox.Active) {
        if (col == game.SelectedBox.Col && row == game.SelectedBox.Row) {
            ClearSelectedBox(game);
            return false;
        }
        if (FreeOrPusher(code)) {
            PushSelectedBoxTo(game, col, row);
            return false;
        }
        ClearSelectedBox(game);
    }
    if ((code & cell::BoxBit) && code < cell::Wall) {
        SelectBox(game, col, row);
        return false;
    }
    // The end of the walk clears the held right button; so does a click that starts none.
    if (!WalkTo(game, col, row, shift, ctrl))
        game.RightButtonHeld = 0;
    return false;
}

void BoardMouseUp(Game& game, MouseButton button)
{
    if (game.Paused || game.SolvedState || game.EditMode || game.ReplayMode)
        return;
    if (button == MouseButton::Right) {
        NoteUserActivity(game);
        if (game.RightButtonUndo) {
            if (game.RightUndoCancelled)
                game.RightUndoCancelled = 0;
            else
                UndoSeveral(game);
        }
    }
    game.RightUndoCancelled = 0;
    game.RightChordPressed = 0;
    if (button == MouseButton::Right)
        game.RightButtonHeld = 0;
    RedrawWholeBoard(game);
    game.Ui().SetMoveCounter(MoveCounterText(game));
}

void BoardMouseMove(Game& game, int col, int row, bool keyCursor)
{
    if (game.ReplayMode || game.EditMode || !game.InArray(col, row))
        return;
    game.Ui().SetCoordinates(std::to_string(col - game.LevelLeftCol) + ", " +
                             std::to_string(row - game.LevelTopRow));
    const BoardCursor cursor = CursorForSquare(game, col, row);
    if (!keyCursor)
        ShowCursor(game, cursor);
}

bool KeyDownPrelude(Game& game, bool isPauseKey)
{
    if (game.SelectedBox.Active)
        NoteUserActivity(game);
    StopWalks(game);
    if (!isPauseKey)
        LeavePause(game);
    if (game.SolvedState)
        return false;
    game.Ui().NoteActivity();
    return true;
}

void ToggleRightButtonUndo(Game& game)
{
    game.RightButtonUndo = !game.RightButtonUndo;
    game.RightUndoCancelled = 0;
    game.RightChordPressed = 0;
    game.RightButtonHeld = 0;
    game.Ui().CommandsChanged();
}

void TogglePushAroundCorners(Game& game)
{
    game.MousePushAroundCorners = !game.MousePushAroundCorners;
    game.Ui().CommandsChanged();
}

} // namespace quaderon
