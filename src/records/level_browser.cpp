// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/level_browser.h"

#include "core/board.h"
#include "core/text_util.h"
#include "levels/collection_memory.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "records/collection_list.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const std::string& fileName)
{
    return LowerCase(fs::path(fileName).extension().string());
}

bool IsScreenName(const std::string& fileName)
{
    return LowerCase(fileName).find("screen.") != std::string::npos;
}

bool TileOf(char ch, PreviewTile wallTile, PreviewTile& tile)
{
    // Tiles 0 to 5 follow the cell codes of floor, goal, box, box on goal, pusher, pusher on goal.
    std::uint8_t code = 0;
    if (!CharToCell(ch, code))
        return false;
    tile = code == cell::Wall ? wallTile : static_cast<PreviewTile>(code);
    return true;
}

bool IsPictureLine(const std::string& line)
{
    PreviewTile tile{};
    return !line.empty() && std::all_of(line.begin(), line.end(),
                                        [&](char ch) { return TileOf(ch, PreviewTile::Wall, tile); });
}

// The scrambled body is at most this long; only so many bytes of the file are ever decoded.
constexpr std::size_t ScrambledBodyLimit = 255;
constexpr std::size_t DecodedBytesLimit = 8295;
constexpr char RunBase = '0';

bool IsRunCount(char ch)
{
    return ch >= RunBase + 2 && ch <= RunBase + 35;
}

bool StartsWithMetadata(std::string_view rest)
{
    for (std::string_view keyword : {"Title: ", "Author: ", "Limit: ", "Comment:"})
        if (rest.substr(0, keyword.size()) == keyword)
            return true;
    return false;
}

// One character of an encoded row and how often it repeats. An "@" after a character reads both as a
// run of 16 and as the pusher: such runs are decided once the whole level is known.
struct Run {
    char Ch;
    int Count;
    bool Ambiguous;
};

} // namespace

BrowserListing ListLevelFolder(const std::string& folder, const std::string& currentName, ScanKind kind,
                               const std::string& solFolder)
{
    BrowserListing listing;
    std::error_code ec;
    fs::directory_iterator probe(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    if (ec)
        listing.Error = folder + ": " + ec.message();
    ScanLevelFolder(listing.Files, folder, currentName, kind, solFolder, &listing.Solved);
    return listing;
}

std::string SolvedCountText(const LevelFolderState& files, const std::string& solvedWord)
{
    return "[" + std::to_string(files.SolvedFileCount) + "/" + std::to_string(files.LevelFileList.size()) +
           " " + solvedWord + "]";
}

CollectionProgress CollectionProgressOf(const std::string& path, const std::string& historyFolder,
                                        const fs::path& programFolder)
{
    CollectionProgress progress;
    std::vector<std::string> lines;
    std::string error;
    if (!ReadLevelFileLines(path, lines, error))
        return progress;
    const int levels = CountLevelsInText(lines);
    if (levels < 2)
        return progress;
    progress.Levels = levels;
    const int remembered = RememberedCollectionLevel(programFolder, path, CollectionTextHash(lines));
    progress.Opens = remembered >= 1 && remembered <= levels ? remembered : 1;
    const std::string name = fs::path(path).filename().string();
    // A folder that cannot be written keeps its histories in a mirror under the program folder: both count.
    const fs::path beside = historyFolder.empty() ? fs::path(".") : fs::path(historyFolder);
    const fs::path levelFolder = fs::path(path).parent_path();
    const fs::path mirror = MirrorFolder(programFolder, levelFolder) / beside.lexically_relative(levelFolder);
    for (const bool solved : SolvedCollectionLevels({beside, mirror}, name, levels))
        progress.Solved += solved ? 1 : 0;
    const std::string opens = LevelHistoryFileName(name, progress.Opens);
    std::error_code ec;
    progress.OpensHistory =
        !fs::is_regular_file(beside / opens, ec) && fs::is_regular_file(mirror / opens, ec)
            ? mirror / opens
            : fs::path(historyFolder) / opens;
    return progress;
}

bool HasPreview(const std::string& fileName)
{
    // Histories and scrambled levels are shown too, though the game opens neither.
    const std::string extension = LowerExtension(fileName);
    return IsLevelFile(fileName) || extension == ".xht" || extension == ".xsx" || IsScreenName(fileName);
}

fs::path BrowserHistoryFile(const std::string& historyFolder, const std::string& fileName)
{
    return fs::path(historyFolder) / HistoryFileNameFor(fileName);
}

std::vector<std::string> UnscrambleLevelRows(std::string_view bytes, std::size_t& plainTextStart)
{
    plainTextStart = bytes.size();
    if (bytes.size() < 5 || bytes.substr(0, 3) != "XSX")
        return {};
    const auto a = static_cast<std::uint8_t>(bytes[3]);
    const auto b = static_cast<std::uint8_t>(bytes[4]);
    const std::size_t decodable = std::min(bytes.size(), DecodedBytesLimit);
    std::string body;
    for (std::size_t j = 5; j < decodable && body.size() < ScrambledBodyLimit; ++j)
        body += static_cast<char>(static_cast<std::uint8_t>(bytes[j]) ^
                                  static_cast<std::uint8_t>((j - 4) * b + a));

    // The body ends after a "/" where the plain metadata (or the end of the file) follows, or at the cut.
    std::size_t bodyLength = body.size();
    for (std::size_t i = 0; i < body.size(); ++i) {
        const bool rowEnd = body[i] == '/';
        if (!rowEnd && i + 1 != ScrambledBodyLimit)
            continue;
        const std::string_view rest = bytes.substr(5 + i + 1);
        if (rest.empty() || StartsWithMetadata(rest)) {
            bodyLength = i + 1;
            break;
        }
    }
    plainTextStart = 5 + bodyLength;

    std::vector<std::vector<Run>> encoded(1);
    int pushers = 0;
    for (std::size_t i = 0; i < bodyLength; ++i) {
        const char ch = body[i];
        auto& row = encoded.back();
        if (ch == '/') {
            encoded.emplace_back();
            continue;
        }
        const bool afterChar = !row.empty() && row.back().Count == 1 && !row.back().Ambiguous;
        if (afterChar && IsRunCount(ch) && ch != row.back().Ch) {
            const bool rowGoesOn = i + 1 < bodyLength && body[i + 1] != '/';
            if (ch == '@' && rowGoesOn && row.back().Ch != '@') {
                row.back().Ambiguous = true; // a run of 16, or the pusher after a single character
                continue;
            }
            row.back().Count = ch - RunBase;
            continue;
        }
        pushers += (ch == '@' || ch == '+') ? 1 : 0;
        row.push_back({ch, 1, false});
    }
    if (encoded.back().empty())
        encoded.pop_back();

    // A level has one pusher: with none found elsewhere, one doubtful "@" is it. The right one leaves as
    // many boxes as goals, and the narrowest level.
    std::vector<Run*> doubtful;
    for (auto& row : encoded)
        for (auto& run : row)
            if (run.Ambiguous)
                doubtful.push_back(&run);
    std::size_t pusherChoice = doubtful.size();
    if (pushers == 0 && !doubtful.empty()) {
        std::pair<long, std::size_t> best{LONG_MAX, SIZE_MAX};
        for (std::size_t choice = 0; choice < doubtful.size(); ++choice) {
            long balance = 0; // boxes minus goals
            std::size_t width = 0;
            for (const auto& row : encoded) {
                std::size_t length = 0;
                for (const auto& run : row) {
                    const bool pusher = &run == doubtful[choice];
                    const long count = run.Ambiguous && !pusher ? 16 : run.Count;
                    balance += run.Ch == '$' ? count : run.Ch == '.' ? -count : 0;
                    length += static_cast<std::size_t>(count) + (pusher ? 1 : 0);
                }
                width = std::max(width, length);
            }
            const std::pair<long, std::size_t> score{std::labs(balance), width};
            if (score < best) {
                best = score;
                pusherChoice = choice;
            }
        }
    }
    std::vector<std::string> rows;
    for (const auto& row : encoded) {
        std::string text;
        for (const auto& run : row) {
            if (!run.Ambiguous) {
                text.append(static_cast<std::size_t>(run.Count), run.Ch);
            } else if (pusherChoice < doubtful.size() && doubtful[pusherChoice] == &run) {
                text += run.Ch;
                text += '@';
            } else {
                text.append(16, run.Ch);
            }
        }
        rows.push_back(std::move(text));
    }
    return rows;
}

bool ReadPreviewLines(const std::string& path, std::vector<std::string>& lines, std::string& error,
                      std::size_t maxBytes)
{
    lines.clear();
    const std::string name = fs::path(path).filename().string();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = name + ": " + (ec ? ec.message() : std::generic_category().message(ENOENT));
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = name + ": " + std::generic_category().message(errno);
        return false;
    }
    std::string bytes(maxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        error = name + ": " + std::generic_category().message(errno);
        return false;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    const bool cut = bytes.size() > maxBytes;
    if (cut) {
        bytes.resize(maxBytes);
        bytes.erase(std::min(bytes.size(), bytes.rfind('\n') + 1)); // no half line at the cut
    }

    if (LowerExtension(name) == ".xsx" && bytes.rfind("XSX", 0) == 0) {
        std::size_t plain = 0;
        lines = UnscrambleLevelRows(bytes, plain);
        for (auto& line : SplitLines(std::string_view(bytes).substr(plain)))
            lines.push_back(std::move(line));
    } else {
        lines = SplitLines(bytes);
    }
    if (cut)
        lines.emplace_back("...");
    return true;
}

LevelPreview BuildPreview(const std::vector<std::string>& lines, const std::string& fileName,
                          PreviewTile wallTile)
{
    LevelPreview preview;
    const std::string extension = LowerExtension(fileName);
    const bool singleLevel = extension == ".xsb" || extension == ".xsx" || IsScreenName(fileName);
    if (!singleLevel) {
        preview.TextLines = lines;
        return preview;
    }
    return BuildLevelPreview(lines, wallTile);
}

LevelPreview BuildLevelPreview(const std::vector<std::string>& lines, PreviewTile wallTile)
{
    LevelPreview preview;
    // Lines before the first row (a name or a comment) are text, not the end of the picture.
    std::size_t first = 0;
    while (first < lines.size() && !IsBoardRow(lines[first]))
        ++first;
    // The rows of the board: up to 33 x 25 squares drawn as always, a bigger board whole (up to the largest
    // the game opens).
    std::size_t end = first;
    std::size_t width = 0;
    while (end < lines.size() && end - first < static_cast<std::size_t>(MaxBoardSide) &&
           IsPictureLine(lines[end]))
        width = std::max(width, lines[end++].size());
    if (width > static_cast<std::size_t>(PreviewColumns) ||
        end - first > static_cast<std::size_t>(PreviewRows)) {
        preview.Columns = static_cast<int>(std::min(width, static_cast<std::size_t>(MaxBoardSide)));
        preview.Rows = static_cast<int>(end - first);
        preview.Tiles.assign(static_cast<std::size_t>(preview.Columns) *
                                 static_cast<std::size_t>(preview.Rows),
                             PreviewTile::Floor);
    }
    for (std::size_t k = first; k < end; ++k) {
        const std::string& line = lines[k];
        const auto row = static_cast<std::size_t>(k - first);
        for (int col = 0; col < preview.Columns && col < static_cast<int>(line.size()); ++col)
            TileOf(line[static_cast<std::size_t>(col)], wallTile,
                   preview.Tiles[row * static_cast<std::size_t>(preview.Columns) +
                                 static_cast<std::size_t>(col)]);
    }
    preview.TextLines.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    preview.TextLines.insert(preview.TextLines.end(), lines.begin() + static_cast<std::ptrdiff_t>(end),
                             lines.end());
    return preview;
}

std::string CompleteSaveName(const std::string& typed)
{
    std::string name = typed;
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    while (!name.empty() && name.front() == ' ')
        name.erase(0, 1);
    if (name.empty() || name.find_first_of("*?/") != std::string::npos || name == "." || name == "..")
        return {};
    if (name.find('.') == std::string::npos)
        name += ".xsb";
    const std::string extension = LowerExtension(name);
    if (extension != ".xsb" && extension != ".xsc" && extension != ".xsx")
        return {};
    return name;
}

void SetColourMark(std::vector<std::string>& commentLines, const std::string& word)
{
    const auto found = std::find_if(commentLines.begin(), commentLines.end(), [](const std::string& line) {
        return LowerCase(line).rfind("color", 0) == 0;
    });
    if (found != commentLines.end()) {
        if (word.empty())
            commentLines.erase(found);
        else
            *found = "color " + word;
    } else if (!word.empty()) {
        commentLines.push_back("color " + word);
    }
}

} // namespace quaderon
