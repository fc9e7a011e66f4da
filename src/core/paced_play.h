// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quaderon {
class Game;

// Play that goes on in time. A walk or a move import makes its first step at once and each further one
// when the shell reports the end of the step pacing (EndStepPacing); the model itself never waits.
enum class RunKind { PathWalk, BoxWalk, Import };

struct StepRun {
    RunKind Kind = RunKind::PathWalk;
    std::string Letters;  // lower-case step letters (a path, or the imported text)
    std::size_t Next = 0; // the letter the next advance takes
    int TargetCol = 0;    // the clicked square
    int TargetRow = 0;
    std::uint8_t TargetCode = 0; // what the clicked square held at the click; a walk ends when it changes
    int StartCol = 0;            // where the pusher stood at the click
    int StartRow = 0;
    bool Straight = false; // the click lay in line behind a box that can be pushed towards it
    bool Ctrl = false;     // held at the click: walk by the path even where a straight push is possible
    bool Stopped = false;  // a key or command ended it; it leaves at the next end of the pacing
};

// Starts a run: its first step now, the others as the pacing ends. Without a clock in the frontend the run
// goes to its end at once.
void BeginRun(Game& game, StepRun run);
// The pacing timer ran out: the solved test of the last paced step, then the next step of the latest run.
// Returns true when a step started the pacing again.
bool EndStepPacing(Game& game);

// What keys and commands end: path walks, the box walk, move imports.
void StopWalks(Game& game);
void StopBoxWalk(Game& game);
void StopImports(Game& game);
// A box walk runs (one that a command ended no longer counts).
bool BoxWalkUnderWay(const Game& game);
// A move import runs, or was ended and has not yet left: a second one is refused meanwhile.
bool ImportUnderWay(const Game& game);

} // namespace quaderon
