// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/scores.h"

#include "support/fake_frontend.h"
#include "support/file_util.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quaderon::testing {
namespace {

namespace fs = std::filesystem;

class RecordsTest : public ::testing::Test {
protected:
    ErrorFrontend ui;
    Game game{ui};
};

TEST(RecordsPanel, ValueFieldsAfterASolve)
{
    struct Case {
        const char* name;
        TScorePair oldByMoves, oldByPushes;
        bool movesImproved, pushesImproved;
        RecordsPanelTexts expected;
    } cases[] = {
        {"first solve", {0, 0}, {0, 0}, true, true, {"  97\xC2\xB7  35", "  97\xC2\xB7  35", "", "", true}},
        {"by pushes only",
         {90, 40},
         {120, 36},
         false,
         true,
         {"", "  97\xC2\xB7  35", "  90\xC2\xB7  40", " 120\xC2\xB7  36", false}},
        {"by moves only",
         {100, 35},
         {110, 30},
         true,
         false,
         {"  97\xC2\xB7  35", "", " 100\xC2\xB7  35", " 110\xC2\xB7  30", false}},
    };
    for (const auto& c : cases) {
        FakeFrontend ui;
        Game game(ui);
        game.MoveCount = 97;
        game.PushCount = 35;
        game.PreviousByMoves = c.oldByMoves;
        game.PreviousByPushes = c.oldByPushes;
        game.BestMovesImproved = c.movesImproved;
        game.BestPushesImproved = c.pushesImproved;
        const RecordsPanelTexts got = RecordsPanelFor(game);
        EXPECT_EQ(got.NewByMoves, c.expected.NewByMoves) << c.name;
        EXPECT_EQ(got.NewByPushes, c.expected.NewByPushes) << c.name;
        EXPECT_EQ(got.OldByMoves, c.expected.OldByMoves) << c.name;
        EXPECT_EQ(got.OldByPushes, c.expected.OldByPushes) << c.name;
        EXPECT_EQ(got.OldGreyed, c.expected.OldGreyed) << c.name;
    }
    EXPECT_EQ(ScoreValueText({12345, 6}), "12345\xC2\xB7   6");
}

TEST_F(RecordsTest, RecordLineForBuiltInAndOtherLevels)
{
    ui.Texts[900] = "not solved yet";
    game.LevelNumber = 4;
    ShowRecordLine(game);
    EXPECT_EQ(ui.RecordLine, "not solved yet");

    game.BestByMoves[4] = {97, 35};
    game.BestByPushes[4] = {101, 30};
    ShowRecordLine(game);
    EXPECT_EQ(ui.RecordLine, "R: 97 - 35  101 - 30");

    game.LevelNumber = 0;
    ui.RecordLine.clear();
    ShowRecordLine(game);
    EXPECT_EQ(ui.LevelPanel, "***");
    EXPECT_EQ(ui.RecordLine, "");
}

TEST(RecordsDialogRows, FirstShownLevelAndSelectedRow)
{
    struct Case {
        int position, firstShown, row;
    } cases[] = {
        {1, 0, 1}, {7, 0, 7}, {8, 0, 8}, {9, 1, 8}, {40, 32, 8}, {73, 65, 8}, {74, 65, 9}, {80, 65, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstShownLevel(c.position), c.firstShown) << c.position;
        EXPECT_EQ(SelectedRow(c.position), c.row) << c.position;
    }
}

TEST_F(RecordsTest, ListLinesLabelsAndExportNames)
{
    game.BestByMoves[61] = {120, 30};
    game.BestByPushes[61] = {130, 25};
    game.BestByMoves[7] = {1234567, 12345};
    game.BestByPushes[7] = {9999, 9999};
    struct Case {
        int level;
        const char* line;
        const char* label;
    } cases[] = {
        {1, "   1       0    0      0    0", "01"},    {7, "   7 123456712345   9999 9999", "07"},
        {60, "  60       0    0      0    0", "60"},   {61, "PL 1     120   30    130   25", "PL01"},
        {65, "PL 5       0    0      0    0", "PL05"}, {80, "PL20       0    0      0    0", "PL20"},
    };
    for (const auto& c : cases) {
        const std::string line = RecordsListLine(game, c.level);
        EXPECT_EQ(line, c.line) << c.level;
        EXPECT_EQ(LevelOfListLine(line), c.level) << c.level;
        EXPECT_EQ(ShortLevelLabel(c.level), c.label);
    }
    EXPECT_TRUE(ListLineHasSolution(RecordsListLine(game, 61)));
    EXPECT_FALSE(ListLineHasSolution(RecordsListLine(game, 60)));
    EXPECT_EQ(RecordsList(game).size(), 80u);
    EXPECT_EQ(ExportFilePattern(61), "\"solPL01?.txt\"");
    EXPECT_EQ(ExportFilePattern(7), "\"sol07?.txt\"");
    game.SolFolder = "sol_bob/";
    EXPECT_EQ(ExportFileName(game, "/prog", 61, SolutionCategory::ByMoves),
              fs::path("/prog/sol_bob/solPL01m.txt"));
    EXPECT_EQ(ExportFileName(game, "/prog", 7, SolutionCategory::ByPushes),
              fs::path("/prog/sol_bob/sol07p.txt"));
}

TEST_F(RecordsTest, CopiedRecordsAsTextAndHtml)
{
    game.BestByMoves[1] = {97, 35};
    game.BestByPushes[1] = {101, 30};
    const std::string text = CopyRecordsText(game);
    EXPECT_EQ(text.substr(0, 31), "   1      97   35    101   30\r\n");
    EXPECT_EQ(text.substr(31, 31), "   2       0    0      0    0\r\n");
    EXPECT_EQ(text.size(), 80u * 31);
    EXPECT_EQ(text.substr(text.size() - 31), "  80       0    0      0    0\r\n");

    const std::string html = CopyRecordsHtml(game);
    const std::string font = "face=\"Comic Sans MS, Arial\">";
    const std::string head = "<TABLE border=\"1\" cellpadding=\"4\">\r\n<TR>\r\n"
                             "<TH bgcolor=\"#000033\" nowrap><FONT color=\"#DDEEFF\" size=\"-1\" " +
                             font + "Quaderon level</FONT></TH>\r\n";
    EXPECT_EQ(html.substr(0, head.size()), head);
    const std::string row1 = "<TR>\r\n<TH align=\"right\" nowrap><FONT SIZE=\"-1\" " + font +
                             "1</FONT></TH>\r\n<TD align=\"center\"><FONT SIZE=\"-1\" " + font +
                             "97/35</FONT></TD>\r\n<TD align=\"center\"><FONT SIZE=\"-1\" " + font +
                             "101/30</FONT></TD>\r\n</TR>\r\n";
    EXPECT_NE(html.find("best pushes</FONT></TH>\r\n</TR>\r\n" + row1), std::string::npos);
    std::size_t lines = 0;
    for (char c : html)
        lines += c == '\n';
    EXPECT_EQ(lines, 3u + 3u + 80u * 5u + 1u);
    EXPECT_EQ(html.substr(html.size() - 17), "</TR>\r\n</TABLE>\r\n");
}

class ExportTest : public RecordsTest {
protected:
    TempFolder temp{"quaderon-export"};
    fs::path folder = temp.Path();

    static std::string Record(int level, const std::string& letters)
    {
        std::string record(HisRecordSize, '-');
        record[0] = static_cast<char>(level + 48);
        record.replace(1, letters.size(), letters);
        return record;
    }
};

TEST_F(ExportTest, WritesTheStoredSolutionWithoutLineBreak)
{
    EXPECT_EQ(ExportSolution(game, folder, 7, SolutionCategory::ByMoves), ExportResult::NoHistory);
    EXPECT_TRUE(fs::is_empty(folder));

    std::string his(HisRecordSize * HisRecordCount, '-');
    his.replace(6 * HisRecordSize, HisRecordSize,
                Record(7, "lu#R\x01"
                          "dD.rr"));
    his.replace(86 * HisRecordSize, HisRecordSize, Record(7, "x"));
    his.replace(60 * HisRecordSize, HisRecordSize, Record(61, "UUl"));
    std::ofstream(folder / "quaderon.his", std::ios::binary) << his;
    std::ofstream(folder / "int7.xht", std::ios::binary) << "rrrr\r\nuuLLrR\r\n\\\\x\\1 - 1\\0:00:01\r\n";

    struct Case {
        int level;
        SolutionCategory category;
        ExportResult result;
        const char* file;
        const char* content;
    } cases[] = {
        {7, SolutionCategory::ByMoves, ExportResult::Written, "sol07m.txt", "luRdD"},
        {7, SolutionCategory::ByPushes, ExportResult::Written, "sol07p.txt", "uuLLrR"},
        {61, SolutionCategory::ByMoves, ExportResult::Written, "solPL01m.txt", "UUl"},
        {8, SolutionCategory::ByMoves, ExportResult::NoSolution, "sol08m.txt", nullptr},
    };
    for (const auto& c : cases) {
        fs::path written;
        EXPECT_EQ(ExportSolution(game, folder, c.level, c.category, &written), c.result) << c.file;
        if (c.content) {
            EXPECT_EQ(written, folder / c.file);
            EXPECT_EQ(ReadAll(folder / c.file), c.content) << c.file;
        } else {
            EXPECT_FALSE(fs::exists(folder / c.file));
        }
    }

    // A file the player made read-only is not replaced.
    fs::permissions(folder / "sol07m.txt", fs::perms::owner_read);
    EXPECT_EQ(ExportSolution(game, folder, 7, SolutionCategory::ByMoves), ExportResult::Failed);
    EXPECT_EQ(ui.Errors.size(), 1u);
    EXPECT_EQ(ReadAll(folder / "sol07m.txt"), "luRdD");
}

TEST(ElapsedTime, TextOfTheTimePanel)
{
    struct Case {
        std::int64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:00:00"},        {59999, "0:00:59"}, {3723000, "1:02:03"}, {86400000 + 5000, "0:00:05"},
        {-1000, " -0.000011"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ElapsedTimeText(c.ms), c.text) << c.ms;
}

TEST_F(RecordsTest, ClockKeepsTimeAcrossRestartReplayAndPause)
{
    ui.Now = 100000;
    StartLevelClock(game);
    EXPECT_EQ(ClockText(game), "0:00:00");

    ui.Now = 160000; // a restart after one minute continues
    KeepClockForRestart(game);
    ui.Now = 170000;
    StartLevelClock(game);
    EXPECT_EQ(ClockElapsedNow(game), 60000);

    ui.Now = 200000; // replay stops the clock; play goes on from the time replay began
    ClockEnterReplay(game);
    ui.Now = 260000;
    EXPECT_EQ(ClockText(game), "0:01:30");
    ClockLeaveReplay(game);
    StartLevelClock(game);
    EXPECT_EQ(ClockElapsedNow(game), 90000);

    EnterPause(game); // the pause does not count
    ui.Now = 900000;
    LeavePause(game);
    EXPECT_EQ(ClockElapsedNow(game), 90000);

    ClockStartFrom(game, 3600000);
    EXPECT_EQ(ClockText(game), "1:00:00");
    ui.Now += 1000;
    StartLevelClock(game); // a new level starts from zero
    EXPECT_EQ(ClockElapsedNow(game), 0);
}

} // namespace
} // namespace quaderon::testing
