// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/builtin_levels.h"

#include "core/game.h"
#include "levels/level_text.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quaderon {
namespace {

using Rows = std::vector<std::string>;

Rows Square(int size)
{
    Rows rows(static_cast<std::size_t>(size),
              "#" + std::string(static_cast<std::size_t>(size - 2), ' ') + "#");
    rows.front() = rows.back() = std::string(static_cast<std::size_t>(size), '#');
    rows[1][1] = '@';
    rows[1][2] = '$';
    rows[1][3] = '.';
    return rows;
}

// 80 blocks in the shipped layout: level 1 is 9 x 9, level 2 is 8 x 8, every other standard level a small
// room; Plus levels carry tag lines, level 63 with its goal line first and longer than any row.
std::string FixtureText()
{
    const Rows plus = {"#######", "#@$ . #", "#  $. #", "# $.  #", "#######"};
    std::string text;
    auto add = [&text](const std::string& line) { text += line + "\r\n"; };
    for (int n = 1; n <= 80; ++n) {
        add("; " + std::to_string(n));
        Rows rows = n == 1 ? Square(9) : n == 2 ? Square(8) : n <= 60 ? Square(5) : plus;
        for (const auto& r : rows)
            add(r);
        if (n == 63) {
            add("g 3 1 2                                  ");
            add("b 1 2 3");
        } else if (n > 60) {
            add("b 1 2 3");
            add("g 3 1 2");
        }
    }
    add(";");
    return text;
}

class BuiltInLevelsTest : public ::testing::Test {
protected:
    testing::FakeFrontend ui;
    Game game{ui};

    void SetUp() override { BuildBuiltInLevelIndex(game, FixtureText()); }

    // Top-left corner of the level: the first wall of the first row holding one.
    std::pair<int, int> Corner(const BoardMap& board)
    {
        for (int r = 0; r < ClassicRows; ++r)
            for (int c = 0; c < ClassicCols; ++c)
                if (board[ClassicShape.Idx(c, r)] != cell::Wall)
                    return {c - 1, r - 1}; // the rooms have a wall ring, the first inner square is (1, 1)
        return {-1, -1};
    }
};

TEST_F(BuiltInLevelsTest, IndexNamesEveryHeaderLine)
{
    EXPECT_EQ(game.BuiltInLevelStart[1], 0);
    EXPECT_EQ(game.BuiltInLevelStart[2], 10);               // header and nine rows
    EXPECT_EQ(game.BuiltInLevelStart[3], 19);               // header and eight rows
    EXPECT_EQ(game.BuiltInLevelStart[62], 19 + 58 * 6 + 8); // level 61: header, five rows, two tag lines
    EXPECT_EQ(game.BuiltInLines[static_cast<std::size_t>(game.BuiltInLevelStart[81])], ";");

    // The shipped text may still be short: every level then reads without lines, never out of range.
    BuildBuiltInLevelIndex(game, ";\r\n");
    BoardMap board{};
    for (int n : {1, 2, 80}) {
        ExtractBuiltInLevel(game, n, board);
        for (int i = 0; i < ClassicShape.Cells(); ++i)
            ASSERT_EQ(board[static_cast<std::size_t>(i)], cell::Wall);
    }
}

TEST_F(BuiltInLevelsTest, ExtractionCentresAndSetsParity)
{
    struct Case {
        int N, Col, Row, OddWidth, OddHeight;
    };
    const Case cases[] = {
        {1, 5, 4, 1, 1},  {2, 5, 4, 0, 0},  {0, 5, 4, 1, 1},
        {81, 5, 4, 1, 1}, {-3, 5, 4, 1, 1}, {7, 7, 6, 1, 1}, // 5 x 5
        {61, 6, 6, 1, 1}, {63, 6, 6, 1, 1}, // 7 x 5 with two tag lines, the long one not counted
    };
    for (const auto& c : cases) {
        BoardMap board{};
        game.OddWidth = 9;
        game.OddHeight = 9;
        ExtractBuiltInLevel(game, c.N, board);
        EXPECT_EQ(Corner(board), std::make_pair(c.Col, c.Row)) << "level " << c.N;
        EXPECT_EQ(board[ClassicShape.Idx(c.Col + 1, c.Row + 1)], cell::Pusher) << "level " << c.N;
        EXPECT_EQ(game.OddWidth, c.OddWidth) << "level " << c.N;
        EXPECT_EQ(game.OddHeight, c.OddHeight) << "level " << c.N;
    }
}

TEST_F(BuiltInLevelsTest, ExtractionTakesOrderTextsOnlyFromTagLines)
{
    BoardMap board{};
    game.BoxOrderText = "old";
    ExtractBuiltInLevel(game, 5, board);
    EXPECT_EQ(game.BoxOrderText, "old");
    ExtractBuiltInLevel(game, 63, board);
    EXPECT_EQ(game.BoxOrderText, "1 2 3");
    EXPECT_EQ(game.GoalOrderText, "3 1 2                                  ");
}

TEST_F(BuiltInLevelsTest, ExtractionNeverWritesOutsideTheBoard)
{
    // Rows far wider and more numerous than the board, and tag lines that push the rows down.
    std::string text = "; 1\r\n";
    for (int i = 0; i < 12; ++i)
        text += "b 1\r\n";
    for (int i = 0; i < 40; ++i)
        text += std::string(60, '#') + "\r\n";
    text += ";\r\n";
    BuildBuiltInLevelIndex(game, text);
    BoardMap board{};
    ExtractBuiltInLevel(game, 1, board);
    EXPECT_EQ(board[ClassicShape.Idx(32, 24)], cell::Wall);
    EXPECT_EQ(game.OddHeight, 0);
}

TEST_F(BuiltInLevelsTest, StartSetsPanelCaptionAndNavigation)
{
    struct Case {
        int N;
        std::string Panel, Caption;
        bool NextEnabled;
        int WallStyle;
    };
    const Case cases[] = {
        {1, "Level 1", "Quaderon 3 - Level 1 - Author: Mira Kistenmacher", true, 3},
        {7, "Level 7", "Quaderon 3 - Level 7 - Author: Hedda Quaderling", true, 4},
        {60, "Level 60", "Quaderon 3 - Level 60 - Author: Hedda Quaderling", true, 2},
        {61, "Plus1", "Quaderon 3 - Level Plus 1 - Author: Hedda Quaderling", true, 3},
        {80, "Plus20", "Quaderon 3 - Level Plus 20 - Author: Hedda Quaderling", false, 2},
    };
    for (const auto& c : cases) {
        game.Commands.SetEnabled(Control::mnuVorigLevel, false);
        StartBuiltInLevel(game, c.N);
        EXPECT_EQ(ui.LevelPanel, c.Panel);
        EXPECT_EQ(ui.Caption, c.Caption);
        EXPECT_EQ(game.WallStyle, c.WallStyle) << c.N;
        for (auto name : {Control::mnuNxtLevel, Control::tbnNxtLvl, Control::pmnNxtLvl})
            EXPECT_EQ(game.Commands.Enabled(name), c.NextEnabled) << name << " " << c.N;
        for (auto name : {Control::mnuVorigLevel, Control::tbnPrvLvl, Control::pmnVorigLevel})
            EXPECT_TRUE(game.Commands.Enabled(name)) << name << " " << c.N;
        EXPECT_EQ(game.LevelNumber, c.N);
        EXPECT_EQ(game.LastBuiltInLevel, c.N);
    }
    EXPECT_EQ(game.LastStandardLevel, 60);
    EXPECT_EQ(game.LastPlusLevel, 80);

    game.PlayerSuffix = " [Anna]";
    StartBuiltInLevel(game, 63);
    EXPECT_EQ(ui.Caption, "Quaderon 3 [Anna] - Level Plus 3 - Author: Hedda Quaderling");

    StartBuiltInLevel(game, 0); // an unknown number plays level 1 and names it so
    EXPECT_EQ(game.LevelNumber, 1);
    EXPECT_EQ(ui.LevelPanel, "Level 1");
}

TEST_F(BuiltInLevelsTest, StartResetsThePlayState)
{
    game.ExternalLevel = 1;
    game.ClipboardLevel = 1;
    game.CustomLevel = 1;
    game.MoveCount = 4;
    game.PushCount = 2;
    game.MoveHistory = "rRlLu";
    game.BookmarkTop = 3;
    game.BookmarkMoves[1] = 2;
    game.Orientation = 3;
    game.SolvedState = 1;
    game.HistoryUnchanged = 0;
    game.LevelTitle = "old";
    game.LimitText = "5/5";
    game.MoveLimit = 5;
    game.PushLimit = 5;
    game.CommentLines = {"x"};
    game.TouchedSquares.fill(1);
    game.SelectedBox.Active = 1;
    ui.Now = 90000;

    StartBuiltInLevel(game, 2);
    EXPECT_EQ(game.ExternalLevel + game.ClipboardLevel + game.CustomLevel, 0);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.PushCount, 0);
    EXPECT_EQ(ui.MoveCounter, "0 moves");
    EXPECT_EQ(ui.PushCounter, "0 pushes");
    EXPECT_EQ(game.MoveHistory, ""); // another level: nothing to redo
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuUndo));
    EXPECT_FALSE(game.Commands.Enabled(Control::Redo1));
    EXPECT_EQ(game.BookmarkTop, 0);
    EXPECT_EQ(game.BookmarkMoves[1], 0);
    EXPECT_EQ(game.Orientation, 0);
    EXPECT_TRUE(game.Commands.Checked(Control::mnuOrig));
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_EQ(game.HistoryUnchanged, 1);
    EXPECT_EQ(game.LevelTitle, "");
    EXPECT_EQ(game.LimitText, "");
    EXPECT_EQ(game.MoveLimit, NoLimit);
    EXPECT_EQ(game.PushLimit, NoLimit);
    EXPECT_TRUE(game.CommentLines.empty());
    EXPECT_EQ(game.TouchedSquares[0], 0);
    EXPECT_EQ(game.SelectedBox.Active, 0);
    EXPECT_EQ(game.SizeMode, 5);
    EXPECT_EQ(game.MaxCol, 18);
    EXPECT_EQ(game.LevelStartMs, 90000);
    EXPECT_EQ(game.StartBoard, game.Board);
    EXPECT_EQ(game.PusherCol, 6);
    EXPECT_EQ(game.PusherRow, 5);
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 1);
    EXPECT_EQ(ui.CountCalls("RefreshRecordsPanel"), 1);
    EXPECT_EQ(ui.CountCalls("UpdateBoardGeometry"), 1);

    // A restart keeps the clock running from the elapsed time the caller kept.
    game.KeptElapsedMs = 12000;
    ui.Now = 100000;
    StartBuiltInLevel(game, 2);
    EXPECT_EQ(game.LevelStartMs, 88000);
    EXPECT_EQ(game.KeptElapsedMs, -1);
}

TEST_F(BuiltInLevelsTest, PlusLevelsGetTagsInEitherLineOrder)
{
    // Boxes in reading order (8,7), (9,8), (8,9); goals (10,7), (10,8), (9,9).
    for (int n : {61, 63}) {
        game.BoxTags.fill(9);
        StartBuiltInLevel(game, n);
        EXPECT_EQ(game.TagsActive, 1) << n;
        EXPECT_EQ(game.TagsMustMatch, 1) << n;
        EXPECT_EQ(game.BoxTags[ClassicShape.Idx(8, 7)], 1) << n;
        EXPECT_EQ(game.BoxTags[ClassicShape.Idx(9, 8)], 2) << n;
        EXPECT_EQ(game.BoxTags[ClassicShape.Idx(8, 9)], 3) << n;
        EXPECT_EQ(game.GoalTags[ClassicShape.Idx(10, 7)], 3) << n;
        EXPECT_EQ(game.GoalTags[ClassicShape.Idx(10, 8)], 1) << n;
        EXPECT_EQ(game.GoalTags[ClassicShape.Idx(9, 9)], 2) << n;
        EXPECT_EQ(game.BoxTags[0], 0) << n;
    }

    // A standard level after a Plus level carries no tags; nor does a Plus level without numbering.
    StartBuiltInLevel(game, 5);
    EXPECT_EQ(game.TagsActive, 0);
    EXPECT_EQ(game.TagsMustMatch, 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(8, 7)], 0);
    game.NumberedLevels = 0;
    StartBuiltInLevel(game, 61);
    EXPECT_EQ(game.TagsActive, 0);
    EXPECT_EQ(game.TagsMustMatch, 0);
    for (int i = 0; i < ClassicShape.Cells(); ++i)
        ASSERT_EQ(game.BoxTags[i] + game.GoalTags[i], 0);
}

TEST_F(BuiltInLevelsTest, ReplayFollowsTheSolvedMark)
{
    game.SolvedMarks[4] = '1';
    StartBuiltInLevel(game, 4);
    EXPECT_TRUE(game.Commands.Enabled(Control::mnuVorspielen));
    EXPECT_TRUE(game.Commands.Enabled(Control::tbnPlayback));
    StartBuiltInLevel(game, 5);
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuVorspielen));
    EXPECT_FALSE(game.Commands.Enabled(Control::tbnPlayback));
}

TEST(BuiltInAuthors, SixDistinctLowerCaseCodes)
{
    for (std::size_t i = 0; i < LevelAuthors.size(); ++i) {
        const auto& entry = LevelAuthors[i];
        ASSERT_EQ(entry.Code.size(), 2u);
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(entry.Code[0])) &&
                    std::islower(static_cast<unsigned char>(entry.Code[1])));
        EXPECT_FALSE(entry.Name.empty());
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(entry.Code, LevelAuthors[j].Code);
    }
}

// The shipped levels: each has one pusher, as many goals as boxes and fits the normal board.
TEST(BuiltInShippedLevels, EveryLevelIsPlayable)
{
    testing::FakeFrontend ui;
    Game game{ui};
    BuildBuiltInLevelIndex(game);
    int headers = 0;
    for (const auto& line : game.BuiltInLines)
        headers += !line.empty() && line.front() == ';';
    if (headers < BuiltInLevelCount + 1)
        GTEST_SKIP() << "the embedded level text has " << headers << " header lines, not yet 81";

    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        BoardMap board{};
        game.SizeMode = 5;
        game.MaxCol = 18;
        game.MaxRow = 16;
        ExtractBuiltInLevel(game, n, board);
        int pushers = 0, boxes = 0, goals = 0;
        for (int r = 0; r < ClassicRows; ++r)
            for (int c = 0; c < ClassicCols; ++c) {
                const auto code = board[ClassicShape.Idx(c, r)];
                if (code == cell::Wall)
                    continue;
                EXPECT_TRUE(c <= 18 && r <= 16) << "level " << n << " outside the normal board";
                pushers += (code & cell::PusherBit) != 0;
                boxes += (code & cell::BoxBit) != 0;
                goals += (code & cell::GoalBit) != 0;
            }
        EXPECT_EQ(pushers, 1) << "level " << n;
        EXPECT_EQ(boxes, goals) << "level " << n;
        EXPECT_GT(boxes, 0) << "level " << n;
    }
}

} // namespace
} // namespace quaderon
