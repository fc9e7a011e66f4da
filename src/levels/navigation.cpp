// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/navigation.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/folder_scan.h"
#include "levels/history.h"
#include "levels/level_files.h"

#include <algorithm>

namespace quaderon {

namespace {

bool SolvedByPlayer(const Game& game, int level)
{
    return game.BestByMoves[level].first > 0 || game.SolvedMarks[level] != 0;
}

} // namespace

void SetBackToBuiltInEnabled(Game& game, bool on)
{
    game.Commands.SetEnabled(Control::mnuZuStandard, on);
    game.Commands.SetEnabled(Control::tbnToStandard, on);
    game.Ui().CommandsChanged();
}

namespace {

// Loads a file that the folder list named; numbered files are read whole as one level.
bool LoadFolderFile(Game& game, const std::string& name)
{
    game.MoveHistory.clear();
    game.CurrentLevelFile = name;
    if (!game.ScreenFileMode)
        return LoadSingleLevelFile(game);
    game.ReloadMark = 1;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    game.CollectionPosition = 1;
    if (!LoadFileLevel(game, 1))
        return false;
    game.CollectionMode = 0;
    return true;
}

FolderStep TakeFolderFile(Game& game, int step, const LevelSourceSnapshot& before)
{
    const std::uint8_t screenMode = game.ScreenFileMode;
    if (IsScreenFileName(game.CurrentLevelFile))
        game.ScreenFileMode = 1;
    const std::string name = NextLevelFile(game, step);
    if (name.empty()) {
        game.ScreenFileMode = screenMode;
        return FolderStep::NoFile;
    }
    if (!LoadFolderFile(game, name)) {
        before.Restore(game);
        return FolderStep::Failed;
    }
    return FolderStep::Loaded;
}

void StartNeighbourBuiltIn(Game& game, LevelSender sender, bool forward, bool unsolvedOnly)
{
    SetBackToBuiltInEnabled(game, false);
    int level = game.LevelNumber;
    if (forward) {
        if (level == 0)
            level = game.PreviousBuiltInLevel - 1;
        game.MoveHistory.clear();
        if (unsolvedOnly) {
            for (int n = level + 1; n <= BuiltInLevelCount && n <= game.HighestLevel; ++n)
                if (!SolvedByPlayer(game, n)) {
                    level = n;
                    break;
                }
        } else {
            ++level;
        }
        if (sender == LevelSender::StandardSet)
            level = game.LastStandardLevel;
        else if (sender == LevelSender::PlusSet)
            level = game.LastPlusLevel;
        if (level <= 0)
            level = game.LastBuiltInLevel;
        level = std::min(level, BuiltInLevelCount);
    } else {
        if (level == 0)
            level = game.PreviousBuiltInLevel + 1;
        if (level < 2 || level > BuiltInLevelCount)
            level = 2;
        game.MoveHistory.clear();
        int previous = level - 1;
        if (unsolvedOnly) {
            previous = level; // no unsolved level below: this one again
            for (int n = level - 1; n > 0; --n)
                if (!SolvedByPlayer(game, n)) {
                    previous = n;
                    break;
                }
        }
        level = previous;
    }
    game.LevelNumber = static_cast<std::uint8_t>(level);
    StartBuiltInLevel(game, level);
    game.PreviousBuiltInLevel = game.LevelNumber;
}

// The nearest level of the collection in play, after (forward) or before the current one, that the player
// has not solved by its own history; past the end the search goes on from the other end, with a message.
// When no other level is left the current one starts again, with a message when it is solved too.
bool GoToUnsolvedInCollection(Game& game, bool forward)
{
    const int count = game.LevelCount;
    const int current = std::clamp(game.CollectionPosition, 1, std::max(count, 1));
    int found = 0;
    bool wrapped = false;
    for (int k = 1; k < count && found == 0; ++k) {
        int n = forward ? current + k : current - k;
        const bool past = n > count || n < 1;
        if (n > count)
            n -= count;
        else if (n < 1)
            n += count;
        if (!StoredLevelBests(game, game.ProgramFolder, game.CurrentLevelFile, n).Solved) {
            found = n;
            wrapped = past;
        }
    }
    Frontend& ui = game.Ui();
    if (found == 0) {
        // The level in play may be the only one left: it starts again.
        if (StoredLevelBests(game, game.ProgramFolder, game.CurrentLevelFile, current).Solved)
            ui.ShowMessageDialog(ui.LoadText(991));
        return GoToCollectionLevel(game, current);
    }
    if (wrapped)
        ui.ShowMessageDialog(ui.LoadText(forward ? 990 : 993));
    return GoToCollectionLevel(game, found);
}

// Next level (forward) or previous level, inside the current source or into the neighbouring one.
void ChangeLevel(Game& game, LevelSender sender, bool forward)
{
    StopImports(game);
    ClearSelectedBox(game);
    if (game.CustomLevel && !game.ClipboardLevel)
        return;
    const LevelSourceSnapshot before(game);
    ResetBookmarks(game);
    const bool unsolvedOnly = sender == LevelSender::Unsolved || sender == LevelSender::SolvedPanelUnsolved;
    game.UnsolvedOnly = unsolvedOnly ? 1 : 0;
    game.TouchedSquares.fill(0);

    // A numbered file holds one level; clipboard text keeps its own levels whatever file was played before.
    if (!game.ClipboardLevel && IsScreenFileName(game.CurrentLevelFile))
        game.CollectionMode = 0;
    if (game.CollectionMode) {
        SetBackToBuiltInEnabled(game, false);
        game.MoveHistory.clear();
        bool loaded = false;
        if (unsolvedOnly && !game.ClipboardLevel && IsCollectionFileName(game.CurrentLevelFile))
            loaded = GoToUnsolvedInCollection(game, forward);
        else
            loaded = forward ? NextInCollection(game) : PreviousInCollection(game);
        if (!loaded)
            before.Restore(game);
        return;
    }
    if (game.ClipboardLevel)
        return;
    if (game.ExternalLevel) {
        SetBackToBuiltInEnabled(game, false);
        game.ExternalLevel = 0;
        if (TakeFolderFile(game, forward ? 1 : -1, before) != FolderStep::NoFile)
            return;
        Frontend& ui = game.Ui();
        const int answer =
            ui.AskDialog(ui.LoadText(911), ui.LoadText(951), ui.LoadText(952), "", ui.LoadText(960));
        if (answer != 1) {
            game.ExternalLevel = 1;
            SetBackToBuiltInEnabled(game, true);
            ui.PassCtrlKey();
            return;
        }
    }
    StartNeighbourBuiltIn(game, sender, forward, unsolvedOnly);
}

} // namespace

void NextLevel(Game& game, LevelSender sender)
{
    ChangeLevel(game, sender, true);
}

void PreviousLevel(Game& game, LevelSender sender)
{
    ChangeLevel(game, sender, false);
}

namespace {

void ClearSourceMarks(Game& game)
{
    game.CollectionMode = 0;
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    game.ExternalLevel = 0;
    game.FileLevelSolved = 0;
}

} // namespace

void ChooseStandardSet(Game& game)
{
    ClearSourceMarks(game);
    if (game.LastStandardLevel > StandardLevelCount)
        game.LastStandardLevel = StandardLevelCount;
    NextLevel(game, LevelSender::StandardSet);
}

void ChoosePlusSet(Game& game)
{
    ClearSourceMarks(game);
    if (game.LastPlusLevel <= StandardLevelCount)
        game.LastPlusLevel = StandardLevelCount + 1;
    NextLevel(game, LevelSender::PlusSet);
}

void BackToBuiltIn(Game& game)
{
    ClearSourceMarks(game);
    game.LevelNumber = static_cast<std::uint8_t>(game.LastBuiltInLevel - 1);
    NextLevel(game, LevelSender::BackToBuiltIn);
}

GoToChoice GoToLevel(Game& game)
{
    game.TouchedSquares.fill(0);
    if (game.CollectionMode) {
        const int chosen = game.Ui().AskCollectionPosition(game.CollectionPosition, game.LevelCount);
        if (chosen > 0)
            GoToCollectionLevel(game, chosen);
        return GoToChoice::Done;
    }
    if (game.LevelNumber > 0)
        return GoToChoice::RecordsDialog;
    LoadOwnLevel(game);
    return GoToChoice::Done;
}

FolderStep StepToFolderFile(Game& game, int step)
{
    const LevelSourceSnapshot before(game);
    ResetBookmarks(game);
    return TakeFolderFile(game, step, before);
}

namespace {

// Reads the file level in play again; the clock runs on.
void ReloadFileLevel(Game& game)
{
    const std::int64_t clockStart = game.LevelStartMs;
    bool loaded = false;
    if (game.CollectionMode && IsCollectionFileName(game.CurrentLevelFile)) {
        loaded = GoToCollectionLevel(game, game.CollectionPosition);
    } else if (IsScreenFileName(game.CurrentLevelFile)) {
        const LevelSourceSnapshot before(game);
        game.CollectionPosition = 1;
        game.ScreenFileMode = 1;
        loaded = LoadFileLevel(game, 1);
        if (loaded)
            game.CollectionMode = 0;
        else
            before.Restore(game);
    } else {
        loaded = LoadSingleLevelFile(game);
    }
    if (!loaded)
        return;
    RefreshUndoRedoControls(game);
    game.LevelStartMs = clockStart;
    game.StartBoard = game.Board;
}

} // namespace

void RestartLevel(Game& game)
{
    game.RestartRunning = 1;
    StopImports(game);
    ClearSelectedBox(game);
    ResetBookmarks(game);
    const std::uint8_t remembered = game.Orientation;

    if (game.LevelNumber > 0) {
        game.KeptElapsedMs = game.Ui().NowMs() - game.LevelStartMs;
        StartBuiltInLevel(game, game.LevelNumber);
    } else if (game.CustomLevel || game.ClipboardLevel) {
        game.QuietMode = 1;
        while (game.MoveCount > 0) {
            const auto before = game.MoveCount;
            UndoLast(game);
            if (game.MoveCount == before)
                break;
        }
        game.QuietMode = 0;
        // Undoing leads back to the start as the board is turned now; the start is untransformed, and the
        // orientation is applied again below.
        if (game.Orientation != 0) {
            TransformBoardMaps(game, game.Orientation);
            SetOrientationUntransformed(game);
        }
        RefreshUndoRedoControls(game);
        RedrawWholeBoard(game);
        ShowCounters(game);
        // Solving it again records again.
        if (game.ClipboardLevel && !game.CustomLevel)
            game.KeepsOwnHistory = 1;
    } else if (!game.CurrentLevelFile.empty()) {
        ReloadFileLevel(game);
    }
    game.RestartRunning = 0;

    if (!game.OrientationChanging && !game.EditMode && remembered >= 1 && remembered <= 3)
        SetOrientation(game, remembered, true);
}

void SetOrientation(Game& game, std::uint8_t orientation, bool fromRestart)
{
    // The restart sees the orientation the board has, so a level restarted by undoing its steps can be turned
    // back; the untransformed orientation always restarts.
    game.OrientationChanging = 1;
    if (orientation == 0 || orientation > 3 || !fromRestart)
        RestartLevel(game);
    game.OrientationChanging = 0;
    ApplyOrientation(game, orientation);
}

void SolvedButtonClick(Game& game, SolvedButton button)
{
    if (!game.SolvedState)
        return;
    LeaveSolvedState(game);
    // Commands whose state depends on the position are refreshed by the level change below.
    game.TouchedSquares.fill(0);

    switch (button) {
    case SolvedButton::Repeat: RestartLevel(game); break;
    case SolvedButton::NextUnsolved:
        if (game.LevelNumber == 0)
            game.ExternalLevel = 1;
        NextLevel(game, LevelSender::SolvedPanelUnsolved);
        break;
    case SolvedButton::Geloest:
        if (game.ClipboardLevel && !game.CustomLevel && game.CollectionMode &&
            game.CollectionPosition < game.LevelCount) {
            // Clipboard text of several levels goes on with its next one, as "Next level" does there.
            NextLevel(game, LevelSender::Plain);
        } else if (game.ClipboardLevel || game.CustomLevel) {
            RestartLevel(game);
        } else if (game.LevelNumber >= 1) {
            if (game.LevelNumber < BuiltInLevelCount)
                NextLevel(game, LevelSender::Plain);
            else
                RestartLevel(game);
        } else if (game.CollectionMode && game.ExternalLevel) {
            NextLevel(game, LevelSender::Plain);
        } else if (game.ExternalLevel) {
            // A single level file goes on with the next file of its folder, or plays again without one.
            game.UnsolvedOnly = 0;
            if (StepToFolderFile(game, 1) == FolderStep::NoFile)
                RestartLevel(game);
        } else {
            RestartLevel(game);
        }
        break;
    }
}

} // namespace quaderon
