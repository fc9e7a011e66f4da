// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

// What a top menu or the pop-up menu sets on the command table when it opens.
void RefreshMenuState(Game& game);
void RefreshGameMenu(Game& game, bool clipboardHasText);
void RefreshPositionMenu(Game& game, bool clipboardHasText);
void RefreshPopupMenu(Game& game);

} // namespace quaderon
