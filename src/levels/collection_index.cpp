// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_index.h"

#include "levels/level_parser.h"

namespace quaderon {

std::vector<std::string> CollectionLevelTitles(const std::vector<std::string>& lines)
{
    std::vector<std::string> titles;
    if (lines.empty())
        return titles;
    // Where each level begins, and the apostrophe line met since the level before it began.
    std::vector<std::size_t> starts;
    std::vector<std::string> named;
    std::string pending;
    if (IsBoardRow(lines[0])) {
        starts.push_back(0);
        named.emplace_back(); // the first level of a text that begins with a row has no name line
    }
    std::vector<bool> rows(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        rows[i] = IsBoardRow(lines[i]);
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
    titles.reserve(starts.size());
    for (std::size_t n = 0; n < starts.size(); ++n)
        titles.push_back(ParseLevelAt(lines, starts[n], named[n]).Title);
    return titles;
}

} // namespace quaderon
