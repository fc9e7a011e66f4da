// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// Which files a scan lists: level files (*.xsb and screen*, of those the game opens: IsLevelFile),
// collections (*.xsc), every file, or every file the game opens (IsLevelFile; *.txt files only when they hold
// a board row).
enum class ScanKind { LevelFiles = 0, Collections = 1, AllFiles = 2, OpenableFiles = 3 };

// Sorts names without regard to case, then puts runs of names that share the part before their first
// digit into the order of the number their digits form: screen.2 before screen.10. Names are kept as given.
std::vector<std::string> OrderLevelFileNames(std::vector<std::string> names);

// The history file name of a level file: "screen.12.xht" for numbered files, else the name with its
// extension replaced by ".xht".
std::string HistoryFileNameFor(const std::string& levelFileName);

// Rebuilds the list from the files of `folder`, counts the files with a history file in folder + solFolder
// and finds currentName in the list (without regard to case). A folder that cannot be read gives an empty
// list. `solved`, when given, receives for each listed file whether it has a history file.
void ScanLevelFolder(LevelFolderState& list, const std::string& folder, const std::string& currentName,
                     ScanKind kind, const std::string& solFolder, std::vector<bool>* solved = nullptr);
void ScanLevelFolder(Game& game, const std::string& folder, const std::string& currentName,
                     ScanKind kind = ScanKind::LevelFiles);
// The level files of the folder of CurrentLevelFile, with it as the current one.
void ScanCurrentLevelFolder(Game& game);

// The full name of the file `step` places after (+1) or before (-1) the current one, and the list position
// moved there; with UnsolvedOnly the nearest file without a history file. Empty when the list has no file
// to offer.
std::string NextLevelFile(Game& game, int step);

} // namespace quaderon
