// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"
#include "core/move_engine.h"

namespace quaderon::bench {

struct Square {
    int Col;
    int Row;
};

// The big board: open floor inside a wall border, with the pusher, one box and one goal, and the line of
// play and counters cleared.
inline void SetUpOpenBoard(Game& game, Square pusher, Square box, Square goal)
{
    game.SizeMode = 0;
    game.MaxCol = 32;
    game.MaxRow = 24;
    game.Board.fill(cell::Wall);
    for (int r = 1; r < 24; ++r)
        for (int c = 1; c < 32; ++c)
            game.Board[ClassicShape.Idx(c, r)] = cell::Floor;
    game.Board[ClassicShape.Idx(pusher.Col, pusher.Row)] = cell::Pusher;
    game.Board[ClassicShape.Idx(box.Col, box.Row)] = cell::Box;
    game.Board[ClassicShape.Idx(goal.Col, goal.Row)] = cell::Goal;
    game.MoveCount = 0;
    game.PushCount = 0;
    game.MoveHistory.clear();
    game.SolvedState = 0;
    LocatePusher(game);
}

} // namespace quaderon::bench
