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

void MarkReachable(BoardMap& board, const BoardShape& shape, int startCol, int startRow)
{
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(shape.Cells()));
    stack.push_back(shape.Idx(startCol, startRow));
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        if (board[i] >= cell::ReachMark || board[i] == cell::Wall)
            continue;
        board[i] |= cell::ReachMark;
        const int c = shape.Col(i), r = shape.Row(i);
        if (c + 1 < shape.Cols)
            stack.push_back(i + 1);
        if (r + 1 < shape.Rows)
            stack.push_back(i + shape.Cols);
        if (c > 0)
            stack.push_back(i - 1);
        if (r > 0)
            stack.push_back(i - shape.Cols);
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
    MarkReachable(board, game.Shape, game.PusherCol, game.PusherRow);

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
                if (board[game.Idx(c, r)] < cell::ReachMark)
                    board[game.Idx(c, r)] = 0;
        // The walls become exactly the eight-neighbour ring around the reachable area.
        for (int r = 1; r < lastRow; ++r)
            for (int c = 1; c < lastCol; ++c) {
                if (board[game.Idx(c, r)] < cell::ReachMark)
                    continue;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (board[game.Idx(c + dc, r + dr)] == 0)
                            board[game.Idx(c + dc, r + dr)] = cell::Wall;
            }
        for (int r = 0; r <= lastRow; ++r)
            for (int c = 0; c <= lastCol; ++c) {
                auto& code = board[game.Idx(c, r)];
                code = code != 0 ? static_cast<std::uint8_t>(code & 31) : game.OuterFill;
            }
        ClearMarks(board); // marks the fill left beyond the usable area
    }

    // The content corner: just left of and above the level, for the coordinates panel.
    int left = game.Shape.Cols - 1, top = game.Shape.Rows - 1;
    for (int r = 0; r <= lastRow; ++r)
        for (int c = 0; c <= lastCol; ++c) {
            const auto code = board[game.Idx(c, r)];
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
            const auto code = board[game.Idx(c, r)];
            if (code < cell::Wall)
                ++game.OpenSquareCount;
            if (code & cell::BoxBit && code < cell::Wall)
                ++game.BoxSquareCount;
        }
}

} // namespace quaderon
