// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/board_fixture.h"

#include "core/game.h"

#include <algorithm>

namespace quaderon::testing {

void SetBoard(Game& game, const std::vector<std::string>& rows, int col0, int row0)
{
    std::size_t width = 0;
    for (const auto& r : rows)
        width = std::max(width, r.size());
    bool big = col0 + static_cast<int>(width) > 19 || row0 + static_cast<int>(rows.size()) > 17;
    game.SizeMode = big ? 0 : 5;
    auto limits = LimitsForSizeMode(game.SizeMode);
    game.MaxCol = limits.MaxCol;
    game.MaxRow = limits.MaxRow;

    game.Shape = ClassicShape;
    game.Board.fill(cell::Floor);
    std::fill_n(game.Board.begin(), ClassicShape.Cells(), cell::Wall);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            std::uint8_t code = cell::Wall;
            CharToCell(rows[r][c], code);
            game.Board[ClassicShape.Idx(col0 + static_cast<int>(c), row0 + static_cast<int>(r))] = code;
        }
    game.SourceBoard = game.Board;
    game.StartBoard = game.Board;
    game.MoveCount = 0;
    game.PushCount = 0;
    game.MoveHistory.clear();
    LocatePusher(game);
}

std::vector<std::string> BoardText(const Game& game)
{
    std::vector<std::string> out;
    for (int r = 0; r <= game.MaxRow; ++r) {
        std::string line;
        for (int c = 0; c <= game.MaxCol; ++c)
            line += CellToChar(game.Board[ClassicShape.Idx(c, r)]);
        out.push_back(line);
    }
    return out;
}

} // namespace quaderon::testing
