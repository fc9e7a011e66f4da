// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"
#include "levels/collection_index.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// A level of the text in play as "go to level" lists it.
struct CollectionListRow {
    CollectionLevelEntry Level;
    bool Solved = false; // the player's history of the level exists
};

struct CollectionList {
    std::vector<CollectionListRow> Rows; // level n at n - 1
    int SolvedCount = 0;
};

// The levels of the current text (FileLines), with the current player's solved marks: a level counts as
// solved when its history file lies where its history is read from. Each of those folders is listed once,
// so a text of ten thousand levels costs one folder listing, not ten thousand file reads. Clipboard text
// keeps no history: nothing is solved there.
CollectionList ListCollectionLevels(const Game& game, const std::filesystem::path& programFolder);

// Which levels of the collection file `fileName` have a history in one of `folders` ("<stem>.<n>.xht",
// names compared without regard to case); each folder is listed once. Level n at n - 1.
std::vector<bool> SolvedCollectionLevels(const std::vector<std::filesystem::path>& folders,
                                         const std::string& fileName, int levels);

// Type-ahead: digits go to that level; other text to the first level after `from` (going round) whose
// title begins with it, else to the first whose title holds it, compared without regard to case.
// 0 when nothing matches.
int FindCollectionLevel(const std::vector<CollectionListRow>& rows, std::string_view text, int from);

} // namespace quaderon
