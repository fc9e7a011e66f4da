// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Dead squares and deadlock kinds, and the warning after a push into one.
#include "core/assistance.h"
#include "core/deadlock.h"
#include "support/game_fixture.h"
#include "support/puzzle_rows.h"

#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

struct DeadlockCase {
    const char* name;
    std::vector<std::string> rows;
    int col, row; // the box just pushed
    DeadlockKind expected;
};

class DeadlockKinds : public ::testing::TestWithParam<DeadlockCase> {};

TEST_P(DeadlockKinds, AfterAPush)
{
    const DeadlockCase& c = GetParam();
    const Puzzle p = FromRows(c.rows);
    EXPECT_EQ(FindDeadlock(p, c.row * p.Width + c.col), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, DeadlockKinds,
    ::testing::Values(
        DeadlockCase{"corner", {"######", "#$  .#", "#   @#", "######"}, 1, 1, DeadlockKind::DeadSquare},
        DeadlockCase{"corner_goal", {"######", "#*  $#", "#  .@#", "######"}, 1, 1, DeadlockKind::None},
        DeadlockCase{"wall_without_goal",
                     {"#######", "#     #", "#  .  #", "#@ $  #", "#######"},
                     3,
                     3,
                     DeadlockKind::DeadSquare},
        DeadlockCase{"wall_with_goal",
                     {"#######", "#     #", "#  $  #", "#@ $ .#", "###.###"},
                     3,
                     3,
                     DeadlockKind::None},
        DeadlockCase{"block_of_two_boxes",
                     {"########", "#. $$ .#", "#      #", "#@     #", "########"},
                     4,
                     1,
                     DeadlockKind::Block},
        DeadlockCase{"block_all_home",
                     {"########", "#  ** $#", "#    . #", "#@     #", "########"},
                     4,
                     1,
                     DeadlockKind::None},
        DeadlockCase{
            "block_of_four_boxes",
            {"#########", "#.      #", "#  $$   #", "#  $$  .#", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::Block},
        DeadlockCase{
            "frozen_pair",
            {"#########", "#.     .#", "#  #$   #", "#   $#  #", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::Frozen},
        DeadlockCase{
            "frozen_pair_home",
            {"#########", "#       #", "#  #*   #", "#   *#  #", "#   $  .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::None},
        DeadlockCase{
            "pair_that_can_move",
            {"#########", "#.     .#", "#   $   #", "#   $#  #", "#.     .#", "#@      #", "#########"},
            4,
            3,
            DeadlockKind::None},
        DeadlockCase{
            "free_box", {"#######", "#     #", "# $ . #", "#@    #", "#######"}, 2, 2, DeadlockKind::None}),
    [](const ::testing::TestParamInfo<DeadlockCase>& info) { return info.param.name; });

TEST(NumberedDeadlock, ABoxOnAGoalOfAnotherNumberInACornerIsDead)
{
    Puzzle p = FromRows({"######", "#*  *#", "#  @ #", "######"});
    p.GoalTags.assign(p.Width * p.Height, 0);
    p.GoalTags[1 * p.Width + 1] = 1;
    p.GoalTags[1 * p.Width + 4] = 2;
    p.BoxTags = {2, 1}; // boxes in reading order: (1,1) is number 2
    EXPECT_EQ(FindDeadlock(p, 1 * p.Width + 1), DeadlockKind::DeadSquare);
    p.BoxTags = {1, 2};
    EXPECT_EQ(FindDeadlock(p, 1 * p.Width + 1), DeadlockKind::None);
}

// A box frozen on a goal in the corner (1,1) is where the pusher must stand to fill the dead-end goal (3,1).
struct CutOffCase {
    const char* name;
    std::vector<std::string> rows;
    int col, row; // the box just pushed
    bool cutOff;
};

class GoalsCutOffCases : public ::testing::TestWithParam<CutOffCase> {};

TEST_P(GoalsCutOffCases, AfterAPush)
{
    const CutOffCase& c = GetParam();
    const Puzzle p = FromRows(c.rows);
    const int sq = c.row * p.Width + c.col;
    EXPECT_EQ(FindDeadlock(p, sq), DeadlockKind::None); // frozen, but home: only the goals left show it
    EXPECT_EQ(GoalsCutOff(p, sq), c.cutOff);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, GoalsCutOffCases,
    ::testing::Values(
        CutOffCase{"corner_goal_shuts_the_last_one",
                   {"#####", "#* .#", "#  ##", "# $ #", "#  @#", "#####"},
                   1,
                   1,
                   true},
        CutOffCase{
            "far_goal_filled_first", {"#####", "#. *#", "#  ##", "#$  #", "#  @#", "#####"}, 3, 1, false},
        CutOffCase{"second_way_in", {"#####", "#* .#", "#   #", "#  $#", "#  @#", "#####"}, 1, 1, false},
        CutOffCase{"free_box_on_goal", {"######", "#    #", "# * .#", "# $ @#", "######"}, 2, 2, false}),
    [](const ::testing::TestParamInfo<CutOffCase>& info) { return info.param.name; });

// x: a square of the pusher's area where a box never reaches a goal.
std::vector<std::string> DeadText(const Puzzle& p)
{
    const auto dead = DeadSquares(p);
    std::vector<std::string> rows;
    for (int r = 0; r < p.Height; ++r) {
        std::string line;
        for (int c = 0; c < p.Width; ++c) {
            const int i = r * p.Width + c;
            line += p.Wall[i] ? '#' : dead[i] ? 'x' : ' ';
        }
        rows.push_back(line);
    }
    return rows;
}

struct DeadMapCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> dead;
};

class DeadSquareMaps : public ::testing::TestWithParam<DeadMapCase> {};

TEST_P(DeadSquareMaps, MarkWhereNoGoalIsInReach)
{
    EXPECT_EQ(DeadText(FromRows(GetParam().rows)), GetParam().dead);
}

INSTANTIATE_TEST_SUITE_P(Boards, DeadSquareMaps,
                         ::testing::Values(DeadMapCase{"room_goal_inside",
                                                       {"######", "#@   #", "# $. #", "#    #", "######"},
                                                       {"######", "#xxxx#", "#x  x#", "#xxxx#", "######"}},
                                           DeadMapCase{"goal_in_corner",
                                                       {"######", "#.   #", "# $  #", "#   @#", "######"},
                                                       {"######", "#   x#", "#   x#", "#xxxx#", "######"}},
                                           DeadMapCase{"corridor_with_dead_end",
                                                       {"#########", "#@ $  . #", "#########"},
                                                       {"#########", "#x     x#", "#########"}},
                                           DeadMapCase{"floor_beyond_the_walls_is_left_alone",
                                                       {"#######   ", "#@$ .#    ", "#######   "},
                                                       {"#######   ", "#x   #    ", "#######   "}}),
                         [](const ::testing::TestParamInfo<DeadMapCase>& info) { return info.param.name; });

TEST_F(GameTest, APushIntoADeadlockWarnsAndBlocksNothing)
{
    struct Case {
        std::vector<std::string> rows;
        char push;
        bool warns;
    };
    for (const Case& c : {Case{{"#######", "#     #", "#  $@ #", "#  .  #", "#######"}, 'l', false},
                          Case{{"#######", "# $@  #", "#   . #", "#######"}, 'l', true},
                          Case{{"########", "#.  $@.#", "#      #", "########"}, 'l', false},
                          Case{{"########", "#. $ $@#", "#     .#", "########"}, 'l', true}}) {
        SCOPED_TRACE(c.rows[1]);
        SetBoard(game, c.rows);
        ui.ClearCalls();
        Step(game, c.push);
        EXPECT_EQ(game.PushCount, 1);
        EXPECT_EQ(ui.CountCalls("DeadlockWarning"), c.warns ? 1 : 0);
    }
    game.Prefs.DeadlockWarning = false;
    SetBoard(game, {"#######", "# $@  #", "#   . #", "#######"});
    ui.ClearCalls();
    Step(game, 'l');
    EXPECT_EQ(ui.CountCalls("DeadlockWarning"), 0);
}

} // namespace
} // namespace quaderon::testing
