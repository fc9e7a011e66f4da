// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/path_finding.h"

#include "support/corpus.h"
#include "support/reference_path_search.h"
#include "support/search_boards.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quaderon {
namespace {

using testing::BoxSquares;
using testing::CorpusFolder;
using testing::CorpusLevelRows;
using testing::CountPushes;
using testing::MazeRows;
using testing::OpenBigRows;
using testing::Place;
using testing::Position;
using testing::RandomPosition;
using testing::ReferenceSearch;
using testing::ReplayPath;

// ---------------------------------------------------------------------------------------------------------
// Box path search

TEST(FindBoxPath, SmallCases)
{
    const std::vector<std::string> room = {"#####", "#@  #", "# $ #", "#   #", "#####"};
    const std::vector<std::string> ledge = {"########", "#  $  .#", "# @    #", "########"};
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int boxCol, boxRow, targetCol, targetRow;
        bool noCorners;
        int expected;
        const char* path;
    };
    const Case cases[] = {
        {"straight, pusher already behind", {"#######", "#@$  .#", "#######"}, 2, 1, 5, 1, true, 0, "RRR"},
        {"straight after a walk", ledge, 3, 1, 6, 1, true, 0, "uRRR"},
        {"straight first even with corners", ledge, 3, 1, 6, 1, false, 0, "uRRR"},
        {"straight upwards", {"###", "# #", "# #", "#$#", "#@#", "###"}, 1, 3, 1, 1, true, 0, "UU"},
        {"turn needed, corners forbidden", room, 2, 2, 3, 3, true, 1, ""},
        // Pushing east first and south first both take two pushes: east wins.
        {"turn needed, corners allowed", room, 2, 2, 3, 3, false, 0, "dRurD"},
        {"box square is the target", room, 2, 2, 2, 2, false, 1, ""},
        {"target is a wall", room, 2, 2, 4, 2, false, 1, ""},
        {"target is another box", {"######", "#@$ $#", "######"}, 2, 1, 4, 1, false, 1, ""},
        {"target outside the array", room, 2, 2, 2, 30, false, 1, ""},
        {"target left of the array", room, 2, 2, -1, 2, false, 1, ""},
        {"pusher shut off from the side it needs",
         {"#######", "#  $@.#", "#######"},
         3,
         1,
         5,
         1,
         false,
         1,
         ""},
        {"box in a corner", {"#####", "#$  #", "#  @#", "#  .#", "#####"}, 1, 1, 3, 3, false, 1, ""},
        {"no box on the start square", room, 3, 2, 3, 3, false, 1, ""},
        {"start square outside the array", room, 40, 2, 3, 3, false, 1, ""},
        {"straight path blocked by a box, corners forbidden",
         {"#######", "#@$$ .#", "#######"},
         2,
         1,
         5,
         1,
         true,
         1,
         ""},
    };
    for (const auto& tc : cases) {
        Position p = Place(tc.board);
        std::string path = "stale";
        int rc = FindBoxPath(tc.boxCol, tc.boxRow, tc.targetCol, tc.targetRow, p.PusherCol, p.PusherRow,
                             p.Board, ClassicShape, tc.noCorners, path);
        EXPECT_EQ(rc, tc.expected) << tc.name;
        if (tc.expected == 0) {
            EXPECT_EQ(path, tc.path) << tc.name;
        }
    }
}

TEST(FindBoxPath, PusherOutsideTheArrayFindsNothing)
{
    Position room = Place({"#####", "#   #", "# $ #", "#   #", "#####"});
    Position line = Place({"     ", " $  .", "     "}); // open to the array's edge
    for (auto [col, row] : {std::pair{-1, 1}, {40, 1}, {1, -3}, {1, 30}}) {
        std::string path;
        EXPECT_EQ(FindBoxPath(2, 2, 3, 3, col, row, room.Board, ClassicShape, false, path), 1);
        EXPECT_EQ(FindBoxPath(1, 1, 4, 1, col, row, line.Board, ClassicShape, true, path), 1);
        EXPECT_EQ(FindBoxPath(1, 1, 4, 2, col, row, line.Board, ClassicShape, false, path), 1);
        EXPECT_EQ(path, "");
    }
}

TEST(FindBoxPath, FirstPushTiesGoToTheLowerDirection)
{
    // In a 3 x 3 room the box in the middle reaches each corner in two pushes, starting either way; the
    // search starting with the lower direction (east, north, west, south) keeps its path.
    struct Case {
        int targetCol, targetRow;
        char firstPush;
    } cases[] = {{3, 3, 'R'}, {3, 1, 'R'}, {1, 1, 'U'}, {1, 3, 'L'}};
    for (const auto& tc : cases) {
        Position p = Place({"#####", "#   #", "# $ #", "#   #", "#####"});
        // The pusher beside the box, away from the target's column.
        int pc = tc.targetCol == 1 ? 3 : 1;
        p.Board[ClassicShape.Idx(pc, 2)] = cell::Pusher;
        p.PusherCol = pc;
        p.PusherRow = 2;
        std::string path;
        ASSERT_EQ(FindBoxPath(2, 2, tc.targetCol, tc.targetRow, pc, 2, p.Board, ClassicShape, false, path),
                  0);
        auto first = std::find_if(path.begin(), path.end(),
                                  [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; });
        ASSERT_NE(first, path.end());
        EXPECT_EQ(*first, tc.firstPush) << path;
        EXPECT_EQ(CountPushes(path), 2) << path;
        int box = ClassicShape.Idx(2, 2);
        ASSERT_TRUE(ReplayPath(p, path, box)) << path;
        EXPECT_EQ(box, ClassicShape.Idx(tc.targetCol, tc.targetRow));
    }
}

// Runs both searches and expects the same answer; a found path must also play to the target.
void ExpectSameAsReference(ReferenceSearch& reference, const Position& p, int box, int targetCol,
                           int targetRow, bool noCorners, const std::string& where)
{
    int boxCol = box % ClassicCols;
    int boxRow = box / ClassicCols;
    std::string expected;
    std::string actual;
    int expectedRc = reference.Find(boxCol, boxRow, targetCol, targetRow, p.PusherCol, p.PusherRow, p.Board,
                                    noCorners, expected);
    int actualRc = FindBoxPath(boxCol, boxRow, targetCol, targetRow, p.PusherCol, p.PusherRow, p.Board,
                               ClassicShape, noCorners, actual);
    ASSERT_NE(expectedRc, 2) << where;
    ASSERT_EQ(actualRc, expectedRc) << where << " box " << boxCol << "," << boxRow << " target " << targetCol
                                    << "," << targetRow << " noCorners " << noCorners;
    ASSERT_EQ(actual, expected) << where;
    if (actualRc == 0) {
        int moved = box;
        ASSERT_TRUE(ReplayPath(p, actual, moved)) << where << " " << actual;
        ASSERT_EQ(moved, ClassicShape.Idx(targetCol, targetRow)) << where;
    }
}

// Targets mostly where the pusher could stand, half of them near the box, where straight and short paths
// occur; sometimes anywhere (walls, boxes, outside the array).
void PickTarget(std::mt19937& rng, const Position& p, int& col, int& row, int box)
{
    if (rng() % 8 == 0) {
        col = static_cast<int>(rng() % (ClassicCols + 4)) - 2;
        row = static_cast<int>(rng() % (ClassicRows + 4)) - 2;
        return;
    }
    const bool near = rng() % 2 == 0;
    for (int tries = 0; tries < 200; ++tries) {
        int i = static_cast<int>(rng() % ClassicShape.Cells());
        if (near) {
            col = box % ClassicCols + static_cast<int>(rng() % 9) - 4;
            row = box / ClassicCols + static_cast<int>(rng() % 9) - 4;
            if (!ClassicShape.Contains(col, row))
                continue;
            i = ClassicShape.Idx(col, row);
        }
        std::uint8_t v = p.Board[i];
        if (v == 0 || v == 1 || v == 4 || v == 5) {
            col = i % ClassicCols;
            row = i / ClassicCols;
            return;
        }
    }
    col = row = 0;
}

TEST(FindBoxPath, MatchesReferenceOnCorpusLevels)
{
    const auto& levels = CorpusLevelRows();
    ASSERT_GT(levels.size(), 100u) << "no corpus in " << CorpusFolder();
    std::mt19937 rng(2024);
    ReferenceSearch reference;
    int found = 0;
    int compared = 0;
    for (std::size_t n = 0; n < levels.size(); ++n) {
        Position p = Place(levels[n], 1, 1);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            int box = boxes[rng() % boxes.size()];
            int col = 0;
            int row = 0;
            PickTarget(rng, p, col, row, box);
            bool noCorners = rng() % 4 == 0;
            ExpectSameAsReference(reference, p, box, col, row, noCorners, "level " + std::to_string(n));
            std::string path;
            found += FindBoxPath(box % ClassicCols, box / ClassicCols, col, row, p.PusherCol, p.PusherRow,
                                 p.Board, ClassicShape, noCorners, path) == 0;
            ++compared;
        }
    }
    // The comparison means little unless both outcomes occur often.
    EXPECT_GT(found, 300);
    EXPECT_GT(compared - found, 300);
}

TEST(FindBoxPath, MatchesReferenceOnRandomBoards)
{
    std::mt19937 rng(99);
    ReferenceSearch reference;
    int found = 0;
    int compared = 0;
    for (int round = 0; round < 3000; ++round) {
        Position p = RandomPosition(rng, 12, 10, 15 + static_cast<int>(rng() % 15), 8);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        int box = boxes[rng() % boxes.size()];
        int col = 0;
        int row = 0;
        PickTarget(rng, p, col, row, box);
        bool noCorners = rng() % 4 == 0;
        ExpectSameAsReference(reference, p, box, col, row, noCorners, "round " + std::to_string(round));
        std::string path;
        found += FindBoxPath(box % ClassicCols, box / ClassicCols, col, row, p.PusherCol, p.PusherRow,
                             p.Board, ClassicShape, noCorners, path) == 0;
        ++compared;
    }
    EXPECT_GT(found, 300);
    EXPECT_GT(compared - found, 300);
}

TEST(FindBoxPath, MatchesReferenceOnAMazeWithRooms)
{
    // Big enough for long searches and walks, small enough for the slow reference.
    ReferenceSearch reference;
    std::mt19937 rng(5);
    auto rows = MazeRows(11);
    rows.resize(13);
    rows.back() = std::string(ClassicCols, '#');
    for (int round = 0; round < 60; ++round) {
        auto level = rows;
        for (int b = 0; b < 6; ++b) {
            int r = 1 + static_cast<int>(rng() % 11);
            int c = 1 + static_cast<int>(rng() % 31);
            if (level[r][c] == ' ')
                level[r][c] = '$';
        }
        for (int tries = 0; tries < 100; ++tries) {
            int r = 1 + static_cast<int>(rng() % 11);
            int c = 1 + static_cast<int>(rng() % 31);
            if (level[r][c] == ' ') {
                level[r][c] = '@';
                break;
            }
        }
        Position p = Place(level);
        auto boxes = BoxSquares(p.Board);
        if (boxes.empty() || p.PusherCol < 0)
            continue;
        int col = 0;
        int row = 0;
        int box = boxes[rng() % boxes.size()];
        PickTarget(rng, p, col, row, box);
        ExpectSameAsReference(reference, p, box, col, row, false, "maze round " + std::to_string(round));
    }
}

TEST(FindBoxPath, MatchesReferenceWhereTheSearchRunsDeep)
{
    // In an open 18 x 18 room the depth-first search nests far more than 768 pushes deep; what it finds
    // that deep counts as hopeless, and the memo keeps that verdict for later, shallower visits.
    std::vector<std::string> rows(20, std::string(20, ' '));
    rows.front() = rows.back() = std::string(20, '#');
    for (auto& row : rows)
        row.front() = row.back() = '#';
    rows[2][2] = '$';
    rows[1][1] = '@';
    ReferenceSearch reference;
    ExpectSameAsReference(reference, Place(rows), ClassicShape.Idx(2, 2), 10, 17, false, "open room");
}

// ---------------------------------------------------------------------------------------------------------
// Pusher distances: breadth-first against the depth-first relaxation

void ExpectSameDistances(ReferenceSearch& reference, const Position& p, int q, const std::string& where)
{
    int qCol = q % ClassicCols;
    int qRow = q / ClassicCols;
    reference.SetBoard(p.Board);
    reference.SetPusher(p.PusherCol, p.PusherRow);
    bool reached = reference.Reach(qCol, qRow);
    const auto& expected = reference.Distances();

    PusherDistances full{};
    ComputePusherDistances(p.Board, ClassicShape, qCol, qRow, p.PusherCol, p.PusherRow, false, full);
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), full.begin())) << where;

    // Stopping at the pusher keeps the pusher's distance and every nearer one.
    PusherDistances early{};
    ComputePusherDistances(p.Board, ClassicShape, qCol, qRow, p.PusherCol, p.PusherRow, true, early);
    int pusher = ClassicShape.Idx(p.PusherCol, p.PusherRow);
    ASSERT_EQ(early[pusher], expected[pusher]) << where;
    if (!reached)
        return;
    for (int i = 0; i < ClassicShape.Cells(); ++i) {
        if (expected[i] < expected[pusher]) {
            ASSERT_EQ(early[i], expected[i]) << where << " square " << i;
        }
    }
}

TEST(PusherDistances, BreadthFirstEqualsDepthFirstRelaxation)
{
    ReferenceSearch reference;
    std::mt19937 rng(31);
    int checked = 0;

    for (int round = 0; round < 150; ++round) {
        Position p = RandomPosition(rng, 33, 25, 10 + static_cast<int>(rng() % 25), 10);
        if (p.PusherCol < 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            int q = static_cast<int>(rng() % ClassicShape.Cells());
            ExpectSameDistances(reference, p, q, "random board " + std::to_string(round));
            ++checked;
        }
    }
    const auto& levels = CorpusLevelRows();
    for (std::size_t n = 0; n < levels.size(); n += 5) {
        Position p = Place(levels[n], 1, 1);
        if (p.PusherCol < 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            ExpectSameDistances(reference, p, static_cast<int>(rng() % ClassicShape.Cells()),
                                "level " + std::to_string(n));
            ++checked;
        }
    }
    // The big open board and a braided maze, from a handful of squares.
    Position open = Place(OpenBigRows());
    open.Board[ClassicShape.Idx(16, 12)] = cell::Pusher;
    open.PusherCol = 16;
    open.PusherRow = 12;
    Position maze = Place(MazeRows(3));
    maze.Board[ClassicShape.Idx(31, 23)] = cell::Pusher;
    maze.PusherCol = 31;
    maze.PusherRow = 23;
    for (int q : {ClassicShape.Idx(1, 1), ClassicShape.Idx(31, 23), ClassicShape.Idx(16, 11),
                  ClassicShape.Idx(5, 20)}) {
        ExpectSameDistances(reference, open, q, "open board");
        ExpectSameDistances(reference, maze, q, "maze");
        checked += 2;
    }
    EXPECT_GT(checked, 500);
}

// ---------------------------------------------------------------------------------------------------------
// The biggest search on a small stack

struct StackRun {
    Position P;
    int Rc = -1;
    std::string Path;
};

void* RunSearch(void* arg)
{
    auto* run = static_cast<StackRun*>(arg);
    run->Rc = FindBoxPath(2, 2, 31, 23, run->P.PusherCol, run->P.PusherRow, run->P.Board, ClassicShape, false,
                          run->Path);
    return nullptr;
}

TEST(FindBoxPath, BigOpenBoardOnASmallStack)
{
    // Box next to one corner, target in the opposite one: the search visits nearly every state.
    StackRun run;
    run.P = Place(OpenBigRows());
    run.P.Board[ClassicShape.Idx(2, 2)] = cell::Box;
    run.P.Board[ClassicShape.Idx(1, 1)] = cell::Pusher;
    run.P.PusherCol = 1;
    run.P.PusherRow = 1;

    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 64 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, RunSearch, &run), 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attr);

    ASSERT_EQ(run.Rc, 0);
    // East to the far wall, then south: as few pushes as the distance allows.
    EXPECT_EQ(CountPushes(run.Path), 29 + 21);
    int box = ClassicShape.Idx(2, 2);
    ASSERT_TRUE(ReplayPath(run.P, run.Path, box)) << run.Path;
    EXPECT_EQ(box, ClassicShape.Idx(31, 23));

    std::string again;
    EXPECT_EQ(FindBoxPath(2, 2, 31, 23, 1, 1, run.P.Board, ClassicShape, false, again), 0);
    EXPECT_EQ(again, run.Path);
}

} // namespace
} // namespace quaderon
