// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/assistance.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/step_origins.h"
#include "core/undo.h"

#include <cctype>

namespace quaderon {

Puzzle PuzzleFromGame(const Game& game)
{
    Puzzle puzzle;
    puzzle.Width = game.Shape.Cols;
    puzzle.Height = game.Shape.Rows;
    puzzle.Wall.assign(game.Shape.Cells(), 0);
    puzzle.Goal.assign(game.Shape.Cells(), 0);
    const bool numbered = game.TagsActive && game.TagsMustMatch;
    if (numbered)
        puzzle.GoalTags.assign(game.Shape.Cells(), 0);
    for (int i = 0; i < game.Shape.Cells(); ++i) {
        const std::uint8_t code = game.Board[i];
        const int col = i % game.Shape.Cols, row = i / game.Shape.Cols;
        // Only the usable area is in play.
        if (code >= cell::Wall || col > game.MaxCol || row > game.MaxRow) {
            puzzle.Wall[i] = 1;
            continue;
        }
        puzzle.Goal[i] = code & cell::GoalBit;
        if (code & cell::BoxBit) {
            puzzle.Boxes.push_back(i);
            if (numbered)
                puzzle.BoxTags.push_back(game.BoxTags[i]);
        }
        if (numbered && (code & cell::GoalBit))
            puzzle.GoalTags[i] = game.GoalTags[i];
    }
    if (game.Board[game.Idx(game.PusherCol, game.PusherRow)] & cell::PusherBit)
        puzzle.Pusher = game.Idx(game.PusherCol, game.PusherRow);
    return puzzle;
}

void ComputeDeadSquares(Game& game)
{
    game.DeadSquareMap.fill(0);
    if (game.EditMode)
        return;
    const auto dead = DeadSquares(PuzzleFromGame(game));
    for (int i = 0; i < game.Shape.Cells(); ++i)
        game.DeadSquareMap[i] = dead[i];
}

DeadlockKind DeadlockAt(const Game& game, int col, int row)
{
    if (!game.InArray(col, row) || !(game.Board[game.Idx(col, row)] & cell::BoxBit))
        return DeadlockKind::None;
    return FindDeadlock(PuzzleFromGame(game), game.Idx(col, row));
}

int DeadlockWarningText(DeadlockKind kind)
{
    switch (kind) {
    case DeadlockKind::DeadSquare: return 405;
    case DeadlockKind::Block: return 406;
    case DeadlockKind::Frozen: return 407;
    case DeadlockKind::None: break;
    }
    return 0;
}

void LoadSolutionAsRedo(Game& game, const std::string& solution)
{
    game.MoveHistory.resize(static_cast<std::size_t>(game.MoveCount), '*');
    for (char letter : solution)
        game.MoveHistory.push_back(MapLetter(game.Orientation, letter));
    NoteSolverLine(game);
    RefreshUndoRedoControls(game);
}

std::string FirstPush(const std::string& solution)
{
    for (std::size_t i = 0; i < solution.size(); ++i)
        if (std::isupper(static_cast<unsigned char>(solution[i])))
            return solution.substr(0, i + 1);
    return solution;
}

} // namespace quaderon
