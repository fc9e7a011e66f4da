// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The level file browser's preview: a file of any kind as the browser reads and draws it, the scrambled
// body of an exported level, and the titles of a collection as the level list shows them.
#include "fuzz_input.h"
#include "levels/collection_index.h"
#include "levels/level_text.h"
#include "records/level_browser.h"

#include <array>
#include <string>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quaderon;
    std::string_view bytes = fuzz::Bytes(data, size);
    // The first byte chooses the file's name, which decides how the browser reads and draws it.
    static const std::array<const char*, 6> names = {"level.xsb", "level.xsx", "set.txt",
                                                     "level.xht", "screen.7",  "notes"};
    const char* name = names[bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front()) % names.size()];
    if (!bytes.empty())
        bytes.remove_prefix(1);

    std::size_t plainStart = 0;
    const auto rows = UnscrambleLevelRows(bytes, plainStart);
    if (plainStart > bytes.size())
        __builtin_trap(); // the plain text must start within the body
    for (const auto& row : rows)
        if (row.size() > bytes.size() * 255 + 64)
            __builtin_trap(); // a row cannot outgrow what its counts can say

    const fs::path file = fuzz::WorkFolder() / name;
    fuzz::PutFile(file, bytes);
    std::vector<std::string> lines;
    std::string error;
    // A small read limit, so that the cut of a long file is reached too.
    if (ReadPreviewLines(file.string(), lines, error, 4096))
        BuildPreview(lines, name, PreviewTile{});

    const auto titles = CollectionLevelTitles(SplitLines(bytes));
    if (static_cast<int>(titles.size()) != CountLevelsInText(SplitLines(bytes)))
        __builtin_trap(); // one title for every level the reader counts
    return 0;
}
