// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board.h"

namespace quaderon {

char CellToChar(std::uint8_t code)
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

bool CharToCell(char ch, std::uint8_t& code)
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

SizeLimits LimitsForSizeMode(int sizeMode, const BoardShape& shape)
{
    if (!shape.Classic())
        return {shape.Cols - 1, shape.Rows - 1};
    if (sizeMode == 0)
        return {32, 24};
    return {18, 16};
}

} // namespace quaderon
