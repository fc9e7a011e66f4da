// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/undo.h"

#include "core/game.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/path_finding.h"
#include "core/text_util.h"

#include <cctype>

namespace quaderon {

namespace {

// Undo several and redo several take back or repeat runs of one kind: all walks are one kind, each push
// direction and '*' a kind of its own.
char KindOf(char letter)
{
    return std::islower(static_cast<unsigned char>(letter)) ? 'm' : letter;
}

// Letter at 1-based position pos of the history, or 0 when there is none.
char HistoryAt(const Game& game, std::int32_t pos)
{
    if (pos < 1 || pos > static_cast<std::int32_t>(game.MoveHistory.size()))
        return 0;
    return game.MoveHistory[static_cast<std::size_t>(pos - 1)];
}

void TrimBookmarksAfterUndo(Game& game)
{
    int i = game.BookmarkTop;
    while (i > 0 && game.MoveCount < game.BookmarkMoves[i])
        --i;
    game.BookmarkTop = i;
    SetBookmarkCursor(game, i);
    for (int j = i + 1; j < BookmarkSlots; ++j)
        game.BookmarkMoves[j] = 0;
}

// Records the current move number as a bookmark; the part of "set bookmark" that a jump also uses.
void RecordBookmark(Game& game)
{
    if (game.MoveCount < 1)
        return;
    int i = 0;
    while (i < BookmarkSlots && game.BookmarkMoves[i] != game.MoveCount)
        ++i;
    if (game.BookmarkCursor < BookmarkSlots - 1)
        SetBookmarkCursor(game, game.BookmarkCursor + 1);
    if (i < game.BookmarkTop)
        return;
    game.BookmarkMoves[game.BookmarkCursor] = game.MoveCount;
    if (game.BookmarkCursor > game.BookmarkTop) {
        ++game.BookmarkTop;
        SetBookmarkCursor(game, game.BookmarkTop);
    }
}

// The end of a batch: what the quiet steps left out is shown once.
void FinishBatch(Game& game)
{
    game.QuietMode = 0;
    SetBookmarkCursor(game, game.BookmarkCursor);
    RefreshUndoRedoControls(game);
    ShowCounters(game);
    RedrawWholeBoard(game);
}

} // namespace

void UndoStep(Game& game, char letter)
{
    const char mapped = MapLetter(game.Orientation, letter);
    if (mapped != '*') {
        int dc = 0, dr = 0; // direction of the step being taken back
        if (!StepDelta(mapped, dc, dr))
            return;
        const int c0 = game.PusherCol, r0 = game.PusherRow;
        const int backCol = c0 - dc, backRow = r0 - dr;
        const int boxCol = c0 + dc, boxRow = r0 + dr;
        const bool push = std::isupper(static_cast<unsigned char>(mapped)) != 0;
        // A history that does not belong to this position could point outside the array: leave it alone.
        if (!game.InArray(backCol, backRow) || (push && !game.InArray(boxCol, boxRow)))
            return;

        Frontend& ui = game.Ui();
        game.Board[game.Idx(backCol, backRow)] |= cell::PusherBit;
        game.Board[game.Idx(c0, r0)] &= static_cast<std::uint8_t>(~cell::PusherBit);
        if (push) {
            game.Board[game.Idx(boxCol, boxRow)] &= static_cast<std::uint8_t>(~cell::BoxBit);
            game.Board[game.Idx(c0, r0)] |= cell::BoxBit;
            --game.PushCount;
            if (game.TagsActive) {
                game.BoxTags[game.Idx(c0, r0)] = game.BoxTags[game.Idx(boxCol, boxRow)];
                game.BoxTags[game.Idx(boxCol, boxRow)] = 0;
            }
        }
        if (!game.QuietMode) {
            ui.DrawSquare(backCol, backRow);
            if (push)
                ui.DrawBox(c0, r0);
            else
                ui.DrawSquare(c0, r0);
            if (push && game.Board[game.Idx(boxCol, boxRow)] != cell::Wall)
                ui.DrawSquare(boxCol, boxRow);
            if (game.TagsActive) {
                ui.DrawGoalTag(c0, r0);
                if (push)
                    ui.DrawGoalTag(boxCol, boxRow);
                ui.DrawBoxTag(c0, r0);
            }
        }
        game.PusherCol = static_cast<std::uint8_t>(backCol);
        game.PusherRow = static_cast<std::uint8_t>(backRow);
        game.PusherOnGoal = game.Board[game.Idx(backCol, backRow)] == cell::PusherOnGoal;
        if (!game.QuietMode) {
            ui.DrawPusher(backCol, backRow);
            ui.RefreshBoard();
            ui.ShowAnimationFrame();
        }
    }

    --game.MoveCount;
    if (!game.BookmarkJumpRunning)
        TrimBookmarksAfterUndo(game);
    RefreshUndoRedoControls(game);
    if (!game.QuietMode) {
        ShowCounters(game);
        if (!game.ReplayMode)
            ComputeReachMap(game);
    }
}

void UndoLast(Game& game)
{
    char letter = HistoryAt(game, game.MoveCount);
    if (game.MoveCount > 0 && letter != 0)
        UndoStep(game, letter);
}

void UndoSeveral(Game& game)
{
    NoteUserActivity(game);
    if (game.MoveCount < 1 || game.DisableUndo)
        return;
    ClearSelectedBox(game);
    game.QuietMode = 1;
    for (;;) {
        const char kind = KindOf(HistoryAt(game, game.MoveCount));
        const std::int32_t before = game.MoveCount;
        UndoLast(game);
        if (game.MoveCount == 0 || game.MoveCount == before ||
            KindOf(HistoryAt(game, game.MoveCount)) != kind)
            break;
    }
    FinishBatch(game);
}

void UndoCommand(Game& game, bool fromContextMenu)
{
    if (game.SolvedState)
        return;
    game.Ui().NoteActivity();
    if (game.EditMode || game.DisableUndo)
        return; // the editor has an undo of its own
    ClearSelectedBox(game);
    if (fromContextMenu)
        UndoSeveral(game);
    else
        UndoLast(game);
}

void RedoStep(Game& game)
{
    if (game.EditMode || game.ReplayMode)
        return;
    game.Ui().NoteActivity();
    const char letter = HistoryAt(game, game.MoveCount + 1);
    if (letter == 0)
        return;
    if (letter == '*')
        ++game.MoveCount;
    else if (IsStepLetter(letter))
        Step(game,
             static_cast<char>(std::tolower(static_cast<unsigned char>(MapLetter(game.Orientation, letter)))),
             true);
    RefreshUndoRedoControls(game);
}

void RedoSeveral(Game& game)
{
    NoteUserActivity(game);
    if (HistoryAt(game, game.MoveCount + 1) == 0)
        return;
    for (;;) {
        const char kind = KindOf(HistoryAt(game, game.MoveCount + 1));
        const std::int32_t before = game.MoveCount;
        game.QuietMode = 1;
        RedoStep(game);
        const char next = HistoryAt(game, game.MoveCount + 1);
        if (next == 0 || KindOf(next) != kind || game.MoveCount == before)
            break;
    }
    FinishBatch(game);
}

void RefreshUndoRedoControls(Game& game)
{
    if (game.QuietMode)
        return; // a batch refreshes the controls once at its end
    const bool canUndo = game.MoveCount > 0;
    const bool canRedo = game.MoveCount < static_cast<std::int32_t>(game.MoveHistory.size());
    for (auto name : {Control::mnuUndo, Control::tbnUndo, Control::tbnUndoMany})
        game.Commands.SetEnabled(name, canUndo);
    for (auto name : {Control::Redo1, Control::tbnRedo, Control::tbnRedoMany})
        game.Commands.SetEnabled(name, canRedo);
    game.Ui().CommandsChanged();
}

void SetBookmarkCursor(Game& game, int index)
{
    if (index < 0 || index >= BookmarkSlots)
        index = 0;
    game.BookmarkCursor = index;
    if (game.QuietMode)
        return; // the hints are rewritten once at the end of a batch
    Frontend& ui = game.Ui();
    game.Commands.SetHint(Control::tbnGotoBmk, ui.LoadText(978) + " (" + ui.LoadText(902) + " #" +
                                                   std::to_string(game.BookmarkMoves[index]) + ")");
    game.Commands.SetHint(Control::tbnSetBmk,
                          ui.LoadText(979) + " (" + std::to_string(game.BookmarkTop) + "/99)");
}

void SetBookmark(Game& game)
{
    NoteUserActivity(game);
    game.RightButtonHeld = 0;
    if (game.MoveCount < 1)
        return;
    RecordBookmark(game);
    JumpToPreviousBookmark(game);
}

void JumpToPreviousBookmark(Game& game)
{
    game.RightButtonHeld = 0;
    ClearSelectedBox(game);
    game.BookmarkJumpRunning = 1;

    if (game.MoveCount != game.BookmarkMoves[game.BookmarkCursor] && game.MoveCount > 0) {
        // The position being left stays a bookmark, so the cycle can come back to it.
        RecordBookmark(game);
        SetBookmarkCursor(game, game.BookmarkCursor - 1);
    }

    game.QuietMode = 1;
    const std::int32_t target = game.BookmarkMoves[game.BookmarkCursor];
    if (target < game.MoveCount) {
        while (game.MoveCount > target) {
            const std::int32_t before = game.MoveCount;
            UndoLast(game);
            if (game.MoveCount == before)
                break;
        }
    } else if (target > game.MoveCount) {
        while (game.MoveCount < target && HistoryAt(game, game.MoveCount + 1) != 0) {
            const std::int32_t before = game.MoveCount;
            RedoStep(game);
            if (game.MoveCount == before)
                break;
        }
    }
    game.BookmarkJumpRunning = 0;

    SetBookmarkCursor(game, game.BookmarkCursor > 0 ? game.BookmarkCursor - 1 : game.BookmarkTop);
    FinishBatch(game);
}

} // namespace quaderon
