// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/deadlock.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "solver/search_tables.h"
#include "solver/search_types.h"

#include <cstddef>
#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

namespace quaderon::solver {

// Boxes sent whole to the next goal of a room in the packing order, each as one move of the search: a box
// pushed to the door of a room goes on to its goal (the goal macro), and a box anywhere that can get to it
// on its own is sent there (the packing advisor). `occ` holds, per padded square, the slot of the box
// there or -1.
class GoalMacros {
public:
    GoalMacros(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
               const PackingOrder& order);

    // A box pushed to the door of a room goes on, as the pushes the pusher can make allow, to the goal of
    // the room that comes next in the packing order. `occ` holds the other boxes. The pushes after the
    // first one go to `path`; false when that goal is out of reach or the box is there already.
    bool GoalMacro(const std::vector<std::int16_t>& occ, int c, int at, int d, std::vector<Push>& path);

    // A box off the goals of its room that can be pushed, the others standing still, to the next goal of a
    // room in the packing order: the nearest boxes to that goal are tried. `occ` and `reach` show the
    // position; the slot of the box and its pushes go to slot and path.
    bool PackingAdvice(const std::vector<std::uint16_t>& boxes, std::vector<std::int16_t>& occ,
                       const Reach& reach, int& slot, std::vector<Push>& path);

private:
    void StartMacro();
    // Pushes of a lone box from the queued positions (square * 4 + the direction of the push that brought
    // it there) until it stands on a goal of `room` with place `next` in the packing order; looks at no more
    // than `limit` positions. The pushes go to `path`, with those into the queued positions when
    // `withStarts`.
    bool MacroSearch(const std::vector<std::int16_t>& occ, int c, int room, int next, std::size_t limit,
                     bool withStarts, std::vector<Push>& path);
    // Whether the lone box of the queued positions might get to the goal a macro search looks for, where
    // the pusher could stand behind it wherever the other boxes leave room: one flood over squares instead
    // of a walk of the pusher for every position of the box. False means the macro search fails too.
    bool LoneBoxMayReach(const std::vector<std::int16_t>& occ, int c, int room, int next);

    static constexpr std::size_t MacroStates = 4000;
    static constexpr std::size_t AdviceStates = 2000;
    static constexpr std::size_t AdviceBoxes = 2;
    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const GoalPulls& pulls_;
    const PackingOrder& order_;
    std::vector<std::pair<int, int>> candidates_;
    std::vector<int> targets_, nextGoals_, nextOfClass_;
    struct MacroEntry {
        int Near, Arrival, State;
        bool operator<(const MacroEntry& o) const
        {
            return Near != o.Near ? Near > o.Near : Arrival > o.Arrival;
        }
    };
    std::priority_queue<MacroEntry> macroOpen_;
    int macroArrival_ = 0;
    std::vector<std::uint32_t> macroSeen_;
    std::vector<int> macroFrom_, macroQueue_;
    std::uint32_t macroMark_ = 0;
    Reach macroReach_;
    // Scratch of LoneBoxMayReach: squares marked with areaMark_, and its queue.
    std::vector<std::uint32_t> areaSeen_;
    std::uint32_t areaMark_ = 0;
    std::vector<int> areaQueue_;
};

} // namespace quaderon::solver
