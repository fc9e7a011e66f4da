// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <array>
#include <cstdint>
#include <string>

namespace quaderon {
class Game;

// ReachMap codes besides the step counts 1..253.
namespace reach {
constexpr std::uint8_t Unreachable = 0;
constexpr std::uint8_t LastWave = 253;
constexpr std::uint8_t PusherSquare = 254;
constexpr std::uint8_t Blocked = 255;
} // namespace reach

// Fills ReachMap: 255 blocked, 254 the pusher, 0 unreachable, 1..253 steps from the pusher.
void ComputeReachMap(Game& game);

// Whether a click on (row, col) in line with the pusher should push the first box in that line.
bool StraightPushPossible(const Game& game, int row, int col);

// The walking path from the pusher to a square with a ReachMap value 1..253, traced back through the map.
std::string TraceWalkPath(const Game& game, int col, int row);

// Searches steps that bring the box at (boxCol, boxRow) to (targetCol, targetRow). Returns 0 and fills
// result when a path was found, 1 when not.
int FindBoxPath(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
                const BoardMap& board, const BoardShape& shape, bool noCorners, std::string& result);

// Distance value of a square the pusher cannot get to: above any walk on the largest board.
constexpr std::int32_t NoPusherDistance = MaxBoardCells;
using PusherDistances = std::array<std::int32_t, MaxBoardCells>;

// Steps from q to every square of board the pusher may walk on (0, 1, 4, 5), NoPusherDistance elsewhere.
// The pusher's square gets its distance but is not walked through. With stopAtPusher the search ends as
// soon as the pusher's square is reached: every square nearer to q than the pusher then holds its final
// value, farther ones may still hold NoPusherDistance. The box search walks with this routine.
void ComputePusherDistances(const BoardMap& board, const BoardShape& shape, int qCol, int qRow, int pusherCol,
                            int pusherRow, bool stopAtPusher, PusherDistances& distances);

} // namespace quaderon
