// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/scores.h"

#include "levels/level_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr const char* MiddleDot = "\xC2\xB7";
constexpr std::int64_t MsPerDay = 24LL * 60 * 60 * 1000;

template <typename... Args> std::string Format(const char* format, Args... args)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

bool IsSolutionLetter(char c)
{
    return c == 'D' || c == 'L' || c == 'R' || c == 'U' || c == 'd' || c == 'l' || c == 'r' || c == 'u';
}

} // namespace

std::string ScoreValueText(TScorePair pair)
{
    return Format("%4d", pair.first) + MiddleDot + Format("%4d", pair.second);
}

RecordsPanelTexts RecordsPanelFor(const Game& game)
{
    RecordsPanelTexts texts;
    const TScorePair now{game.MoveCount, game.PushCount};
    if (game.BestMovesImproved)
        texts.NewByMoves = ScoreValueText(now);
    if (game.BestPushesImproved)
        texts.NewByPushes = ScoreValueText(now);
    if (game.PreviousByMoves.first < 1) {
        texts.OldGreyed = true;
    } else {
        texts.OldByMoves = ScoreValueText(game.PreviousByMoves);
        texts.OldByPushes = ScoreValueText(game.PreviousByPushes);
    }
    return texts;
}

RecordsPanelTexts SolverPanelFor(const Game& game)
{
    RecordsPanelTexts texts;
    texts.NewLabelId = 417;
    texts.NewByMoves = texts.NewByPushes = ScoreValueText({game.MoveCount, game.PushCount});
    if (game.PreviousByMoves.first < 1) {
        texts.OldGreyed = true;
    } else {
        texts.OldByMoves = ScoreValueText(game.PreviousByMoves);
        texts.OldByPushes = ScoreValueText(game.PreviousByPushes);
    }
    return texts;
}

void ShowRecordsPanel(Game& game)
{
    game.Ui().ShowRecordsPanel(RecordsPanelFor(game));
}

std::string RecordLineText(Game& game, int level)
{
    const TScorePair byMoves = game.BestByMoves[static_cast<std::size_t>(level)];
    const TScorePair byPushes = game.BestByPushes[static_cast<std::size_t>(level)];
    if (byMoves.first <= 0)
        return game.Ui().LoadText(900);
    return "R: " + std::to_string(byMoves.first) + " - " + std::to_string(byMoves.second) + "  " +
           std::to_string(byPushes.first) + " - " + std::to_string(byPushes.second);
}

void ShowRecordLine(Game& game)
{
    const int level = game.LevelNumber;
    if (IsCollectionLevel(game))
        game.Ui().SetLevelPanel(std::to_string(game.HistoryLevel) + "/" + std::to_string(game.LevelCount));
    else if (level < 1 || level > BuiltInLevelCount)
        game.Ui().SetLevelPanel("***");
    else
        game.Ui().SetRecordLine(RecordLineText(game, level));
}

std::string ShortLevelLabel(int level)
{
    return level <= StandardLevelCount ? Format("%2.2d", level)
                                       : "PL" + Format("%2.2d", level - StandardLevelCount);
}

std::string RecordsListLine(const Game& game, int level)
{
    const auto& byMoves = game.BestByMoves[static_cast<std::size_t>(level)];
    const auto& byPushes = game.BestByPushes[static_cast<std::size_t>(level)];
    const std::string label =
        level <= StandardLevelCount ? Format("%4d", level) : "PL" + Format("%2d", level - StandardLevelCount);
    return label + Format("%8d%5d%7d%5d", byMoves.first, byMoves.second, byPushes.first, byPushes.second);
}

std::vector<std::string> RecordsList(const Game& game)
{
    std::vector<std::string> lines;
    for (int n = 1; n <= BuiltInLevelCount; ++n)
        lines.push_back(RecordsListLine(game, n));
    return lines;
}

int LevelOfListLine(const std::string& line)
{
    const bool plus = line.rfind("PL", 0) == 0;
    const std::string digits = line.substr(plus ? 2 : 0, plus ? 2 : 4);
    int number = 0;
    for (char c : digits)
        if (c >= '0' && c <= '9')
            number = number * 10 + (c - '0');
    return number == 0 ? 0 : number + (plus ? StandardLevelCount : 0);
}

bool ListLineHasSolution(const std::string& line)
{
    return line.size() >= 12 && line.substr(8, 4) != "   0";
}

int FirstShownLevel(int position)
{
    return std::clamp(position - 8, 0, RecordsLastFirstShown);
}

int SelectedRow(int position)
{
    return position - FirstShownLevel(position);
}

std::string ExportFilePattern(int level)
{
    return "\"sol" + ShortLevelLabel(level) + "?.txt\"";
}

fs::path ExportFileName(const Game& game, const fs::path& programFolder, int level, SolutionCategory category)
{
    const char kind = category == SolutionCategory::ByMoves ? 'm' : 'p';
    return PlayerHistoryFolder(game, programFolder) / ("sol" + ShortLevelLabel(level) + kind + ".txt");
}

ExportResult ExportSolution(Game& game, const fs::path& programFolder, int level, SolutionCategory category,
                            fs::path* written)
{
    std::error_code ec;
    if (!fs::exists(PlayerHistoryFolder(game, programFolder) / HisFileBaseName, ec))
        return ExportResult::NoHistory;
    const std::string record = ReadHistoryRecord(game, programFolder, level, category);
    if (record.empty() || record[0] != static_cast<char>(level + 48))
        return ExportResult::NoSolution;
    std::string solution;
    if (record[1] == 'x') {
        solution = ReadStoredSolution(game, programFolder, level, category);
    } else {
        for (std::size_t i = 1; i < record.size() && record[i] != '-' && record[i] != '.'; ++i)
            if (IsSolutionLetter(record[i]))
                solution += record[i];
    }
    const fs::path file = ExportFileName(game, programFolder, level, category);
    std::string error;
    if (!WriteFileAtomically(file, solution, error, {programFolder})) {
        game.Ui().ShowErrorBox(error);
        return ExportResult::Failed;
    }
    if (written)
        *written = file;
    return ExportResult::Written;
}

std::string CopyRecordsText(const Game& game)
{
    std::string text;
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        const auto& m = game.BestByMoves[static_cast<std::size_t>(n)];
        const auto& p = game.BestByPushes[static_cast<std::size_t>(n)];
        text += Format("%4d%8d%5d%7d%5d", n, m.first, m.second, p.first, p.second) + "\r\n";
    }
    return text;
}

std::string CopyRecordsHtml(const Game& game)
{
    const std::string font = "face=\"Comic Sans MS, Arial\">";
    std::string html = "<TABLE border=\"1\" cellpadding=\"4\">\r\n<TR>\r\n";
    for (const char* header : {"Quaderon level", "best moves", "best pushes"})
        html += "<TH bgcolor=\"#000033\" nowrap><FONT color=\"#DDEEFF\" size=\"-1\" " + font + header +
                "</FONT></TH>\r\n";
    html += "</TR>\r\n";
    for (int n = 1; n <= BuiltInLevelCount; ++n) {
        const auto& m = game.BestByMoves[static_cast<std::size_t>(n)];
        const auto& p = game.BestByPushes[static_cast<std::size_t>(n)];
        html += "<TR>\r\n";
        html +=
            "<TH align=\"right\" nowrap><FONT SIZE=\"-1\" " + font + std::to_string(n) + "</FONT></TH>\r\n";
        for (const auto& pair : {m, p})
            html += "<TD align=\"center\"><FONT SIZE=\"-1\" " + font + std::to_string(pair.first) + "/" +
                    std::to_string(pair.second) + "</FONT></TD>\r\n";
        html += "</TR>\r\n";
    }
    html += "</TABLE>\r\n";
    return html;
}

void StartLevelClock(Game& game)
{
    const std::int64_t now = game.Ui().NowMs();
    game.LevelStartMs = game.KeptElapsedMs >= 0 ? now - game.KeptElapsedMs : now;
    game.KeptElapsedMs = -1;
}

void KeepClockForRestart(Game& game)
{
    game.ClockElapsedMs = game.Ui().NowMs() - game.LevelStartMs;
    game.KeptElapsedMs = game.ClockElapsedMs;
}

void ClockEnterReplay(Game& game)
{
    game.ClockElapsedMs = game.Ui().NowMs() - game.LevelStartMs;
    game.ClockRunning = 0;
}

void ClockLeaveReplay(Game& game)
{
    game.ClockRunning = 1;
    game.KeptElapsedMs = game.ClockElapsedMs;
}

void ClockStartFrom(Game& game, std::int64_t elapsedMs)
{
    game.LevelStartMs = game.Ui().NowMs() - elapsedMs;
    game.KeptElapsedMs = -1;
}

std::int64_t ClockElapsedNow(Game& game)
{
    return game.ClockRunning ? game.Ui().NowMs() - game.LevelStartMs : game.ClockElapsedMs;
}

std::string ElapsedTimeText(std::int64_t elapsedMs)
{
    if (elapsedMs < 0)
        return Format("%12.8f", static_cast<double>(elapsedMs) / MsPerDay).substr(0, 10);
    const std::int64_t seconds = elapsedMs / 1000;
    // The hour of the day, as a time-of-day format shows it.
    return Format("%d:%02d:%02d", static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60))
        .substr(0, 10);
}

std::string ClockText(Game& game)
{
    return ElapsedTimeText(ClockElapsedNow(game));
}

} // namespace quaderon
