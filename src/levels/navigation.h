#pragma once

namespace quaderon {
class Game;

// Starts the current level again; the clock runs on, the steps stay as a redo tail and the orientation is
// applied again. Guarded against re-entry.
void RestartLevel(Game& game);

} // namespace quaderon
