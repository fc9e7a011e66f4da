// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/menu_state.h"

#include "core/game.h"

namespace quaderon {

void RefreshMenuState(Game& game)
{
    CommandTable& c = game.Commands;
    c.SetEnabled(Control::mnuSetOrientation, c.Enabled(Control::pmnMirror));
    c.SetEnabled(Control::mnuCopyMoves, !game.EditMode && game.MoveCount > 0);
    NoteUserActivity(game);
    game.Ui().CommandsChanged();
}

void RefreshGameMenu(Game& game, bool clipboardHasText)
{
    ApplyEnableRules(game, Control::mnuDatei, clipboardHasText);
    RefreshMenuState(game);
}

void RefreshPositionMenu(Game& game, bool clipboardHasText)
{
    using enum Control;
    CommandTable& c = game.Commands;
    if (!game.EditMode) {
        RefreshMenuState(game);
        c.SetEnabled(mnuUndo, game.MoveCount > 0);
    }
    c.SetEnabled(tbnUndo, c.Enabled(mnuUndo));
    c.SetEnabled(tbnUndoMany, c.Enabled(mnuUndo));
    const bool canRedo = game.MoveCount < static_cast<std::int32_t>(game.MoveHistory.size());
    c.SetEnabled(Command::Redo1, canRedo);
    c.SetEnabled(tbnRedoMany, canRedo);
    ApplyEnableRules(game, mnuZugRueck, clipboardHasText);
    game.Ui().CommandsChanged();
}

void RefreshPopupMenu(Game& game)
{
    using enum Control;
    NoteUserActivity(game);
    CommandTable& c = game.Commands;
    const bool levelMenu = c.Enabled(mnuLevel);
    const bool edit = game.EditMode != 0;
    for (Control item :
         {pmnGeheZu, pmnUndo, pmnNeustartLevel, pmnNxtLvl, pmnVorigLevel, pmnNextUnsolved, pmnPrevUnsolved})
        c.SetVisible(item, levelMenu);
    // In the editor the undo is the editor's own one-step undo.
    c.SetEnabled(pmnUndo, edit ? game.EditUndoAvailable != 0 : game.MoveCount > 0);
    if (edit)
        c.SetVisible(pmnUndo, game.EditUndoAvailable != 0);
    for (Control item : {pmnEditWeiterAlt, pmnEditWeiterNeu, pmnEdWeg, pmnEdZiel, pmnEdKiste, pmnEdKisteZ,
                         pmnEdQdro, pmnEdQdroZ, pmnEdWand, pmnEdSize, pmnEdClear, pmnEdZentrieren})
        c.SetVisible(item, edit);
    c.SetVisible(pmnZuStandard, game.ExternalLevel && !edit && levelMenu);
    c.SetVisible(pmnDiskLaden, !edit && levelMenu);
    c.SetVisible(pmnVorspielen, c.Enabled(mnuVorspielen) && levelMenu && !edit);
    for (Control item : {pmnMirror, pmnUpsideDown, pmnTurn})
        c.SetEnabled(item, !game.TagsActive);
    game.Ui().CommandsChanged();
}

} // namespace quaderon
