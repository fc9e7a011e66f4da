// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_index.h"

#include "levels/level_parser.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quaderon {

std::vector<CollectionLevelEntry> CollectionLevelEntries(const std::vector<std::string>& lines)
{
    std::vector<CollectionLevelEntry> entries;
    if (lines.empty())
        return entries;
    // Where each level begins, and the apostrophe line met since the level before it began.
    std::vector<std::size_t> starts;
    std::vector<std::string> named;
    std::string pending;
    std::vector<bool> rows(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows[i] = IsBoardRow(lines[i]);
    if (rows[0]) {
        starts.push_back(0);
        named.emplace_back(); // the first level of a text that begins with a row has no name line
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (rows[i])
            continue;
        if (!lines[i].empty() && lines[i].front() == '\'')
            pending = lines[i];
        if (i + 1 < lines.size() && rows[i + 1]) {
            starts.push_back(i + 1);
            named.push_back(pending);
            pending.clear();
        }
    }
    entries.reserve(starts.size());
    for (std::size_t n = 0; n < starts.size(); ++n) {
        CollectionLevelEntry entry;
        entry.Title = ParseLevelAt(lines, starts[n], named[n]).Title;
        entry.FirstRow = starts[n];
        entry.EndRow = starts[n];
        while (entry.EndRow < lines.size() && rows[entry.EndRow]) {
            entry.Width = std::max(entry.Width, static_cast<int>(lines[entry.EndRow].size()));
            ++entry.EndRow;
        }
        entry.Height = static_cast<int>(entry.EndRow - entry.FirstRow);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<std::string> CollectionLevelTitles(const std::vector<std::string>& lines)
{
    std::vector<std::string> titles;
    for (CollectionLevelEntry& entry : CollectionLevelEntries(lines))
        titles.push_back(std::move(entry.Title));
    return titles;
}

} // namespace quaderon
