// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <string>
#include <string_view>
#include <vector>

namespace quaderon {
class Game;

bool IsBoardRow(std::string_view line);

// Splits text into lines ended by CR LF, LF or CR, after a UTF-8 byte-order mark if there is one; tabs in
// board rows are expanded to 8-column stops.
std::vector<std::string> SplitLines(std::string_view text);

// Whether board rows fit the board whole: only blanks may fall outside it. A wall cut off would leave the
// level open at that edge, so a cut that drops any square is refused.
bool RowsFitBoard(const std::vector<std::string>& rows);
// False, after a message naming the level's size and the board's limit, when level n of lines does not fit
// the board whole (RowsFitBoard). Changes nothing in the game.
bool LevelFitsBoard(Game& game, const std::vector<std::string>& lines, int n);
// Whether the pusher of a placed board can walk, over floor, goals and boxes, to the board's edge or past
// the rows the level gave: the level's walls do not close it in.
bool LevelIsOpen(const BoardMap& board, int firstCol, int firstRow, int width, int height);

// Locates level n in FileLines and fills the level record and LevelRows.
void ReadLevel(Game& game, int n);
// How many levels a text holds: a level begins with a board row that opens the text or follows a line that
// is none.
int CountLevelsInText(const std::vector<std::string>& lines);
// Chooses SizeMode and writes LevelRows centred into SourceBoard.
void PlaceLevelRows(Game& game);
void BuildLevelCaption(Game& game);
// A level of a text of several levels read from a file or the clipboard (not built in, not the editor's).
bool IsCollectionLevel(const Game& game);
// The author a collection names for all its levels: an "Author:" line before its first board row.
std::string CollectionAuthor(const std::vector<std::string>& lines);
// Where a collection level stands, with its title when it has one: "Level 3/155: Title", or with longForm
// "Level 3 of 155: Title".
std::string CollectionLevelText(Game& game, bool longForm);
// Makes SourceBoard the current level.
void StartFileLevel(Game& game);

// The wall colour of a level read from text: its colour line, else one chosen by its number of boxes
// (ExternColor, the default) or aqua.
void ChooseWallStyle(Game& game);

} // namespace quaderon
