// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/file_io.h"
#include "core/game.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

constexpr int HisRecordSize = 2000;
constexpr int HisRecordCount = 2 * BuiltInLevelCount;
constexpr int InlineSolutionLimit = 1997; // longer solutions go to the level's side file
constexpr std::int32_t OverlongCount = 9999;
constexpr const char* HisFileBaseName = "quaderon.his";
// An .xht line that starts with this holds the solver's solution of the level, not a record of the player.
constexpr const char* SolverLineMark = "#solver:";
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
// A player's folder "sol_<name>/" (or none) inside `folder`.
std::filesystem::path WithSolFolder(std::filesystem::path folder, const std::string& solFolder);
// The history file name of a level file: "screen.12.xht" for numbered files, else the name with its
// extension replaced by ".xht"; level n of a collection (collectionLevel >= 1) puts its number before the
// ".xht": Microban.txt level 12 gives "Microban.12.xht".
std::string LevelHistoryFileName(const std::string& levelFileName, int collectionLevel);
// Levels in a folder that cannot be written keep their history in a mirror of that folder under the program
// folder: programFolder/levels/usr/share/games/quaderon for /usr/share/games/quaderon.
std::filesystem::path MirrorFolder(const std::filesystem::path& programFolder,
                                   const std::filesystem::path& levelFolder);
// Whether new files can be made in `folder` (a read-only mount or a folder of another user: no).
bool FolderWritable(const std::filesystem::path& folder);

// The history files of one level that is not built in, for one player folder ("sol_bob/" or empty).
struct LevelHistoryFiles {
    std::filesystem::path Target;               // written here
    std::vector<std::filesystem::path> Sources; // read from the first that exists
    // Level 1 of a collection: the history that all levels of the file shared in older versions. Read only
    // when no source exists and its solution replays on level 1; never written.
    std::vector<std::filesystem::path> Shared;
    std::filesystem::path Base; // the level folder (or its mirror): no link below it is followed
};
LevelHistoryFiles HistoryFilesFor(const Game& game, const std::filesystem::path& programFolder,
                                  const std::string& levelFile, int collectionLevel,
                                  const std::string& solFolder);
// The same for the current level (CurrentLevelFile, HistoryLevel) and player; no files without a level file.
LevelHistoryFiles CurrentHistoryFiles(const Game& game, const std::filesystem::path& programFolder);
// Where the current level's history is written: its folder (the program folder without a level file) +
// SolFolder + LevelHistoryFileName, or the mirror of a folder that cannot be written.
std::filesystem::path LevelHistoryName(const Game& game, const std::filesystem::path& programFolder);

// The history of a level that is not built in, as read: a solution line only when it solves the level
// (else empty), the first-solution line, and what was wrong with the file.
struct LevelRecord {
    std::string ByMoves;
    std::string ByPushes;
    std::string BySolver;                 // a solution played with the solver's moves, no record
    std::optional<std::string> FirstLine; // the last line after line 2 that is not the solver's
    std::filesystem::path File;           // the file read; empty when there is none
    bool FromShared = false;              // the old history of the whole collection
    bool Damaged = false; // a line dropped or more than three lines: repaired at the next write
    std::string Bytes;    // the file as read, for the backup of a damaged file
};

enum class XhtRead { Missing, Read, Failed };
// The raw side of reading a level's history: the first existing source, else an old shared file. Only a
// file that cannot be read fails (`error` = "name: reason").
XhtRead LoadLevelRecord(const LevelHistoryFiles& files, LevelRecord& record, std::string& error);
// Drops the lines that do not solve the level in play (its start board, tags and size); a shared file
// whose first line does not solve it is no record at all.
void CheckLevelRecord(const Game& game, LevelRecord& record);
// Both: the checked record of the current level; Failed when the file cannot be read.
XhtRead ReadCurrentLevelRecord(const Game& game, const std::filesystem::path& programFolder,
                               LevelRecord& record, std::string& error);
// ExtScores and FirstSolutionInfo from a checked record.
void ApplyLevelRecord(Game& game, const LevelRecord& record);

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
bool WriteLevelHistory(Game& game, const std::filesystem::path& target, const std::string& today,
                       const WriteScope& scope = {});
// The same for the current level's history, created with its folder when missing; skipped (true) when the
// history is unchanged or the level came from the clipboard. The stored record is merged from where it was
// read (an old shared file or the file beside a level in a folder that cannot be written is never
// overwritten); a damaged file is kept as <name>.bak. On success ExtScores and FirstSolutionInfo hold
// what was written.
bool WriteLevelFileHistory(Game& game, const std::filesystem::path& programFolder, const std::string& today);
// A solution of a level without a history file of its own, into a file the player chose: merged with that
// file's own records where it is better.
bool SaveSolutionAs(Game& game, const std::filesystem::path& target, const std::string& today);

// Keeps a solve made with the solver's moves (see SolverMadeSolution) in the history of built-in level 1..80
// (its side file) or of the current level (0), as the solver's line; the records stay as they are.
bool WriteSolverSolution(Game& game, const std::filesystem::path& programFolder, int level);
// The solver's solution kept for built-in level 1..80 or the current level (0); empty when there is none.
std::string ReadSolverSolution(const Game& game, const std::filesystem::path& programFolder, int level);

// Fills ExtScores and FirstSolutionInfo from the current level's history. Returns false when the file
// exists but cannot be read (the values are then 0 and "n/a").
bool ReadLevelHistory(Game& game, const std::filesystem::path& programFolder);

// The bests of level n of a level file (0: the file as one level) for the current player, as a level list
// shows them: (0, 0) pairs when unsolved. Reads the history only; the solutions are not replayed.
struct LevelBests {
    bool Solved = false;
    TScorePair ByMoves{};
    TScorePair ByPushes{};
};
LevelBests StoredLevelBests(const Game& game, const std::filesystem::path& programFolder,
                            const std::string& levelFile, int collectionLevel);

// The stored best solution of built-in level 1..80, or of the current level for level 0; empty when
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
    void AskSaveSolution(Game& game) override;
    void KeepSolverSolution(Game& game, int level) override;

private:
    // Runs `write` until it succeeds or the player gives up (then offering the solution for the clipboard);
    // false when nothing was stored.
    bool KeepUnsavedSolution(Game& game, const std::function<bool()>& write);

    std::filesystem::path programFolder_;
};

} // namespace quaderon
