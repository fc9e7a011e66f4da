// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace quaderon {
class Game;

// Who made the steps of the line of play: the player, the redo line that Solve put in, or Hint's second
// press. Line holds the step letters as they were made (as MoveHistory stores them) and Marks one mark per
// letter. Whatever replaces MoveHistory behind the steps' back (a restored position, the end of a replay)
// needs no care here: a mark counts only while the line of play still agrees with Line up to it.
struct StepOrigins {
    static constexpr char Own = 'o';
    static constexpr char Solver = 's';
    static constexpr char Hint = 'h';
    std::string Line;
    std::string Marks;
    std::uint8_t HintRunning = 0; // Hint is making its walk and push now
};

// A step (not a redo) was made at MoveCount - 1.
void NoteStepMade(Game& game);
// Solve put its solution into the redo line from MoveCount on.
void NoteSolverLine(Game& game);
// A new level: nothing of the old line counts any more.
void ClearStepOrigins(Game& game);

// The pushes of the solution now on the board (MoveHistory up to MoveCount) by where they came from.
struct SolutionOrigins {
    std::int32_t Pushes = 0;
    std::int32_t SolverPushes = 0;
    std::int32_t HintPushes = 0;
};
SolutionOrigins OriginsOfSolution(const Game& game);
// The solution is the solver's rather than the player's: a push in it was redone from a line that Solve
// put in, or Hint made at least half of its pushes. A hint now and then leaves the player the record.
bool SolverMadeSolution(const SolutionOrigins& origins);
bool SolverMadeSolution(const Game& game);

} // namespace quaderon
