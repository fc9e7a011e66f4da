// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "core/step_rule.h"

#include <cstdint>

namespace quaderon {
class Game;

// Swaps l/r and L/R for orientation 1, u/d and U/D for 2, both for 3; its own inverse.
char MapLetter(std::uint8_t orientation, char letter);

// Transforms rows 0..maxRow (columns) or the usable area (rows) of board in place, about the axis on which a
// level laid out centred maps onto itself.
void MirrorColumns(BoardMap& board, const BoardShape& shape, int maxCol, int maxRow, bool oddWidth);
void FlipRows(BoardMap& board, const BoardShape& shape, int maxRow, bool oddHeight);

// After the level has been restarted from its untransformed start: 0 (or anything above 3) leaves it
// untransformed, 1 mirrors it left to right, 2 turns it upside down, 3 turns it by 180 degrees; the menus are
// checked to match and the board is redrawn.
void ApplyOrientation(Game& game, std::uint8_t orientation);
// Every level start: untransformed, with the menus checked to match.
void SetOrientationUntransformed(Game& game);
// Transforms the board and the box and goal numbers with it; each transform is its own inverse.
void TransformBoardMaps(Game& game, std::uint8_t orientation);
// One map turned as TransformBoardMaps turns the board of this level.
void TransformMap(const Game& game, BoardMap& map, std::uint8_t orientation);

} // namespace quaderon
