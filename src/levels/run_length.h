// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// Run-length code as level and solution files from many sources write it: a count before a character
// ("4#", "3u"), a count before a bracketed group ("2(lu)"), "|" between board rows and "-" or "_" for floor.
enum class RunLengthFault { None, CountWithoutCharacter, UnbalancedBrackets, TooLarge };

struct RunLengthProblem {
    RunLengthFault Fault = RunLengthFault::None;
    std::size_t Line = 0; // counted from 1 in the text given
    std::string Text;     // that line as written
};

// No board row decodes to more than this: far beyond the board, so the reader still sees and reports an
// oversized board, yet no count can make it allocate without bound.
constexpr std::size_t MaxDecodedRowLine = 4096;
// A line of play longer than this is refused rather than stepped through.
constexpr std::size_t MaxDecodedMoves = 4'000'000;

// A line that can only be a run-length board line: board characters, digits, brackets, "|", "-" and "_",
// with a wall and with at least one of the characters a plain board row never holds.
bool IsRunLengthRowLine(std::string_view line);

// Replaces every run-length board line of `lines` by the plain rows it stands for; every other line stays
// as it is. False with `problem` set (lines unchanged) at the first line that cannot be decoded.
bool ExpandRunLengthRows(std::vector<std::string>& lines, RunLengthProblem& problem);

// The step letters of a move text, counts and groups expanded and case kept; any other character is passed
// over, as plain move texts always were. False with `problem` set when a count or bracket is broken.
bool DecodeMoveText(std::string_view text, std::string& moves, RunLengthProblem& problem);

} // namespace quaderon
