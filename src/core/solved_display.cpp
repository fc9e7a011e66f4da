#include "core/solved_display.h"

#include "core/game.h"
#include "levels/navigation.h"

namespace quaderon {

namespace {

constexpr const char* SolvedDisabledMenus[] = {"mnuDatei", "mnuEditor", "mnuLevel", "mnuZugRueck",
                                               "mnuSetup"};

void SetPlayCommandsEnabled(Game& game, bool on)
{
    for (auto menu : SolvedDisabledMenus)
        game.Commands.SetEnabled(menu, on);
    for (const auto& [name, state] : game.Commands.All())
        if (name.rfind("tbn", 0) == 0)
            game.Commands.SetEnabled(name, on);
}

} // namespace

void ShowSolvedState(Game& game, int level, int moves, int pushes)
{
    Frontend& ui = game.Ui();
    std::string caption =
        std::to_string(moves) + " " + ui.LoadText(903) + ", " + std::to_string(pushes) + " ";
    if (level == BuiltInLevelCount)
        caption += ui.LoadText(905) + "   -   " + ui.LoadText(907);
    else
        caption += ui.LoadText(905) + "   -   " + ui.LoadText(30) + ": " + ui.LoadText(906);
    game.SolvedCaption = caption;
    game.RepeatCaption = ui.LoadText(908);
    game.NextUnsolvedCaption = ui.LoadText(810);

    game.SolvedState = 1;
    SetPlayCommandsEnabled(game, false);
    ui.CommandsChanged();
    ui.ShowSolvedDisplay();
}

void LeaveSolvedState(Game& game)
{
    game.SolvedState = 0;
    game.Ui().HideRecordsPanel();
    game.Ui().StopRecordSound();
    SetPlayCommandsEnabled(game, true);
    game.Ui().HideSolvedDisplay();
    game.Ui().CommandsChanged();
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
        if (game.ClipboardLevel || game.CustomLevel) {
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
