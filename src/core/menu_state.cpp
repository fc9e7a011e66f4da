// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/menu_state.h"

#include "core/game.h"

namespace quaderon {

void RefreshMenuState(Game& game)
{
    CommandTable& c = game.Commands;
    c.SetEnabled("mnuSetOrientation", c.Enabled("pmnMirror"));
    c.SetChecked("mnuOrig", c.Checked("pmnOrig"));
    c.SetChecked("mnuMirror", c.Checked("pmnMirror"));
    c.SetChecked("mnuUpsideDown", c.Checked("pmnUpsideDown"));
    c.SetChecked("mnuTurned", c.Checked("pmnTurn"));
    c.SetEnabled("mnuCopyMoves", !game.EditMode && game.MoveCount > 0);
    NoteUserActivity(game);
    game.Ui().CommandsChanged();
}

void RefreshGameMenu(Game& game, bool clipboardHasText)
{
    CommandTable& c = game.Commands;
    c.SetEnabled("mnuClipboardMaze", clipboardHasText && !game.EditMode && !game.ReplayMode);
    RefreshMenuState(game);
    c.SetEnabled("mnuQdroStandard", game.ExternalLevel || game.LevelNumber > StandardLevelCount);
    c.SetEnabled("mnuQdroPlus", game.LevelNumber <= StandardLevelCount);
    game.Ui().CommandsChanged();
}

void RefreshPositionMenu(Game& game, bool clipboardHasText)
{
    CommandTable& c = game.Commands;
    if (!game.EditMode) {
        RefreshMenuState(game);
        c.SetEnabled("mnuUndo", game.MoveCount > 0);
    }
    c.SetEnabled("tbnUndo", c.Enabled("mnuUndo"));
    c.SetEnabled("tbnUndoMany", c.Enabled("mnuUndo"));
    const bool canRedo = game.MoveCount < static_cast<std::int32_t>(game.MoveHistory.size());
    c.SetEnabled("Redo1", canRedo);
    c.SetEnabled("tbnRedo", canRedo);
    c.SetEnabled("tbnRedoMany", canRedo);
    c.SetEnabled("Clipboard1", clipboardHasText && !game.EditMode && !game.ReplayMode);
    game.Ui().CommandsChanged();
}

void RefreshPopupMenu(Game& game)
{
    NoteUserActivity(game);
    CommandTable& c = game.Commands;
    const bool levelMenu = c.Enabled("mnuLevel");
    const bool edit = game.EditMode != 0;
    for (auto name : {"pmnGeheZu", "pmnUndo", "pmnNeustartLevel", "pmnNxtLvl", "pmnVorigLevel",
                      "pmnNextUnsolved", "pmnPrevUnsolved"})
        c.SetVisible(name, levelMenu);
    // In the editor the undo is the editor's own one-step undo.
    c.SetEnabled("pmnUndo", edit ? game.EditUndoAvailable != 0 : game.MoveCount > 0);
    if (edit)
        c.SetVisible("pmnUndo", game.EditUndoAvailable != 0);
    c.SetEnabled("pmnNxtLvl", c.Enabled("mnuNxtLevel"));
    c.SetEnabled("pmnVorigLevel", c.Enabled("mnuVorigLevel"));
    c.SetEnabled("pmnNextUnsolved", c.Enabled("mnuNextUnsolved"));
    c.SetEnabled("pmnPrevUnsolved", c.Enabled("mnuPrevUnsolved"));
    for (auto name :
         {"pmnEditWeiterAlt", "pmnEditWeiterNeu", "pmnEdWeg", "pmnEdZiel", "pmnEdKiste", "pmnEdKisteZ",
          "pmnEdQdro", "pmnEdQdroZ", "pmnEdWand", "pmnEdSize", "pmnEdClear", "pmnEdZentrieren"})
        c.SetVisible(name, edit);
    c.SetVisible("pmnZuStandard", game.ExternalLevel && !edit && levelMenu);
    c.SetVisible("pmnDiskLaden", !edit && levelMenu);
    c.SetVisible("pmnVorspielen", c.Enabled("mnuVorspielen") && levelMenu && !edit);
    for (auto name : {"pmnMirror", "pmnUpsideDown", "pmnTurn"})
        c.SetEnabled(name, !game.TagsActive);
    game.Ui().CommandsChanged();
}

} // namespace quaderon
