#pragma once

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

// Starts the current level again; the clock runs on, the steps stay as a redo tail and the orientation is
// applied again. Guarded against re-entry.
void RestartLevel(Game& game);

} // namespace quaderon
