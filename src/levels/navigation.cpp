#include "levels/navigation.h"

#include "core/game.h"
#include "core/orientation.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"

#include <algorithm>

namespace quaderon {

namespace {

bool SolvedByPlayer(const Game& game, int level)
{
    return game.BestByMoves[level].first > 0 || game.SolvedMarks[level] != 0;
}

// Runs a level change at most once at a time: these commands let pending events run while they work.
class NavigationGuard {
public:
    explicit NavigationGuard(Game& game) : game_(game), entered_(!game.NavigationRunning)
    {
        game_.NavigationRunning = 1;
    }
    ~NavigationGuard()
    {
        if (entered_)
            game_.NavigationRunning = 0;
    }
    bool Entered() const { return entered_; }

private:
    Game& game_;
    bool entered_;
};

void LeaveLevel(Game& game)
{
    ClearSelectedBox(game);
    ResetBookmarks(game);
    game.TouchedSquares.fill(0);
}

} // namespace

void SetBackToBuiltInEnabled(Game& game, bool on)
{
    game.Commands.SetEnabled("mnuZuStandard", on);
    game.Commands.SetEnabled("tbnToStandard", on);
    game.Ui().CommandsChanged();
}

namespace {

// Next level (forward) or previous level among the built-in ones.
void ChangeLevel(Game& game, LevelSender sender, bool forward)
{
    NavigationGuard guard(game);
    if (!guard.Entered())
        return;
    LeaveLevel(game);
    if (game.CustomLevel && !game.ClipboardLevel)
        return;
    const bool unsolvedOnly = sender == LevelSender::Unsolved || sender == LevelSender::SolvedPanelUnsolved;
    // Levels from files and the clipboard move inside their own source; that comes with the file commands.
    if (game.CollectionMode || game.ClipboardLevel || game.ExternalLevel)
        return;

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

void RestartLevel(Game& game)
{
    if (game.RestartRunning)
        return;
    game.RestartRunning = 1;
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
        RefreshUndoRedoControls(game);
        RedrawWholeBoard(game);
        ShowCounters(game);
    }
    game.RestartRunning = 0;

    if (!game.OrientationChanging && !game.EditMode && remembered >= 1 && remembered <= 3)
        SetOrientation(game, remembered, true);
}

} // namespace quaderon
