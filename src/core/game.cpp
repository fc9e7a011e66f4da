// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game.h"

#include "core/assistance.h"
#include "core/board_preparation.h"
#include "core/paced_play.h"
#include "core/path_finding.h"

#include <algorithm>

namespace quaderon {

Game::Game(Frontend& frontend, SolveRecorder* recorder)
    : Random(static_cast<std::mt19937::result_type>(frontend.NowMs())), frontend_(&frontend),
      recorder_(recorder)
{
    // Squares beyond the board's shape stay zero.
    for (BoardMap* map : {&Board, &SourceBoard, &StartBoard})
        std::fill_n(map->begin(), Shape.Cells(), cell::Wall);
}

std::string CountWord(Game& game, int baseId)
{
    std::string word = " " + game.Ui().LoadText(baseId);
    if (word.size() > 8)
        word.resize(8);
    return word;
}

std::string MoveCounterText(Game& game)
{
    return std::to_string(game.MoveCount) + CountWord(game, game.MoveCount == 1 ? 902 : 903);
}

std::string PushCounterText(Game& game)
{
    return std::to_string(game.PushCount) + CountWord(game, game.PushCount == 1 ? 904 : 905);
}

void ShowCounters(Game& game)
{
    game.Ui().SetMoveCounter(MoveCounterText(game));
    game.Ui().SetPushCounter(PushCounterText(game));
}

void LocatePusher(Game& game)
{
    bool found = false;
    for (int c = 0; c <= game.MaxCol; ++c)
        for (int r = 0; r <= game.MaxRow; ++r)
            if (game.Board[game.Idx(c, r)] & cell::PusherBit) {
                game.PusherCol = static_cast<std::uint8_t>(c);
                game.PusherRow = static_cast<std::uint8_t>(r);
                found = true;
                break; // the first in a column; a later column replaces it
            }
    if (!found) {
        // Nothing to play on: an empty floor with the pusher walled in at the centre.
        game.Board.fill(cell::Floor);
        int pc = game.MaxCol / 2;
        int pr = game.MaxRow / 2;
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                game.Board[game.Idx(pc + dc, pr + dr)] = cell::Wall;
        game.Board[game.Idx(pc, pr)] = cell::Pusher;
        game.PusherCol = static_cast<std::uint8_t>(pc);
        game.PusherRow = static_cast<std::uint8_t>(pr);
    }
    game.PusherOnGoal = game.Board[game.Idx(game.PusherCol, game.PusherRow)] == cell::PusherOnGoal;
}

void RedrawWholeBoard(Game& game, bool repaintOnly)
{
    const bool hold = repaintOnly || game.OrientationChanging || game.HoldBoardRefresh;
    if (!hold)
        PrepareBoardForDrawing(game);
    game.BoardPrepared = !hold;
    ComputeDeadSquares(game);
    game.Ui().DrawBoard();
    if (repaintOnly || game.OrientationChanging || game.HoldBoardRefresh)
        return;
    game.Ui().RefreshBoard();
    ComputeReachMap(game);
}

void ClearSelectedBox(Game& game)
{
    game.SelectedBox = SelectedBoxState{};
    game.Ui().EraseSelectionMarker();
}

void EnterPause(Game& game)
{
    game.Paused = 1;
    game.ClockElapsedMs = game.Ui().NowMs() - game.LevelStartMs;
}

void LeavePause(Game& game)
{
    if (!game.Paused)
        return;
    game.Paused = 0;
    // The clock goes on where it stopped.
    game.LevelStartMs = game.Ui().NowMs() - game.ClockElapsedMs;
    RedrawWholeBoard(game, true);
}

void NoteUserActivity(Game& game)
{
    LeavePause(game);
    StopWalks(game);
    StopImports(game);
    if (game.SelectedBox.Active) {
        game.SelectedBox.Active = 0;
        game.Ui().EraseSelectionMarker();
        StopBoxWalk(game);
    }
    game.Ui().NoteActivity();
}

void ResetBookmarks(Game& game)
{
    game.BookmarkMoves.fill(0);
    game.BookmarkTop = 0;
    game.BookmarkCursor = 0;
}

} // namespace quaderon
