// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

namespace quaderon {

// A puzzle on a rectangular grid for the solver and the deadlock checks; squares are row-major indices
// (row * Width + column). Squares beyond the grid count as walls.
struct Puzzle {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Wall; // 1: wall
    std::vector<std::uint8_t> Goal; // 1: goal
    std::vector<int> Boxes;         // squares of the boxes
    int Pusher = -1;
    // Numbered levels: the number of each box (parallel to Boxes) and of each goal square (0: none). A
    // box must end on a goal with its own number. Both empty for a level without numbers.
    std::vector<int> BoxTags;
    std::vector<int> GoalTags;

    bool Numbered() const { return !BoxTags.empty(); }
};

// Why a position can no longer be solved.
enum class DeadlockKind {
    None,
    DeadSquare, // a box stands where it can never reach a goal
    Block,      // a 2x2 block of walls and boxes holds a box that is not home
    Frozen,     // boxes that can never move again, not all of them home
};

// The fixed facts of a puzzle the searches share: a grid with a wall margin all round, box classes
// (boxes of one number are interchangeable) and the pushes a lone box needs to reach a goal of its class.
class PuzzleAnalysis {
public:
    static constexpr std::uint16_t Far = 0xffff;

    explicit PuzzleAnalysis(const Puzzle& puzzle);

    // The padded grid: two more columns and rows than the puzzle.
    int Width() const { return width_; }
    int Size() const { return size_; }
    int Offset(int dir) const { return off_[dir]; } // l u r d
    bool Blocked(int sq) const { return wall_[sq] != 0; }
    bool IsGoal(int sq) const { return goal_[sq] != 0; }
    int ToPadded(int sq) const;
    int FromPadded(int sq) const;

    // Box classes: the class of each puzzle box, and the number of classes.
    int ClassCount() const { return static_cast<int>(toGoal_.size()); }
    int ClassOfBox(int box) const { return boxClass_[box]; }
    // Pushes a lone box of class c needs from sq to a goal of its class; Far when it never gets there.
    std::uint16_t Distance(int c, int sq) const { return toGoal_[c][sq]; }
    bool Home(int c, int sq) const { return goalClass_[sq] == c + 1; }
    bool Dead(int c, int sq) const { return toGoal_[c][sq] == Far; }
    // Dead for a box of any class: no goal at all is in reach.
    bool DeadForAll(int sq) const;
    // The pusher's area when boxes are ignored (in padded squares).
    bool InArea(int sq) const { return area_[sq] != 0; }

    // The deadlock a box just pushed to `sq` makes. `boxAt` holds, per padded square, the class of the box
    // there or -1.
    DeadlockKind DeadlockAfterPush(const std::vector<int>& boxAt, int sq) const;
    // Boxes frozen on their goals after a push to `sq` (that box, or one next to it) are walls for good:
    // true when then some goal that must be filled has no box of its class left that could be pushed to
    // it, or some box of that class off a goal has no goal left in reach.
    bool GoalsCutOff(const std::vector<int>& boxAt, int sq) const;

private:
    bool BlockedOnAxis(const std::vector<int>& boxAt, int sq, int axis, bool& allHome, int depth) const;
    bool Frozen(const std::vector<int>& boxAt, int sq, bool& allHome, int depth) const;

    int width_ = 0;
    int height_ = 0;
    int size_ = 0;
    int innerWidth_ = 0;
    int off_[4]{};
    std::vector<std::uint8_t> wall_;
    std::vector<std::uint8_t> goal_;
    std::vector<int> goalClass_; // class + 1 of a goal square, 0 elsewhere
    std::vector<int> boxClass_;
    std::vector<std::vector<std::uint16_t>> toGoal_;
    std::vector<std::uint8_t> area_;
    mutable std::vector<std::uint8_t> asWall_;     // boxes the freeze test holds in place
    std::vector<int> goalCount_;                   // per class: goals in the pusher's area
    mutable std::vector<std::uint8_t> frozenHome_; // boxes frozen on their goals, for GoalsCutOff
    // Scratch of GoalsCutOff: squares marked with stamp_ by the last pull search, and its queue.
    mutable std::vector<std::uint32_t> pulled_;
    mutable std::uint32_t stamp_ = 0;
    mutable std::vector<int> pullQueue_, sources_, emptyGoals_;
};

// Squares (of the puzzle) where a box can never reach any goal: inside the pusher's area, not goals.
std::vector<std::uint8_t> DeadSquares(const Puzzle& puzzle);

// The deadlock the box at puzzle square `boxSquare` is in, given the other boxes of the puzzle.
DeadlockKind FindDeadlock(const Puzzle& puzzle, int boxSquare);

// Whether a box just pushed to puzzle square `boxSquare` freezes boxes on goals that cut the remaining
// boxes off from the remaining goals (see PuzzleAnalysis::GoalsCutOff).
bool GoalsCutOff(const Puzzle& puzzle, int boxSquare);

} // namespace quaderon
