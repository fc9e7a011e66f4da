#pragma once

#include "core/board.h"

#include <array>
#include <cstdint>
#include <string>

namespace quaderon {
class Game;

// Fills ReachMap: 255 blocked, 254 the pusher, 0 unreachable, 1..253 steps from the pusher.
void ComputeReachMap(Game& game);

// Whether a click on (row, col) in line with the pusher should push the first box in that line.
bool StraightPushPossible(const Game& game, int row, int col);

// The walking path from the pusher to a square with a ReachMap value 1..253, traced back through the map.
std::string TraceWalkPath(const Game& game, int col, int row);

// Searches steps that bring the box at (boxCol, boxRow) to (targetCol, targetRow). Returns 0 and fills
// result when a path was found, 1 when not.
int FindBoxPath(int boxCol, int boxRow, int targetCol, int targetRow, int pusherCol, int pusherRow,
                const BoardMap& board, bool noCorners, std::string& result);

} // namespace quaderon
