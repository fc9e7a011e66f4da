// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace quaderon {

constexpr int BoardCols = 33;
constexpr int BoardRows = 25;
constexpr int BoardCells = BoardCols * BoardRows;

// Square codes are bit sets: goal 1, box 2, pusher 4, wall 8.
namespace cell {
constexpr std::uint8_t Floor = 0;
constexpr std::uint8_t Goal = 1;
constexpr std::uint8_t Box = 2;
constexpr std::uint8_t BoxOnGoal = 3;
constexpr std::uint8_t Pusher = 4;
constexpr std::uint8_t PusherOnGoal = 5;
constexpr std::uint8_t Wall = 8;

constexpr std::uint8_t GoalBit = 1;
constexpr std::uint8_t BoxBit = 2;
constexpr std::uint8_t PusherBit = 4;
} // namespace cell

using BoardMap = std::array<std::uint8_t, BoardCells>;

constexpr int Idx(int col, int row)
{
    return row * BoardCols + col;
}
constexpr bool InArray(int col, int row)
{
    return col >= 0 && col < BoardCols && row >= 0 && row < BoardRows;
}

// Board character of the level text format for a square code, and back.
char CellToChar(std::uint8_t code);
// Returns false for a character that is not one of the seven board characters.
bool CharToCell(char ch, std::uint8_t& code);

struct SizeLimits {
    int MaxCol;
    int MaxRow;
};
// Highest usable column and row (inclusive) for a SizeMode: 0 is the large board, 1..5 the normal one.
SizeLimits LimitsForSizeMode(int sizeMode);

} // namespace quaderon
