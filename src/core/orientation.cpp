// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/orientation.h"

#include "core/game.h"

#include <utility>

namespace quaderon {

char MapLetter(std::uint8_t orientation, char letter)
{
    const bool swapLeftRight = orientation == 1 || orientation == 3;
    const bool swapUpDown = orientation == 2 || orientation == 3;
    if (swapLeftRight) {
        switch (letter) {
        case 'l': return 'r';
        case 'r': return 'l';
        case 'L': return 'R';
        case 'R': return 'L';
        default: break;
        }
    }
    if (swapUpDown) {
        switch (letter) {
        case 'u': return 'd';
        case 'd': return 'u';
        case 'U': return 'D';
        case 'D': return 'U';
        default: break;
        }
    }
    return letter;
}

void MirrorColumns(BoardMap& board, const BoardShape& shape, int maxCol, int maxRow, bool oddWidth)
{
    const int w = oddWidth ? maxCol : maxCol - 1;
    for (int r = 0; r <= maxRow && r < shape.Rows; ++r)
        for (int k = 0; k <= w / 2; ++k)
            std::swap(board[shape.Idx(k, r)], board[shape.Idx(w - k, r)]);
}

void FlipRows(BoardMap& board, const BoardShape& shape, int maxRow, bool oddHeight)
{
    const int h = oddHeight ? maxRow : maxRow - 1;
    for (int c = 0; c <= h / 2; ++c)
        for (int col = 0; col < shape.Cols; ++col)
            std::swap(board[shape.Idx(col, c)], board[shape.Idx(col, h - c)]);
}

namespace {

void CheckOrientationItems(Game& game, std::uint8_t orientation)
{
    static constexpr Command items[] = {Command::mnuOrig, Command::mnuMirror, Command::mnuUpsideDown,
                                        Command::mnuTurned};
    for (int i = 0; i < 4; ++i)
        game.Commands.SetChecked(items[i], i == orientation);
    game.Commands.SetVisible(Control::mnuOrientation, orientation != 0);
    game.Ui().CommandsChanged();
}

} // namespace

void SetOrientationUntransformed(Game& game)
{
    game.Orientation = 0;
    CheckOrientationItems(game, 0);
}

void TransformMap(const Game& game, BoardMap& map, std::uint8_t orientation)
{
    const bool oddWidth = game.OddWidth != 0;
    const bool oddHeight = game.OddHeight != 0;
    const int h = oddHeight ? game.MaxRow : game.MaxRow - 1;
    switch (orientation) {
    case 1: MirrorColumns(map, game.Shape, game.MaxCol, game.MaxRow, oddWidth); break;
    case 2: FlipRows(map, game.Shape, game.MaxRow, oddHeight); break;
    case 3:
        FlipRows(map, game.Shape, game.MaxRow, oddHeight);
        MirrorColumns(map, game.Shape, game.MaxCol, h, oddWidth);
        break;
    default: break;
    }
}

void TransformBoardMaps(Game& game, std::uint8_t orientation)
{
    // The numbers travel with their boxes and goals, or a numbered level could not be solved transformed.
    for (BoardMap* map : {&game.Board, &game.BoxTags, &game.GoalTags})
        TransformMap(game, *map, orientation);
}

void ApplyOrientation(Game& game, std::uint8_t orientation)
{
    if (orientation == 0 || orientation > 3) {
        SetOrientationUntransformed(game);
    } else {
        game.Orientation = orientation;
        CheckOrientationItems(game, orientation);
        TransformBoardMaps(game, orientation);
    }
    game.HoldBoardRefresh = 0;
    RedrawWholeBoard(game);
}

} // namespace quaderon
