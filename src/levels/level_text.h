#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quaderon {
class Game;

bool IsBoardRow(std::string_view line);

// Splits text into lines ended by CR LF or LF.
std::vector<std::string> SplitLines(std::string_view text);

// Locates level n in FileLines and fills the level record and LevelRows.
void ReadLevel(Game& game, int n);
// How many levels a text holds: a level begins with a board row that opens the text or follows a line that
// is none.
int CountLevelsInText(const std::vector<std::string>& lines);
// Chooses SizeMode and writes LevelRows centred into SourceBoard.
void PlaceLevelRows(Game& game);
void BuildLevelCaption(Game& game);
// Makes SourceBoard the current level.
void StartFileLevel(Game& game);

// The wall colour of a level read from text: its colour line, else one chosen by its number of boxes
// (ExternColor, the default) or aqua.
void ChooseWallStyle(Game& game);

} // namespace quaderon
