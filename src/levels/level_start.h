// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quaderon {
class Game;

// The one reset every level start runs, whatever the level's source: a solved display still up ends, the
// step history goes (a restart keeps it as the redo tail), a running move import, walk or box walk stops,
// counters and their panels, the undo commands, the box selection, the bookmarks, the marks of visited
// squares and the orientation start afresh; the level keeps no history of its own until its loader says so
// after this reset. The loaders set the source marks and the tags themselves.
void ResetPlayForLevelStart(Game& game);

} // namespace quaderon
