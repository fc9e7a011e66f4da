// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board.hpp"

#include <iosfwd>
#include <string>
#include <vector>

namespace levelgen {

struct FileLevel {
    Level level;
    std::vector<std::string> rows;
    bool goalLineFirst = false;
};

// Reads the built-in level text: CR LF lines, ";" headers, board rows, "b"/"g" tag lines and the
// closing ";". Every layout fault found is appended to `errors`.
std::vector<FileLevel> readLevelFile(const std::string& text, std::vector<std::string>& errors);

// Checks the level text and replays every stored solution. Prints the faults; returns their count.
int verifyFiles(const std::string& levelPath, const std::string& solutionPath, std::ostream& out);

bool readWholeFile(const std::string& path, std::string& text);

} // namespace levelgen
