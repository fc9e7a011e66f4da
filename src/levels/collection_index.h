// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quaderon {

// One level of a text as a list of the text's levels shows it: its title, where its rows are and their size.
struct CollectionLevelEntry {
    std::string Title;
    std::size_t FirstRow = 0; // the line of its first board row
    std::size_t EndRow = 0;   // the line after its last board row
    int Width = 0;            // the longest row
    int Height = 0;           // the number of rows
};

// Every level of a text in one pass; entry n - 1 belongs to level n (the titles of CollectionLevelTitles).
std::vector<CollectionLevelEntry> CollectionLevelEntries(const std::vector<std::string>& lines);

// The title of every level of a text, in one pass, as reading level n would find it: a "Title:" line of
// the level, else the apostrophe line before it, else empty. Entry n - 1 belongs to level n.
std::vector<std::string> CollectionLevelTitles(const std::vector<std::string>& lines);

} // namespace quaderon
