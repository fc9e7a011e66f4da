// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds the checker damaged copies of the shipped levels and solutions; each copy must be rejected
// with the matching message, and the undamaged pair must pass.

#include "../verify.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Texts {
    std::string levels;
    std::string solutions;
};

// Replaces the first occurrence of `from` after position `at`; leaves the text alone if absent.
std::string replaceFirst(std::string s, const std::string& from, const std::string& to, size_t at = 0)
{
    const size_t p = s.find(from, at);
    if (p != std::string::npos)
        s.replace(p, from.size(), to);
    return s;
}

std::string solutionOf(const std::string& solutions, int level)
{
    std::istringstream in(solutions);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(std::to_string(level) + "\t", 0) == 0)
            return line.substr(line.find('\t') + 1);
    return {};
}

std::string withSolution(const std::string& solutions, int level, const std::string& steps)
{
    const std::string old = std::to_string(level) + "\t" + solutionOf(solutions, level) + "\n";
    return replaceFirst(solutions, old, std::to_string(level) + "\t" + steps + "\n");
}

// Rows of level 1, between its header and the next header.
std::vector<std::string> rowsOfLevel1(const std::string& levels)
{
    std::vector<std::string> rows;
    size_t p = levels.find("\r\n") + 2;
    while (levels[p] != ';') {
        const size_t e = levels.find("\r\n", p);
        rows.push_back(levels.substr(p, e - p));
        p = e + 2;
    }
    return rows;
}

struct Case {
    const char* name;
    std::function<Texts(const Texts&)> damage;
    const char* message;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: levelgen_checker_test LEVELS SOLUTIONS SCRATCH_DIR\n";
        return 2;
    }
    Texts shipped;
    if (!levelgen::readWholeFile(argv[1], shipped.levels) ||
        !levelgen::readWholeFile(argv[2], shipped.solutions)) {
        std::cerr << "cannot read the shipped files\n";
        return 2;
    }
    const std::filesystem::path scratch = argv[3];
    std::filesystem::create_directories(scratch);

    const std::vector<Case> cases{
        {"undamaged", [](const Texts& t) { return t; }, ""},
        {"bare LF line ends",
         [](const Texts& t) {
             Texts d = t;
             std::string lf;
             for (char c : t.levels)
                 if (c != '\r')
                     lf.push_back(c);
             d.levels = lf;
             return d;
         },
         "LF without CR"},
        {"push written as a walk",
         [](const Texts& t) {
             std::string s = solutionOf(t.solutions, 1);
             const size_t p = s.find_first_of("LURD");
             s[p] = static_cast<char>(s[p] - 'A' + 'a');
             return Texts{t.levels, withSolution(t.solutions, 1, s)};
         },
         "lower-case letter but a box"},
        {"solution one step short",
         [](const Texts& t) {
             std::string s = solutionOf(t.solutions, 1);
             s.pop_back();
             return Texts{t.levels, withSolution(t.solutions, 1, s)};
         },
         "at the end a goal is empty"},
        {"walk into a wall",
         [](const Texts& t) {
             // Walk from the pusher of level 1 straight on in a direction where a wall comes before any
             // box; the last step runs into it.
             const auto rows = rowsOfLevel1(t.levels);
             int pr = 0, pc = 0;
             for (size_t r = 0; r < rows.size(); ++r)
                 for (size_t c = 0; c < rows[r].size(); ++c)
                     if (rows[r][c] == '@' || rows[r][c] == '+') {
                         pr = static_cast<int>(r);
                         pc = static_cast<int>(c);
                     }
             auto at = [&](int r, int c) {
                 return r >= 0 && r < static_cast<int>(rows.size()) && c >= 0 &&
                                c < static_cast<int>(rows[r].size())
                            ? rows[r][c]
                            : '#';
             };
             const int dr[4] = {0, -1, 0, 1}, dc[4] = {-1, 0, 1, 0};
             for (int d = 0; d < 4; ++d) {
                 std::string steps;
                 int r = pr, c = pc;
                 do {
                     r += dr[d];
                     c += dc[d];
                     steps.push_back("lurd"[d]);
                 } while (at(r, c) == ' ' || at(r, c) == '.');
                 if (at(r, c) == '#')
                     return Texts{t.levels, withSolution(t.solutions, 1, steps + solutionOf(t.solutions, 1))};
             }
             return t;
         },
         "runs into a wall"},
        {"trailing blank on a row",
         [](const Texts& t) {
             return Texts{replaceFirst(t.levels, "#\r\n", "# \r\n"), t.solutions};
         },
         "trailing blanks"},
        {"level 1 repeated upside down as level 2",
         [](const Texts& t) {
             auto rows = rowsOfLevel1(t.levels);
             const size_t h2 = t.levels.find("\r\n;") + 2;
             const size_t rows2 = t.levels.find("\r\n", h2) + 2;
             const size_t h3 = t.levels.find("\r\n;", rows2) + 2;
             std::string flipped;
             for (auto it = rows.rbegin(); it != rows.rend(); ++it)
                 flipped += *it + "\r\n";
             std::string d = t.levels;
             d.replace(rows2, h3 - rows2, flipped);
             return Texts{d, t.solutions};
         },
         "same layout as level 1"},
        {"wall that touches no floor",
         [](const Texts& t) {
             const size_t h2 = t.levels.find("\r\n;") + 2;
             std::string d = t.levels;
             d.insert(h2, "#\r\n");
             return Texts{d, t.solutions};
         },
         "touch no reachable square"},
        {"box numbers swapped",
         [](const Texts& t) {
             // Swap the first two numbers of the first box-tag line.
             std::string d = t.levels;
             const size_t b = d.find("\r\nb ") + 4;
             const size_t sp = d.find(' ', b);
             const size_t end = d.find_first_of(" \r", sp + 1);
             const std::string first = d.substr(b, sp - b), second = d.substr(sp + 1, end - sp - 1);
             d.replace(b, end - b, second + " " + first);
             return Texts{d, t.solutions};
         },
         "stands on goal"},
        {"standard level with a tag line",
         [](const Texts& t) {
             const size_t h2 = t.levels.find("\r\n;") + 2;
             std::string d = t.levels;
             d.insert(h2, "b 1 2 3 4\r\n");
             return Texts{d, t.solutions};
         },
         "a standard level has tag lines"},
        {"missing closing line",
         [](const Texts& t) {
             return Texts{t.levels.substr(0, t.levels.size() - 3), t.solutions};
         },
         "the last line is not ';' alone"},
    };

    int failures = 0;
    int index = 0;
    for (const Case& c : cases) {
        const Texts d = c.damage(shipped);
        const auto lp = scratch / ("case" + std::to_string(index) + ".txt");
        const auto sp = scratch / ("case" + std::to_string(index) + ".sol");
        ++index;
        std::ofstream(lp, std::ios::binary) << d.levels;
        std::ofstream(sp, std::ios::binary) << d.solutions;
        std::ostringstream out;
        const int errors = levelgen::verifyFiles(lp.string(), sp.string(), out);
        const bool expectPass = std::string(c.message).empty();
        const bool ok =
            expectPass ? errors == 0 : errors > 0 && out.str().find(c.message) != std::string::npos;
        if (!ok) {
            ++failures;
            std::cout << "FAIL " << c.name << ": expected " << (expectPass ? "no errors" : c.message)
                      << ", got:\n"
                      << out.str();
        } else {
            std::cout << "ok   " << c.name << "\n";
        }
    }
    return failures == 0 ? 0 : 1;
}
