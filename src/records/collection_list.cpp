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

    std::vector<fs::path> folders;
    for (const fs::path& source :
         HistoryFilesFor(game, programFolder, game.CurrentLevelFile, 1, game.SolFolder).Sources)
        folders.push_back(source.parent_path());
    const std::vector<bool> solved = SolvedCollectionLevels(
        folders, fs::path(game.CurrentLevelFile).filename().string(), static_cast<int>(list.Rows.size()));
    for (std::size_t i = 0; i < list.Rows.size(); ++i) {
        list.Rows[i].Solved = solved[i];
        list.SolvedCount += solved[i] ? 1 : 0;
    }
    return list;
}

std::vector<bool> SolvedCollectionLevels(const std::vector<fs::path>& folders, const std::string& fileName,
                                         int levels)
{
    std::set<std::string> histories;
    for (const fs::path& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            histories.insert(LowerCase(it->path().filename().string()));
    }
    std::vector<bool> solved(static_cast<std::size_t>(std::max(levels, 0)));
    for (int n = 1; n <= levels; ++n)
        solved[static_cast<std::size_t>(n - 1)] =
            histories.count(LowerCase(LevelHistoryFileName(fileName, n))) > 0;
    return solved;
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
