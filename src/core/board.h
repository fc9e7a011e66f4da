// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

namespace quaderon {

// The classic board: every level that fits it is placed, drawn and stored on this array as it always was.
constexpr int ClassicCols = 33;
constexpr int ClassicRows = 25;
// The widest and highest level the game opens; a bigger one gets an array of its own size plus a square of
// margin all round.
constexpr int MaxBoardSide = 128;
constexpr int MaxBoardCols = MaxBoardSide + 2;
constexpr int MaxBoardRows = MaxBoardSide + 2;
constexpr int MaxBoardCells = MaxBoardCols * MaxBoardRows;

// The array a level is laid out on: squares are row-major indices (row * Cols + col).
struct BoardShape {
    int Cols = ClassicCols;
    int Rows = ClassicRows;

    constexpr int Cells() const { return Cols * Rows; }
    constexpr int Idx(int col, int row) const { return row * Cols + col; }
    constexpr int Col(int index) const { return index % Cols; }
    constexpr int Row(int index) const { return index / Cols; }
    constexpr bool Contains(int col, int row) const
    {
        return col >= 0 && col < Cols && row >= 0 && row < Rows;
    }
    constexpr bool Classic() const { return Cols == ClassicCols && Rows == ClassicRows; }
    constexpr bool operator==(const BoardShape&) const = default;
};
constexpr BoardShape ClassicShape{};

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

// One code per square of the largest array; a board uses the first Cells() of its shape, the rest stays
// zero.
using BoardMap = std::array<std::uint8_t, MaxBoardCells>;

// Board character of the level text format for a square code, and back.
constexpr char CellToChar(std::uint8_t code)
{
    switch (code) {
    case cell::Floor: return ' ';
    case cell::Goal: return '.';
    case cell::Box: return '$';
    case cell::BoxOnGoal: return '*';
    case cell::Pusher: return '@';
    case cell::PusherOnGoal: return '+';
    default: return '#';
    }
}
// Returns false for a character that is not one of the seven board characters.
constexpr bool CharToCell(char ch, std::uint8_t& code)
{
    switch (ch) {
    case ' ': code = cell::Floor; return true;
    case '.': code = cell::Goal; return true;
    case '$': code = cell::Box; return true;
    case '*': code = cell::BoxOnGoal; return true;
    case '@': code = cell::Pusher; return true;
    case '+': code = cell::PusherOnGoal; return true;
    case '#': code = cell::Wall; return true;
    default: return false;
    }
}

struct SizeLimits {
    int MaxCol;
    int MaxRow;
};
// Highest usable column and row (inclusive) for a SizeMode: 0 is the large board, 1..5 the normal one. A
// board of its own size uses the whole of its array.
SizeLimits LimitsForSizeMode(int sizeMode, const BoardShape& shape = ClassicShape);

} // namespace quaderon
