// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/undo.h"
#include "support/game_fixture.h"

namespace quaderon::testing {
namespace {

// An open room: the pusher at the bottom right, one box above the third column from the left.
const std::vector<std::string> Room = {
    "########", //
    "#      #", //
    "#      #", //
    "#      #", //
    "#      #", //
    "#  $   #", //
    "#     @#", //
    "########",
};

// The big board: an open room with the pusher in its top-left corner and one box far away.
std::vector<std::string> BigRoom()
{
    std::vector<std::string> rows(25, "#" + std::string(31, ' ') + "#");
    rows.front() = rows.back() = std::string(33, '#');
    rows[1][1] = '@';
    rows[22][30] = '$';
    rows[23][30] = '.';
    return rows;
}

class UndoTest : public GameTest {
protected:
    void SetUp() override { SetBoard(game, Room); }
    std::vector<std::string> Rows() const { return BoardText(game); }
};

TEST_F(UndoTest, UndoLastRestoresBoardCountersAndTags)
{
    game.TagsActive = 1;
    game.BoxTags[ClassicShape.Idx(4, 6)] = 7;
    const auto start = game.Board;
    Play("lllUUUrr");
    ASSERT_EQ(game.MoveHistory, "lllUUUrr");
    ASSERT_EQ(game.BoxTags[ClassicShape.Idx(4, 3)], 7);
    while (game.MoveCount > 0)
        UndoLast(game);
    EXPECT_EQ(game.Board, start);
    EXPECT_EQ(game.PushCount, 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 6)], 7);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(4, 3)], 0);
    EXPECT_EQ(game.MoveHistory, "lllUUUrr"); // kept as the redo tail
    EXPECT_EQ(game.PusherCol, 7);
    EXPECT_EQ(game.PusherRow, 7);
    EXPECT_FALSE(game.Commands.Enabled(Control::mnuUndo));
    EXPECT_TRUE(game.Commands.Enabled(Control::tbnRedoMany));
    UndoLast(game); // at move 0 nothing happens
    EXPECT_EQ(game.MoveCount, 0);
}

struct SeveralCase {
    const char* name;
    std::vector<std::string> rows;
    std::string play;
    std::vector<int> movesAfterEachUndoSeveral;
};

class UndoSeveralTable : public GameTest, public ::testing::WithParamInterface<SeveralCase> {};

TEST_P(UndoSeveralTable, TakesBackRunsOfOneKind)
{
    const auto& c = GetParam();
    SetBoard(game, c.rows);
    Play(c.play);
    ASSERT_EQ(game.MoveHistory, c.play);
    for (int expected : c.movesAfterEachUndoSeveral) {
        UndoSeveral(game);
        EXPECT_EQ(game.MoveCount, expected) << c.play;
        EXPECT_EQ(game.QuietMode, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, UndoSeveralTable,
                         ::testing::Values(
                             // Walks back to the last push, then the straight run of pushes, then the walks.
                             SeveralCase{"walks_pushes_walks", Room, "lllUUUrr", {6, 3, 0}},
                             // Only the last two pushes: the walk between the two runs is another kind.
                             SeveralCase{"pushes_walk_pushes",
                                         {"###########", "#  $      #", "#    $@   #", "###########"},
                                         "LLuLL",
                                         {3, 2, 0}},
                             // Pushes in different directions are different kinds.
                             SeveralCase{"turning_pushes",
                                         {"######", "#    #", "# $  #", "#  @ #", "######"},
                                         "lUluR",
                                         {4, 2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, DisableUndoStopsEveryUndoCommand)
{
    Play("lll");
    game.DisableUndo = true;
    UndoCommand(game, false);
    UndoCommand(game, true);
    UndoSeveral(game);
    EXPECT_EQ(game.MoveCount, 3);
    game.DisableUndo = false;
    UndoCommand(game, false);
    EXPECT_EQ(game.MoveCount, 2);
    UndoCommand(game, true); // the context menu undoes several
    EXPECT_EQ(game.MoveCount, 0);
}

TEST_F(UndoTest, NewStepAfterUndoDisablesRedoAndDropsTheTail)
{
    Play("lllu");
    UndoLast(game);
    UndoLast(game);
    UndoLast(game);
    EXPECT_TRUE(game.Commands.Enabled(Control::Redo1));
    EXPECT_TRUE(game.Commands.Enabled(Control::tbnRedo));
    Play("u");
    EXPECT_EQ(game.MoveHistory, "lu");
    for (auto name : {Control::Redo1, Control::tbnRedo, Control::tbnRedoMany})
        EXPECT_FALSE(game.Commands.Enabled(name)) << name;
    RedoStep(game);
    EXPECT_EQ(game.MoveCount, 2);
}

TEST_F(UndoTest, RedoSeveralRepeatsOneKindAndNeverSolves)
{
    SetBoard(game, {"#########", "#@ $  . #", "#########"});
    Play("rRRR");
    ASSERT_EQ(game.SolvedState, 1);
    game.SolvedState = 0; // leave the solved display
    game.Commands = CommandTable();
    while (game.MoveCount > 0)
        UndoLast(game);
    RedoSeveral(game);
    EXPECT_EQ(game.MoveCount, 1); // the walk only
    ui.ClearCalls();
    RedoSeveral(game);
    EXPECT_EQ(game.MoveCount, 4);
    EXPECT_EQ(game.SolvedState, 0);
    EXPECT_EQ(ui.CountCalls("ShowSolvedDisplay"), 0);
    EXPECT_EQ(ui.CountCalls("DrawBoard"), 1);

    // A single redo onto the solved position does show the solved display.
    UndoLast(game);
    RedoStep(game);
    EXPECT_EQ(game.SolvedState, 1);
}

TEST_F(UndoTest, ForeignLettersAreNeitherUndoneNorRedoneAndStopTheBatches)
{
    Play("ll");
    const auto board = game.Board;
    game.MoveHistory = "lxl";
    game.MoveCount = 3;
    // Pretend the pusher made those steps; only the board of two walks exists, which is all undo needs here.
    UndoLast(game);
    EXPECT_EQ(game.MoveCount, 2);
    UndoLast(game); // 'x': nothing at all
    EXPECT_EQ(game.MoveCount, 2);
    UndoSeveral(game);
    EXPECT_EQ(game.MoveCount, 2);

    game.MoveCount = 1;
    RedoStep(game); // 'x' again: nothing
    EXPECT_EQ(game.MoveCount, 1);
    RedoSeveral(game);
    EXPECT_EQ(game.MoveCount, 1);
    (void)board;
}

TEST_F(UndoTest, HistoryPointingOutsideTheArrayIsIgnored)
{
    SetBoard(game, {"@ "}, 0, 0);
    game.MoveHistory = "rR";
    game.MoveCount = 2;
    // Taking back 'R' would pull a box from column -1: refused, nothing changes.
    UndoLast(game);
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_EQ(game.At(0, 0), cell::Pusher);
}

TEST_F(UndoTest, StarEntriesCountAsStepsWithoutChangingTheBoard)
{
    Play("l");
    game.MoveHistory = "l*l";
    const auto board = game.Board;
    game.MoveCount = 2;
    UndoLast(game);
    EXPECT_EQ(game.MoveCount, 1);
    EXPECT_EQ(game.Board, board);
    RedoStep(game);
    EXPECT_EQ(game.MoveCount, 2);
    EXPECT_EQ(game.Board, board);
    RedoStep(game);
    EXPECT_EQ(game.MoveCount, 3);
    EXPECT_EQ(game.PusherCol, 5);
}

TEST_F(UndoTest, UndoInAMirroredOrientationUsesTheScreenDirection)
{
    game.Orientation = 1;
    Step(game, 'l'); // stored as 'r'
    ASSERT_EQ(game.MoveHistory, "r");
    ASSERT_EQ(game.PusherCol, 6);
    UndoLast(game);
    EXPECT_EQ(game.PusherCol, 7);
    RedoStep(game);
    EXPECT_EQ(game.PusherCol, 6);
}

// Bookmarks.

TEST_F(UndoTest, BookmarkJumpsCycleBackToTheStartAndWrapToTheLatest)
{
    SetBoard(game, BigRoom(), 0, 0);
    auto walk = [this](int n) {
        for (int i = 0; i < n; ++i)
            Step(game, game.MoveCount < 30 ? 'r' : 'd');
    };
    walk(10);
    SetBookmark(game);
    walk(15);
    SetBookmark(game);
    walk(15);
    ASSERT_EQ(game.MoveCount, 40);

    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        JumpToPreviousBookmark(game);
        visited.push_back(game.MoveCount);
    }
    EXPECT_EQ(visited, (std::vector<int>{25, 10, 0, 40}));
    EXPECT_EQ(game.BookmarkTop, 3);
    EXPECT_EQ(game.QuietMode, 0);
}

TEST_F(UndoTest, UndoPastABookmarkDeletesIt)
{
    SetBoard(game, BigRoom(), 0, 0);
    for (int i = 0; i < 25; ++i)
        Step(game, 'r');
    SetBookmark(game);
    for (int i = 0; i < 5; ++i)
        Step(game, 'r');
    ASSERT_EQ(game.BookmarkMoves[1], 25);
    while (game.MoveCount > 20)
        UndoLast(game);
    EXPECT_EQ(game.BookmarkMoves[1], 0);
    EXPECT_EQ(game.BookmarkTop, 0);
    EXPECT_EQ(game.BookmarkCursor, 0);
}

TEST_F(UndoTest, SettingABookmarkTwiceStoresItOnceAndUpdatesTheHints)
{
    Play("lll");
    SetBookmark(game);
    SetBookmark(game);
    EXPECT_EQ(game.BookmarkTop, 1);
    EXPECT_EQ(game.BookmarkMoves[1], 3);
    EXPECT_EQ(game.BookmarkMoves[2], 0);
    EXPECT_EQ(game.Commands.Hint(Control::tbnSetBmk), "Set bookmark (1/99)");
    Play("u");
    Play("u");
    SetBookmark(game);
    EXPECT_EQ(game.Commands.Hint(Control::tbnSetBmk), "Set bookmark (2/99)");
    // After setting, the next jump leads to the bookmark before: move 3.
    EXPECT_EQ(game.Commands.Hint(Control::tbnGotoBmk), "Jump to previous bookmark (move #3)");
}

TEST_F(UndoTest, BookmarkAtMoveZeroIsNotSet)
{
    SetBookmark(game);
    EXPECT_EQ(game.BookmarkTop, 0);
    EXPECT_EQ(game.BookmarkCursor, 0);
}

TEST_F(UndoTest, NinetyNineBookmarksThenTheLastSlotIsOverwritten)
{
    SetBoard(game, BigRoom(), 0, 0);
    // Round the room: every step makes a new move number.
    const std::string round =
        std::string(30, 'r') + std::string(20, 'd') + std::string(29, 'l') + std::string(19, 'u') + "rrr";
    for (char step : round.substr(0, 101)) {
        Step(game, step);
        SetBookmark(game);
    }
    ASSERT_EQ(game.MoveCount, 101);
    EXPECT_EQ(game.BookmarkTop, 99);
    EXPECT_EQ(game.BookmarkMoves[99], 101);
    EXPECT_EQ(game.BookmarkMoves[98], 98);
}

} // namespace
} // namespace quaderon::testing
