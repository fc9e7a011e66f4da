// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line's --solve.
#include "levels/solve_command.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

// A folder of its own for a test's files, gone at the end.
TEST(SolveCommand, PrintsOneLinePerLevel)
{
    const TempFolder scoped("solve-command");
    const std::filesystem::path& folder = scoped.Path();
    const std::string file = (folder / "two.txt").string();
    std::ofstream(file)
        << "; 1\r\n\r\n#####\r\n#@$.#\r\n#####\r\n\r\n; 2\r\n\r\n######\r\n#$  .#\r\n#   @#\r\n######\r\n";
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--seconds", "5"}, out, err), 1);
    EXPECT_EQ(out.str(), "1\tR\n2\tunsolvable\n");
    std::ostringstream one;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--level", "1"}, one, err), 0);
    EXPECT_EQ(one.str(), "1\tR\n");
    std::ostringstream attached;
    EXPECT_EQ(RunSolveCommand({"--solve=" + file, "--level=2", "--seconds=5"}, attached, err), 1);
    EXPECT_EQ(attached.str(), "2\tunsolvable\n");
    std::ostringstream budget;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--level=1", "--memory", "64", "--threads=1"}, budget, err),
              0);
    EXPECT_EQ(budget.str(), "1\tR\n");
    // A wrong line: status 1, nothing solved, one line that names the mistake.
    struct Bad {
        std::vector<std::string> args;
        const char* named;
    };
    for (const Bad& bad :
         {Bad{{"--solve"}, "--solve needs a value"}, Bad{{"--level", "2"}, "--solve needs a level file"},
          Bad{{"--solve", file, "--level"}, "--level needs a value"},
          Bad{{"--solve", file, "--level", "0"}, "'0'"}, Bad{{"--solve", file, "--level", "1.5"}, "'1.5'"},
          Bad{{"--solve", file, "--seconds", "x"}, "'x'"}, Bad{{"--solve", file, "--seconds=-1"}, "'-1'"},
          Bad{{"--solve", file, "--memory", "0"}, "'0'"}, Bad{{"--solve", file, "--memory=1.5"}, "'1.5'"},
          Bad{{"--solve", file, "--memory", "2000000"}, "'2000000'"},
          Bad{{"--solve", file, "--threads", "0"}, "'0'"}, Bad{{"--solve", file, "--threads=65"}, "'65'"},
          Bad{{"--solve", file, "--threads"}, "--threads needs a value"},
          Bad{{"--solve", file, "--solve", file}, "one level file"},
          Bad{{"--solve", file, "--other"}, "'--other'"}}) {
        std::ostringstream none, why;
        EXPECT_EQ(RunSolveCommand(bad.args, none, why), 1) << bad.named;
        EXPECT_TRUE(none.str().empty());
        const std::string text = why.str();
        EXPECT_TRUE(text.starts_with("quaderon: ")) << text;
        EXPECT_NE(text.find(bad.named), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
    std::ostringstream none, why;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--level", "3"}, none, why), 1);
    EXPECT_EQ(RunSolveCommand({"--solve", (folder / "missing.txt").string()}, none, why), 1);
    EXPECT_TRUE(none.str().empty());
}

// --solve takes every level the game opens, by the game's own size rule: a corridor of all 25 rows and a
// board wider than the classic one are solved; a level the game refuses is named as too large.
TEST(SolveCommand, SolvesWhatTheGameOpensAndNamesWhatItRefuses)
{
    const TempFolder scoped("solve-sizes");
    const std::filesystem::path& folder = scoped.Path();
    std::string corridor = "\r\n#####\r\n# @ #\r\n# $ #\r\n";
    for (int i = 0; i < 20; ++i)
        corridor += "#   #\r\n";
    corridor += "# . #\r\n#####\r\n"; // 5 x 25
    const auto row = [](int width, const std::string& inside) {
        return "#" + inside + std::string(static_cast<std::size_t>(width) - 2 - inside.size(), ' ') + "#\r\n";
    };
    const auto walls = [](int width) { return std::string(static_cast<std::size_t>(width), '#') + "\r\n"; };
    const std::string wide = "\r\n" + walls(35) + row(35, "@$.") + walls(35);
    const std::string tooWide = "\r\n" + walls(129) + row(129, "@$.") + walls(129);
    const std::string file = (folder / "sizes.txt").string();
    std::ofstream(file, std::ios::binary) << corridor << wide << tooWide;
    std::ostringstream out, err;
    EXPECT_EQ(RunSolveCommand({"--solve", file, "--seconds", "5"}, out, err), 1);
    EXPECT_EQ(out.str(), "1\t" + std::string("D") + std::string(20, 'D') +
                             "\n2\tR\n3\tunsolved: larger than 128 x 128 or empty\n")
        << out.str();
}

} // namespace
} // namespace quaderon::testing
