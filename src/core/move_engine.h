// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quaderon {
class Game;

// Moves the pusher one square in a screen direction (l, u, r, d), pushing a box in front of it.
void Step(Game& game, char direction, bool isRedo = false);
// 1 when the move or push limit refuses the next step.
std::uint8_t LimitCheck(Game& game);
// No box off a goal and, with TagsMustMatch, every box on the goal with its number.
bool IsSolved(const Game& game);
void RunSolveSequence(Game& game);

} // namespace quaderon
