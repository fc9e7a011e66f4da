// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/tags.h"

#include "core/game.h"
#include "support/fake_frontend.h"

#include <gtest/gtest.h>

#include <vector>

namespace quaderon {
namespace {

using Order = std::vector<std::int32_t>;

class TagsTest : public ::testing::Test {
protected:
    testing::FakeFrontend ui;
    Game game{ui};

    void SetUp() override
    {
        game.SourceBoard.fill(cell::Wall);
        game.BoxTags.fill(0);
        game.GoalTags.fill(0);
    }
    void SetLists(const Order& boxes, const Order& goals)
    {
        game.BoxOrder.fill(0);
        game.GoalOrder.fill(0);
        std::copy(boxes.begin(), boxes.end(), game.BoxOrder.begin());
        std::copy(goals.begin(), goals.end(), game.GoalOrder.begin());
    }
    void Put(int col, int row, std::uint8_t code) { game.SourceBoard[ClassicShape.Idx(col, row)] = code; }
};

TEST_F(TagsTest, FlagsFollowTheCountedEntries)
{
    struct Case {
        Order Boxes, Goals;
        int Active, MustMatch;
    };
    const Case cases[] = {
        {{}, {}, 0, 0},          {{1, 2}, {}, 1, 0}, {{}, {1}, 1, 0},
        {{1, 2}, {2, 1}, 1, 1},  {{59}, {59}, 1, 0}, // 59 is shown but not matched
        {{1, 59}, {2, 3}, 1, 0},                     // one counted box against two counted goals
        {{1, 70}, {1}, 1, 1},                        // 70 is no tag and does not count
        {{0, 3}, {3}, 1, 0},                         // a leading 0 ends the box list at once
    };
    for (const auto& c : cases) {
        SetLists(c.Boxes, c.Goals);
        game.TagsActive = 7;
        game.TagsMustMatch = 7;
        AssignTags(game);
        EXPECT_EQ(game.TagsActive, c.Active)
            << ::testing::PrintToString(c.Boxes) << " / " << ::testing::PrintToString(c.Goals);
        EXPECT_EQ(game.TagsMustMatch, c.MustMatch)
            << ::testing::PrintToString(c.Boxes) << " / " << ::testing::PrintToString(c.Goals);
    }
}

TEST_F(TagsTest, BoxesAndGoalsTakeEntriesInReadingOrder)
{
    // Row 2: box, goal, box on goal; row 3: pusher on goal, box. Column order within a row, rows first.
    Put(5, 2, cell::Box);
    Put(6, 2, cell::Goal);
    Put(7, 2, cell::BoxOnGoal);
    Put(1, 3, cell::PusherOnGoal);
    Put(2, 3, cell::Box);
    SetLists({3, 1, 2}, {2, 3, 1});
    AssignTags(game);

    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(5, 2)], 3);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(7, 2)], 1);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(2, 3)], 2);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(6, 2)], 2);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(7, 2)], 3);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(1, 3)], 1);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(5, 2)], 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(6, 2)], 0);
    EXPECT_EQ(game.TagsMustMatch, 1);
}

TEST_F(TagsTest, EntryAbove59BecomesZeroInListAndMap)
{
    Put(1, 1, cell::Box);
    Put(2, 1, cell::Box);
    Put(3, 1, cell::Goal);
    Put(4, 1, cell::Goal);
    SetLists({60, 2}, {1, 255});
    AssignTags(game);
    EXPECT_EQ(game.BoxOrder[0], 0);
    EXPECT_EQ(game.BoxOrder[1], 2);
    EXPECT_EQ(game.GoalOrder[1], 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(1, 1)], 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(2, 1)], 2);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(3, 1)], 1);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(4, 1)], 0);
    EXPECT_EQ(game.TagsActive, 1);
    EXPECT_EQ(game.TagsMustMatch, 1); // neither cleared entry counts: one numbered box, one numbered goal
}

TEST_F(TagsTest, ScanStopsAfterSixtiethEntry)
{
    // 65 boxes on rows 0 and 1, then a goal on row 2: the scan ends after the 60th box.
    for (int i = 0; i < 65; ++i)
        Put(i % ClassicCols, i / ClassicCols, cell::Box);
    Put(0, 2, cell::Goal);
    for (int i = 0; i < OrderEntries; ++i)
        game.BoxOrder[static_cast<std::size_t>(i)] = i % 50 + 1;
    game.GoalOrder.fill(0);
    game.GoalOrder[0] = 7;
    AssignTags(game);

    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(26, 1)], 59 % 50 + 1); // the 60th box
    for (int i = 60; i < 65; ++i)
        EXPECT_EQ(game.BoxTags[ClassicShape.Idx(i % ClassicCols, i / ClassicCols)], 0) << "box " << i + 1;
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(0, 2)], 0);
}

TEST_F(TagsTest, NumberedLevelsOffKeepsFlagsAndAssignsNothing)
{
    Put(1, 1, cell::BoxOnGoal);
    SetLists({1}, {1});
    game.NumberedLevels = 0;
    game.TagsActive = 0;
    game.TagsMustMatch = 0;
    AssignTags(game);
    EXPECT_EQ(game.TagsActive, 0);
    EXPECT_EQ(game.TagsMustMatch, 0);
    EXPECT_EQ(game.BoxTags[ClassicShape.Idx(1, 1)], 0);
    EXPECT_EQ(game.GoalTags[ClassicShape.Idx(1, 1)], 0);
}

} // namespace
} // namespace quaderon
