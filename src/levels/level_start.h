#pragma once

namespace quaderon {
class Game;

// What every level start resets: counters and their panels, the undo commands, the box selection, the
// bookmarks and the marks of visited squares. The step history stays (a restart keeps it for redo).
void ResetPlayForLevelStart(Game& game);

} // namespace quaderon
