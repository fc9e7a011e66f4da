// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "levels/level_parser.h"

#include <string>
#include <string_view>
#include <vector>

namespace quaderon {
class Game;

// False, after a message naming the level's size and the board's limit, when level n of lines does not fit
// the board whole (RowsFitBoard). Changes nothing in the game.
bool LevelFitsBoard(Game& game, const std::vector<std::string>& lines, int n);
// The same for a level already parsed.
bool LevelFitsBoard(Game& game, const LevelText& level);
// Whether the pusher of a placed board can walk, over floor, goals and boxes, to the board's edge or past
// the rows the level gave: the level's walls do not close it in.
bool LevelIsOpen(const BoardMap& board, const BoardShape& shape, int firstCol, int firstRow, int width,
                 int height);

// Makes a parsed level the level record and LevelRows of the game, with the captions its Author and Limit
// lines give, in their order.
void ApplyLevelText(Game& game, LevelText level);
// The description of a level as the game shows it: title, author, limits, comment lines, wall style, and
// the box and goal orders while numbered levels are on. A level start and a restored position take it so.
void TakeLevelDescription(Game& game, const LevelText& level);
// Parses level n of FileLines (one level in screen-file mode, which it ends) and applies it.
void ReadLevel(Game& game, int n);
// Chooses SizeMode and writes LevelRows centred into SourceBoard.
void PlaceLevelRows(Game& game);
void BuildLevelCaption(Game& game);
// A level of a text of several levels read from a file or the clipboard (not built in, not the editor's).
bool IsCollectionLevel(const Game& game);
// Where a collection level stands, with its title when it has one: "Level 3/155: Title", or with longForm
// "Level 3 of 155: Title".
std::string CollectionLevelText(Game& game, bool longForm);
// Makes SourceBoard the current level.
void StartFileLevel(Game& game);

// The wall colour of a level read from text: its colour line, else one chosen by its number of boxes
// (ExternColor, the default) or aqua.
void ChooseWallStyle(Game& game);

} // namespace quaderon
