// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/collection_list.h"

#include "core/text_util.h"
#include "levels/history.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

CollectionList ListCollectionLevels(const Game& game, const fs::path& programFolder)
{
    CollectionList list;
    for (CollectionLevelEntry& entry : CollectionLevelEntries(game.FileLines))
        list.Rows.push_back({std::move(entry), false});
    if (game.ClipboardLevel || game.CurrentLevelFile.empty() || list.Rows.empty())
        return list;

    // The names in every folder a level's history may be read from.
    const LevelHistoryFiles files =
        HistoryFilesFor(game, programFolder, game.CurrentLevelFile, 1, game.SolFolder);
    std::vector<std::set<std::string>> present;
    for (const fs::path& source : files.Sources) {
        std::set<std::string>& names = present.emplace_back();
        std::error_code ec;
        for (fs::directory_iterator it(source.parent_path(), ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            names.insert(it->path().filename().string());
    }
    const std::string name = fs::path(game.CurrentLevelFile).filename().string();
    for (std::size_t i = 0; i < list.Rows.size(); ++i) {
        const std::string history = LevelHistoryFileName(name, static_cast<int>(i) + 1);
        CollectionListRow& row = list.Rows[i];
        row.Solved = std::any_of(present.begin(), present.end(), [&](const std::set<std::string>& names) {
            return names.count(history) > 0;
        });
        list.SolvedCount += row.Solved ? 1 : 0;
    }
    return list;
}

int FindCollectionLevel(const std::vector<CollectionListRow>& rows, std::string_view text, int from)
{
    const int count = static_cast<int>(rows.size());
    if (text.empty() || count == 0)
        return 0;
    int number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size())
        return number >= 1 && number <= count ? number : 0;

    const std::string wanted = LowerCase(std::string(text));
    const auto search = [&](bool atStart) {
        for (int k = 1; k <= count; ++k) {
            const int level = (std::clamp(from, 0, count) + k - 1) % count + 1;
            const std::string title = LowerCase(rows[static_cast<std::size_t>(level - 1)].Level.Title);
            const std::size_t at = title.find(wanted);
            if (at != std::string::npos && (!atStart || at == 0))
                return level;
        }
        return 0;
    };
    const int begins = search(true);
    return begins != 0 ? begins : search(false);
}

} // namespace quaderon
