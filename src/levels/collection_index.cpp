// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_index.h"

#include "core/text_util.h"
#include "levels/level_text.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace quaderon {

namespace {

// A metadata keyword at the start of a line longer than minLength, compared without case.
bool Keyword(std::string_view line, std::string_view keyword, std::size_t minLength)
{
    return line.size() > minLength && line.size() >= keyword.size() &&
           LowerCase(line.substr(0, keyword.size())) == keyword;
}

// The "Title:" line among the rows and metadata of a level from `start`, or the title it already has.
std::string TitleFromMetadata(const std::vector<std::string>& lines, std::size_t start, std::string title)
{
    bool inComment = false;
    for (std::size_t i = start; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (inComment) {
            inComment = !Keyword(line, "comment-end", 11);
            continue;
        }
        if (Keyword(line, "author:", 8) || Keyword(line, "comment-end", 11) || Keyword(line, "limit", 5))
            continue;
        if (Keyword(line, "comment", 7))
            inComment = true;
        else if (Keyword(line, "title", 5))
            title = line.substr(std::min<std::size_t>(7, line.size()));
        else if (!IsBoardRow(line))
            break;
    }
    return title;
}

} // namespace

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
        entry.Title = TitleFromMetadata(lines, starts[n], named[n]);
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
