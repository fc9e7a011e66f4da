#pragma once

#include "core/board.h"

#include <cstdint>

namespace quaderon {
class Game;

// Swaps l/r and L/R for orientation 1, u/d and U/D for 2, both for 3; its own inverse.
char MapLetter(std::uint8_t orientation, char letter);

// Transforms the usable area of board in place.
void MirrorColumns(BoardMap& board, int maxCol, int maxRow, bool oddWidth);
void FlipRows(BoardMap& board, int maxRow, bool oddHeight);

}
