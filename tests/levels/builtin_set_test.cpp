// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/move_engine.h"
#include "levels/builtin_levels.h"
#include "levels/level_text.h"
#include "support/corpus.h"
#include "support/game_fixture.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace quaderon::testing {
namespace {

// Every shipped level is solved by its stored solution, played step by step as keys would play it.
TEST(BuiltInLevelSet, StoredSolutionsSolveEveryLevel)
{
    const auto solutions = BuiltInSolutions();
    ASSERT_EQ(solutions.size(), 80u);
    FakeFrontend ui;
    Game game(ui);
    BuildBuiltInLevelIndex(game);
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        game.SolvedState = 0;
        game.MoveHistory.clear();
        game.LevelNumber = static_cast<std::uint8_t>(n);
        StartBuiltInLevel(game, n);
        EXPECT_EQ(game.TagsMustMatch, n > StandardLevelCount ? 1 : 0);
        const std::string& solution = solutions.at(n);
        for (std::size_t i = 0; i < solution.size(); ++i) {
            ASSERT_EQ(game.SolvedState, 0) << "solved early at step " << i;
            const char letter = solution[i];
            const auto moves = game.MoveCount, pushes = game.PushCount;
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
            ASSERT_EQ(game.MoveCount, moves + 1) << "step " << i << " did not move";
            ASSERT_EQ(game.PushCount - pushes, std::isupper(static_cast<unsigned char>(letter)) ? 1 : 0)
                << "step " << i << " letter " << letter;
        }
        EXPECT_EQ(game.SolvedState, 1);
        EXPECT_EQ(game.MoveHistory, solution);
    }
}

// The shipped text: layout, sizes, counts and tag lines.
TEST(BuiltInLevelSet, EmbeddedTextKeepsItsLimits)
{
    const std::string_view text = BuiltInLevelText();
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 3), ";\r\n");
    // Every line ends in CR LF; no bare LF.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at byte " << i;
        }
    }

    const auto lines = SplitLines(text);
    std::vector<std::size_t> headers;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == ';')
            headers.push_back(i);
    ASSERT_EQ(headers.size(), 81u);
    EXPECT_EQ(lines[headers.back()], ";");
    EXPECT_EQ(headers.back(), lines.size() - 1);

    bool goalLineFirstSeen = false;
    std::set<int> standardBoxCounts, plusBoxCounts;
    for (int n = 1; n <= 80; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const bool plus = n > 60;
        std::vector<std::string> rows;
        std::string b, g;
        bool gFirst = false;
        for (std::size_t i = headers[n - 1] + 1; i < headers[n]; ++i) {
            const std::string& line = lines[i];
            if (line[0] == 'b') {
                b = line;
                gFirst = gFirst || !g.empty();
            } else if (line[0] == 'g') {
                g = line;
            } else {
                EXPECT_TRUE(IsBoardRow(line)) << line;
                EXPECT_NE(line.back(), ' ') << "trailing blank";
                EXPECT_TRUE(b.empty() && g.empty()) << "row after a tag line";
                rows.push_back(line);
            }
        }
        goalLineFirstSeen = goalLineFirstSeen || gFirst;
        std::size_t width = 0;
        int boxes = 0, goals = 0, pushers = 0;
        for (const auto& r : rows) {
            width = std::max(width, r.size());
            for (char c : r) {
                boxes += c == '$' || c == '*';
                goals += c == '.' || c == '*' || c == '+';
                pushers += c == '@' || c == '+';
            }
        }
        EXPECT_EQ(pushers, 1);
        EXPECT_EQ(boxes, goals);
        EXPECT_LE(width, plus ? 16u : 19u);
        EXPECT_LE(rows.size(), plus ? 15u : 17u);
        if (plus) {
            EXPECT_GE(boxes, 2);
            EXPECT_LE(boxes, 10);
            plusBoxCounts.insert(boxes);
            for (const std::string* tagLine : {&b, &g}) {
                ASSERT_GE(tagLine->size(), 3u);
                EXPECT_EQ((*tagLine)[1], ' ');
                std::istringstream numbers(tagLine->substr(2));
                std::vector<int> values;
                for (int v; numbers >> v;)
                    values.push_back(v);
                std::vector<int> sorted = values;
                std::sort(sorted.begin(), sorted.end());
                std::vector<int> expected(static_cast<std::size_t>(boxes));
                for (int i = 0; i < boxes; ++i)
                    expected[static_cast<std::size_t>(i)] = i + 1;
                EXPECT_EQ(sorted, expected) << *tagLine;
                EXPECT_EQ(tagLine->find("  "), std::string::npos);
            }
        } else {
            EXPECT_GE(boxes, 4);
            EXPECT_LE(boxes, 26);
            EXPECT_TRUE(b.empty() && g.empty());
            standardBoxCounts.insert(boxes);
        }
    }
    EXPECT_TRUE(goalLineFirstSeen);
    EXPECT_TRUE(standardBoxCounts.count(4) && standardBoxCounts.count(26));
    EXPECT_TRUE(plusBoxCounts.count(2) && plusBoxCounts.count(10));
}

} // namespace
} // namespace quaderon::testing
