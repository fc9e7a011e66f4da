// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quaderon {

// What steps do when played on a private copy of a level's start.
struct TrialPlay {
    bool Blocked = false;      // a step changed nothing (a wall, a box that cannot move), or no pusher
    bool CaseAsWritten = true; // every push was written in capitals and every walk in lower case
    bool Solved = false;       // all boxes home, on their own goals in a numbered level
    std::string Moves;         // the steps made, pushes in capitals
    std::int32_t MoveCount = 0;
    std::int32_t PushCount = 0;
};

// Plays `steps` ('*' passed over) through Step on a private game set up at the start of the level `level`
// plays, with no limits and no solve sequence, so the level in play never notices. With stopWhenSolved
// the first push that solves the level ends the play; otherwise every step is played and Solved tells
// the position after the last.
TrialPlay PlayFromStart(const Game& level, std::string_view steps, bool stopWhenSolved);

} // namespace quaderon
