// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levelgen {

// Squares beyond the outline are Outside; they behave like walls but are written as blanks.
enum class Cell : uint8_t { Outside, Wall, Floor };

// Directions in the order of the step letters l u r d.
inline constexpr std::array<char, 4> WalkLetters{'l', 'u', 'r', 'd'};
inline constexpr std::array<char, 4> PushLetters{'L', 'U', 'R', 'D'};
inline constexpr int opposite(int dir)
{
    return (dir + 2) % 4;
}

// A level on a grid with a margin of Outside squares all round, so neighbours never leave the grid.
// Positions are row-major indices, so ascending positions are reading order.
struct Level {
    int width = 0;
    int height = 0;
    std::vector<Cell> cells;
    std::vector<uint8_t> goal;
    std::vector<int> boxes; // ascending
    int pusher = -1;
    std::vector<int> boxTags;  // tag of boxes[i]; empty for a level without numbers
    std::vector<int> goalTags; // tag of the i-th goal in reading order

    bool tagged() const { return !boxTags.empty(); }
    int offset(int dir) const
    {
        constexpr std::array<int, 4> dc{-1, 0, 1, 0};
        constexpr std::array<int, 4> dr{0, -1, 0, 1};
        return dr[dir] * width + dc[dir];
    }
    bool blocked(int pos) const { return cells[pos] != Cell::Floor; }
    std::vector<int> goals() const;
    int boxCount() const { return static_cast<int>(boxes.size()); }
};

Level makeBlank(int innerWidth, int innerHeight);

// Parses board rows (without tag lines). Blanks are floor; the caller checks the outline.
std::optional<Level> parseRows(const std::vector<std::string>& rows, std::string& error);

// Rows cropped to the walls, without trailing blanks.
std::vector<std::string> formatRows(const Level& level);

// Width and height of the cropped rows.
std::pair<int, int> boardSize(const Level& level);

// Identifies a layout of walls, goals and boxes up to the eight turns and mirrorings.
std::string canonicalKey(const Level& level);

// Squares the pusher reaches from its start when boxes are ignored.
std::vector<uint8_t> pusherArea(const Level& level);

// Makes walls that touch no reachable square (even diagonally) Outside and re-crops the grid.
void dropLooseWalls(Level& level);

// True when every row and every column meets the level in one unbroken run of squares, so the
// outline has no gaps or holes where walls were dropped.
bool cleanOutline(const Level& level);

// Turns unused dead-end squares and unused room corners into wall. `used` marks squares the
// stored solution needs (pusher or box visits). Without `corners` only dead ends go, which keeps
// the regular pattern of a designed layout intact.
void trimUnusedFloor(Level& level, const std::vector<uint8_t>& used, bool corners = true);

} // namespace levelgen
