// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/navigation.h"
#include "support/game_fixture.h"

namespace quaderon::testing {
namespace {

TEST(MapLetter, SwapsThePairsOfEachOrientationAndNothingElse)
{
    const std::string letters = "lurdLURD*x";
    const std::string expected[4] = {"lurdLURD*x", "ruldRULD*x", "ldruLDRU*x", "rdluRDLU*x"};
    for (std::uint8_t o = 0; o < 4; ++o) {
        std::string mapped;
        for (char c : letters)
            mapped += MapLetter(o, c);
        EXPECT_EQ(mapped, expected[o]) << int(o);
        std::string back;
        for (char c : mapped)
            back += MapLetter(o, c);
        EXPECT_EQ(back, letters) << "its own inverse, orientation " << int(o);
    }
}

// Odd width keeps the middle column in place; even width moves every column.
TEST(BoardTransforms, MirrorAxisDependsOnTheParity)
{
    BoardMap board{};
    board.fill(cell::Wall);
    // A level 5 wide centred on the normal board starts at column 7: columns 7..11, middle 9.
    for (int c = 7; c <= 11; ++c)
        board[ClassicShape.Idx(c, 3)] = cell::Floor;
    board[ClassicShape.Idx(9, 3)] = cell::Pusher;
    board[ClassicShape.Idx(7, 3)] = cell::Box;
    MirrorColumns(board, ClassicShape, 18, 16, true);
    EXPECT_EQ(board[ClassicShape.Idx(9, 3)], cell::Pusher);
    EXPECT_EQ(board[ClassicShape.Idx(11, 3)], cell::Box);
    EXPECT_EQ(board[ClassicShape.Idx(7, 3)], cell::Floor);

    // Even width 4 at columns 7..10: the axis lies between columns 8 and 9 (w = 17).
    board.fill(cell::Wall);
    for (int c = 7; c <= 10; ++c)
        board[ClassicShape.Idx(c, 3)] = cell::Floor;
    board[ClassicShape.Idx(7, 3)] = cell::Box;
    board[ClassicShape.Idx(8, 3)] = cell::Pusher;
    MirrorColumns(board, ClassicShape, 18, 16, false);
    EXPECT_EQ(board[ClassicShape.Idx(10, 3)], cell::Box);
    EXPECT_EQ(board[ClassicShape.Idx(9, 3)], cell::Pusher);
    EXPECT_EQ(board[ClassicShape.Idx(7, 3)], cell::Floor);
    EXPECT_EQ(board[ClassicShape.Idx(8, 3)], cell::Floor);
}

TEST(BoardTransforms, FlipRowsSwapsWholeRowsAboutTheCentre)
{
    BoardMap board{};
    board.fill(cell::Wall);
    board[ClassicShape.Idx(0, 0)] = cell::Box;
    board[ClassicShape.Idx(32, 1)] = cell::Goal;
    FlipRows(board, ClassicShape, 16, true); // rows 0..16 mirrored about row 8
    EXPECT_EQ(board[ClassicShape.Idx(0, 16)], cell::Box);
    EXPECT_EQ(board[ClassicShape.Idx(32, 15)], cell::Goal);
    EXPECT_EQ(board[ClassicShape.Idx(0, 0)], cell::Wall);
    board.fill(cell::Wall);
    board[ClassicShape.Idx(3, 0)] = cell::Box;
    FlipRows(board, ClassicShape, 16, false); // even height: rows 0..15
    EXPECT_EQ(board[ClassicShape.Idx(3, 15)], cell::Box);
}

// Orientation commands restart a built-in level, so they run on a small level set of their own.
const char* const Levels = "; one\r\n"
                           "#######\r\n"
                           "#.  @ #\r\n"
                           "#  $  #\r\n"
                           "# $   #\r\n"
                           "#.    #\r\n"
                           "#######\r\n"
                           ";\r\n";

class OrientationTest : public GameTest {
protected:
    void SetUp() override
    {
        BuildBuiltInLevelIndex(game, Levels);
        game.LevelNumber = 1;
        StartBuiltInLevel(game, 1);
        start = game.Board;
    }
    BoardMap start{};
};

TEST_F(OrientationTest, MirrorTwiceGivesTheSameBoardAndOriginalRestoresIt)
{
    SetOrientation(game, 1);
    const auto mirrored = game.Board;
    EXPECT_NE(mirrored, start);
    EXPECT_EQ(game.Orientation, 1);
    EXPECT_TRUE(game.Commands.Checked(Control::pmnMirror));
    EXPECT_TRUE(game.Commands.Checked(Control::mnuMirror));
    EXPECT_TRUE(game.Commands.Visible(Control::mnuOrientation));
    SetOrientation(game, 1);
    EXPECT_EQ(game.Board, mirrored);
    SetOrientation(game, 0);
    EXPECT_EQ(game.Board, start);
    EXPECT_FALSE(game.Commands.Visible(Control::mnuOrientation));
    EXPECT_TRUE(game.Commands.Checked(Control::pmnOrig));
}

TEST_F(OrientationTest, TurnIsFlipThenMirror)
{
    SetOrientation(game, 3);
    auto expected = start;
    FlipRows(expected, ClassicShape, game.MaxRow, game.OddHeight);
    MirrorColumns(expected, ClassicShape, game.MaxCol, game.OddHeight ? game.MaxRow : game.MaxRow - 1,
                  game.OddWidth);
    EXPECT_EQ(game.Board, expected);
    // The pusher was found on its new square.
    EXPECT_EQ(game.Board[ClassicShape.Idx(game.PusherCol, game.PusherRow)] & cell::PusherBit,
              cell::PusherBit);
}

TEST_F(OrientationTest, UpsideDownRestartsAndRedoReplaysWithUpAndDownExchanged)
{
    Play("lldd");
    ASSERT_EQ(game.MoveCount, 4);
    const std::string history = game.MoveHistory;
    SetOrientation(game, 2);
    EXPECT_EQ(game.MoveCount, 0);
    EXPECT_EQ(game.MoveHistory, history);
    const int col = game.PusherCol, row = game.PusherRow;
    while (game.MoveCount < 4)
        RedoStep(game);
    EXPECT_EQ(game.PusherCol, col - 2);
    EXPECT_EQ(game.PusherRow, row - 2); // down on the level is up on screen
    EXPECT_EQ(game.MoveHistory, history);
}

TEST_F(OrientationTest, SolutionFoundMirroredIsStoredUntransformedAndSolvesTheOriginal)
{
    const std::string solution = "ddlLulDrrruLLdlU";
    SetOrientation(game, 1);
    for (char c : solution)
        Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(MapLetter(1, c)))));
    ASSERT_EQ(game.SolvedState, 1);
    EXPECT_EQ(game.MoveHistory, solution);

    // The stored letters replay on the untransformed level.
    const std::string stored = game.MoveHistory;
    game.SolvedState = 0;
    StartBuiltInLevel(game, 1);
    ASSERT_EQ(game.Orientation, 0);
    Play(stored);
    EXPECT_EQ(game.SolvedState, 1);
}

TEST_F(OrientationTest, RestartKeepsTheTurnedStart)
{
    SetOrientation(game, 3);
    const auto turned = game.Board;
    Play("rr");
    RestartLevel(game);
    EXPECT_EQ(game.Orientation, 3);
    EXPECT_EQ(game.Board, turned);
    EXPECT_EQ(game.MoveCount, 0);
}

// Levels restarted by undoing their steps (clipboard text, an unsaved editor level) come back to the
// transformed start, never flipped a second time.
TEST_F(OrientationTest, ClipboardLevelKeepsItsOrientationThroughRestartsAndCommands)
{
    ImportLevelsFromClipboard(game, "#######\n#.  @ #\n#  $  #\n# $   #\n#.    #\n#######\n");
    ASSERT_EQ(game.ClipboardLevel, 1);
    const auto untransformed = game.Board;
    for (std::uint8_t o = 1; o <= 3; ++o) {
        SCOPED_TRACE(int(o));
        SetOrientation(game, o);
        const auto transformed = game.Board;
        EXPECT_NE(transformed, untransformed);
        for (char c : std::string("lldd"))
            Step(game, MapLetter(o, c)); // the same steps of the level, as keys on the turned board
        ASSERT_EQ(game.MoveHistory, "lldD");
        RestartLevel(game);
        EXPECT_EQ(game.Orientation, o);
        EXPECT_EQ(game.Board, transformed);
        EXPECT_EQ(game.MoveCount, 0);
        SetOrientation(game, o); // the same command again: the same board
        EXPECT_EQ(game.Board, transformed);
        // The redo tail is stored untransformed and replays on the transformed board.
        for (int i = 0; i < 4; ++i)
            RedoStep(game);
        EXPECT_EQ(game.MoveCount, 4);
        EXPECT_EQ(game.PushCount, 1);
        EXPECT_EQ(game.MoveHistory, "lldD");
        SetOrientation(game, 0);
        EXPECT_EQ(game.Board, untransformed);
        EXPECT_TRUE(game.Commands.Checked(Control::mnuOrig));
    }
}

// Numbered boxes and goals turn with the board: a numbered level stays solvable in every orientation.
TEST(NumberedOrientation, TagsFollowEveryTransformAndTheStoredSolutionReplays)
{
    // Sixty plain levels, then the numbered one as the first of the numbered set.
    const std::string plain(Levels, std::string_view(Levels).size() - 3); // without the closing ";"
    std::string numbered;
    for (int i = 0; i < StandardLevelCount; ++i)
        numbered += plain;
    numbered += "; numbered\r\n"
                "#######\r\n#.  @ #\r\n#  $  #\r\n# $   #\r\n#.    #\r\n#######\r\n"
                "b 1 2\r\ng 1 2\r\n;\r\n";
    // Box 1 (upper) belongs on goal 1 (upper), box 2 on goal 2.
    const std::string solution = "ddlLulDrrruLLdlU";
    for (std::uint8_t o = 0; o <= 3; ++o) {
        SCOPED_TRACE(int(o));
        FakeFrontend ui;
        Game game(ui);
        BuildBuiltInLevelIndex(game, numbered);
        game.LevelNumber = 61;
        StartBuiltInLevel(game, 61);
        ASSERT_EQ(game.TagsMustMatch, 1);
        SetOrientation(game, o);
        for (int i = 0; i < static_cast<int>(game.Board.size()); ++i) {
            const bool boxed = (game.Board[i] & cell::BoxBit) && game.Board[i] < cell::Wall;
            EXPECT_EQ(boxed, game.BoxTags[i] != 0) << "box tag off its box at " << i;
            const bool goal = (game.Board[i] & cell::GoalBit) && game.Board[i] < cell::Wall;
            EXPECT_EQ(goal, game.GoalTags[i] != 0) << "goal tag off its goal at " << i;
        }
        for (char c : solution)
            Step(game, static_cast<char>(std::tolower(static_cast<unsigned char>(MapLetter(o, c)))));
        EXPECT_EQ(game.SolvedState, 1);
        EXPECT_EQ(game.MoveHistory, solution);
    }
}

} // namespace
} // namespace quaderon::testing
