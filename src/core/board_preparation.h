// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

namespace quaderon {
class Game;

namespace cell {
constexpr unsigned char Outer = 16;     // outside the level: nothing is painted
constexpr unsigned char ReachMark = 32; // only while the board is being prepared
} // namespace cell

// Marks with ReachMark every square the pusher can reach from (startCol, startRow) over the whole array,
// passing over everything but walls (boxes included), not only over the usable area.
void MarkReachable(BoardMap& board, const BoardShape& shape, int startCol, int startRow);

// Before a full redraw: finds the pusher (or builds the empty board), and by the outer-square display mode
// rebuilds a tight wall ring around the squares the pusher can reach and turns everything further out into
// outer squares. Also finds the level's content corner and counts open squares and boxes.
void PrepareBoardForDrawing(Game& game);

} // namespace quaderon
