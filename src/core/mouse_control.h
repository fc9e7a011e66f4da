// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

enum class MouseButton { Left, Right, Middle };

// A press on the board square (col, row). Returns true when the pop-up menu should open for it.
bool BoardMouseDown(Game& game, int col, int row, MouseButton button, bool shift, bool ctrl);
void BoardMouseUp(Game& game, MouseButton button);
// Chooses the cursor for the square under the pointer and shows its coordinates; while a held Shift or
// Ctrl key shows its own cursor (keyCursor), the cursor stays.
void BoardMouseMove(Game& game, int col, int row, bool keyCursor);

// The common prelude of a key press; returns false when the key is to be ignored.
bool KeyDownPrelude(Game& game, bool isPauseKey);

void PlayBlockedSound(Game& game);
void ToggleRightButtonUndo(Game& game);
void TogglePushAroundCorners(Game& game);

} // namespace quaderon
