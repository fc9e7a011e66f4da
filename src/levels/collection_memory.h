// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quaderon {
class Game;

// Where each collection was left: a small index in the program folder, one line per collection, the most
// recent first: the level reached, a hash of the file's text and the file's full name. An entry counts only
// while the file still holds the same text; an index that cannot be read counts as empty.
constexpr const char* CollectionMemoryFileName = "collections.idx";
constexpr std::size_t CollectionMemoryEntries = 100;

struct RememberedCollection {
    int Level = 0;
    std::uint64_t Hash = 0;
    std::string Path;
};

// A hash of the lines of a text (FNV-1a over the lines, each followed by a line feed).
std::uint64_t CollectionTextHash(const std::vector<std::string>& lines);

std::vector<RememberedCollection> ReadCollectionMemory(const std::filesystem::path& programFolder);
// Puts `entry` first, replacing the one of the same file; false (nothing changed) when it cannot be written.
bool RememberCollection(const std::filesystem::path& programFolder, const RememberedCollection& entry);
// The level remembered for this file with this text, 0 when there is none.
int RememberedCollectionLevel(const std::filesystem::path& programFolder, const std::string& path,
                              std::uint64_t hash);

// The same for the collection level in play (a level of a file of several levels, not the clipboard's):
// remembers it; a failure to write is passed over, the index only helps.
void RememberCurrentCollectionLevel(const Game& game);
// The level remembered for the text of CurrentLevelFile now in FileLines; 0 when none, or it lies beyond
// the text's `levelCount` levels.
int RememberedLevelOfCurrentText(const Game& game, int levelCount);

} // namespace quaderon
