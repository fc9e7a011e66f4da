// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/search_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quaderon::solver {

// Step letters for a list of pushes, walking the shortest way to each; empty when a push is impossible.
std::string Letters(const PuzzleAnalysis& an, const std::vector<std::uint16_t>& boxes, int pusher,
                    const std::vector<Push>& pushes);

} // namespace quaderon::solver
