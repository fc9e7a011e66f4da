// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

void UndoStep(Game& game, char letter);
void UndoLast(Game& game);
void UndoSeveral(Game& game);
// The undo command; fromContextMenu makes it undo several.
void UndoCommand(Game& game, bool fromContextMenu);
void RedoStep(Game& game);
void RedoSeveral(Game& game);
void RefreshUndoRedoControls(Game& game);
void SetBookmarkCursor(Game& game, int index);
void SetBookmark(Game& game);
void JumpToPreviousBookmark(Game& game);

} // namespace quaderon
