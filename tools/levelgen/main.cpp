// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quaderon_levelgen: builds, solves and checks the built-in level sets.

#include "generator.hpp"
#include "search.hpp"
#include "verify.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage:\n"
    "  quaderon_levelgen --generate SEED LEVELS SOLUTIONS TABLE\n"
    "      builds all 80 levels from SEED; writes the level text, the solutions and a\n"
    "      Markdown table with a distribution summary\n"
    "  quaderon_levelgen --verify LEVELS SOLUTIONS\n"
    "      checks the level text and replays every solution; exit status 0 when all is well\n"
    "  quaderon_levelgen --solve LEVELS NUMBER [MAX_EXPANDED] [--plain]\n"
    "      searches level NUMBER for a solution with the fewest pushes; --plain ignores numbers\n";

bool writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

bool parseNumber(const std::string& s, long long& v)
{
    try {
        size_t used = 0;
        v = std::stoll(s, &used);
        return used == s.size();
    } catch (const std::exception&) {
        return false;
    }
}

int generate(const std::vector<std::string>& args)
{
    long long seed = 0;
    if (args.size() != 5 || !parseNumber(args[1], seed)) {
        std::cerr << Usage;
        return 2;
    }
    const auto levels = levelgen::generateAll(static_cast<uint64_t>(seed), std::cerr);
    if (levels.size() != 80) {
        std::cerr << "only " << levels.size() << " levels were made\n";
        return 1;
    }
    const std::string table = levelgen::tableText(levels) + "\n" + levelgen::summaryText(levels);
    if (!writeFile(args[2], levelgen::levelFileText(levels)) ||
        !writeFile(args[3], levelgen::solutionsText(levels)) || !writeFile(args[4], table)) {
        std::cerr << "cannot write the output files\n";
        return 1;
    }
    std::cout << levelgen::summaryText(levels);
    return 0;
}

int solveOne(const std::vector<std::string>& args)
{
    long long number = 0, cap = 2000000;
    bool plain = false;
    std::vector<std::string> rest;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--plain")
            plain = true;
        else
            rest.push_back(args[i]);
    }
    if (rest.size() < 2 || rest.size() > 3 || !parseNumber(rest[1], number) ||
        (rest.size() == 3 && !parseNumber(rest[2], cap))) {
        std::cerr << Usage;
        return 2;
    }
    std::string text;
    if (!levelgen::readWholeFile(rest[0], text)) {
        std::cerr << "cannot read " << rest[0] << "\n";
        return 1;
    }
    std::vector<std::string> errors;
    const auto levels = levelgen::readLevelFile(text, errors);
    if (number < 1 || number > static_cast<long long>(levels.size()) ||
        levels[number - 1].level.cells.empty()) {
        std::cerr << "level " << number << " is not in " << rest[0] << "\n";
        return 1;
    }
    levelgen::SolveOptions opt;
    opt.maxExpanded = cap;
    opt.useTags = !plain;
    const auto t0 = std::chrono::steady_clock::now();
    const auto r = levelgen::solve(levels[number - 1].level, opt);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!r.solved) {
        std::cout << (r.complete ? "unsolvable" : "no solution within the limit") << ", expanded "
                  << r.expanded << "\n";
        return 1;
    }
    std::cout << "pushes " << r.pushes << " moves " << r.moves << (r.complete ? " (fewest pushes)" : "")
              << ", expanded " << r.expanded << ", " << secs << " s\n"
              << r.solution << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << Usage;
        return 2;
    }
    if (args[0] == "--generate")
        return generate(args);
    if (args[0] == "--solve")
        return solveOne(args);
    if (args[0] == "--verify") {
        if (args.size() != 3) {
            std::cerr << Usage;
            return 2;
        }
        return levelgen::verifyFiles(args[1], args[2], std::cout) == 0 ? 0 : 1;
    }
    std::cerr << Usage;
    return 2;
}
