// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quaderon {
class Game;
struct LevelRecord;

// What "Level Info..." shows of the current level and of the player's history for it.
struct LevelInfoTexts {
    std::string Title, Author, Limit;
    std::vector<std::string> Comments;
    std::string PlayerName;
    std::string BestDate, BestByMoves, BestByPushes; // date of the history file; "moves - pushes"
    std::string FirstDate, FirstScore, TimeNeeded;   // from the first-solution line
    // What the level file's own solution is: its counts, or why it cannot be replayed; empty when the file
    // has none for this level. The steps of the one with the fewest moves, when one solves the level.
    std::string FileSolution;
    std::string FileSolutionSteps;
};

// "97 moves, 35 pushes" of the best file solution by moves (and of the best by pushes, when that is
// another), else the reason none can be replayed, else nothing.
std::string FileSolutionText(Game& game);

// The history panel from a level's history (none: "not solved yet" and "---").
void FillHistoryPanel(LevelInfoTexts& info, const LevelRecord& record, const std::string& notSolved);
void FillHistoryPanel(LevelInfoTexts& info, const std::filesystem::path& historyFile,
                      const std::string& notSolved);

// Everything for the current level: a level file's own history, or the player's records of a built-in level.
LevelInfoTexts BuildLevelInfo(Game& game, const std::filesystem::path& programFolder,
                              const std::string& playerName);

// The hidden statistics (the Home key with [Hidden] Overview=1): one line for the current level, appended
// to overview.txt in the program folder, which gets its header line when it is created. False with the
// reason when the file cannot be written.
std::string OverviewLine(Game& game);
bool AppendOverviewLine(Game& game, const std::filesystem::path& programFolder, std::string& error);

} // namespace quaderon
