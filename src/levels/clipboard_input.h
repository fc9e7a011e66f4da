#pragma once

#include <string>

namespace quaderon {
class Game;

// Levels from clipboard text: a collection named "Clipboard".
void ImportLevelsFromClipboard(Game& game, const std::string& text);
// Moves from clipboard text, played as key presses; any key or command stops them.
void ImportMovesFromClipboard(Game& game, const std::string& text);
// Shift+Insert: levels when the text holds a "#", else moves.
void ImportFromClipboard(Game& game, const std::string& text);
// A file dropped on the window: level files open, anything else is ignored.
void OpenDroppedFile(Game& game, const std::string& path);
// A file named by a second copy of the program (a trailing blank is dropped); missing files are ignored.
void OpenPassedFile(Game& game, std::string path);

} // namespace quaderon
