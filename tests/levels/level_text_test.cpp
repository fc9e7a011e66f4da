// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/level_text.h"

#include "core/game.h"
#include "support/board_fixture.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace quaderon {
namespace {

using Lines = std::vector<std::string>;

class LevelTextTest : public ::testing::Test {
protected:
    testing::FakeFrontend ui;
    Game game{ui};

    void Load(const std::string& text, const std::string& file = "/home/p/levels/some.txt")
    {
        game.FileLines = SplitLines(text);
        game.CurrentLevelFile = file;
    }
    void Read(int n)
    {
        ReadLevel(game, n);
        PlaceLevelRows(game);
    }
    int Count(std::uint8_t bits) const
    {
        int n = 0;
        for (auto code : game.Board)
            if (code != cell::Wall && (code & bits))
                ++n;
        return n;
    }
    std::string SourceRow(int row, int col, int width) const
    {
        std::string out;
        for (int c = col; c < col + width; ++c)
            out += CellToChar(game.SourceBoard[ClassicShape.Idx(c, row)]);
        return out;
    }
};

TEST(LevelTextRows, BoardRowNeedsAWallAndOnlyBoardCharacters)
{
    const std::pair<std::string, bool> cases[] = {
        {"#", true},
        {"  #@$.*+ #", true},
        {"", false},
        {"    ", false},
        {" $ . @", false}, // no wall
        {"#  a #", false},
        {"# \t #", false},
        {"####\r", false},
        {"; 1", false},
        {std::string("##\0##", 5), false},
    };
    for (const auto& [line, row] : cases)
        EXPECT_EQ(IsBoardRow(line), row) << "line: '" << line << "'";
}

TEST(LevelTextRows, SplitsOnCrLfAndLf)
{
    const std::pair<std::string, Lines> cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        {"a\rb\r", {"a", "b"}}, // old Mac files end lines in a lone CR
        {"x\r\r\n", {"x", ""}},
        {"\xEF\xBB\xBF#\r\n", {"#"}}, // a UTF-8 byte-order mark is no part of the first line
        {"a\xEF\xBB\xBF\n", {"a\xEF\xBB\xBF"}},
        {"\t#\t#\n##\t#\n\tTitle:\tx",
         {"        #       #", "##      #", "\tTitle:\tx"}}, // tabs in rows only
        {std::string("a\0b\nc", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines);
}

const char* const ThreeLevels = "Some collection\r\n"
                                "'Opening\r\n"
                                "\r\n"
                                "#####\r\n"
                                "#@$.#\r\n"
                                "#####\r\n"
                                "Title: First\r\n"
                                "; 2\r\n"
                                "'Second\r\n"
                                "######\r\n"
                                "#@ $.#\r\n"
                                "######\r\n"
                                "; 3\r\n"
                                "#######\r\n"
                                "#@  $.#\r\n"
                                "#######\r\n";

TEST_F(LevelTextTest, LocatesLevelsAndCountsThem)
{
    struct Case {
        int N;
        std::size_t Width;
        int LevelCount;
        std::string Title;
    };
    const Case cases[] = {
        {1, 5, 3, "First"},
        {2, 6, 3, "'Second"},
        {3, 7, 3, ""}, // the apostrophe line before level 2 does not reach level 3
        {4, 0, 0, ""}, // beyond the last level: no rows
    };
    for (const auto& c : cases) {
        Load(ThreeLevels);
        ReadLevel(game, c.N);
        ASSERT_EQ(game.LevelRows.size(), c.Width == 0 ? 0u : 3u) << "level " << c.N;
        if (c.Width > 0) {
            EXPECT_EQ(game.LevelRows[0].size(), c.Width) << "level " << c.N;
        }
        EXPECT_EQ(game.LevelCount, c.LevelCount) << "level " << c.N;
        EXPECT_EQ(game.LevelTitle, c.Title) << "level " << c.N;
        EXPECT_EQ(game.ExternalLevel, 1);
    }
}

TEST_F(LevelTextTest, FirstLineRowAndNameLineSeparators)
{
    // Level 1 starts on line 1; a "; 2" line is enough to part two levels.
    Load("####\n#@.#\n#$ #\n####\n; 2\n#####\n#@$.#\n#####\n");
    ReadLevel(game, 1);
    EXPECT_EQ(game.LevelRows, (Lines{"####", "#@.#", "#$ #", "####"}));
    EXPECT_EQ(game.LevelCount, 2);
    ReadLevel(game, 2);
    EXPECT_EQ(game.LevelRows, (Lines{"#####", "#@$.#", "#####"}));
    EXPECT_EQ(game.LevelCount, 2);
}

TEST_F(LevelTextTest, MetadataLinesKeepTheLevelTogether)
{
    Load("\n#####\n#@$.#\nTitle: Split\n#   #\n#####\nAuthor: Zed\nLimit: 200/80\n\n#####\n#@$.#\n#####\n");
    ReadLevel(game, 1);
    EXPECT_EQ(game.LevelRows, (Lines{"#####", "#@$.#", "#   #", "#####"}));
    EXPECT_EQ(game.LevelTitle, "Split");
    EXPECT_EQ(game.DisplayTitle, "Split");
    EXPECT_EQ(game.LevelAuthor, "Zed");
    EXPECT_EQ(game.LimitText, "200/80");
    EXPECT_EQ(game.MoveLimit, 200);
    EXPECT_EQ(game.PushLimit, 80);
    EXPECT_EQ(game.LevelCount, 2);
    EXPECT_EQ(ui.Caption, "Quaderon 3 - some.txt - Author: Zed - Limit: 200/80");
}

TEST_F(LevelTextTest, KeywordLengthRules)
{
    struct Case {
        std::string Line;
        std::size_t Rows; // rows read: 3 when the line continues the level, 1 when it ends it
        std::string Author, Title, Limit;
    };
    const Case cases[] = {
        {"Author: X", 3, "X", "", ""},    {"author:  two", 3, " two", "", ""}, // only one blank goes
        {"Author:X", 1, "", "", ""}, // 8 characters: not an author line
        {"TITLE: T", 3, "", "T", ""},     {"Title:", 3, "", "", ""},           {"Title", 1, "", "", ""},
        {"Limit: 0/5", 3, "", "", "0/5"}, {"Comment-End:", 3, "", "", ""}, // a stray block end is passed over
        {"Comment", 1, "", "", ""},
    };
    for (const auto& c : cases) {
        Load("#####\n" + c.Line + "\n#@$.#\n#####\n");
        ReadLevel(game, 1);
        EXPECT_EQ(game.LevelRows.size(), c.Rows) << c.Line;
        EXPECT_EQ(game.LevelAuthor, c.Author) << c.Line;
        EXPECT_EQ(game.LevelTitle, c.Title) << c.Line;
        EXPECT_EQ(game.LimitText, c.Limit) << c.Line;
    }
    Load("#####\nLimit: 0/5\n#####\n");
    ReadLevel(game, 1);
    EXPECT_EQ(game.MoveLimit, NoLimit);
    EXPECT_EQ(game.PushLimit, 5);
}

TEST_F(LevelTextTest, CommentBlockHoldsOrdersAndWallColour)
{
    Load("#####\n#@$.#\n#####\nComment: dropped\nColor: red\nboxorder 3 1 2\nGoalOrder 2 3 1\n#$.#\n"
         "red\ncolor green\nComment-End:\n#####\n\n");
    ReadLevel(game, 1);
    EXPECT_EQ(game.LevelRows.size(), 4u);
    EXPECT_EQ(game.CommentLines,
              (Lines{"Color: red", "boxorder 3 1 2", "GoalOrder 2 3 1", "#$.#", "red", "color green"}));
    EXPECT_EQ(game.WallStyleOverride, 3); // "Color: red" is no colour line; "red" is, and it comes first
    EXPECT_EQ(game.BoxOrder[0], 3);
    EXPECT_EQ(game.BoxOrder[2], 2);
    EXPECT_EQ(game.BoxOrder[3], 0);
    EXPECT_EQ(game.GoalOrder[0], 2);

    struct Colour {
        std::string Line;
        int Style;
    };
    const Colour colours[] = {{"Color green", 0}, {"color yellow", 1}, {"COLOR PURPLE", 2},
                              {"color blue", 4},  {"color aqua", 5},   {"Color: aqua", -1},
                              {"", -1},           {"walls", -1}};
    for (const auto& c : colours) {
        Load("#####\nComment:\n" + c.Line + "\ncomment-end:\n");
        ReadLevel(game, 1);
        EXPECT_EQ(game.WallStyleOverride, c.Style) << c.Line;
    }
}

TEST_F(LevelTextTest, OrderLinesNeedNumberedLevelsAndNoColon)
{
    Load("#####\nComment:\nboxorder: 1 2\ngoalorder 1 2\nComment-End:\n");
    ReadLevel(game, 1);
    EXPECT_EQ(game.BoxOrder[0], 0);
    EXPECT_EQ(game.GoalOrder[0], 1);

    game.NumberedLevels = 0;
    ReadLevel(game, 1);
    EXPECT_EQ(game.GoalOrder[0], 0);
    EXPECT_EQ(game.CommentLines.size(), 2u);
}

TEST_F(LevelTextTest, CaptionNamesTheAuthorWhateverItsSource)
{
    struct Case {
        std::string File;
        bool Clipboard;
        std::string Text;
        std::string SourceName;
        std::string Caption;
    };
    const Case cases[] = {
        {"/a/b/HQ_12.xsb", false, "#####\n", "HQ_12.xsb",
         "Quaderon 3 - HQ_12.xsb - Author: Hedda Quaderling"},
        {"/a/b/zz.xsb", false, "#####\n", "zz.xsb", "Quaderon 3 - zz.xsb - Author: ???"},
        {"/a/b/hq.xsb", true, "#####\n", "Clipboard", "Quaderon 3 - Clipboard - Author: Clipboard"},
        {"/a/b/hq.xsb", true, "#####\nAuthor: Me\n", "Clipboard", "Quaderon 3 - Clipboard - Author: Me"},
        {"x.txt", false, "#####\nLimit: 5\nAuthor: Me\n", "x.txt",
         "Quaderon 3 - x.txt - Author: Me - Limit: 5"},
        {"x.txt", false, "#####\nLimit: 5\n", "x.txt", "Quaderon 3 - x.txt - Author: ??? - Limit: 5"},
    };
    for (const auto& c : cases) {
        game.ClipboardLevel = c.Clipboard ? 1 : 0;
        Load(c.Text, c.File);
        ReadLevel(game, 1);
        EXPECT_EQ(ui.Caption, c.Caption) << c.File;
        EXPECT_EQ(game.SourceName, c.SourceName) << c.File;
    }
    game.ClipboardLevel = 0;
    game.PlayerSuffix = " [Anna]";
    Load("#####\nAuthor: Me\n", "a.xsb");
    ReadLevel(game, 1);
    EXPECT_EQ(ui.Caption, "Quaderon 3 [Anna] - a.xsb - Author: Me");
}

std::vector<std::string> Rect(int width, int height)
{
    std::vector<std::string> rows(static_cast<std::size_t>(height), "#" + std::string(width - 2, ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(width), '#');
    return rows;
}

TEST_F(LevelTextTest, SizeModeParityAndCentring)
{
    struct Case {
        int Width, Height, SizeMode, Col, Row;
    };
    const Case cases[] = {
        {9, 9, 5, 5, 4},   {8, 8, 5, 5, 4},   {19, 17, 5, 0, 0},
        {20, 17, 0, 6, 4}, {19, 18, 0, 7, 3}, {33, 24, 0, 0, 0},
    };
    for (const auto& c : cases) {
        game.LevelRows = Rect(c.Width, c.Height);
        PlaceLevelRows(game);
        const std::string label = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        EXPECT_EQ(game.SizeMode, c.SizeMode) << label;
        EXPECT_EQ(game.MaxCol, c.SizeMode == 0 ? 32 : 18) << label;
        EXPECT_EQ(game.OddWidth, c.Width % 2) << label;
        EXPECT_EQ(game.OddHeight, c.Height % 2) << label;
        EXPECT_EQ(game.SourceBoard[ClassicShape.Idx(c.Col, c.Row)], cell::Wall) << label;
        EXPECT_EQ(game.SourceBoard[ClassicShape.Idx(c.Col + 1, c.Row + 1)], cell::Floor) << label;
        if (c.Col > 0) {
            EXPECT_EQ(game.SourceBoard[ClassicShape.Idx(c.Col - 1, c.Row)], cell::Floor)
                << label; // the fill around it
        }
        EXPECT_EQ(game.SourceBoard[ClassicShape.Idx(c.Col + c.Width - 1, c.Row + c.Height - 1)], cell::Wall)
            << label;
    }
    EXPECT_EQ(ui.Messages.size(), 0u);
}

TEST_F(LevelTextTest, OuterSquaresFillFollowsDisplayMode)
{
    game.LevelRows = {"###", "#@#", "###"};
    game.Anzeigeart = 1;
    PlaceLevelRows(game);
    EXPECT_EQ(game.SourceBoard[0], cell::Wall);
    game.Anzeigeart = 2;
    PlaceLevelRows(game);
    EXPECT_EQ(game.SourceBoard[0], cell::Floor);
    EXPECT_EQ(game.SourceBoard[ClassicShape.Idx(9, 8)], cell::Pusher);
}

// A full-width row with a goal marking where it came from.
std::string MarkedRow(int i)
{
    std::string row = "#" + std::string(31, ' ') + "#";
    row[static_cast<std::size_t>(1 + i % 31)] = '.';
    return row;
}

// A level the classic board would cut gets a board of its own size, a square of margin all round, and no
// warning; a cut that takes only blanks keeps the classic board and its warning.
TEST_F(LevelTextTest, OversizedLevelsOpenWholeOnABoardOfTheirOwn)
{
    struct Case {
        std::vector<std::string> Rows;
        BoardShape Shape;
        std::vector<int> Warnings; // with the option on
    };
    std::vector<std::string> rows26;
    for (int i = 0; i < 26; ++i)
        rows26.push_back(MarkedRow(i));
    const Case cases[] = {
        {{"#" + std::string(38, '.') + "#", "#@#"}, {42, 4}, {}},
        {rows26, {35, 28}, {}},
        {{"#@#" + std::string(40, ' '), "###"}, ClassicShape, {964}},
    };
    for (bool warn : {false, true}) {
        game.Prefs.Warnings = warn;
        for (const auto& c : cases) {
            ui.Messages.clear();
            game.LevelRows = c.Rows;
            PlaceLevelRows(game);
            const std::string label =
                std::to_string(c.Rows.size()) + " rows, warnings " + std::to_string(warn);
            EXPECT_EQ(game.SizeMode, 0) << label;
            EXPECT_EQ(game.Shape, c.Shape) << label;
            if (!c.Shape.Classic()) {
                EXPECT_EQ(game.MaxCol, c.Shape.Cols - 1) << label;
                EXPECT_EQ(game.MaxRow, c.Shape.Rows - 1) << label;
                // Every square of every row, one in from the corner.
                for (std::size_t k = 0; k < c.Rows.size(); ++k)
                    for (std::size_t j = 0; j < c.Rows[k].size(); ++j) {
                        std::uint8_t code = 0;
                        ASSERT_TRUE(CharToCell(c.Rows[k][j], code));
                        ASSERT_EQ(
                            game.SourceBoard[game.Idx(static_cast<int>(j) + 1, static_cast<int>(k) + 1)],
                            code)
                            << label << " row " << k << " column " << j;
                    }
            }
            std::vector<std::string> expected;
            if (warn)
                for (int id : c.Warnings)
                    expected.push_back(ui.LoadText(id));
            EXPECT_EQ(ui.Messages, expected) << label;
        }
    }
}

TEST_F(LevelTextTest, JunkInputNeverCrashes)
{
    using namespace std::string_literals;
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    std::string thousandRows;
    for (int i = 0; i < 1000; ++i)
        thousandRows += "# $.#\r\n";
    struct Case {
        std::string Name;
        std::string Text;
        std::size_t Rows;
        int LevelCount;
        int SizeMode;
    };
    const Case cases[] = {
        {"binary bytes", binary + binary, 0, 1, 5},
        {"NULs", "###\0#\r\n#@$.#\0\r\n\0\0\0"s, 0, 1, 5},
        {"NUL row then level", "#\0#\n\n###\n#@#\n###\n"s, 3, 1, 5},
        {"huge line", std::string(100000, '#') + "\r\n#@$.#\r\n", 2, 1, 0},
        {"1000 rows", thousandRows, 1000, 1, 0},
        {"no board rows", "hello\r\nworld\r\n", 0, 1, 5},
        {"only #", "#", 1, 1, 5},
        {"empty", "", 0, 0, 5},
        {"CR only", "#####\r#@$.#\r#####\r", 3, 1, 5},
    };
    game.Prefs.Warnings = true;
    for (const auto& c : cases) {
        Load(c.Text);
        for (int n : {1, 2, 0, -5, 1000000}) {
            ReadLevel(game, n);
            PlaceLevelRows(game);
        }
        Read(1);
        EXPECT_EQ(game.LevelRows.size(), c.Rows) << c.Name;
        EXPECT_EQ(game.LevelCount, c.LevelCount) << c.Name;
        EXPECT_EQ(game.SizeMode, c.SizeMode) << c.Name;
        StartFileLevel(game);
        EXPECT_EQ(Count(cell::PusherBit), 1) << c.Name;
        EXPECT_TRUE(game.Board[ClassicShape.Idx(game.PusherCol, game.PusherRow)] & cell::PusherBit) << c.Name;
    }
}

TEST_F(LevelTextTest, StartFileLevelMakesTheLevelCurrent)
{
    Load("#######\n#@ $ .#\n# $. *#\n#######\nComment:\nboxorder 2 1 3\ngoalorder 1 3 2\nComment-End:\n");
    game.LevelNumber = 7;
    game.MoveCount = 3;
    game.PushCount = 1;
    game.MoveHistory = "rRl";
    game.BookmarkTop = 2;
    game.SolvedState = 1;
    game.Orientation = 2;
    game.KeptElapsedMs = 5000;
    ui.Now = 60000;
    game.Commands.SetEnabled(Control::mnuNxtLevel, false);
    game.Commands.SetEnabled(Control::tbnToStandard, false);
    game.TouchedSquares.fill(1);
    game.RestartRunning = 1; // as when the level is restarted
    Read(1);
    StartFileLevel(game);
    game.RestartRunning = 0;

    EXPECT_EQ(game.LevelNumber, 0);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.PushCount, 0);
    EXPECT_EQ(game.MoveHistory, "rRl"); // kept for redo after a restart
    EXPECT_TRUE(game.Commands.Enabled(Control::Redo1));
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuUndo));
    EXPECT_EQ(ui.MoveCounter, "0 moves");
    EXPECT_EQ(game.BookmarkTop, 0);
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_EQ(game.Orientation, 0);
    EXPECT_EQ(game.LevelStartMs, 55000);
    EXPECT_EQ(game.KeptElapsedMs, -1);
    EXPECT_EQ(game.CollectionMode, 1);
    EXPECT_EQ(game.HistoryUnchanged, 1);
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuNxtLevel));
    EXPECT_TRUE(game.Commands.Enabled(Control::tbnToStandard));
    EXPECT_EQ(game.TouchedSquares[ClassicShape.Idx(0, 0)], 0);
    for (int i = 0; i < ClassicShape.Cells(); ++i) {
        if (game.SourceBoard[i] != cell::Floor && game.SourceBoard[i] != cell::Wall) {
            ASSERT_EQ(game.Board[i], game.SourceBoard[i]) << "square " << i;
        }
    }
    EXPECT_EQ(game.StartBoard, game.Board);
    EXPECT_EQ(game.WallStyle, (3 + 1) % 6); // three boxes, no colour line
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 1);

    // Level of 7 x 4 at (6, 6): boxes at (9,7), (8,8), (11,8); goals (11,7), (9,8), (11,8).
    EXPECT_EQ(game.TagsActive, 1);
    EXPECT_EQ(game.TagsMustMatch, 1);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(9, 7)], 2);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(8, 8)], 1);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(11, 8)], 3);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(11, 7)], 1);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(9, 8)], 3);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(11, 8)], 2);
    EXPECT_EQ(game.PusherCol, 7);
    EXPECT_EQ(game.PusherRow, 7);

    // A colour line wins; without numbered levels the order lines give no tags.
    Load("#####\n#@$.#\n#####\nComment:\ncolor red\nboxorder 1\ngoalorder 1\nComment-End:\n");
    game.NumberedLevels = 0;
    Read(1);
    StartFileLevel(game);
    EXPECT_EQ(game.WallStyle, 3);
    EXPECT_EQ(game.TagsActive, 0);
    EXPECT_EQ(game.TagsMustMatch, 0);

    // Without a colour line and without colours for outside levels the walls are aqua.
    Load("#####\n#@$.#\n#####\n");
    game.ExternColor = false;
    Read(1);
    StartFileLevel(game);
    EXPECT_EQ(game.WallStyle, 5);
}

// Level files as people write them: with a byte-order mark, old Mac line ends, tab-indented rows, titles
// and authors in Windows-1252 or in UTF-8.
TEST_F(LevelTextTest, ReadsTextAsPeopleWriteIt)
{
    struct Case {
        const char* Name;
        std::string Text;
        Lines Rows;
        std::string Title;
        std::string Author;
    };
    const Case cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF#####\r\n#@$.#\r\n#####\r\n", {"#####", "#@$.#", "#####"}, "", ""},
        {"CR only", "#####\r#@$.#\r#####\rTitle: Mac\r", {"#####", "#@$.#", "#####"}, "Mac", ""},
        {"tabs", "\t#####\n\t#@$.#\n\t#####\n", {"        #####", "        #@$.#", "        #####"}, "", ""},
        {"Windows-1252",
         "#####\n#@$.#\n#####\nTitle: Caf\xe9 \x80 5\nAuthor: J\xfcrgen M\xf6ller\n",
         {"#####", "#@$.#", "#####"},
         "Caf\xc3\xa9 \xe2\x82\xac 5",
         "J\xc3\xbcrgen M\xc3\xb6ller"},
        {"UTF-8 stays",
         "#####\n#@$.#\n#####\nTitle: Caf\xc3\xa9\nAuthor: J\xc3\xbcrgen\n",
         {"#####", "#@$.#", "#####"},
         "Caf\xc3\xa9",
         "J\xc3\xbcrgen"},
        {"apostrophe title",
         "'Sch\xf6n\n#####\n#@$.#\n#####\n",
         {"#####", "#@$.#", "#####"},
         "'Sch\xc3\xb6n",
         ""},
    };
    for (const auto& c : cases) {
        Load(c.Text);
        Read(1);
        EXPECT_EQ(game.LevelRows, c.Rows) << c.Name;
        EXPECT_EQ(game.LevelTitle, c.Title) << c.Name;
        EXPECT_EQ(game.LevelAuthor, c.Author) << c.Name;
        int boxes = 0, goals = 0;
        for (auto code : game.SourceBoard) {
            boxes += code == cell::Box;
            goals += code == cell::Goal;
        }
        EXPECT_EQ(boxes, 1) << c.Name;
        EXPECT_EQ(goals, 1) << c.Name;
    }
    // Comment lines are shown as well.
    Load("#####\n#@$.#\n#####\nComment:\nGr\xfc\xdf"
         "e\nComment-End:\n");
    Read(1);
    EXPECT_EQ(game.CommentLines, Lines{"Gr\xc3\xbc\xc3\x9f"
                                       "e"});
}

// A board beyond the largest size is refused with its size and the limit; everything up to it opens whole,
// and a cut that takes only blanks away is no cut.
TEST_F(LevelTextTest, TooLargeLevelIsRefusedWithItsSize)
{
    struct Case {
        const char* Name;
        Lines Text;
        bool Fits;
        std::string Size;
    };
    Lines tall;
    for (int i = 0; i < 30; ++i)
        tall.push_back("#  #");
    tall[0] = "#@$#";
    tall[29] = "#. #";
    // A board of cols x rows: a wall all round, the pusher, a box and a goal inside.
    const auto walledBoard = [](std::size_t cols, std::size_t rows) {
        Lines board(rows, "#" + std::string(cols - 2, ' ') + "#");
        board.front() = board.back() = std::string(cols, '#');
        board[1].replace(1, 3, "@$.");
        return board;
    };
    Lines trailingBlanks = walledBoard(33, 5);
    trailingBlanks[2] += "    ";
    Lines tallest;
    for (int i = 0; i < 129; ++i)
        tallest.push_back("#");
    tallest[5] = "#@$.#";
    const Case cases[] = {
        {"box beyond column 33",
         {"#" + std::string(36, ' ') + "$#", "#@" + std::string(35, ' ') + ".#"},
         true,
         ""},
        {"30 rows", tall, true, ""},
        {"35 x 6, walls at the cut", walledBoard(35, 6), true, ""},
        {"34 x 25", walledBoard(34, 25), true, ""},
        {"33 x 26", walledBoard(33, 26), true, ""},
        {"wide walls only", {std::string(40, '#'), "#@$.#", "#####"}, true, ""},
        {"128 x 128", walledBoard(128, 128), true, ""},
        {"129 x 1", {std::string(129, '#')}, false, "129 x 1"},
        {"129 x 3", walledBoard(129, 3), false, "129 x 3"},
        {"5 x 129", tallest, false, "5 x 129"},
        {"33 x 25", walledBoard(33, 25), true, ""},
        {"blanks beyond column 33", trailingBlanks, true, ""},
        {"fits", {"#####", "#@$.#", "#####"}, true, ""},
    };
    for (const auto& c : cases) {
        ui.Messages.clear();
        Lines lines = {"Some collection", ""};
        lines.insert(lines.end(), c.Text.begin(), c.Text.end());
        game.LevelTitle = "before";
        game.LevelCount = 7;
        EXPECT_EQ(LevelFitsBoard(game, lines, 1), c.Fits) << c.Name;
        EXPECT_EQ(game.LevelTitle, "before") << c.Name;
        EXPECT_EQ(game.LevelCount, 7) << c.Name;
        if (c.Fits) {
            EXPECT_TRUE(ui.Messages.empty()) << c.Name;
        } else {
            ASSERT_EQ(ui.Messages.size(), 1u) << c.Name;
            EXPECT_NE(ui.Messages[0].find(c.Size), std::string::npos) << ui.Messages[0];
            EXPECT_NE(ui.Messages[0].find("(max. 128 x 128)"), std::string::npos) << ui.Messages[0];
        }
    }
}

// A level whose walls leave the pusher a way to the edge of the board (a gap, or rows shifted by a tab)
// still opens, with a warning; a closed one, boxes and all, opens without one.
TEST_F(LevelTextTest, ALevelThatDoesNotCloseThePusherInOpensWithAWarning)
{
    const struct {
        const char* Name;
        std::string Text;
        bool Open;
    } cases[] = {
        {"closed", "#####\n#@$.#\n#####\n", false},
        {"closed with a box in the wall line", "######\n#@ $.#\n######\n", false},
        {"gap in the right wall", "#####\n#@$. \n#####\n", true},
        {"tab inside a row moves its wall", "#######\n#\t@$.#\n#######\n", true},
        {"tab that keeps the walls in line", "\t########\n\t#@$.   #\n\t########\n", false},
        {"reachable only past a box", "######\n#@$  .\n######\n", true},
    };
    for (const auto& c : cases) {
        ui.Messages.clear();
        game.FileLines = SplitLines(c.Text);
        ReadLevel(game, 1);
        PlaceLevelRows(game);
        StartFileLevel(game);
        const bool warned =
            std::find(ui.Messages.begin(), ui.Messages.end(), ui.LoadText(887)) != ui.Messages.end();
        EXPECT_EQ(warned, c.Open) << c.Name;
        // The level plays either way.
        EXPECT_EQ(game.LevelNumber, 0) << c.Name;
    }
}

} // namespace
} // namespace quaderon
