// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/frontend.h"
#include "core/game.h"
#include "levels/history.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace quaderon {

// Rows of the records dialog's list and the highest first-shown level.
constexpr int RecordsRows = 15;
constexpr int RecordsLastFirstShown = BuiltInLevelCount - RecordsRows;

// "%4d·%4d": moves, the middle dot, pushes.
std::string ScoreValueText(TScorePair pair);

// The six value fields of the records panel after a solve, from the previous bests kept by
// UpdateBestScores and the improvement flags.
RecordsPanelTexts RecordsPanelFor(const Game& game);
// Shows the records panel for the solve just made.
void ShowRecordsPanel(Game& game);
// The records panel after a solve with the solver's moves: its counts under a label that says it is no
// record, and the player's records as they stay.
RecordsPanelTexts SolverPanelFor(const Game& game);

// "not solved yet" or "R: 97 - 35  101 - 30" for built-in level n.
std::string RecordLineText(Game& game, int level);
// pnlRekord for a built-in level, "***" in pnlLevel for any other.
void ShowRecordLine(Game& game);

// "07", "PL05": the label of captions and file names.
std::string ShortLevelLabel(int level);
// Line n of the records list: label, best by moves (moves, pushes), best by pushes (moves, pushes) in
// columns 1-4, 5-12, 13-17, 18-24, 25-29.
std::string RecordsListLine(const Game& game, int level);
std::vector<std::string> RecordsList(const Game& game);
// The level a list line stands for ("PL" rows add 60); 0 for a line without a label.
int LevelOfListLine(const std::string& line);
// Whether the line's level has a stored solution (columns 9-12 are not "   0").
bool ListLineHasSolution(const std::string& line);

// The list shows lines FirstShownLevel + 1 .. + 15; the selected level is in row SelectedRow (1..15).
int FirstShownLevel(int position);
int SelectedRow(int position);

// "\"sol07?.txt\"": the pattern the dialog shows before an export.
std::string ExportFilePattern(int level);
// The folder of quaderon.his + "sol07m.txt" or "sol07p.txt".
std::filesystem::path ExportFileName(const Game& game, const std::filesystem::path& programFolder, int level,
                                     SolutionCategory category);

enum class ExportResult { NoHistory, NoSolution, Written, Failed };
// Writes the stored solution of a built-in level to its export file (no line break). Nothing happens
// without quaderon.his; a failed write shows the error box.
ExportResult ExportSolution(Game& game, const std::filesystem::path& programFolder, int level,
                            SolutionCategory category, std::filesystem::path* written = nullptr);

// The records table for the clipboard: 80 lines of text, or an HTML table; lines end with CR LF.
std::string CopyRecordsText(const Game& game);
std::string CopyRecordsHtml(const Game& game);

// The elapsed-time clock. LevelStartMs is the moment it counts from, KeptElapsedMs >= 0 makes the next
// level start continue from that elapsed time, ClockElapsedMs is the time saved by replay and pause.
void StartLevelClock(Game& game);     // a level is selected
void KeepClockForRestart(Game& game); // before a built-in level is started again
void ClockEnterReplay(Game& game);    // the clock stops; the time so far is kept
void ClockLeaveReplay(Game& game);    // runs again from the kept time at the next level start
void ClockStartFrom(Game& game, std::int64_t elapsedMs); // a restored position
std::int64_t ClockElapsedNow(Game& game);
// "h:mm:ss" of an elapsed time (at most 10 characters); a negative time as days "%12.8f".
std::string ElapsedTimeText(std::int64_t elapsedMs);
// The time panel's text now.
std::string ClockText(Game& game);

} // namespace quaderon
