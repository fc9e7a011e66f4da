// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/folder_scan.h"
#include "core/text_util.h"
#include "levels/history.h"
#include "levels/level_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

bool IsDigit(char ch)
{
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool MatchesKind(const std::string& lowerName, ScanKind kind)
{
    switch (kind) {
    case ScanKind::LevelFiles:
        return (EndsWith(lowerName, ".xsb") || lowerName.rfind("screen", 0) == 0) && IsLevelFile(lowerName);
    case ScanKind::Collections: return EndsWith(lowerName, ".xsc");
    case ScanKind::AllFiles: return true;
    case ScanKind::OpenableFiles: return IsLevelFile(lowerName);
    }
    return false;
}

// Text files are levels only when they hold a board; the first 64 KiB tell.
bool HoldsBoardRow(const fs::path& file)
{
    constexpr std::size_t Looked = 64 * 1024;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(Looked, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(Looked));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    const std::vector<std::string> lines = SplitLines(bytes);
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) { return IsBoardRow(line); });
}

bool IsCollectionName(const std::string& lowerName)
{
    return EndsWith(lowerName, ".xsc") || EndsWith(lowerName, ".txt") || EndsWith(lowerName, ".sok");
}

// All digits of the name read together, without leading zeros, so that numbers of any length compare by
// length first and then digit by digit.
std::string DigitNumber(std::string_view name)
{
    std::string digits;
    for (char ch : name)
        if (IsDigit(ch) && !(digits.empty() && ch == '0'))
            digits += ch;
    return digits;
}

bool NumberLess(const std::string& a, const std::string& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b)
{
    const std::string la = LowerCase(a), lb = LowerCase(b);
    return la != lb ? la < lb : a < b;
}

void CloseGroup(std::vector<std::string>& group, std::vector<std::string>& out)
{
    std::stable_sort(group.begin(), group.end(), [](const std::string& a, const std::string& b) {
        const std::string na = DigitNumber(a), nb = DigitNumber(b);
        if (na != nb)
            return NumberLess(na, nb);
        return CaseInsensitiveLess(a, b);
    });
    out.insert(out.end(), group.begin(), group.end());
    group.clear();
}

// Lower-cased names of the regular files in a folder (and in the mirror of its histories); empty when it
// cannot be read.
std::set<std::string> LowerFileNames(const fs::path& folder, const std::string& mirror = {})
{
    std::set<std::string> names = mirror.empty() ? std::set<std::string>() : LowerFileNames(mirror);
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            names.insert(LowerCase(it->path().filename().string()));
    }
    return names;
}

std::string ExtensionReplaced(const std::string& name)
{
    return fs::path(name).replace_extension(".xht").string();
}

fs::path HistoryFolderFor(const std::string& folder, const std::string& solFolder)
{
    return WithSolFolder(folder, solFolder);
}

} // namespace

std::vector<std::string> OrderLevelFileNames(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end(), CaseInsensitiveLess);
    names.erase(std::unique(names.begin(), names.end()), names.end());

    std::vector<std::string> ordered;
    std::vector<std::string> group;
    std::string previous; // lower-cased
    for (const std::string& name : names) {
        const std::string lower = LowerCase(name);
        const auto digit = std::find_if(lower.begin(), lower.end(), IsDigit);
        const std::string prefix(lower.begin(), digit);
        if (group.empty() || previous.rfind(prefix, 0) != 0)
            CloseGroup(group, ordered);
        group.push_back(name);
        previous = lower;
    }
    CloseGroup(group, ordered);
    return ordered;
}

std::string HistoryFileNameFor(const std::string& levelFileName)
{
    if (LowerCase(levelFileName).find("screen.") != std::string::npos)
        return levelFileName + ".xht";
    return ExtensionReplaced(levelFileName);
}

void ScanLevelFolder(LevelFolderState& list, const std::string& folder, const std::string& currentName,
                     ScanKind kind, const std::string& solFolder, std::vector<bool>* solved)
{
    std::vector<std::string> raw;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder),
                              fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue; // folders, broken links, devices
        const std::string name = it->path().filename().string();
        const std::string lower = LowerCase(name);
        if (!MatchesKind(lower, kind))
            continue;
        // History files of numbered levels match "screen*" too.
        if (kind != ScanKind::AllFiles && lower.find(".xht") != std::string::npos)
            continue;
        if (kind == ScanKind::OpenableFiles && EndsWith(lower, ".txt") && !HoldsBoardRow(it->path()))
            continue;
        raw.push_back(name);
    }

    list.ScannedFolder = folder;
    list.LevelFileList = OrderLevelFileNames(std::move(raw));
    const fs::path historyFolder = HistoryFolderFor(folder, solFolder);
    list.HistoryFolder = historyFolder.string();

    const std::set<std::string> histories = LowerFileNames(historyFolder, list.MirrorHistoryFolder);
    list.SolvedFileCount = 0;
    if (solved)
        solved->clear();
    // Levels of a collection keep histories of their own, "<name>.<n>.xht": one of them marks the file.
    std::set<std::string> collectionStems;
    for (const std::string& history : histories) {
        if (history.size() <= 4 || history.compare(history.size() - 4, 4, ".xht") != 0)
            continue;
        const std::string base = history.substr(0, history.size() - 4);
        const std::size_t dot = base.rfind('.');
        if (dot != std::string::npos && dot + 1 < base.size() &&
            std::all_of(base.begin() + static_cast<std::ptrdiff_t>(dot) + 1, base.end(), IsDigit))
            collectionStems.insert(base.substr(0, dot));
    }
    for (const std::string& name : list.LevelFileList) {
        const std::string lower = LowerCase(name);
        const bool has = histories.count(LowerCase(ExtensionReplaced(name))) ||
                         histories.count(lower + ".xht") ||
                         (lower.find("screen.") == std::string::npos && IsCollectionName(lower) &&
                          collectionStems.count(fs::path(lower).stem().string()));
        list.SolvedFileCount += has ? 1 : 0;
        if (solved)
            solved->push_back(has);
    }

    const int count = static_cast<int>(list.LevelFileList.size());
    list.LevelFilePosition = count;
    if (currentName.empty()) {
        list.LevelFilePosition = 0;
        return;
    }
    const std::string wanted = LowerCase(currentName);
    for (int i = 0; i < count; ++i)
        if (LowerCase(list.LevelFileList[static_cast<std::size_t>(i)]) == wanted) {
            list.LevelFilePosition = i;
            break;
        }
}

void ScanLevelFolder(Game& game, const std::string& folder, const std::string& currentName, ScanKind kind)
{
    // Histories of a folder that cannot be written lie in its mirror under the program folder.
    const fs::path target =
        HistoryFilesFor(game, game.ProgramFolder, (fs::path(folder) / "x.xsb").string(), 0, game.SolFolder)
            .Target;
    const fs::path beside = HistoryFolderFor(folder, game.SolFolder);
    game.MirrorHistoryFolder =
        folder.empty() || target.parent_path() == beside ? std::string() : target.parent_path().string();
    ScanLevelFolder(static_cast<LevelFolderState&>(game), folder, currentName, kind, game.SolFolder);
}

void ScanCurrentLevelFolder(Game& game)
{
    if (game.CurrentLevelFile.empty()) {
        game.ScannedFolder.clear();
        game.LevelFileList.clear();
        game.LevelFilePosition = 0;
        game.SolvedFileCount = 0;
        return;
    }
    const fs::path file(game.CurrentLevelFile);
    ScanLevelFolder(game, file.parent_path().string(), file.filename().string(), ScanKind::LevelFiles);
}

std::string NextLevelFile(Game& game, int step)
{
    const int count = static_cast<int>(game.LevelFileList.size());
    if (count == 0)
        return {};
    step = step < 0 ? -1 : 1;
    int position = std::clamp(game.LevelFilePosition, 0, count);
    if (game.UnsolvedOnly) {
        const std::set<std::string> histories = LowerFileNames(game.HistoryFolder, game.MirrorHistoryFolder);
        for (int i = position + step; i >= 0 && i < count; i += step)
            if (!histories.count(
                    LowerCase(HistoryFileNameFor(game.LevelFileList[static_cast<std::size_t>(i)])))) {
                position = i;
                break;
            }
        if (position == count)
            return {}; // the current file is not in the list and no unsolved file was found
    } else {
        position = std::clamp(position + step, 0, count - 1);
    }
    game.LevelFilePosition = position;
    return (fs::path(game.ScannedFolder) / game.LevelFileList[static_cast<std::size_t>(position)]).string();
}

} // namespace quaderon
