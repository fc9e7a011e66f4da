// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quaderon {

// Level n of a level text, read and laid out the way the game does it. False when the text has no level n
// or the level does not fit the board (it would be cut). levelCount receives the number of levels.
bool PuzzleFromLevelText(const std::vector<std::string>& lines, int n, Puzzle& puzzle, int& levelCount);

// "--solve FILE [--level N] [--seconds S] [--memory MIB] [--threads N]": solves the levels of FILE (or
// level N), each with S seconds, MIB mebibytes for its positions and N threads, and prints one line per
// level, its number, a tab and the solution's step letters or why there is none. The exit status: 0
// when every level was solved; 1 when one was not, the file cannot be read or the line is wrong (one line on
// `err` names the mistake).
int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The command line of the program: the exit status of the solve command when it asks for one, else none.
std::optional<int> SolveFromCommandLine(int argc, char** argv);

} // namespace quaderon
