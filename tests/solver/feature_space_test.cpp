// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The features of the feature-space search.
#include "solver/feature_space.h"
#include "solver/goals.h"
#include "solver/packing_order.h"
#include "support/puzzle_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quaderon::testing {
namespace {

using solver::BoxLayout;
using solver::FeatureMeter;
using solver::Features;
using solver::FloorParts;
using solver::PackingOrder;

// The features of positions on the board of `base`, its boxes giving the packing order: a position is the
// same board with other boxes.
class Meter {
public:
    explicit Meter(const std::vector<std::string>& base)
        : puzzle_(FromRows(base)), an_(puzzle_), start_(Boxes(puzzle_)), layout_(OneClass(start_.size())),
          mustFill_(solver::MustFillGoals(an_, layout_)), floor_(an_), packing_(an_, start_, mustFill_),
          meter_(an_, layout_, packing_, floor_)
    {
    }

    Features Measure(const std::vector<std::string>& rows)
    {
        const std::vector<std::uint16_t> boxes = Boxes(FromRows(rows));
        std::vector<std::int16_t> occ(an_.Size(), -1);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            occ[boxes[i]] = static_cast<std::int16_t>(i);
        return meter_.Measure(occ, boxes);
    }

private:
    std::vector<std::uint16_t> Boxes(const Puzzle& p) const
    {
        std::vector<std::uint16_t> boxes;
        for (int sq : p.Boxes)
            boxes.push_back(static_cast<std::uint16_t>(an_.ToPadded(sq)));
        std::sort(boxes.begin(), boxes.end());
        return boxes;
    }
    static BoxLayout OneClass(std::size_t n)
    {
        BoxLayout layout;
        layout.ClassOfSlot.assign(n, 0);
        layout.SegmentBegin.assign(n, 0);
        layout.SegmentEnd.assign(n, static_cast<int>(n));
        return layout;
    }

    Puzzle puzzle_;
    PuzzleAnalysis an_;
    std::vector<std::uint16_t> start_;
    BoxLayout layout_;
    std::vector<std::uint8_t> mustFill_;
    FloorParts floor_;
    PackingOrder packing_;
    FeatureMeter meter_;
};

// A dead-end row of three goals fills from its far end: the packing order counts goals filled from there,
// a goal filled nearer the door first is out of the plan.
TEST(FeatureSpace, GoalsCountInThePackingOrder)
{
    Meter meter({"#########", "#...$$$@#", "#########"});
    struct Case {
        const char* row;
        int packed, outOfPlan;
    };
    for (const Case& c :
         {Case{"#...$$$@#", 0, 0}, Case{"#*..$$ @#", 1, 0}, Case{"#**.$  @#", 2, 0}, Case{"#***   @#", 3, 0},
          Case{"#..*$$ @#", 0, 1}, Case{"#.**$  @#", 0, 2}, Case{"#*.*$  @#", 1, 1}}) {
        const Features f = meter.Measure({"#########", c.row, "#########"});
        EXPECT_EQ(f.Packed, c.packed) << c.row;
        EXPECT_EQ(f.OutOfPlan, c.outOfPlan) << c.row;
    }
}

// Pieces of free floor the boxes cut apart, and boxes off goals that no push can move as things stand.
TEST(FeatureSpace, PiecesOfFloorAndStuckBoxes)
{
    const std::vector<std::string> base = {"########", "#@  $ .#", "# $   .#", "########"};
    Meter meter(base);
    struct Case {
        std::vector<std::string> rows;
        int pieces, stuck;
    };
    const Case cases[] = {
        {base, 1, 0},
        // A box in each row of a two-row corridor seals it, side by side or aslant: two pieces.
        {{"########", "#@  $ .#", "#   $ .#", "########"}, 2, 0},
        {{"########", "#@  $ .#", "#  $  .#", "########"}, 2, 0},
        // Two boxes side by side under the top wall: neither moves along either axis.
        {{"########", "#@ $$  #", "#     .#", "########"}, 1, 2},
        // On its goal a box that cannot move is no trouble.
        {{"########", "#@    *#", "#  $  .#", "########"}, 1, 0},
        // In the corner off a goal: stuck.
        {{"########", "#$    .#", "#@ $  .#", "########"}, 1, 1},
    };
    for (const Case& c : cases) {
        const Features f = meter.Measure(c.rows);
        EXPECT_EQ(f.Pieces, c.pieces) << c.rows[1] << "|" << c.rows[2];
        EXPECT_EQ(f.Stuck, c.stuck) << c.rows[1] << "|" << c.rows[2];
    }
}

// Boxes off their goals in a door: a one-wide passage between two rooms, walls on both sides.
TEST(FeatureSpace, BoxesInADoorBarTheWay)
{
    const std::vector<std::string> base = {"#########", "#   #   #", "#@ $ $ .#", "#   #  .#", "#########"};
    Meter meter(base);
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int doors;
    };
    const Case cases[] = {
        {"both boxes in the rooms", base, 0},
        {"one box in the door", {"#########", "#   #   #", "#@  $$ .#", "#   #  .#", "#########"}, 1},
        // Beside a single wall the floor is no door.
        {"one box beside the wall", {"#########", "#   #   #", "#@   $ .#", "#   #$ .#", "#########"}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meter.Measure(c.rows).Doors, c.doors) << c.name;
    // A goal in the door is where its box belongs.
    Meter withGoal({"#########", "#   #   #", "#@ $.$ .#", "#   #   #", "#########"});
    EXPECT_EQ(withGoal.Measure({"#########", "#   #   #", "#@  *$ .#", "#   #   #", "#########"}).Doors, 0);
}

// Positions differing in any one feature fall into different cells; a move that improves one feature is
// advised, one that only makes things worse is not.
TEST(FeatureSpace, EveryFeatureHasItsOwnCells)
{
    const Features base{2, 3, 1, 1, 1};
    const Features others[] = {
        {3, 3, 1, 1, 1}, {2, 2, 1, 1, 1}, {2, 3, 0, 1, 1}, {2, 3, 1, 0, 1}, {2, 3, 1, 1, 0}};
    for (const Features& f : others) {
        EXPECT_NE(f.Cell(), base.Cell());
        EXPECT_TRUE(f.Improves(base));
        EXPECT_FALSE(base.Improves(f));
    }
    EXPECT_FALSE(base.Improves(base));
    EXPECT_NE((Features{4095, 0, 0, 0, 0}).Cell(), (Features{0, 63, 63, 7, 7}).Cell());
    EXPECT_GT((Features{4095, 63, 63, 7, 7}).Cell(), 0) << "the largest cell fits its number";
}

} // namespace
} // namespace quaderon::testing
