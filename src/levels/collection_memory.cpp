// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/collection_memory.h"

#include "core/file_io.h"
#include "core/game.h"
#include "levels/level_files.h"
#include "levels/level_text.h"

#include <charconv>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

// No index of CollectionMemoryEntries lines comes near this.
constexpr std::uintmax_t MaxCollectionMemoryBytes = 1024u * 1024u;

bool ParseEntry(const std::string& line, RememberedCollection& entry)
{
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    if (second == std::string::npos || second + 1 >= line.size())
        return false;
    const char* begin = line.data();
    const auto level = std::from_chars(begin, begin + first, entry.Level);
    const auto hash = std::from_chars(begin + first + 1, begin + second, entry.Hash, 16);
    if (level.ec != std::errc() || level.ptr != begin + first || hash.ec != std::errc() ||
        hash.ptr != begin + second || entry.Level < 1)
        return false;
    entry.Path = line.substr(second + 1);
    return true;
}

std::string HashText(std::uint64_t hash)
{
    char buffer[17];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, hash, 16);
    return std::string(buffer, result.ptr);
}

} // namespace

std::uint64_t CollectionTextHash(const std::vector<std::string>& lines)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (const auto& line : lines) {
        for (const char ch : line)
            add(static_cast<unsigned char>(ch));
        add('\n');
    }
    return hash;
}

std::vector<RememberedCollection> ReadCollectionMemory(const fs::path& programFolder)
{
    std::vector<RememberedCollection> entries;
    if (programFolder.empty())
        return entries;
    std::string bytes;
    std::string error;
    if (ReadRegularFile(programFolder / CollectionMemoryFileName, MaxCollectionMemoryBytes, bytes, error) !=
        ReadResult::Read)
        return entries;
    for (const auto& line : SplitLines(bytes)) {
        RememberedCollection entry;
        if (ParseEntry(line, entry) && entries.size() < CollectionMemoryEntries)
            entries.push_back(std::move(entry));
    }
    return entries;
}

bool RememberCollection(const fs::path& programFolder, const RememberedCollection& entry)
{
    if (programFolder.empty() || entry.Path.empty() || entry.Level < 1 ||
        entry.Path.find_first_of("\r\n") != std::string::npos)
        return false;
    std::vector<RememberedCollection> entries = ReadCollectionMemory(programFolder);
    std::string text = std::to_string(entry.Level) + "\t" + HashText(entry.Hash) + "\t" + entry.Path + "\r\n";
    std::size_t kept = 1;
    for (const auto& other : entries)
        if (other.Path != entry.Path && kept < CollectionMemoryEntries) {
            text += std::to_string(other.Level) + "\t" + HashText(other.Hash) + "\t" + other.Path + "\r\n";
            ++kept;
        }
    std::string error;
    return WriteFileAtomically(programFolder / CollectionMemoryFileName, text, error);
}

int RememberedCollectionLevel(const fs::path& programFolder, const std::string& path, std::uint64_t hash)
{
    for (const auto& entry : ReadCollectionMemory(programFolder))
        if (entry.Path == path)
            return entry.Hash == hash ? entry.Level : 0;
    return 0;
}

void RememberCurrentCollectionLevel(const Game& game)
{
    if (game.ClipboardLevel || !IsCollectionLevel(game) || !IsCollectionFileName(game.CurrentLevelFile))
        return;
    RememberCollection(game.ProgramFolder,
                       {game.HistoryLevel, CollectionTextHash(game.FileLines), game.CurrentLevelFile});
}

int RememberedLevelOfCurrentText(const Game& game, int levelCount)
{
    const int level = RememberedCollectionLevel(game.ProgramFolder, game.CurrentLevelFile,
                                                CollectionTextHash(game.FileLines));
    return level <= levelCount ? level : 0;
}

} // namespace quaderon
