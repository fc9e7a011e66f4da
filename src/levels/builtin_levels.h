// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <array>
#include <string>
#include <string_view>

namespace quaderon {
class Game;

struct AuthorEntry {
    std::string_view Code; // two lower-case letters
    std::string_view Name;
};
extern const std::array<AuthorEntry, 6> LevelAuthors;

// The embedded text of the 80 built-in levels.
std::string_view BuiltInLevelText();

// Splits the level text into lines and indexes the lines that begin with ";".
void BuildBuiltInLevelIndex(Game& game);
void BuildBuiltInLevelIndex(Game& game, std::string_view text);

// Writes level n (0 or above 80: level 1) centred into board, sets OddWidth, OddHeight and the order texts.
void ExtractBuiltInLevel(Game& game, int n, BoardMap& board);

// The level panel ("Level 7", "Plus7") and the window caption of built-in level n in the current language.
std::string BuiltInLevelPanelText(Game& game, int n);
std::string BuiltInLevelCaption(Game& game, int n);

// Makes built-in level n the current level.
void StartBuiltInLevel(Game& game, int n);

} // namespace quaderon
