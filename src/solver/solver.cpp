// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Solve: checks the puzzle, then runs the searches with their shares of time, memory and threads.
#include "solver/solver.h"

#include "solver/feature_search.h"
#include "solver/goals.h"
#include "solver/move_search.h"
#include "solver/search.h"
#include "solver/search_types.h"
#include "solver/solution_letters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace quaderon {

namespace {

using solver::BoxLayout;
using solver::Clock;
using solver::GoalPulls;
using solver::PhaseEnd;
using solver::Push;
using solver::Search;
using solver::SearchMode;

// More box placements than a proof can look at in seconds: the binary logarithm of the ways to put the
// boxes on the pusher's area, against a limit.
bool ManyPositions(const PuzzleAnalysis& an, int boxes)
{
    constexpr double LimitBits = 33.0;
    int area = 0;
    for (int sq = 0; sq < an.Size(); ++sq)
        area += an.InArea(sq);
    double bits = 0;
    for (int k = 0; k < boxes && k < area; ++k)
        bits += std::log2(static_cast<double>(area - k) / (k + 1));
    return bits >= LimitBits;
}

} // namespace

SolverResult Solve(const Puzzle& puzzle, const SolverOptions& opt)
{
    const auto begin = Clock::now();
    SolverResult res;
    auto finish = [&](SolveOutcome outcome) {
        res.Outcome = outcome;
        res.Seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        return res;
    };
    const int cells = puzzle.Width * puzzle.Height;
    if (puzzle.Width <= 0 || puzzle.Height <= 0 || puzzle.Pusher < 0 || puzzle.Pusher >= cells ||
        static_cast<int>(puzzle.Wall.size()) < cells || static_cast<int>(puzzle.Goal.size()) < cells ||
        (puzzle.Width + 2) * (puzzle.Height + 2) > 0xfff0 || puzzle.Wall[puzzle.Pusher] ||
        (puzzle.Numbered() && puzzle.BoxTags.size() != puzzle.Boxes.size()))
        return finish(SolveOutcome::Invalid);
    const PuzzleAnalysis an(puzzle);

    solver::SearchStart form;
    if (const SolveOutcome refused = solver::PrepareSearch(puzzle, an, form); refused != SolveOutcome::Solved)
        return finish(refused);
    const BoxLayout& layout = form.Layout;
    const std::vector<std::uint16_t>& start = form.Boxes;
    const int n = static_cast<int>(start.size());
    const int pusher = an.ToPadded(puzzle.Pusher);
    const auto noLimit = Clock::time_point::max();
    const auto deadline =
        opt.Seconds > 0
            ? begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.Seconds))
            : noLimit;
    const GoalPulls pulls(an);

    // A second quick search, with other orders of the positions in its cells, runs on another thread from
    // the start: the orders get stuck on different levels, and the first to find a solution answers (the
    // proof still gets its share). With a cap on positions, for repeatable runs, every search runs to its
    // end and the main thread's solution comes first, so the result is the same on every machine; with a
    // clock, the second search runs only where a second core is there to take it.
    const bool quick = !opt.FewestPushes || opt.AnySolution;
    const bool capped = opt.MaxExpanded > 0;
    const bool second =
        quick && opt.Threads != 1 && (capped || opt.Threads > 1 || std::thread::hardware_concurrency() > 1);
    SolverOptions mainOpt = opt, secondOpt = opt;
    if (second) {
        // The main search, which finds most solutions, keeps three quarters of the memory.
        secondOpt.MemoryBytes = opt.MemoryBytes / 4;
        mainOpt.MemoryBytes = opt.MemoryBytes - secondOpt.MemoryBytes;
    }
    std::mutex progressMutex;
    std::atomic<long> mainSeen{0}, secondSeen{0};
    auto relay = [&](std::atomic<long>& mine) {
        return [&opt, &progressMutex, &mainSeen, &secondSeen, &mine](const SolverProgress& p) {
            mine = p.Expanded;
            const std::lock_guard<std::mutex> lock(progressMutex);
            SolverProgress sum = p;
            sum.Expanded = mainSeen + secondSeen;
            opt.Progress(sum);
        };
    };
    if (second && opt.Progress) {
        mainOpt.Progress = relay(mainSeen);
        secondOpt.Progress = relay(secondSeen);
    }
    auto quickMode = [](long cap) {
        // Greedily: the bound leads, fewer pushes only break ties.
        SearchMode fast;
        fast.Weight10 = 1000;
        fast.Corrals = true;
        fast.Tunnels = true;
        fast.Packing = true;
        fast.Features = true;
        fast.MaxExpanded = cap;
        return fast;
    };
    std::atomic<bool> stopMain{false}, stopSecond{false}, secondFound{false};
    // Once the second search has a solution, the proof gets at most this much longer: a hint should not
    // wait seconds for a proof that may never come.
    constexpr auto proofGrace = std::chrono::seconds(1);
    std::atomic<Clock::rep> proofCut{Clock::time_point::max().time_since_epoch().count()};
    std::vector<Push> secondPushes;
    long secondExpanded = 0;
    std::thread worker;
    struct Joiner {
        std::atomic<bool>& Stop;
        std::thread& Worker;
        ~Joiner()
        {
            Stop = true;
            if (Worker.joinable())
                Worker.join();
        }
    } joiner{stopSecond, worker};
    auto secondSearch = [&] {
        try {
            // The deadlock tests keep scratch space in the analysis, so the second search has its own, built
            // on its thread: a copy made on the main thread lands next to the main search's memory, and with
            // both threads writing side by side Microban 153 ran markedly slower.
            const PuzzleAnalysis own(puzzle);
            solver::SearchGround ground(own, layout, pulls, start, pusher);
            Search search(ground, secondOpt, begin, secondExpanded);
            search.StopWhen(&stopSecond);
            // Four phases one after the other: the quick search ordered by the bound alone with the packing
            // order, the search of whole box moves, then the quick search by the bound alone without the
            // packing order, and without it with both queues. They end at these percentages of the budget
            // (or of a cap on positions); the first gets at least two seconds of a short budget, or a
            // hundred thousand positions of a small cap, where it solves most levels.
            constexpr int ends[4] = {20, 60, 80, 100};
            constexpr long FirstPositions = 100000;
            SearchMode modes[3] = {quickMode(0), quickMode(0), quickMode(0)};
            modes[0].BoundOnly = modes[1].BoundOnly = true;
            modes[1].Packing = modes[2].Packing = false;
            const auto budget = deadline == noLimit ? Clock::duration::zero() : deadline - begin;
            for (int k = 0; k < 4; ++k) {
                if (deadline != noLimit && Clock::now() >= deadline)
                    return;
                auto until = deadline;
                if (deadline != noLimit && k < 3)
                    until = begin + std::max<Clock::duration>(
                                        budget * ends[k] / 100,
                                        k == 0 ? std::min<Clock::duration>(budget, std::chrono::seconds(2))
                                               : Clock::duration::zero());
                long cap = capped ? std::max(1L, opt.MaxExpanded * ends[k] / 100) : 0;
                if (capped && k == 0)
                    cap = std::max(cap, std::min(opt.MaxExpanded, FirstPositions));
                if (capped && secondExpanded >= cap)
                    continue; // an earlier phase used this one's share
                PhaseEnd end = PhaseEnd::Exhausted;
                if (k == 1) {
                    solver::BoxMoveSearch moves(ground, secondOpt, begin, secondExpanded);
                    moves.StopWhen(&stopSecond);
                    end = moves.Run(until, cap, secondPushes);
                } else {
                    SearchMode& mode = modes[k == 0 ? 0 : k - 1];
                    mode.MaxExpanded = cap;
                    end = search.Run(mode, until, secondPushes);
                }
                if (end == PhaseEnd::Found) {
                    secondFound = true;
                    if (!capped) {
                        stopMain = true;
                        proofCut = (Clock::now() + proofGrace).time_since_epoch().count();
                    }
                    return;
                }
                if (end == PhaseEnd::Cancelled)
                    return;
            }
        } catch (const std::exception&) {
            // out of memory: the main search answers alone
        }
    };
    if (second) {
        try {
            worker = std::thread(secondSearch);
        } catch (const std::system_error&) {
            // no thread to be had: the main search answers alone
        }
    }

    // The proof, the feature search and the quick search of this thread learn the puzzle once.
    solver::SearchGround ground(an, layout, pulls, start, pusher);
    Search search(ground, mainOpt, begin, res.Expanded);
    std::vector<Push> pushes;
    PhaseEnd end = PhaseEnd::Exhausted;
    bool found = false;
    if (opt.FewestPushes) {
        // The proof gets a share of the budget when a fallback follows; a small one on a level with very
        // many positions, where it seldom gets anywhere and only delays the answer.
        auto firstDeadline = deadline;
        long firstCap = opt.MaxExpanded;
        if (opt.AnySolution) {
            const bool many = ManyPositions(an, n);
            const int tenths = many ? 1 : 3;
            if (deadline != noLimit) {
                // Capped in seconds too: a long budget (the game's Hint and Solve) answers with the quick
                // search after a few seconds instead of waiting for the proof's share to run out.
                const auto share =
                    std::min<Clock::duration>((deadline - begin) * tenths / 10,
                                              many ? std::chrono::seconds(2) : std::chrono::seconds(5));
                firstDeadline = begin + share;
            }
            if (opt.MaxExpanded > 0)
                firstCap = std::max(1L, opt.MaxExpanded * tenths / 10);
        }
        SearchMode optimal;
        optimal.Weight10 = std::max(10, static_cast<int>(std::lround(opt.Weight * 10)));
        optimal.Proving = optimal.Weight10 == 10;
        optimal.MaxExpanded = firstCap;
        const int weight10 = optimal.Weight10;
        if (opt.AnySolution)
            search.DeadlineFrom(&proofCut);
        end = search.Run(optimal, firstDeadline, pushes);
        search.DeadlineFrom(nullptr);
        found = end == PhaseEnd::Found;
        res.FewestPushes = found && weight10 == 10;
        if (end == PhaseEnd::Exhausted)
            return finish(SolveOutcome::Unsolvable);
    }
    if (!found && quick && end != PhaseEnd::Cancelled && !(secondFound && !capped)) {
        // The feature-space search first, with two thirds of what is left: it gets far on levels where the
        // orders of the quick search stall, and these get the rest. It leaves positions out, so running out
        // of them proves nothing either.
        auto featuresDeadline = deadline;
        long featuresCap = opt.MaxExpanded;
        if (deadline != noLimit) {
            const auto now = Clock::now();
            featuresDeadline = now + (deadline - std::min(now, deadline)) * 2 / 3;
        }
        if (capped)
            featuresCap = res.Expanded + std::max(1L, (opt.MaxExpanded - res.Expanded) * 2 / 3);
        solver::FeatureSearch features(ground, mainOpt, begin, res.Expanded);
        features.StopWhen(&stopMain);
        end = features.Run(featuresDeadline, featuresCap, pushes);
        found = end == PhaseEnd::Found;
    }
    if (!found && quick && end != PhaseEnd::Cancelled && !(secondFound && !capped)) {
        search.StopWhen(&stopMain);
        SearchMode fast = quickMode(opt.MaxExpanded);
        end = search.Run(fast, deadline, pushes);
        // Running out of positions after leaving some out proves nothing: again without goal macros, then
        // without any pruning that may lose a solution.
        if (end == PhaseEnd::Exhausted && search.Pruned()) {
            fast.Packing = false;
            end = search.Run(fast, deadline, pushes);
        }
        if (end == PhaseEnd::Exhausted && search.Pruned()) {
            fast.Corrals = fast.Tunnels = false;
            end = search.Run(fast, deadline, pushes);
        }
        found = end == PhaseEnd::Found;
    }
    if (found)
        stopSecond = true;
    if (worker.joinable())
        worker.join();
    res.Expanded += secondExpanded;
    if (!found && secondFound) {
        pushes = secondPushes;
        found = true;
    }
    if (!found) {
        switch (end) {
        case PhaseEnd::Cancelled: return finish(SolveOutcome::Cancelled);
        case PhaseEnd::Memory: return finish(SolveOutcome::OutOfMemory);
        case PhaseEnd::Time: return finish(SolveOutcome::OutOfTime);
        default: return finish(SolveOutcome::Unsolvable);
        }
    }
    res.Solution = solver::Letters(an, start, pusher, pushes);
    if (!SolutionSolves(puzzle, res.Solution, &res.Moves, &res.Pushes)) {
        res.Solution.clear();
        res.FewestPushes = false;
        return finish(SolveOutcome::Invalid);
    }
    return finish(SolveOutcome::Solved);
}

} // namespace quaderon
