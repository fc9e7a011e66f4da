// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/level_info.h"

#include "support/game_fixture.h"
#include "support/temp_folder.h"

#include <fstream>

namespace quaderon::testing {
namespace {

struct PanelCase {
    const char* name;
    std::string file; // "" means no history file
    std::string best, firstDate, firstScore, time;
};

TEST(LevelInfo, HistoryPanelReadsTheFirstSolutionLine)
{
    const TempFolder temp("quaderon-info");
    const auto& folder = temp.Path();
    for (const PanelCase& c : {
             PanelCase{"full", "lluRR\r\nllUUr\r\n\\\\14.12.2026\\5 - 2\\0:01:07\r\n", "5 - 2", "14.12.2026",
                       "5 - 2", "0:01:07"},
             PanelCase{"missing_closing_backslash", "lR\r\nlR\r\n\\\\14.12.2026 no more\r\n", "2 - 1",
                       "- ? -", "- ? -", "- ? -"},
             PanelCase{"foreign_last_line", "lR\r\nlR\r\nsomething else\r\n", "2 - 1", "- ? -", "- ? -",
                       "- ? -"},
             PanelCase{"no_file", "", "---", "not solved yet", "---", "---"},
         }) {
        const auto file = folder / (std::string(c.name) + ".xht");
        if (!c.file.empty())
            std::ofstream(file, std::ios::binary) << c.file;
        LevelInfoTexts info;
        FillHistoryPanel(info, file, "not solved yet");
        EXPECT_EQ(info.BestByMoves, c.best) << c.name;
        EXPECT_EQ(info.FirstDate, c.firstDate) << c.name;
        EXPECT_EQ(info.FirstScore, c.firstScore) << c.name;
        EXPECT_EQ(info.TimeNeeded, c.time) << c.name;
        if (!c.file.empty()) {
            EXPECT_NE(info.BestDate, "not solved yet") << c.name;
        }
    }
}

TEST_F(GameTest, LevelInfoOfABuiltInLevelShowsTheRecords)
{
    ui.Texts[950] = "not solved yet";
    game.LevelNumber = 4;
    game.LevelAuthor = "Hedda Quaderling";
    LevelInfoTexts info = BuildLevelInfo(game, std::filesystem::temp_directory_path(), "anna");
    EXPECT_EQ(info.PlayerName, "anna");
    EXPECT_EQ(info.Author, "Hedda Quaderling");
    EXPECT_EQ(info.BestDate, "not solved yet");
    game.BestByMoves[4] = {40, 12};
    game.BestByPushes[4] = {44, 10};
    info = BuildLevelInfo(game, std::filesystem::temp_directory_path(), "anna");
    EXPECT_EQ(info.BestByMoves, "40 - 12");
    EXPECT_EQ(info.BestByPushes, "44 - 10");
}

} // namespace
} // namespace quaderon::testing
