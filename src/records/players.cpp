// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/players.h"

#include "core/file_io.h"
#include "core/text_util.h"
#include "core/undo.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/navigation.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view FolderPrefix = "sol_";

// The score part of a built-in level's line; empty when the player has no history file.
std::string BuiltInScores(Game& game, const fs::path& playerFolder, int level)
{
    const fs::path his = playerFolder / HisFileBaseName;
    RegularFile in;
    const RegularFile::Status status = in.Open(his);
    if (status == RegularFile::Status::Missing)
        return {};
    const auto fail = [&](const std::string& error) {
        game.Ui().ShowErrorBox(error);
        return std::string(ScoreReadFailed);
    };
    if (status == RegularFile::Status::Failed)
        return fail(in.Error());
    if (in.Size() < static_cast<std::uintmax_t>(HisRecordSize) * HisRecordCount)
        return ScoreShortHistory;
    const auto readRecord = [&](int index) {
        std::string record;
        if (!in.ReadAt(static_cast<std::uintmax_t>(index) * HisRecordSize, HisRecordSize, record) ||
            record.size() != static_cast<std::size_t>(HisRecordSize))
            record.clear();
        return record;
    };
    const std::string byMovesRecord = readRecord(level - 1);
    const std::string byPushesRecord = readRecord(level + BuiltInLevelCount - 1);
    if (byMovesRecord.empty() || byPushesRecord.empty())
        return fail(FileErrorText(his, EIO));
    const fs::path side = playerFolder / ("int" + std::to_string(level) + ".xht");
    return PlayerScoreText(CountHistoryRecord(byMovesRecord, level, side, SolutionCategory::ByMoves),
                           CountHistoryRecord(byPushesRecord, level, side, SolutionCategory::ByPushes));
}

// The score part of a level file's line; empty when the player has no history of this level.
std::string FileScores(const Game& game, const fs::path& programFolder, const std::string& folderName)
{
    LevelRecord record;
    std::string error;
    const XhtRead read = LoadLevelRecord(
        HistoryFilesFor(game, programFolder, game.CurrentLevelFile, game.HistoryLevel, folderName + "/"),
        record, error);
    if (read == XhtRead::Failed)
        return ScoreReadFailed;
    CheckLevelRecord(game, record);
    if (record.File.empty())
        return {};
    return PlayerScoreText(CountSolution(record.ByMoves), CountSolution(record.ByPushes));
}

std::string NameColumn(const std::string& name)
{
    std::string column = name.substr(0, ScoreNameColumns);
    column.resize(ScoreNameColumns, ' ');
    return column;
}

} // namespace

bool IsPlayerNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsValidPlayerName(std::string_view name)
{
    return std::all_of(name.begin(), name.end(), IsPlayerNameChar);
}

std::string CleanPlayerName(std::string_view name)
{
    std::string clean;
    std::copy_if(name.begin(), name.end(), std::back_inserter(clean), IsPlayerNameChar);
    // The name becomes part of a folder name, which has room for 255 bytes.
    if (clean.size() > MaxPlayerNameLength)
        clean.resize(MaxPlayerNameLength);
    return clean;
}

std::string PlayerCaption(const std::string& name)
{
    return name.empty() ? std::string() : " [" + name + "]";
}

std::vector<PlayerFolder> ListPlayerFolders(const fs::path& folder)
{
    std::vector<PlayerFolder> players;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Only real folders: a link could lead anywhere.
        std::error_code typeError;
        if (!it->is_directory(typeError) || it->is_symlink(typeError))
            continue;
        const std::string folderName = it->path().filename().string();
        if (folderName.size() <= FolderPrefix.size() || LowerCase(folderName.substr(0, 4)) != FolderPrefix)
            continue;
        const std::string name = folderName.substr(FolderPrefix.size());
        if (IsValidPlayerName(name))
            players.push_back({name, folderName});
    }
    std::sort(players.begin(), players.end(), [](const PlayerFolder& a, const PlayerFolder& b) {
        const std::string la = LowerCase(a.Name), lb = LowerCase(b.Name);
        return la != lb ? la < lb : a.FolderName < b.FolderName;
    });
    return players;
}

std::vector<std::string> PlayerChoiceList(const std::string& current, const fs::path& programFolder)
{
    std::vector<std::string> names;
    if (!current.empty())
        names.push_back(current);
    for (const auto& player : ListPlayerFolders(programFolder))
        if (std::find(names.begin(), names.end(), player.Name) == names.end())
            names.push_back(player.Name);
    return names;
}

void ApplyPlayerName(Game& game, const fs::path& programFolder, const std::string& name)
{
    const std::string clean = CleanPlayerName(name);
    game.PlayerSuffix = PlayerCaption(clean);
    LoadPlayerHistory(game, programFolder, clean);
}

std::string ChangePlayer(Game& game, const fs::path& programFolder, const std::string& name)
{
    std::string clean = CleanPlayerName(name);
    ApplyPlayerName(game, programFolder, clean);
    if (!clean.empty()) {
        const fs::path folder = programFolder / (std::string(FolderPrefix) + clean);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            fs::create_directory(folder, ec);
            if (ec || !fs::is_directory(folder, ec)) {
                game.Ui().ShowMessageDialog(HistoryFolderError);
                return clean;
            }
        }
    }
    RestartLevel(game);
    game.MoveHistory.clear();
    RefreshUndoRedoControls(game);
    // "Next unsolved level" among files asks the new player's history.
    if (game.ExternalLevel && !game.ClipboardLevel && !game.CurrentLevelFile.empty())
        ScanCurrentLevelFolder(game);
    return clean;
}

std::string PlayerScoresHeading()
{
    return std::string(33, ' ') + "by moves" + std::string(5, ' ') + "by pushes";
}

std::string PlayerScoreText(TScorePair byMoves, TScorePair byPushes)
{
    char text[64];
    std::snprintf(text, sizeof text, "%4d/%4d  - %4d/%4d", static_cast<int>(byMoves.first),
                  static_cast<int>(byMoves.second), static_cast<int>(byPushes.first),
                  static_cast<int>(byPushes.second));
    return text;
}

std::vector<std::string> PlayerScoresLines(Game& game, const fs::path& programFolder)
{
    std::vector<std::string> lines{PlayerScoresHeading()};
    const int level = game.LevelNumber;
    const bool builtIn = level >= 1 && level <= BuiltInLevelCount;
    // A level from the clipboard or the editor has no history file of its own.
    const bool hasFile =
        !builtIn && !game.ClipboardLevel && !game.CustomLevel && !game.CurrentLevelFile.empty();
    fs::path folder = programFolder;
    std::vector<PlayerFolder> players;
    if (hasFile) {
        const fs::path levelFile(game.CurrentLevelFile);
        folder = levelFile.parent_path().empty() ? programFolder : levelFile.parent_path();
        // Players of a folder that cannot be written keep their histories in its mirror.
        players = ListPlayerFolders(folder);
        for (auto& player : ListPlayerFolders(MirrorFolder(programFolder, folder)))
            if (std::none_of(players.begin(), players.end(),
                             [&](const PlayerFolder& known) { return known.Name == player.Name; }))
                players.push_back(std::move(player));
    } else {
        players = ListPlayerFolders(folder);
    }
    for (const auto& player : players) {
        std::string scores;
        if (builtIn)
            scores = BuiltInScores(game, folder / player.FolderName, level);
        else if (hasFile)
            scores = FileScores(game, programFolder, player.FolderName);
        lines.push_back(scores.empty() ? player.Name : NameColumn(player.Name) + scores);
    }
    return lines;
}

std::string PlayerScoresCaption(Game& game)
{
    std::string caption = game.Ui().LoadText(980) + " ";
    if (game.LevelNumber >= 1 && game.LevelNumber <= BuiltInLevelCount)
        return caption + std::to_string(game.LevelNumber);
    if (game.ClipboardLevel)
        return caption + "Clipboard";
    if (game.CustomLevel || game.CurrentLevelFile.empty())
        return caption + game.Ui().LoadText(910);
    return caption + fs::path(game.CurrentLevelFile).filename().string();
}

} // namespace quaderon
