// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/search_tables.h"
#include "solver/search_types.h"

#include <cstdint>
#include <vector>

namespace quaderon::solver {

enum class Corral { None, Restrict, Deadlock };

// A corral is a region of floor the pusher cannot reach, fenced by walls and boxes. When every push
// of its boxes the pusher can make goes into the region, no other push can become possible without
// one of them, and the corral still holds work (a box off its goal or an empty goal), one of these
// pushes must come first anyway: only they need looking at. When there is none, the corral can never
// change: a deadlock. Marks the boxes of the corral with the fewest pushes in corralBox_.
class CorralFinder {
public:
    // `floorSquares` lists the squares that are not wall, `mustFill` marks the goals that must all be filled.
    CorralFinder(const PuzzleAnalysis& an, const BoxLayout& layout, const std::vector<int>& floorSquares,
                 const std::vector<std::uint8_t>& mustFill);

    // `occ` holds, per padded square, the slot of the box there or -1; `reach` the pusher's area.
    Corral FindCorral(const std::vector<std::uint16_t>& boxes, const std::vector<std::int16_t>& occ,
                      const Reach& reach);

    // Whether the box of a slot belongs to the corral the last Restrict found.
    bool InCorral(int slot) const { return corralBox_[slot] != 0; }

private:
    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const std::vector<int>& floorSquares_;
    const std::vector<std::uint8_t>& mustFill_;
    std::vector<int> region_, queue_;
    std::vector<std::uint8_t> inCorral_, corralBox_;
};

} // namespace quaderon::solver
