// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <random>
#include <string>
#include <vector>

namespace quaderon::testing {

// A board with the pusher's square, as the path searches take it.
struct Position {
    BoardMap Board{};
    int PusherCol = -1;
    int PusherRow = -1;
};

// Text rows put on a board of walls from (col0, row0); characters outside the seven board ones are walls.
Position Place(const std::vector<std::string>& rows, int col0 = 0, int row0 = 0);

// A wall border round open floor over the whole array.
std::vector<std::string> OpenBigRows();

// A braided maze over the whole array: corridors with a share of their walls knocked out, so that boxes
// can be pushed round some corners.
std::vector<std::string> MazeRows(unsigned seed);

// A random patch of walls, boxes, goals and floor, sometimes touching the edges of the array.
Position RandomPosition(std::mt19937& rng, int maxWidth, int maxHeight, int wallPercent, int boxPercent);

// The squares holding a box, on a goal or not.
std::vector<int> BoxSquares(const BoardMap& board);

// Plays a path on a copy of the board: false on a step the rules refuse, or when a push moves another
// box than the tracked one. On success the tracked box's square is returned in box.
bool ReplayPath(const Position& start, const std::string& path, int& box);

int CountPushes(const std::string& path);

} // namespace quaderon::testing
