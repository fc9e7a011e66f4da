// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/floor_parts.h"
#include "solver/packing_order.h"
#include "solver/search_types.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// What a position looks like from afar: goals filled in the packing order, pieces the boxes cut the floor
// into, boxes off their goals that cannot be pushed along either axis, goals filled out of the packing
// order, and boxes off their goals standing in a door (a one-wide passage between walls, where a box bars
// the way between the rooms on either side). Positions that look alike share a cell of the feature space.
struct Features {
    // Small, for they are kept for every position; counts beyond a field's range stop at its top.
    std::int16_t Packed = 0;
    std::uint8_t Pieces = 0;
    std::uint8_t Stuck = 0;
    std::uint8_t OutOfPlan = 0;
    std::uint8_t Doors = 0;

    // One number per cell; every feature is kept apart, none ranks above another.
    int Cell() const
    {
        return (((std::min<int>(Packed, 4095) * 64 + std::min<int>(Pieces, 63)) * 64 +
                 std::min<int>(Stuck, 63)) *
                    8 +
                std::min<int>(OutOfPlan, 7)) *
                   8 +
               std::min<int>(Doors, 7);
    }

    // A move that brings any feature nearer the solved position.
    bool Improves(const Features& before) const
    {
        return Packed > before.Packed || Pieces < before.Pieces || Stuck < before.Stuck ||
               OutOfPlan < before.OutOfPlan || Doors < before.Doors;
    }
};

// The order inside a cell of the feature searches, as one number, low first: fewer unadvised moves, then the
// lower bound, then the newer position.
struct CellOrder {
    static constexpr std::uint64_t NodeBits = 28, MaxNode = (std::uint64_t{1} << NodeBits) - 1;
    static constexpr int MaxWeight = (1 << 20) - 1;

    static std::uint64_t Key(int weight, int h, int node)
    {
        return (static_cast<std::uint64_t>(std::min(weight, MaxWeight)) << (NodeBits + 16)) |
               (static_cast<std::uint64_t>(std::min(h, 65535)) << NodeBits) |
               (MaxNode - static_cast<std::uint64_t>(node));
    }
    static int Node(std::uint64_t key) { return static_cast<int>(MaxNode - (key & MaxNode)); }
    static int Weight(std::uint64_t key) { return static_cast<int>(key >> (NodeBits + 16)); }
};

// Works out the features of positions; `occ` holds, per padded square, the slot of the box there or -1.
// Without `doors` no square counts as a door: the search of single pushes does better without that feature
// (on XSokoban it lost more levels than it won), the search of box moves better with it.
class FeatureMeter {
public:
    FeatureMeter(const PuzzleAnalysis& an, const BoxLayout& layout, const PackingOrder& packing,
                 FloorParts& floor, bool doors = true)
        : an_(an), layout_(layout), packing_(packing), floor_(floor), door_(an.Size(), 0)
    {
        if (!doors)
            return;
        for (int sq = 0; sq < an.Size(); ++sq)
            door_[sq] = !an.Blocked(sq) && an.InArea(sq) &&
                        ((an.Blocked(sq + an.Offset(0)) && an.Blocked(sq + an.Offset(2))) ||
                         (an.Blocked(sq + an.Offset(1)) && an.Blocked(sq + an.Offset(3))));
    }

    Features Measure(const std::vector<std::int16_t>& occ, const std::vector<std::uint16_t>& boxes) const
    {
        return Make(packing_.Packed(occ), floor_.Pieces(occ), Stuck(occ, boxes), packing_.OutOfOrder(occ),
                    Doors(occ, boxes));
    }

    // After one push from `from` to `to` (`occ` and `boxes` showing it) from a position with `before`.
    Features AfterPush(const Features& before, const std::vector<std::int16_t>& occ,
                       const std::vector<std::uint16_t>& boxes, int from, int to) const
    {
        return Make(packing_.Packed(occ), floor_.PiecesAfterPush(before.Pieces, occ, from, to),
                    Stuck(occ, boxes), packing_.OutOfOrder(occ), Doors(occ, boxes));
    }

    // Boxes off a goal of their own in a door.
    int Doors(const std::vector<std::int16_t>& occ, const std::vector<std::uint16_t>& boxes) const
    {
        int doors = 0;
        for (const std::uint16_t b : boxes)
            doors += door_[b] && occ[b] >= 0 && !an_.Home(layout_.ClassOfSlot[occ[b]], b);
        return doors;
    }

    // Boxes off a goal of their own with a wall or a box on some side of each axis: no push moves them
    // until a neighbour goes.
    int Stuck(const std::vector<std::int16_t>& occ, const std::vector<std::uint16_t>& boxes) const
    {
        auto shut = [&](int sq) { return an_.Blocked(sq) || occ[sq] >= 0; };
        int stuck = 0;
        for (const std::uint16_t b : boxes) {
            const int slot = occ[b];
            if (slot < 0 || an_.Home(layout_.ClassOfSlot[slot], b))
                continue;
            const bool across = shut(b + an_.Offset(0)) || shut(b + an_.Offset(2));
            const bool along = shut(b + an_.Offset(1)) || shut(b + an_.Offset(3));
            stuck += across && along;
        }
        return stuck;
    }

private:
    static Features Make(int packed, int pieces, int stuck, int outOfPlan, int doors)
    {
        return {static_cast<std::int16_t>(std::min(packed, 32767)),
                static_cast<std::uint8_t>(std::min(pieces, 255)),
                static_cast<std::uint8_t>(std::min(stuck, 255)),
                static_cast<std::uint8_t>(std::min(outOfPlan, 255)),
                static_cast<std::uint8_t>(std::min(doors, 255))};
    }

    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const PackingOrder& packing_;
    FloorParts& floor_;
    std::vector<std::uint8_t> door_;
};

} // namespace quaderon::solver
