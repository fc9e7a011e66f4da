// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/move_engine.h"

#include "core/assistance.h"
#include "core/game.h"
#include "core/orientation.h"
#include "core/path_finding.h"
#include "core/solved_display.h"
#include "core/step_origins.h"
#include "core/step_rule.h"
#include "core/undo.h"

#include <cctype>

namespace quaderon {

namespace {

void TrimBookmarksBeforeStep(Game& game)
{
    if (!game.QuietMode) {
        int i = game.BookmarkTop;
        while (i > 0 && game.BookmarkMoves[i] > game.MoveCount)
            --i;
        game.BookmarkTop = i;
        SetBookmarkCursor(game, i);
    }
    for (int j = game.BookmarkCursor + 1; j < BookmarkSlots; ++j)
        game.BookmarkMoves[j] = 0;
}

} // namespace

std::uint8_t LimitCheck(Game& game)
{
    if (game.MoveCount >= game.MoveLimit || game.PushCount >= game.PushLimit) {
        game.LimitReached = 1;
        Frontend& ui = game.Ui();
        ui.ShowMessageDialog(ui.LoadText(931) + " " + std::to_string(game.MoveLimit) + " " +
                             ui.LoadText(932) + " " + std::to_string(game.PushLimit) + " " +
                             ui.LoadText(933));
        return 1;
    }
    game.LimitReached = 0;
    return 0;
}

bool IsSolved(const Game& game)
{
    for (auto code : game.Board)
        if (code == cell::Box)
            return false;
    return !game.TagsMustMatch || game.BoxTags == game.GoalTags;
}

void Step(Game& game, char direction, bool isRedo)
{
    if (game.SolvedState)
        return;
    Frontend& ui = game.Ui();
    ui.NoteActivity();

    TrimBookmarksBeforeStep(game);

    // Keys, imports and redo give lower-case letters; anything else is no step.
    if (direction != 'l' && direction != 'r' && direction != 'u' && direction != 'd')
        return;
    const auto at = [&game](int col, int row) {
        if (col < 0 || row < 0 || col > game.MaxCol || row > game.MaxRow)
            return StepSquare::Blocked;
        const std::uint8_t code = game.Board[game.Idx(col, row)];
        return code > cell::BoxOnGoal  ? StepSquare::Blocked
               : (code & cell::BoxBit) ? StepSquare::Box
                                       : StepSquare::Free;
    };
    const int c0 = game.PusherCol;
    const int r0 = game.PusherRow;
    const StepResult step = TryStep(c0, r0, direction, at);
    if (step.Outcome == StepOutcome::Blocked)
        return;
    if (!game.ReplayMode && !isRedo && LimitCheck(game))
        return;
    if (!game.QuietMode && ui.StartStepPacing())
        game.StepPacingRunning = true;

    const int c1 = step.Col, r1 = step.Row, c2 = step.BoxCol, r2 = step.BoxRow;
    const bool pushes = step.Outcome != StepOutcome::Walk;
    if (pushes) {
        if (step.Outcome == StepOutcome::BoxBlocked) {
            if (game.Prefs.UnreachableBeep)
                ui.PlayWaveResource("SPUSH");
            return;
        }
        game.Board[game.Idx(c2, r2)] |= cell::BoxBit;
        game.Board[game.Idx(c1, r1)] &= static_cast<std::uint8_t>(~cell::BoxBit);
        if (game.TagsActive) {
            game.BoxTags[game.Idx(c2, r2)] = game.BoxTags[game.Idx(c1, r1)];
            game.BoxTags[game.Idx(c1, r1)] = 0;
        }
        game.TouchedSquares[game.Idx(c2, r2)] = 1;
        if (!game.QuietMode) {
            ui.DrawBox(c2, r2);
            game.SelectedBox.Col = c2;
            game.SelectedBox.Row = r2;
            if (game.TagsActive) {
                ui.DrawBoxTag(c2, r2);
                ui.DrawGoalTag(c2, r2);
            }
            if (game.SelectedBox.Active)
                ui.DrawSelectionMarker();
        }
        ++game.PushCount;
        if (!game.QuietMode)
            ui.SetPushCounter(PushCounterText(game));
    }

    game.Board[game.Idx(c1, r1)] += cell::Pusher;
    game.Board[game.Idx(c0, r0)] &= static_cast<std::uint8_t>(~cell::PusherBit);
    game.TouchedSquares[game.Idx(c0, r0)] = 1;
    game.TouchedSquares[game.Idx(c1, r1)] = 1;
    if (!game.QuietMode) {
        ui.DrawSquare(c0, r0);
        ui.DrawPusher(c1, r1);
        if (game.TagsActive && game.GoalTags[game.Idx(c0, r0)] > 0)
            ui.DrawGoalTag(c0, r0);
    }
    game.PusherCol = c1;
    game.PusherRow = r1;
    game.PusherOnGoal = game.Board[game.Idx(c1, r1)] == cell::PusherOnGoal;
    ++game.MoveCount;
    if (!game.QuietMode)
        ui.ShowAnimationFrame();

    if (!isRedo) {
        char letter =
            pushes ? static_cast<char>(std::toupper(static_cast<unsigned char>(direction))) : direction;
        game.MoveHistory.resize(static_cast<std::size_t>(game.MoveCount), '*');
        game.MoveHistory.back() = MapLetter(game.Orientation, letter);
        if (!game.ReplayMode)
            NoteStepMade(game);
    }
    if (game.QuietMode)
        return;

    ui.SetMoveCounter(MoveCounterText(game));
    if (game.SelectedBox.Active)
        ui.DrawSelectionMarker();
    ui.RefreshBoard();
    RefreshUndoRedoControls(game);
    if (game.ReplayMode)
        return;
    ComputeReachMap(game);
    if (pushes && game.Prefs.DeadlockWarning) {
        const int warning = DeadlockWarningText(DeadlockAt(game, c2, r2));
        if (warning)
            ui.ShowDeadlockWarning(ui.LoadText(warning));
    }

    // The solved test comes after the pause; input meanwhile acts at once, and the test sees its result.
    if (game.StepPacingRunning) {
        game.SolveCheckPending = true;
        return;
    }
    if (IsSolved(game))
        RunSolveSequence(game);
}

void RunSolveSequence(Game& game)
{
    const int level = game.LevelNumber;
    if (level >= game.HighestLevel)
        game.HighestLevel = static_cast<std::uint8_t>(level + 1);

    SolveRecorder* recorder = game.Recorder();
    // The solver's solution is kept apart: it neither beats nor replaces a record of the player's own.
    const bool solverMade = SolverMadeSolution(game);
    if (recorder && !solverMade)
        recorder->UpdateBestScores(game, level, game.MoveCount, game.PushCount);
    if (solverMade) {
        game.PreviousByMoves = game.BestByMoves[static_cast<std::size_t>(level)];
        game.PreviousByPushes = game.BestByPushes[static_cast<std::size_t>(level)];
        game.BestMovesImproved = 0;
        game.BestPushesImproved = 0;
        game.NewRecord = 0;
    }

    game.Ui().EraseSelectionMarker();
    ShowSolvedState(game);
    game.Ui().RefreshBoard();
    // A level without a history file of its own keeps its solution only where the player says.
    if (recorder && level == 0 && (game.ClipboardLevel || game.CustomLevel) && !solverMade)
        recorder->AskSaveSolution(game);

    if (solverMade) {
        if (recorder && (level > 0 || game.KeepsOwnHistory))
            recorder->KeepSolverSolution(game, level);
        game.KeepsOwnHistory = 0; // the level stays unsolved for the player
        return;
    }
    if (level > 0 && recorder)
        recorder->WriteBuiltinHistory(game, level);

    if (game.NewRecord) {
        game.NewRecord = 0;
        if (recorder && (level > 0 || game.KeepsOwnHistory))
            recorder->ShowRecordsPanel(game);
        if (recorder && level == 0 && game.KeepsOwnHistory)
            recorder->WriteLevelHistory(game);
        if (game.Prefs.HighscoreSound)
            game.Ui().PlayWaveResource("JUBEL");
    }
    if (game.KeepsOwnHistory) {
        game.KeepsOwnHistory = 0;
        game.FileLevelSolved = 1;
    }
}

} // namespace quaderon
