// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace quaderon {

// Solutions that collections carry under a level's board: a heading line "Solution", often with more
// words or counts ("Solution (moves/pushes)", "Solution 87/12:"), then move lines in LURD or run-length
// code up to a blank line or any other line. A move text may also follow the heading's colon.

// A line that opens a solution section (compared without case).
bool IsSolutionHeading(std::string_view line);

// The solution sections from line `from` (0-based; the line that ended a level) up to the first board row
// of the next level, at most MaxSolutionSections of them, unchecked.
std::vector<FileSolution> FindSolutionSections(const std::vector<std::string>& lines, std::size_t from);
constexpr std::size_t MaxSolutionSections = 16;

// Decodes every section of FileSolutions and replays it through Step on a quiet copy of the level's start
// (StartBoard with its numbers), which the current game never sees. A section solves the level when its
// steps are legal and bring every box home; its steps then keep the case the replay gave them, so a
// solution written all in lower case counts too.
void CheckFileSolutions(Game& game);

// Whether FileSolutions belong to the level in play: a level from a file or the clipboard, started from the
// position they were checked on.
bool FileSolutionsApply(const Game& game);

// The current level's checked file solution with the fewest moves (byPushes: the fewest pushes), or none
// when the level in play is not the one the sections were checked on.
const FileSolution* BestFileSolution(const Game& game, bool byPushes);

} // namespace quaderon
