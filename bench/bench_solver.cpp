// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The solver on public collections, and the deadlock checks of live play on the biggest board.
#include "core/assistance.h"
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/level_files.h"
#include "levels/solve_command.h"
#include "solver/solver.h"
#include "support/corpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace quaderon {
namespace {

std::vector<Puzzle> Collection(const char* name)
{
    std::vector<std::string> lines;
    std::string error;
    std::vector<Puzzle> puzzles;
    if (!ReadLevelFileLines((testing::CorpusFolder() / name).string(), lines, error))
        return puzzles;
    int count = 1;
    for (int n = 1; n <= count; ++n) {
        Puzzle puzzle;
        if (PuzzleFromLevelText(lines, n, puzzle, count))
            puzzles.push_back(std::move(puzzle));
    }
    return puzzles;
}

// Processor time of every thread: a solve runs a second search on a thread of its own.
double ProcessCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double EnvSeconds(const char* name, double fallback)
{
    const char* text = std::getenv(name);
    return text ? std::atof(text) : fallback;
}

// Every level with a budget; the counters give the count solved, the slowest and the total time.
void SolveAll(benchmark::State& state, const char* file, double budget, bool listLevels)
{
    const auto puzzles = Collection(file);
    // QUADERON_BENCH_FROM=A and QUADERON_BENCH_TO=B keep levels A to B (1-based), to run in chunks;
    // QUADERON_BENCH_LEVELS=K keeps the first K levels, for a quick look.
    std::size_t from = 1, to = puzzles.size();
    if (const char* text = std::getenv("QUADERON_BENCH_FROM"))
        from = static_cast<std::size_t>(std::max(1, std::atoi(text)));
    if (const char* text = std::getenv("QUADERON_BENCH_TO"))
        to = std::min(to, static_cast<std::size_t>(std::max(0, std::atoi(text))));
    if (const char* keep = std::getenv("QUADERON_BENCH_LEVELS"))
        to = std::min(to, static_cast<std::size_t>(std::max(0, std::atoi(keep))));
    // The position table may take this much (QUADERON_SOLVER_MIB); by default what the game's Hint and Solve
    // and --solve give it, so the figures are the player's.
    const std::size_t memory =
        static_cast<std::size_t>(
            EnvSeconds("QUADERON_SOLVER_MIB", static_cast<double>(SolverOptions{}.MemoryBytes >> 20)))
        << 20;
    for (auto _ : state) {
        int solved = 0, optimal = 0, underOneSecond = 0;
        double total = 0, slowest = 0, totalCpu = 0, slowestCpu = 0;
        std::string unsolved;
        for (std::size_t i = from - 1; i < to; ++i) {
            SolverOptions options;
            options.Seconds = budget;
            options.MemoryBytes = memory;
            const double cpu0 = ProcessCpuSeconds();
            const SolverResult r = Solve(puzzles[i], options);
            const double cpu = ProcessCpuSeconds() - cpu0;
            totalCpu += cpu;
            slowestCpu = std::max(slowestCpu, cpu);
            solved += r.Outcome == SolveOutcome::Solved;
            underOneSecond += r.Outcome == SolveOutcome::Solved && r.Seconds < 1.0;
            if (r.Outcome != SolveOutcome::Solved)
                unsolved += " " + std::to_string(i + 1);
            optimal += r.FewestPushes;
            total += r.Seconds;
            slowest = std::max(slowest, r.Seconds);
            if (listLevels)
                std::fprintf(stderr, "%s %zu: %s %.3f s (cpu %.3f s), %d pushes%s, %ld expanded\n", file,
                             i + 1, r.Outcome == SolveOutcome::Solved ? "solved" : "unsolved", r.Seconds, cpu,
                             r.Pushes, r.FewestPushes ? " (fewest)" : "", r.Expanded);
        }
        if (!unsolved.empty())
            std::fprintf(stderr, "%s unsolved in %.3g s:%s\n", file, budget, unsolved.c_str());
        state.counters["levels"] = static_cast<double>(to >= from ? to - from + 1 : 0);
        state.counters["solved"] = solved;
        state.counters["solved_under_1s"] = underOneSecond;
        state.counters["fewest_pushes"] = optimal;
        state.counters["total_s"] = total;
        state.counters["slowest_s"] = slowest;
        state.counters["total_cpu_s"] = totalCpu;
        state.counters["slowest_cpu_s"] = slowestCpu;
    }
}

void BM_SolveMicroban(benchmark::State& state)
{
    SolveAll(state, "microban.txt", EnvSeconds("QUADERON_MICROBAN_SECONDS", 1.0),
             std::getenv("QUADERON_BENCH_LIST") != nullptr);
}
BENCHMARK(BM_SolveMicroban)->Iterations(1)->Unit(benchmark::kSecond);

// Long: run on its own with --benchmark_filter=XSokoban; QUADERON_XSOKOBAN_SECONDS sets the budget per
// level (60 s for the full figure; nice it and run it in chunks with QUADERON_BENCH_FROM/TO).
void BM_SolveXSokoban(benchmark::State& state)
{
    SolveAll(state, "xsokoban.txt", EnvSeconds("QUADERON_XSOKOBAN_SECONDS", 10.0), true);
}
BENCHMARK(BM_SolveXSokoban)->Iterations(1)->Unit(benchmark::kSecond);

// A 33 x 25 board: rooms of open floor between broken walls, goals in one corner, boxes spread out.
Game& BigGame()
{
    static NullFrontend ui;
    static Game game(ui);
    static bool built = false;
    if (built)
        return game;
    built = true;
    game.SizeMode = 0;
    game.MaxCol = ClassicCols - 1;
    game.MaxRow = ClassicRows - 1;
    game.Board.fill(cell::Wall);
    std::mt19937 rng(5);
    for (int row = 1; row < ClassicRows - 1; ++row)
        for (int col = 1; col < ClassicCols - 1; ++col)
            game.Board[ClassicShape.Idx(col, row)] =
                (row % 6 == 0 || col % 8 == 0) && rng() % 3 ? cell::Wall : cell::Floor;
    int boxes = 0;
    for (int row = 2; row < ClassicRows - 2 && boxes < 30; row += 2)
        for (int col = 3; col < ClassicCols - 3 && boxes < 30; col += 5)
            if (game.Board[ClassicShape.Idx(col, row)] == cell::Floor) {
                game.Board[ClassicShape.Idx(col, row)] = cell::Box;
                game.Board[ClassicShape.Idx(1 + boxes % 6, 1 + boxes / 6)] = cell::Goal;
                ++boxes;
            }
    game.Board[ClassicShape.Idx(ClassicCols - 2, ClassicRows - 2)] = cell::Pusher;
    game.PusherCol = ClassicCols - 2;
    game.PusherRow = ClassicRows - 2;
    return game;
}

void BM_DeadSquaresBigBoard(benchmark::State& state)
{
    Game& game = BigGame();
    for (auto _ : state) {
        ComputeDeadSquares(game);
        benchmark::DoNotOptimize(game.DeadSquareMap);
    }
}
BENCHMARK(BM_DeadSquaresBigBoard)->Unit(benchmark::kMicrosecond);

void BM_DeadlockCheckAfterPushBigBoard(benchmark::State& state)
{
    Game& game = BigGame();
    std::vector<int> boxes;
    for (int i = 0; i < ClassicShape.Cells(); ++i)
        if (game.Board[i] & cell::BoxBit)
            boxes.push_back(i);
    std::size_t k = 0;
    for (auto _ : state) {
        const int sq = boxes[k++ % boxes.size()];
        benchmark::DoNotOptimize(DeadlockAt(game, sq % ClassicCols, sq / ClassicCols));
    }
}
BENCHMARK(BM_DeadlockCheckAfterPushBigBoard)->Unit(benchmark::kMicrosecond);

// What a search costs before its first position: the tables of the board and the packing order of the
// goal rooms, which no cancel can cut short. On the big board and on the XSokoban level with most goals.
void BM_SolverSetup(benchmark::State& state)
{
    Puzzle puzzle;
    if (state.range(0) == 0) {
        puzzle = PuzzleFromGame(BigGame());
    } else {
        const auto puzzles = Collection("xsokoban.txt");
        if (puzzles.size() < 90) {
            state.SkipWithError("no corpus");
            return;
        }
        puzzle = *std::max_element(puzzles.begin(), puzzles.end(), [](const Puzzle& a, const Puzzle& b) {
            return a.Boxes.size() < b.Boxes.size();
        });
    }
    SolverOptions options;
    options.Seconds = 0;
    options.MaxExpanded = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(Solve(puzzle, options));
}
BENCHMARK(BM_SolverSetup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// How long a search that is told to stop takes to return.
void BM_CancelLatency(benchmark::State& state)
{
    const auto puzzles = Collection("xsokoban.txt");
    if (puzzles.size() < 90) {
        state.SkipWithError("no corpus");
        return;
    }
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        SolverOptions options;
        options.Seconds = 60;
        options.Cancel = &cancel;
        std::thread worker([&] { benchmark::DoNotOptimize(Solve(puzzles[49], options)); });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto t0 = std::chrono::steady_clock::now();
        cancel = true;
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}
BENCHMARK(BM_CancelLatency)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quaderon
