// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/board.h"

#include <functional>
#include <string>

namespace quaderon {

// What a screen reader says about the board: built from the board alone, in the words of the string
// table, so a player who cannot see it can play. Squares are named as the coordinate panel names them:
// "column, row" counted from the level's top left corner.
class BoardSpeech {
public:
    // The squares of the board and where the level lies on it.
    struct View {
        const BoardMap* Board = nullptr;
        BoardShape Shape{};
        int PusherCol = 0;
        int PusherRow = 0;
        int LeftCol = 0; // the coordinate panel's origin
        int TopRow = 0;
        int MaxCol = ClassicCols - 1; // the usable area
        int MaxRow = ClassicRows - 1;
    };
    // Where the level stands in its set or collection; an empty Number when it has no place.
    struct Place {
        std::string Number;
        int Count = 0;
    };
    // The counters and what changes between two announcements.
    struct Snapshot {
        std::string LevelKey; // changes with the level
        int PusherCol = 0;
        int PusherRow = 0;
        int Moves = 0;
        int Pushes = 0;
        int Boxes = 0;
        int OnGoals = 0;
        bool Solved = false;
        BoardMap Board{};
    };

    explicit BoardSpeech(std::function<std::string(int)> loadText) : loadText_(std::move(loadText)) {}

    // "Level 3 of 60, 4 boxes, 2 on goals".
    std::string Name(const View& view, const Place& place) const;
    // "Pusher at 4, 5. left: box, then floor; up: wall; right: floor; down: goal."
    std::string Description(const View& view) const;
    // The row and the column through the pusher, square by square.
    std::string RowAndColumn(const View& view) const;
    // Where the boxes off goals and the free goals are.
    std::string BoxesAndGoals(const View& view) const;
    // What changed from one snapshot to the next: a step or walk, a push, an undo, a solve, a new level.
    // Empty when nothing did.
    std::string Announcement(const Snapshot& before, const Snapshot& after, const View& view,
                             const Place& place) const;

    // The counters of a view, for the next announcement.
    static Snapshot Take(const View& view, const std::string& levelKey, int moves, int pushes, bool solved);
    // "4, 5": as the coordinate panel shows a square.
    static std::string Square(const View& view, int col, int row);

private:
    std::string Word(int index) const;
    std::string Part(int baseId, int index) const;
    std::string SquareWord(const View& view, int col, int row) const;
    std::string Text(int baseId, std::initializer_list<std::string> args) const;

    std::function<std::string(int)> loadText_;
};

} // namespace quaderon
