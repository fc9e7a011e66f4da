// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "solver/corrals.h"
#include "solver/floor_parts.h"
#include "solver/goal_macros.h"
#include "solver/goals.h"
#include "solver/matching_bound.h"
#include "solver/packing_order.h"
#include "solver/search_types.h"
#include "solver/solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quaderon::solver {

// The puzzle in search form: the boxes the pusher can get at, in slot order (by class, then square), and
// their layout. Boxes out of the pusher's reach stay out of the search.
struct SearchStart {
    BoxLayout Layout;
    std::vector<std::uint16_t> Boxes; // padded squares
};

// Fills `form` from a puzzle that passed the size checks. Solved when a search can begin; Invalid for boxes
// off the board, on a wall or on one square; Unsolvable for a box out of reach off its goal, a box on a dead
// square or more boxes of a class than goals for it.
SolveOutcome PrepareSearch(const Puzzle& puzzle, const PuzzleAnalysis& an, SearchStart& form);

// What the searches of one thread work from: the puzzle in search form and what is learned of it once,
// before any search: the goals that must all be filled, the pieces of floor, the packing order, the goal
// macros and the corral finder. The searches of a thread take turns with it (the macros and the corral
// finder keep scratch space); each search keeps its own table and open list.
struct SearchGround {
    SearchGround(const PuzzleAnalysis& an, const BoxLayout& layout, const GoalPulls& pulls,
                 const std::vector<std::uint16_t>& start, int pusher);
    SearchGround(const SearchGround&) = delete;
    SearchGround& operator=(const SearchGround&) = delete;

    const PuzzleAnalysis& An;
    const BoxLayout& Layout;
    const GoalPulls& Pulls;
    const std::vector<std::uint16_t>& Start;
    int Pusher;
    std::vector<std::uint8_t> MustFill;
    FloorParts Floor;
    PackingOrder Packing;
    GoalMacros Macros;
    CorralFinder Corrals;
};

// What every search keeps of its thread's ground and of its caller: the puzzle in search form, the options,
// the start of the solve, the count of positions expanded, and the flag of another search that may stop it.
class SearchBase {
public:
    // Another search that found a solution first sets this flag to stop this one.
    void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }

protected:
    SearchBase(SearchGround& ground, const SolverOptions& opt, Clock::time_point begin, long& expanded)
        : an_(ground.An), layout_(ground.Layout), pulls_(ground.Pulls), start_(ground.Start),
          pusher_(ground.Pusher), opt_(opt), begin_(begin), expanded_(expanded),
          n_(static_cast<int>(ground.Start.size()))
    {
    }

    const PuzzleAnalysis& an_;
    const BoxLayout& layout_;
    const GoalPulls& pulls_;
    const std::vector<std::uint16_t>& start_;
    int pusher_;
    const SolverOptions& opt_;
    Clock::time_point begin_;
    long& expanded_;
    int n_;
    const std::atomic<bool>* stop_ = nullptr;
};

// The squares of a position as the searches look them up: per padded square the slot of the box there and
// its class, -1 for none.
struct BoxMaps {
    explicit BoxMaps(int size) : Occ(size, -1), ClassAt(size, -1) {}

    // Puts the boxes (in slot order) on their squares, or takes them off again.
    void Place(const std::vector<std::uint16_t>& boxes, const BoxLayout& layout, bool on)
    {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            Occ[boxes[i]] = on ? static_cast<std::int16_t>(i) : -1;
            ClassAt[boxes[i]] = on ? layout.ClassOfSlot[i] : -1;
        }
    }

    // The box of slot `slot` (of class `c`) goes from `from` to `to`; the same call with the squares
    // swapped puts it back.
    void Move(int slot, int c, int from, int to)
    {
        Occ[from] = -1;
        ClassAt[from] = -1;
        Occ[to] = static_cast<std::int16_t>(slot);
        ClassAt[to] = c;
    }

    std::vector<std::int16_t> Occ;
    std::vector<int> ClassAt;
};

// How many expansions go between two looks at the clock: 256 on a board of the classic size, fewer on a
// bigger one, where one expansion floods far more squares, so that a search keeps to its time.
inline long ExpansionsPerClockCheck(const PuzzleAnalysis& an)
{
    constexpr long ClassicExpansions = 256;
    constexpr long ClassicSquares = 35 * 27; // the classic board with its margin
    return std::max(1L, ClassicExpansions * ClassicSquares / std::max(ClassicSquares, long{an.Size()}));
}

// The limits of one search run, looked at once an expansion: a cap on expansions (0: none), a cancel by the
// caller or by another search, the memory budget, and every `checkEvery` expansions the deadline (which
// another search may bring forward through `cut`, a time since the clock's epoch) and the progress report.
class RunLimits {
public:
    RunLimits(const SolverOptions& opt, Clock::time_point begin, long& expanded,
              const std::atomic<bool>* stop, Clock::time_point deadline, long maxExpanded, long checkEvery,
              const std::atomic<Clock::rep>* cut = nullptr, bool proving = false)
        : opt_(opt), begin_(begin), expanded_(expanded), stop_(stop), deadline_(deadline),
          maxExpanded_(maxExpanded), checkEvery_(checkEvery), cut_(cut), proving_(proving),
          nextReport_(Clock::now())
    {
    }

    // Counts one expansion, the search holding `positions` in `bytes`; false, with the reason in `end`,
    // when the run must stop first.
    bool Expand(std::size_t bytes, std::size_t positions, bool full, PhaseEnd& end)
    {
        if (maxExpanded_ > 0 && expanded_ >= maxExpanded_) {
            end = PhaseEnd::Time;
            return false;
        }
        ++expanded_;
        if ((opt_.Cancel && opt_.Cancel->load(std::memory_order_relaxed)) ||
            (stop_ && stop_->load(std::memory_order_relaxed))) {
            end = PhaseEnd::Cancelled;
            return false;
        }
        if (bytes > opt_.MemoryBytes || full) {
            end = PhaseEnd::Memory;
            return false;
        }
        if (++sinceCheck_ >= checkEvery_) {
            sinceCheck_ = 0;
            const auto now = Clock::now();
            if (now >= deadline_ ||
                (cut_ && now.time_since_epoch().count() >= cut_->load(std::memory_order_relaxed))) {
                end = PhaseEnd::Time;
                return false;
            }
            if (opt_.Progress && now >= nextReport_) {
                nextReport_ = now + std::chrono::milliseconds(200);
                opt_.Progress(
                    {expanded_, positions, std::chrono::duration<double>(now - begin_).count(), proving_});
            }
        }
        return true;
    }

private:
    const SolverOptions& opt_;
    Clock::time_point begin_;
    long& expanded_;
    const std::atomic<bool>* stop_;
    Clock::time_point deadline_;
    long maxExpanded_;
    long checkEvery_;
    const std::atomic<Clock::rep>* cut_;
    bool proving_;
    long sinceCheck_ = 0;
    Clock::time_point nextReport_;
};

// Moves the box of slot `slot` (of class `c`) from `from` to `to` in the maps of the squares, and gives the
// lower bound of the position it makes: Infeasible when the push leaves a deadlock or cuts goals off.
// maps.Move(slot, c, to, from) puts the box back.
inline int MoveBoxAndBound(const PuzzleAnalysis& an, MatchingBound& bound, BoxMaps& maps, int slot, int c,
                           int from, int to)
{
    maps.Move(slot, c, from, to);
    if (an.DeadlockAfterPush(maps.ClassAt, to) != DeadlockKind::None || an.GoalsCutOff(maps.ClassAt, to))
        return MatchingBound::Infeasible;
    return bound.Child(slot, to);
}

} // namespace quaderon::solver
