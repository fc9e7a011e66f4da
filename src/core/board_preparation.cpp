// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/board_preparation.h"

#include "core/game.h"

#include <vector>

namespace quaderon {

namespace {

void ClearMarks(BoardMap& board)
{
    for (auto& code : board)
        code &= static_cast<std::uint8_t>(~cell::ReachMark);
}

} // namespace

void MarkReachable(BoardMap& board, int startCol, int startRow)
{
    std::vector<int> stack;
    stack.reserve(BoardCells);
    stack.push_back(Idx(startCol, startRow));
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (board[i] >= cell::ReachMark || board[i] == cell::Wall)
            continue;
        board[i] |= cell::ReachMark;
        const int c = i % BoardCols, r = i / BoardCols;
        if (c + 1 < BoardCols)
            stack.push_back(i + 1);
        if (r + 1 < BoardRows)
            stack.push_back(i + BoardCols);
        if (c > 0)
            stack.push_back(i - 1);
        if (r > 0)
            stack.push_back(i - BoardCols);
    }
}

void PrepareBoardForDrawing(Game& game)
{
    const bool wallsOutside = (game.Anzeigeart & 1) != 0;
    game.OuterFill = wallsOutside ? cell::Wall : cell::Outer;
    if (wallsOutside)
        game.UsePlainOrigin = true;

    LocatePusher(game);
    BoardMap& board = game.Board;
    MarkReachable(board, game.PusherCol, game.PusherRow);

    const int lastCol = game.MaxCol, lastRow = game.MaxRow;
    const bool automatic = game.Anzeigeart < 2;
    if (!automatic) {
        game.UsePlainOrigin = true;
        ClearMarks(board);
    } else {
        if (!wallsOutside)
            game.UsePlainOrigin = false;
        for (int r = 0; r <= lastRow; ++r)
            for (int c = 0; c <= lastCol; ++c)
                if (board[Idx(c, r)] < cell::ReachMark)
                    board[Idx(c, r)] = 0;
        // The walls become exactly the eight-neighbour ring around the reachable area.
        for (int r = 1; r < lastRow; ++r)
            for (int c = 1; c < lastCol; ++c) {
                if (board[Idx(c, r)] < cell::ReachMark)
                    continue;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (board[Idx(c + dc, r + dr)] == 0)
                            board[Idx(c + dc, r + dr)] = cell::Wall;
            }
        for (int r = 0; r <= lastRow; ++r)
            for (int c = 0; c <= lastCol; ++c) {
                auto& code = board[Idx(c, r)];
                code = code != 0 ? static_cast<std::uint8_t>(code & 31) : game.OuterFill;
            }
        ClearMarks(board); // marks the fill left beyond the usable area
    }

    // The content corner: just left of and above the level, for the coordinates panel.
    int left = 32, top = 24;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) {
            const auto code = board[Idx(c, r)];
            const bool counts = automatic ? code < cell::Wall : code == cell::Wall;
            if (counts) {
                left = std::min(left, c);
                top = std::min(top, r);
            }
        }
    game.LevelLeftCol = automatic ? left - 1 : left;
    game.LevelTopRow = automatic ? top - 1 : top;

    game.OpenSquareCount = 0;
    game.BoxSquareCount = 0;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) {
            const auto code = board[Idx(c, r)];
            if (code < cell::Wall)
                ++game.OpenSquareCount;
            if (code & cell::BoxBit && code < cell::Wall)
                ++game.BoxSquareCount;
        }
}

} // namespace quaderon
