// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/solve_command.h"

#include "core/assistance.h"
#include "core/game.h"
#include "core/null_frontend.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "solver/solver.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace quaderon {

namespace {

constexpr const char* SolveUsage =
    "usage: quaderon --solve FILE [--level N] [--seconds S] [--memory MIB] [--threads N]";
constexpr double DefaultSeconds = 10.0;
constexpr double MaxMemoryMib = 1 << 20; // a tebibyte: more than any machine gives one process
constexpr double MaxThreads = 64;

bool ParseNumber(const std::string& text, double& value)
{
    std::istringstream in(text);
    in >> value;
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

std::string SecondsText(double seconds)
{
    std::ostringstream out;
    out << std::setprecision(3) << seconds;
    return out.str();
}

} // namespace

bool PuzzleFromLevelText(const std::vector<std::string>& lines, int n, Puzzle& puzzle, int& levelCount)
{
    LevelText level = ParseLevel(lines, n);
    levelCount = level.LevelCount;
    // The same size rule as the game's: what the game opens, --solve solves.
    if (level.Rows.empty() || !level.Fits)
        return false;
    // The solver gets the board the game would start: placed, prepared and numbered as in play.
    NullFrontend ui;
    Game game(ui);
    ApplyLevelText(game, std::move(level));
    PlaceLevelRows(game);
    StartFileLevel(game);
    puzzle = PuzzleFromGame(game);
    return true;
}

int RunSolveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string file;
    bool fileGiven = false;
    double level = 0;
    double seconds = DefaultSeconds;
    double memoryMib = static_cast<double>(SolverOptions{}.MemoryBytes >> 20);
    double threads = 0;
    // One line that names the mistake; the status of a line that cannot be run is 1, as for a missing file.
    const auto fail = [&err](const std::string& problem) {
        err << "quaderon: " << problem << " (" << SolveUsage << ")\n";
        return 1;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--level 3" or "--level=3"
        std::string arg = args[i];
        std::string value;
        bool hasValue = i + 1 < args.size();
        const auto equals = arg.find('=');
        const bool attached = arg.starts_with("--") && equals != std::string::npos;
        if (attached) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
            hasValue = true;
        } else if (hasValue) {
            value = args[i + 1];
        }
        const bool option = arg == "--solve" || arg == "--level" || arg == "--seconds" || arg == "--memory" ||
                            arg == "--threads";
        if (!option)
            return fail("'" + args[i] + "' is no option of --solve");
        if (!hasValue)
            return fail(arg + " needs a value");
        if (!attached)
            ++i;
        if (arg == "--solve") {
            if (fileGiven)
                return fail("--solve names one level file");
            file = value;
            fileGiven = true;
        } else if (arg == "--level") {
            if (!ParseNumber(value, level) || level < 1 || level != std::floor(level) || level >= 1e9)
                return fail("--level needs a level number (1, 2, ...), not '" + value + "'");
        } else if (arg == "--memory") {
            if (!ParseNumber(value, memoryMib) || memoryMib < 1 || memoryMib > MaxMemoryMib ||
                memoryMib != std::floor(memoryMib))
                return fail("--memory needs whole mebibytes from 1 to 1048576, not '" + value + "'");
        } else if (arg == "--threads") {
            if (!ParseNumber(value, threads) || threads < 1 || threads > MaxThreads ||
                threads != std::floor(threads))
                return fail("--threads needs a count from 1 to 64, not '" + value + "'");
        } else if (!ParseNumber(value, seconds) || seconds <= 0 || seconds > 86400) {
            return fail("--seconds needs a time above 0 and up to 86400, not '" + value + "'");
        }
    }
    if (file.empty())
        return fail("--solve needs a level file");
    std::vector<std::string> lines;
    std::string error;
    if (!ReadLevelFileLines(file, lines, error)) {
        err << error << "\n";
        return 1;
    }
    const int count = ParseLevel(lines, 1).LevelCount;
    if (count < 1) {
        err << file << ": no level in the file\n";
        return 1;
    }
    const int first = level > 0 ? static_cast<int>(level) : 1;
    const int last = level > 0 ? static_cast<int>(level) : count;
    if (first > count) {
        err << file << ": no level " << first << " (the file has " << count << ")\n";
        return 1;
    }
    bool allSolved = true;
    Puzzle puzzle;
    for (int n = first; n <= last; ++n) {
        int ignored = 0;
        out << n << "\t";
        if (!PuzzleFromLevelText(lines, n, puzzle, ignored)) {
            out << "unsolved: larger than " << MaxBoardSide << " x " << MaxBoardSide << " or empty\n";
            allSolved = false;
            continue;
        }
        SolverOptions options;
        options.Seconds = seconds;
        options.MemoryBytes = static_cast<std::size_t>(memoryMib) << 20;
        options.Threads = static_cast<int>(threads);
        const SolverResult result = Solve(puzzle, options);
        switch (result.Outcome) {
        case SolveOutcome::Solved: out << result.Solution << "\n"; break;
        case SolveOutcome::Unsolvable: out << "unsolvable\n"; break;
        case SolveOutcome::Invalid: out << "unsolved: no pusher or no playable board\n"; break;
        case SolveOutcome::OutOfMemory:
            out << "unsolved in " << SecondsText(result.Seconds) << " s (memory budget)\n";
            break;
        default: out << "unsolved in " << SecondsText(seconds) << " s\n"; break;
        }
        out.flush();
        allSolved = allSolved && result.Outcome == SolveOutcome::Solved;
    }
    return allSolved ? 0 : 1;
}

std::optional<int> SolveFromCommandLine(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto& arg : args)
        if (arg == "--solve" || arg.starts_with("--solve="))
            return RunSolveCommand(args, std::cout, std::cerr);
    return std::nullopt;
}

} // namespace quaderon
