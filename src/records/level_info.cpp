// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "records/level_info.h"

#include "core/game.h"
#include "levels/builtin_levels.h"
#include "levels/file_solutions.h"
#include "levels/history.h"
#include "levels/level_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

namespace quaderon {

namespace {

constexpr const char* Unknown = "- ? -";
constexpr const char* None = "---";

std::string Score(const std::string& solution)
{
    const TScorePair pair = CountSolution(solution);
    return std::to_string(pair.first) + " - " + std::to_string(pair.second);
}

std::string FileDate(const std::filesystem::path& file)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(file, error);
    if (error)
        return Unknown;
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
    const std::time_t time = std::chrono::system_clock::to_time_t(system);
    char text[32] = {};
    std::strftime(text, sizeof text, "%x", std::localtime(&time));
    return text;
}

// The first-solution line reads \\date\moves - pushes\time: the pieces between its backslashes, a
// missing closing backslash shows "- ? -".
void ReadFirstSolutionLine(const std::string& line, LevelInfoTexts& info)
{
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '\\')
            marks.push_back(i);
    auto between = [&](std::size_t a) {
        return a + 1 < marks.size() ? line.substr(marks[a] + 1, marks[a + 1] - marks[a] - 1)
                                    : std::string(Unknown);
    };
    info.FirstDate = between(1);
    info.FirstScore = between(2);
    info.TimeNeeded = marks.size() > 3 && marks[3] + 1 < line.size() ? line.substr(marks[3] + 1) : Unknown;
}

} // namespace

void FillHistoryPanel(LevelInfoTexts& info, const LevelRecord& record, const std::string& notSolved)
{
    if (record.File.empty() || (record.ByMoves.empty() && record.ByPushes.empty())) {
        info.BestDate = info.FirstDate = notSolved;
        info.BestByMoves = info.BestByPushes = info.FirstScore = info.TimeNeeded = None;
        return;
    }
    info.BestDate = FileDate(record.File);
    info.BestByMoves = Score(record.ByMoves);
    info.BestByPushes = Score(record.ByPushes);
    const std::string last = record.FirstLine.value_or(std::string());
    if (last.size() > 8 && last[0] == '\\') {
        ReadFirstSolutionLine(last, info);
    } else if (last.size() > 8) {
        info.FirstDate = info.FirstScore = info.TimeNeeded = Unknown;
    }
}

void FillHistoryPanel(LevelInfoTexts& info, const std::filesystem::path& historyFile,
                      const std::string& notSolved)
{
    LevelRecord record;
    std::string error;
    if (LoadLevelRecord({historyFile, {historyFile}, {}, {}}, record, error) != XhtRead::Read)
        record = {};
    FillHistoryPanel(info, record, notSolved);
}

LevelInfoTexts BuildLevelInfo(Game& game, const std::filesystem::path& programFolder,
                              const std::string& playerName)
{
    LevelInfoTexts info;
    info.Title = game.LevelTitle;
    info.Author = game.LevelAuthor;
    info.Limit = game.LimitText;
    info.Comments = game.CommentLines;
    info.PlayerName = playerName;
    const std::string notSolved = game.Ui().LoadText(950);
    const int level = game.LevelNumber;
    if (level >= 1) {
        // A built-in level: the player's records, dated by the history file.
        const auto byMoves = game.BestByMoves[static_cast<std::size_t>(level)];
        const auto byPushes = game.BestByPushes[static_cast<std::size_t>(level)];
        if (byMoves.first <= 0) {
            info.BestDate = info.FirstDate = notSolved;
            info.BestByMoves = info.BestByPushes = info.FirstScore = info.TimeNeeded = None;
        } else {
            info.BestDate = FileDate(programFolder / game.SolFolder / "quaderon.his");
            info.BestByMoves = std::to_string(byMoves.first) + " - " + std::to_string(byMoves.second);
            info.BestByPushes = std::to_string(byPushes.first) + " - " + std::to_string(byPushes.second);
            info.FirstDate = info.FirstScore = info.TimeNeeded = None;
        }
        return info;
    }
    info.FileSolution = FileSolutionText(game);
    if (const FileSolution* best = BestFileSolution(game, false))
        info.FileSolutionSteps = best->Moves;
    // The level's own history, its solutions checked against the level.
    LevelRecord record;
    std::string error;
    if (game.ClipboardLevel || game.CustomLevel ||
        ReadCurrentLevelRecord(game, programFolder, record, error) != XhtRead::Read)
        record = {};
    FillHistoryPanel(info, record, notSolved);
    return info;
}

namespace {

std::string CountsOf(Game& game, const FileSolution& solution)
{
    const auto count = [&game](std::int32_t n, int one, int many) {
        return std::to_string(n) + " " + game.Ui().LoadText(n == 1 ? one : many);
    };
    return count(solution.MoveCount, 902, 903) + ", " + count(solution.PushCount, 904, 905);
}

} // namespace

std::string FileSolutionText(Game& game)
{
    if (!FileSolutionsApply(game) || game.FileSolutions.empty())
        return {};
    const FileSolution* byMoves = BestFileSolution(game, false);
    const FileSolution* byPushes = BestFileSolution(game, true);
    if (byMoves) {
        std::string text = CountsOf(game, *byMoves);
        if (byPushes->PushCount < byMoves->PushCount)
            text += "; " + CountsOf(game, *byPushes);
        return text;
    }
    for (const FileSolution& solution : game.FileSolutions)
        if (solution.Status == FileSolutionStatus::Unreadable)
            return game.Ui().LoadText(760) + " " + std::to_string(solution.FaultLine);
    return game.Ui().LoadText(861);
}

std::string OverviewLine(Game& game)
{
    // The level's extent: its open squares and the walls around them.
    int left = game.Shape.Cols, top = game.Shape.Rows, right = -1, bottom = -1;
    int boxes = 0, squares = 0;
    for (int r = 0; r <= game.MaxRow && r < game.Shape.Rows; ++r)
        for (int c = 0; c <= game.MaxCol && c < game.Shape.Cols; ++c) {
            const auto code = game.Board[game.Idx(c, r)];
            if (code >= cell::Wall)
                continue;
            ++squares;
            if (code & cell::BoxBit)
                ++boxes;
            left = std::min(left, c);
            top = std::min(top, r);
            right = std::max(right, c);
            bottom = std::max(bottom, r);
        }
    const int width = right < 0 ? 0 : right - left + 3;
    const int height = bottom < 0 ? 0 : bottom - top + 3;

    const int level = game.LevelNumber;
    const bool builtIn = level >= 1 && level <= BuiltInLevelCount;
    const std::string name = builtIn ? BuiltInLevelPanelText(game, level)
                                     : std::filesystem::path(game.CurrentLevelFile).filename().string();
    const std::int32_t moves = builtIn ? game.BestByMoves[level].first : game.ExtScores[0];
    const std::int32_t pushes = builtIn ? game.BestByPushes[level].second : game.ExtScores[3];
    return name + ", " + std::to_string(width) + ", " + std::to_string(height) + ", " +
           std::to_string(boxes) + ", " + std::to_string(squares) + ", " + std::to_string(moves) + ", " +
           std::to_string(pushes) + ", " + (builtIn ? std::string() : game.FirstSolutionInfo);
}

bool AppendOverviewLine(Game& game, const std::filesystem::path& programFolder, std::string& error)
{
    const std::filesystem::path file = programFolder / "overview.txt";
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (out && !existed)
        out << "Name/Width/Height/Boxes/Squares/Moves/Pushes/1st\r\n";
    if (out)
        out << OverviewLine(game) << "\r\n";
    out.close();
    if (!out) {
        error = file.string() + ": " + std::strerror(errno ? errno : EIO);
        return false;
    }
    return true;
}

} // namespace quaderon
