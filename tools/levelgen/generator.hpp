// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board.hpp"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace levelgen {

struct Rated {
    Level level;
    std::string solution;
    int pushes = 0;
    int moves = 0;
    long effort = 0;      // positions the push search expanded (capped)
    bool optimal = false; // pushes proven fewest
    // Numbered levels only: the same level with numbers ignored.
    int plainPushes = 0;
    long plainEffort = 0;
    double difficulty = 0;
    bool goalLineFirst = false;
};

struct SetLimits {
    int maxColumns;
    int maxRows;
};

inline constexpr SetLimits StandardLimits{19, 17};
inline constexpr SetLimits PlusLimits{16, 15};

// Builds both sets from one seed; `log` gets one line per accepted level.
std::vector<Rated> generateAll(uint64_t seed, std::ostream& log);

std::string levelFileText(const std::vector<Rated>& levels);
std::string solutionsText(const std::vector<Rated>& levels);
std::string tableText(const std::vector<Rated>& levels);
std::string summaryText(const std::vector<Rated>& levels);

} // namespace levelgen
