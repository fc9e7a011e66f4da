// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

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
// The line of play up to the current position as step letters (upper case for pushes), in the orientation
// on screen, so that pasting it back on the restarted level reaches the same position.
std::string CopyMovesText(const Game& game);
// The board in play, as shown, as level text with a "Title:" line when the level has a title; empty
// without a pusher on the board.
std::string CopyLevelText(const Game& game);

// A file dropped on the window: level files open, anything else is ignored.
void OpenDroppedFile(Game& game, const std::string& path);
// A file named by a second copy of the program (a trailing blank is dropped); missing files are ignored.
void OpenPassedFile(Game& game, std::string path);

} // namespace quaderon
