// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/solved_display.h"

#include <cstdint>

namespace quaderon {
class Game;

// Which command asked for the next or previous level.
enum class LevelSender { Plain, Unsolved, SolvedPanelUnsolved, StandardSet, PlusSet, BackToBuiltIn };

void NextLevel(Game& game, LevelSender sender = LevelSender::Plain);
void PreviousLevel(Game& game, LevelSender sender = LevelSender::Plain);
void ChooseStandardSet(Game& game);
void ChoosePlusSet(Game& game);
void BackToBuiltIn(Game& game);
void SetBackToBuiltInEnabled(Game& game, bool on);

// "Go to level...": the collection position for a collection, the level file browser for any other level
// from outside. RecordsDialog: a built-in level, whose records dialog the window shows.
enum class GoToChoice { Done, RecordsDialog };
GoToChoice GoToLevel(Game& game);

// Loads the file `step` places after or before the current one in the folder list. NoFile: the list offers
// none; Failed: it could not be read and the level in play stays as it was.
enum class FolderStep { Loaded, NoFile, Failed };
FolderStep StepToFolderFile(Game& game, int step);

// Starts the current level again; the clock runs on, the steps stay as a redo tail and the orientation is
// applied again. Guarded against re-entry.
void RestartLevel(Game& game);

// The orientation commands: 0 untransformed, 1 mirrored left to right, 2 upside down, 3 turned by 180
// degrees. Each restarts the level from its untransformed start and transforms it; fromRestart skips that
// restart.
void SetOrientation(Game& game, std::uint8_t orientation, bool fromRestart = false);

// The click on one of the three solved buttons: leaves the solved state and goes on.
void SolvedButtonClick(Game& game, SolvedButton button);

} // namespace quaderon
