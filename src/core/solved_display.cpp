// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/solved_display.h"

#include "core/game.h"

namespace quaderon {

namespace {

constexpr Control SolvedDisabledMenus[] = {Control::mnuDatei, Control::mnuEditor, Control::mnuLevel,
                                           Control::mnuZugRueck, Control::mnuSetup};

void SetPlayCommandsEnabled(Game& game, bool on)
{
    for (auto menu : SolvedDisabledMenus)
        game.Commands.SetEnabled(menu, on);
    for (const ControlEntry& control : AllControls())
        if (control.Place == Where::ToolBar)
            game.Commands.SetEnabled(control.Id, on);
}

} // namespace

std::string SolvedCaption(Frontend& ui, int level, int moves, int pushes)
{
    // One move or push reads in the singular, as on the counters.
    std::string caption = std::to_string(moves) + " " + ui.LoadText(moves == 1 ? 902 : 903) + ", " +
                          std::to_string(pushes) + " ";
    if (level == BuiltInLevelCount)
        return caption + ui.LoadText(907);
    return caption + ui.LoadText(pushes == 1 ? 904 : 905) + "   -   " + ui.LoadText(30) + ": " +
           ui.LoadText(906);
}

void ShowSolvedState(Game& game)
{
    Frontend& ui = game.Ui();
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

} // namespace quaderon
