#pragma once

#include "core/file_io.h"
#include "core/game.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quaderon {

constexpr int HisRecordSize = 2000;
constexpr int HisRecordCount = 2 * BuiltInLevelCount;
constexpr int InlineSolutionLimit = 1997; // longer solutions go to the level's side file
constexpr std::int32_t OverlongCount = 9999;
constexpr const char* HisFileBaseName = "quaderon.his";
constexpr const char* HistoryFolderError = "Error: Unable to create history directory.";

enum class SolutionCategory { ByMoves, ByPushes };

// Moves: the length of the text; pushes: the capitals before the first "-" or ".".
TScorePair CountSolution(std::string_view text);

// "sol_<name>/" for a player name, empty without one. Characters that could lead out of the folder
// (slashes, control characters) are dropped.
std::string SolFolderFor(const std::string& playerName);

// programFolder + SolFolder: where quaderon.his and the side files lie.
std::filesystem::path PlayerHistoryFolder(const Game& game, const std::filesystem::path& programFolder);
// The side file of a long built-in solution: int<level>.xht.
std::filesystem::path SideFileName(const Game& game, const std::filesystem::path& programFolder, int level);
// The history of the current level file: its folder (the program folder without a level file) + SolFolder +
// "screen.12.xht" for numbered files, else the name with the extension replaced by ".xht".
std::filesystem::path LevelHistoryName(const Game& game, const std::filesystem::path& programFolder);

// Builds SolFolder and HisFileName and reads quaderon.his into the best tables and SolvedMarks. A short
// file is completed to 160 records first (two halves: by moves, by pushes). A file that cannot be read
// shows the error box and leaves the tables as they were.
void LoadPlayerHistory(Game& game, const std::filesystem::path& programFolder, const std::string& playerName);

// The record step of a solve: compares (moves, pushes) with the bests of the slot (0: a level that is not
// built in), keeps the previous bests and sets BestMovesImproved, BestPushesImproved, NewRecord and
// HistoryUnchanged.
void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes);

// Writes the improved records of a built-in level to quaderon.his (and a long solution to its side file).
// `today` is the date for a new side file. Returns true when the file was written.
bool WriteBuiltinHistory(Game& game, const std::filesystem::path& programFolder, int level,
                         const std::string& today);

// Merges the game's solution into an .xht file by the improvement flags: line 1 by moves, line 2 by
// pushes, line 3 the first-solution line, written once. A file that exists but cannot be read is left
// alone. Returns true when written.
bool WriteLevelHistory(Game& game, const std::filesystem::path& target, const std::string& today);
// The same for the current level file's history, created with its folder when missing; skipped when the
// history is unchanged or the level came from the clipboard.
bool WriteLevelFileHistory(Game& game, const std::filesystem::path& programFolder, const std::string& today);

// Fills ExtScores and FirstSolutionInfo from the current level file's history. Returns false when the file
// exists but cannot be read (the values are then 0 and "n/a").
bool ReadLevelHistory(Game& game, const std::filesystem::path& programFolder);

// The stored best solution of built-in level 1..80, or of the current level file for level 0; empty when
// there is none.
std::string ReadStoredSolution(const Game& game, const std::filesystem::path& programFolder, int level,
                               SolutionCategory category);

// The bests held by one record of quaderon.his for level n: only a record marked with its level holds a
// solution; "x" sends the count to the level's side file.
TScorePair CountHistoryRecord(const std::string& record, int level, const std::filesystem::path& sideFile,
                              SolutionCategory category);

// The record of quaderon.his for a level; empty when the file or the record is missing.
std::string ReadHistoryRecord(const Game& game, const std::filesystem::path& programFolder, int level,
                              SolutionCategory category);

// The date of today in the user's short date format.
std::string TodayShortDate();

// The records steps of the solve sequence over the history files of one program folder.
class HistoryRecorder : public SolveRecorder {
public:
    explicit HistoryRecorder(std::filesystem::path programFolder);

    const std::filesystem::path& ProgramFolder() const { return programFolder_; }
    // The date written into a new first-solution line; replaceable in tests.
    std::string (*Today)() = &TodayShortDate;

    void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes) override;
    void WriteBuiltinHistory(Game& game, int level) override;
    void ShowRecordsPanel(Game& game) override;
    void WriteLevelHistory(Game& game) override;

private:
    std::filesystem::path programFolder_;
};

} // namespace quaderon
