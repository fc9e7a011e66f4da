// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/floor_parts.h"
#include "solver/search_tables.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// Goals in a room with one way in fill from the far end: a box on a goal near the door early on shuts
// the goals behind it. The order comes from the solved position played backwards: goals whose box
// can be pulled out to where some box starts, with the other goals of the room still filled, are
// filled last; then the next ones, and so on. A room is a connected group of goals that must all be
// filled; goals that never come free get no place in the order.
class PackingOrder {
public:
    // `start` holds the squares of the boxes at the start, `mustFill` marks the goals that must all be
    // filled.
    PackingOrder(const PuzzleAnalysis& an, const std::vector<std::uint16_t>& start,
                 const std::vector<std::uint8_t>& mustFill);

    // Per square: the place of a goal in the packing order (-1: none), the room of a goal (-1: none), the
    // room of a goal on it or next to it (-1: none).
    int Rank(int sq) const { return rank_[sq]; }
    int Room(int sq) const { return room_[sq]; }
    int RoomNear(int sq) const { return roomNear_[sq]; }
    std::size_t Rooms() const { return roomGoals_.size(); }
    const std::vector<int>& RoomGoals(int room) const { return roomGoals_[room]; }
    // Every room has at least BigRoom goals.
    bool AllBig() const { return allBig_; }

    // The earliest place in the packing order of an empty goal of a room, for a box of class c or of any
    // class when c < 0; -1: none.
    int NextRank(const std::vector<std::int16_t>& occ, int room, int c = -1) const;

    // Goals filled in the packing order: per room, the filled goals up to the first wave with an empty
    // goal, and goals that never come free.
    int Packed(const std::vector<std::int16_t>& occ) const;

    // Goals filled while a goal of their room that comes earlier is still empty: boxes out of the plan.
    int OutOfOrder(const std::vector<std::int16_t>& occ) const;
    int PackingPenalty(const std::vector<std::int16_t>& occ) const { return OutOfOrder(occ) * PackingWeight; }

    // The boxes packed in the order taken as walls: some part of the floor they shut off holds more boxes
    // than goals, or work (a box off its goal, an empty goal) the pusher can no longer reach. Filling a room
    // out of its order can shut the pusher off from goals it still needs.
    bool ShutOffWrong(const std::vector<std::int16_t>& occ, int pusher, FloorParts& floor);

private:
    // Waves of goals of a room freed by playing its solved position backwards (`filled` holding it): each
    // wave holds the goals whose box can be pulled out to where some box starts, the goals still filled
    // standing as walls; the pusher starts in `area` and must find its way to each pull. Where no goal comes
    // free that way, the pulls alone decide, so that every goal still gets a place. Returns a score: the
    // goals freed, then the fewer waves found without the walk the better; `filled` is as before.
    std::size_t Waves(const std::vector<int>& goals, int id, const std::vector<std::uint8_t>& source,
                      std::vector<std::uint8_t>& filled, std::vector<std::uint8_t>& area,
                      std::vector<std::vector<int>>& waves);

    static constexpr int PackingWeight = 2;
    static constexpr std::size_t BigRoom = 3; // goals
    const PuzzleAnalysis& an_;
    const std::vector<std::uint16_t>& start_;
    const std::vector<std::uint8_t>& mustFill_;
    bool allBig_ = false;
    std::vector<int> rank_, room_;
    std::vector<std::vector<int>> roomGoals_;
    std::vector<int> roomNear_;
    std::vector<std::uint8_t> packedWall_;
    std::vector<int> wallGoals_, queue_;
    Reach reach_;
};

} // namespace quaderon::solver
