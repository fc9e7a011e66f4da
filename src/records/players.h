// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/game.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quaderon {

// The score comparison: the width of the name column, the scores of an unreadable and of a short history.
constexpr int ScoreNameColumns = 32;
constexpr const char* ScoreReadFailed = "FFF/FFF - FFF/FFF";
constexpr const char* ScoreShortHistory = "           -          ";

// A player name holds letters A-Z, a-z and digits only, so "sol_" + name is one folder inside the program
// folder. The empty name means no player.
// Longer names are cut when read or typed.
constexpr std::size_t MaxPlayerNameLength = 40;
bool IsPlayerNameChar(char c);
bool IsValidPlayerName(std::string_view name);
// A name from outside (the settings file) with every other character dropped.
std::string CleanPlayerName(std::string_view name);
// " [name]" for the window title; empty without a player.
std::string PlayerCaption(const std::string& name);

// One player folder "sol_<name>" of a folder: the name and the folder's name as found on disk.
struct PlayerFolder {
    std::string Name;
    std::string FolderName;
};
// The sub-folders of `folder` whose name starts with "sol_" (without regard to case) followed by a valid
// player name, sorted by name without regard to case. A folder that cannot be read lists nobody.
std::vector<PlayerFolder> ListPlayerFolders(const std::filesystem::path& folder);
// The list of the player dialog: the current name first (when there is one), then the players of the
// program folder, each name once.
std::vector<std::string> PlayerChoiceList(const std::string& current,
                                          const std::filesystem::path& programFolder);

// The player's name at start-up: SolFolder, the caption suffix and the history, without touching the level.
void ApplyPlayerName(Game& game, const std::filesystem::path& programFolder, const std::string& name);
// The OK of the player dialog: the new name's suffix and history, its folder created in the program folder,
// the level restarted without a redo tail. A folder that cannot be created shows the message and leaves the
// level as it is. Returns the name now in use (invalid characters dropped).
std::string ChangePlayer(Game& game, const std::filesystem::path& programFolder, const std::string& name);

// The score comparison for the current level: the heading, then one line per player folder (the name cut or
// padded to 32 columns, then "%4d/%4d  - %4d/%4d" best by moves, best by pushes). Built-in levels read the
// players of the program folder, file levels those of the level file's folder.
std::string PlayerScoresHeading();
std::string PlayerScoreText(TScorePair byMoves, TScorePair byPushes);
std::vector<std::string> PlayerScoresLines(Game& game, const std::filesystem::path& programFolder);
// "All high scores for level 7" or "... for level tricky.xsb".
std::string PlayerScoresCaption(Game& game);

} // namespace quaderon
