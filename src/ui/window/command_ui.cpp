// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/command_ui.h"

#include "core/commands.h"

#include <QActionGroup>
#include <QIcon>

namespace quaderon {

CommandUi::CommandUi(QObject* owner, QMenuBar* menuBar) : owner_(owner), menuBar_(menuBar)
{
    QMenu* game = AddMenu(nullptr, "mnuDatei", 10, "&Game");
    Add(game, "mnuPlayerName", 23, "Change player...");
    game->addSeparator();
    Add(game, "mnuQdroStandard", 48, "Level set: Quaderon", "Ctrl+U");
    Add(game, "mnuQdroPlus", 49, "Level set: Quaderon Plus", "Ctrl+T");
    Add(game, "mnuDiskLaden", 45, "Load external level...", "Ctrl+L");
    Add(game, "mnuZuStandard", 47, "Return to built-in levels", "Ctrl+Z");
    game->addSeparator();
    Add(game, "mnuClipboardMaze", 42, "Import levels from clipboard");
    Add(game, "mnuDownloadLevels", 44, "Get more levels... (WWW)");
    Add(game, "mnuExportLvl", 31, "Export level");
    game->addSeparator();
    Add(game, "mnuEnde", 15, "Exit");

    QMenu* level = AddMenu(nullptr, "mnuLevel", 20, "&Level");
    Add(level, "mnuNxtLevel", 30, "Next level", "Ctrl+N");
    Add(level, "mnuVorigLevel", 35, "Previous level", "Ctrl+V");
    Add(level, "mnuNextUnsolved", 810, "Next unsolved level", "Ctrl+Shift+N");
    Add(level, "mnuPrevUnsolved", 811, "Previous unsolved level", "Ctrl+Shift+V");
    Add(level, "mnuLadeLevel", 40, "Go to level...", "Ctrl+G");
    level->addSeparator();
    Add(level, "mnuAllScores", 51, "Compare highscores", "Ctrl+Shift+H");
    Add(level, "mnuVorspielen", 50, "Playback solved level", "Ctrl+P");
    level->addSeparator();
    QMenu* orientation = AddMenu(level, "mnuSetOrientation", 58, "Orientation");
    auto* orientationGroup = new QActionGroup(owner_);
    for (auto [name, tag, caption] : {std::tuple{"mnuOrig", 54, "Original orientation"},
                                      std::tuple{"mnuMirror", 55, "Mirror original level right to left"},
                                      std::tuple{"mnuUpsideDown", 56, "Mirror original level upside down"},
                                      std::tuple{"mnuTurned", 57, "Turn original level by 180 degrees"}})
        orientationGroup->addAction(Add(orientation, name, tag, caption, nullptr, true));
    Add(level, "mnuLevelInfo", 984, "Level Info...", "Ctrl+I");

    QMenu* position = AddMenu(nullptr, "mnuZugRueck", 80, "&Position");
    Add(position, "mnuUndo", 85, "Undo last action", "Backspace");
    Add(position, "Redo1", 86, "Redo", "Insert");
    Add(position, "mnuRestartLevel", 25, "Restart level from beginning", "Ctrl+B");
    position->addSeparator();
    Add(position, "mnuHint", 400, "Hint: show the next push", "F3");
    Add(position, "mnuSolve", 401, "Solve: solution to the redo line", "Shift+F3");
    position->addSeparator();
    Add(position, "mnuSetBmk", 979, "Set bookmark", "Ctrl+Shift+Tab");
    Add(position, "mnuPrevBmk", 978, "Jump to previous bookmark", "Ctrl+Tab");
    position->addSeparator();
    Add(position, "mnuStellungSave", 90, "&Save position...", "Ctrl+Shift+S");
    Add(position, "mnuStellungOpen", 95, "&Restore position from file...", "Ctrl+W");
    Add(position, "Clipboard1", 87, "Import moves from clipboard");

    QMenu* editor = AddMenu(nullptr, "mnuEditor", 59, "&Edit");
    Add(editor, "mnuEditEin", 60, "Switch to edit mode", "Ctrl+E");
    Add(editor, "mnuSpielfeldNeu", 65, "&Clear board...");
    Add(editor, "mnuChngBoardSz", 66, "Change board &size");
    Add(editor, "mnuWeiterNeu", 70, "Done...", "Ctrl+F");
    Add(editor, "mnuWeiterAlt", 75, "Cancel, continue game", "Ctrl+X");
    editor->addSeparator();
    Add(editor, "mnuCopyMoves", 764, "Copy moves", "Ctrl+Shift+C");
    Add(editor, "mnuCopyLevel", 765, "Copy level");

    QMenu* setup = AddMenu(nullptr, "mnuSetup", 21, "P&references");
    QMenu* language = AddMenu(setup, "mnuSprache", 14, "Language");
    auto* languageGroup = new QActionGroup(owner_);
    languageGroup->addAction(Add(language, "mnuDeutsch", 0, "Deutsch", nullptr, true));
    languageGroup->addAction(Add(language, "mnuEnglisch", 0, "English", nullptr, true));
    languageGroup->addAction(Add(language, "mnuSpanisch", 0, "Español", nullptr, true));
    setup->addSeparator();
    Add(setup, "mnuMouseMode", 158, "Mouse can push around corners", nullptr, true);
    Add(setup, "mnuMouseUndo", 150, "Undo with right mouse button", nullptr, true);
    setup->addSeparator();
    Add(setup, "mnuRandAutom", 18, "Outer squares: optimized", nullptr, true);
    Add(setup, "mnuRandArt", 19, "Outer squares: filled", nullptr, true);
    Add(setup, "mnuWandTransparent", 22, "Transparent walls", nullptr, true);
    Add(setup, "mnuWegTransp", 24, "Transparent floor", nullptr, true);
    Add(setup, "mnuFitBoard", 850, "Fit the board to the window", "Ctrl+Shift+F", true);
    QMenu* background = AddMenu(setup, "mnuHintergrund", 610, "Background");
    Add(background, "mnuHGEigen", 620, "Load background picture...");
    Add(background, "mnuHGStandard", 630, "Standard background");
    background->addSeparator();
    Add(background, "mnuBGNewStart", 632, "Change at program start", nullptr, true);
    Add(background, "mnuBGNewSolved", 634, "Change after solved level", nullptr, true);
    background->addSeparator();
    auto* backgroundGroup = new QActionGroup(owner_);
    backgroundGroup->addAction(Add(background, "mnuBGNxt", 636, "Next picture", nullptr, true));
    backgroundGroup->addAction(Add(background, "mnuBGprev", 637, "Previous picture", nullptr, true));
    backgroundGroup->addAction(Add(background, "mnuBGrandom", 638, "Random picture", nullptr, true));
    Add(setup, "mnuAnim", 8, "Animated Quaderon pusher", nullptr, true);
    Add(setup, "mnuDeadSquares", 402, "Mark dead squares", nullptr, true);
    Add(setup, "mnuDeadlockWarn", 403, "Warn of deadlocks", nullptr, true);
    setup->addSeparator();
    Add(setup, "mnuSoundHighscore", 9, "Play highscore sound", nullptr, true);
    Add(setup, "mnuSound", 16, "Beep if square is not reachable", nullptr, true);
    auto* midiGroup = new QActionGroup(owner_);
    midiGroup->addAction(Add(setup, "mnuMidiOn", 32, "MIDI on", nullptr, true));
    midiGroup->addAction(Add(setup, "mnuMidiIdle", 33, "MIDI on if idle", nullptr, true));
    midiGroup->addAction(Add(setup, "mnuMidiOff", 34, "MIDI off", nullptr, true));
    setup->addSeparator();
    QMenu* tagged = AddMenu(setup, "mnuTagged", 120, "Quaderon Plus: tag settings");
    Add(tagged, "mnuTaggedFont", 125, "Font...");
    Add(tagged, "numbercolor1", 130, "Number color...");
    Add(tagged, "boxtagcolor1", 135, "Box tag color...");
    Add(tagged, "targettagcolor1", 140, "Target tag color...");
    setup->addSeparator();
    auto* toolbarGroup = new QActionGroup(owner_);
    toolbarGroup->addAction(Add(setup, "mnuTbrLeft", 155, "Toolbar: left", nullptr, true));
    toolbarGroup->addAction(Add(setup, "mnuTbrRight", 156, "Toolbar: right", nullptr, true));
    toolbarGroup->addAction(Add(setup, "mnuTbrNone", 157, "Toolbar: none", nullptr, true));
    Add(setup, "mnuWarn", 17, "Enable warnings", nullptr, true);
    Add(setup, "mnuMono", 7, "Monochrome display", nullptr, true);
    Add(setup, "mnuNumbersOn", 0, "Numbers on", nullptr, true);
    Add(setup, "mnuSetupNew", 0, "Preferences...");

    // The orientation picture and a spacer; the help menu goes to the right end of the bar.
    QAction* orientationEntry = menuBar_->addAction(QString());
    orientationEntry->setObjectName("mnuOrientation");
    orientationEntry->setProperty("Tag", 58); // a name for screen readers; the bar shows the picture
    actions_.insert("mnuOrientation", orientationEntry);
    QAction* spacer = menuBar_->addAction(QStringLiteral("     "));
    spacer->setObjectName("mnuPlatz");
    spacer->setEnabled(false);
    actions_.insert("mnuPlatz", spacer);
    for (auto name : {"mnuMirr", "mnuKipp", "mnuTurn"}) {
        auto* hidden = new QAction(owner_);
        hidden->setObjectName(name);
        hidden->setIcon(QIcon(QString(":/icons/%1.svg").arg(name)));
        actions_.insert(name, hidden);
    }
    QMenu* help = AddMenu(nullptr, "mnuHilfe", 100, "&Help");
    Add(help, "mnuHilfe1", 105, "&Help");
    Add(help, "mnuAbout", 110, "&Info...");
    Add(help, "mnuCredits", 112, "Credits...");
    Add(help, "Info1", 115, "&About");

    // Tool-bar actions.
    struct Tool {
        const char* name;
        int tag;
        const char* hint;
    };
    for (const Tool& t : {Tool{"tbnNxtLvl", 30, "Next level"},
                          Tool{"tbnPrvLvl", 35, "Previous level"},
                          Tool{"tbnNextUnsolved", 810, "Next unsolved level"},
                          Tool{"tbnPrevUnsolved", 811, "Previous unsolved level"},
                          Tool{"tbnGotoLvl", 40, "Go to level..."},
                          Tool{"tbnLoadLvl", 45, "Load external level..."},
                          Tool{"tbnToStandard", 47, "Return to built-in levels"},
                          Tool{"tbnPlayback", 50, "Playback solved level"},
                          Tool{"tbnInfo", 984, "Level Info..."},
                          Tool{"tbnEMail", 839, "Send the level to its maker (with Ctrl: write a mail)"},
                          Tool{"tbnEdit", 60, "Switch to edit mode"},
                          Tool{"tbnRestartLvl", 25, "Restart level from beginning"},
                          Tool{"tbnSetBmk", 979, "Set bookmark"},
                          Tool{"tbnGotoBmk", 978, "Jump to previous bookmark"},
                          Tool{"tbnUndo", 85, "Undo last action"},
                          Tool{"tbnRedo", 86, "Redo"},
                          Tool{"tbnUndoMany", 800, "Undo several moves"},
                          Tool{"tbnRedoMany", 801, "Redo several moves"},
                          Tool{"tbnSpace", 200, "floor"},
                          Tool{"tbnGoal", 205, "target"},
                          Tool{"tbnBox", 210, "box"},
                          Tool{"tbnBoxGoal", 215, "box on target"},
                          Tool{"tbnMan", 220, "Quaderon man"},
                          Tool{"tbnManGoal", 225, "Quaderon man on target"},
                          Tool{"tbnWall", 230, "wall"},
                          Tool{"tbnOK", 70, "Done..."},
                          Tool{"tbnCancel", 75, "Cancel, continue game"}}) {
        auto* action = new QAction(owner_);
        action->setObjectName(t.name);
        action->setProperty("Tag", t.tag);
        action->setProperty("ToolButton", true);
        action->setToolTip(QString::fromUtf8(t.hint));
        action->setIcon(QIcon(QString(":/icons/%1.svg").arg(t.name)));
        actions_.insert(t.name, action);
    }

    // Pop-up menu on the board.
    popup_ = new QMenu(qobject_cast<QWidget*>(owner_));
    popup_->setObjectName("pmnPopup");
    Add(popup_, "pmnUndo", 85, "Undo last action", "Backspace");
    for (auto [name, tag, caption] :
         {std::tuple{"pmnEdWeg", 200, "floor"}, std::tuple{"pmnEdZiel", 205, "target"},
          std::tuple{"pmnEdKiste", 210, "box"}, std::tuple{"pmnEdKisteZ", 215, "box on target"},
          std::tuple{"pmnEdQdro", 220, "Quaderon man"},
          std::tuple{"pmnEdQdroZ", 225, "Quaderon man on target"}, std::tuple{"pmnEdWand", 230, "wall"},
          std::tuple{"pmnEdSize", 66, "Change board &size"}, std::tuple{"pmnEdClear", 65, "&Clear board..."},
          std::tuple{"pmnEdZentrieren", 231, "center puzzle"}})
        Add(popup_, name, tag, caption);
    popup_->addSeparator()->setObjectName("pmnSep1");
    Add(popup_, "pmnNeustartLevel", 25, "Restart level from beginning");
    Add(popup_, "pmnNxtLvl", 30, "Next level");
    Add(popup_, "pmnVorigLevel", 35, "Previous level");
    Add(popup_, "pmnNextUnsolved", 810, "Next unsolved level");
    Add(popup_, "pmnPrevUnsolved", 811, "Previous unsolved level");
    Add(popup_, "pmnGeheZu", 40, "Go to level...");
    Add(popup_, "pmnEditWeiterNeu", 70, "Done...");
    Add(popup_, "pmnEditWeiterAlt", 75, "Cancel, continue game");
    popup_->addSeparator()->setObjectName("pmnSep2");
    Add(popup_, "pmnDiskLaden", 45, "Load external level...");
    Add(popup_, "pmnZuStandard", 47, "Return to built-in levels");
    popup_->addSeparator()->setObjectName("pmnSep3");
    Add(popup_, "pmnVorspielen", 50, "Playback solved level");
    Add(popup_, "pmnInfo", 984, "Level Info...");
    Add(popup_, "pmnShowPath", 52, "Mark unused squares", "Ctrl+M");
    Add(popup_, "pmnHidePath", 53, "Hide marks", "Ctrl+H");
    popup_->addSeparator();
    auto* popupOrientation = new QActionGroup(owner_);
    for (auto [name, tag, caption] : {std::tuple{"pmnOrig", 54, "Original orientation"},
                                      std::tuple{"pmnMirror", 55, "Mirror original level right to left"},
                                      std::tuple{"pmnUpsideDown", 56, "Mirror original level upside down"},
                                      std::tuple{"pmnTurn", 57, "Turn original level by 180 degrees"}})
        popupOrientation->addAction(Add(popup_, name, tag, caption, nullptr, true));
}

const QStringList& CommandUi::PlayToolButtons()
{
    static const QStringList names = {
        "tbnNxtLvl",     "tbnPrvLvl",   "tbnNextUnsolved", "tbnPrevUnsolved", "tbnGotoLvl",  "tbnLoadLvl",
        "tbnToStandard", "tbnPlayback", "tbnInfo",         "tbnEMail",        "tbnEdit",     "tbnRestartLvl",
        "tbnSetBmk",     "tbnGotoBmk",  "tbnUndo",         "tbnRedo",         "tbnUndoMany", "tbnRedoMany"};
    return names;
}

const QStringList& CommandUi::EditToolButtons()
{
    static const QStringList names = {"tbnUndo", "tbnSpace",   "tbnGoal", "tbnBox", "tbnBoxGoal",
                                      "tbnMan",  "tbnManGoal", "tbnWall", "tbnOK",  "tbnCancel"};
    return names;
}

QMenu* CommandUi::AddMenu(QMenu* parent, const char* name, int tag, const char* caption)
{
    QMenu* menu =
        parent ? parent->addMenu(QString::fromUtf8(caption)) : menuBar_->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    if (parent)
        parentMenu_.insert(name, parent->objectName());
    menu->menuAction()->setProperty("Tag", tag);
    menus_.insert(name, menu);
    actions_.insert(name, menu->menuAction());
    return menu;
}

QAction* CommandUi::Add(QMenu* menu, const char* name, int tag, const char* caption, const char* shortcut,
                        bool checkable)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    parentMenu_.insert(name, menu->objectName());
    action->setProperty("Tag", tag);
    action->setCheckable(checkable);
    if (shortcut)
        // The names here are the portable ones; menus show them in the language of the interface.
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText));
    actions_.insert(name, action);
    return action;
}

void CommandUi::Sync(const CommandTable& table)
{
    // A command in a disabled menu is disabled too, so its shortcut does nothing either.
    auto menusEnabled = [&](QString name) {
        while (parentMenu_.contains(name)) {
            name = parentMenu_.value(name);
            const std::string menu = name.toStdString();
            if (table.Has(menu) && !table.Enabled(menu))
                return false;
        }
        return true;
    };
    for (const auto& [name, state] : table.All()) {
        QAction* action = actions_.value(QString::fromStdString(name));
        if (!action)
            continue;
        const QString qname = QString::fromStdString(name);
        action->setEnabled(state.Enabled && menusEnabled(qname));
        action->setVisible(state.Visible);
        if (action->isCheckable())
            action->setChecked(state.Checked);
        if (!state.Hint.empty())
            action->setToolTip(QString::fromStdString(state.Hint));
    }
}

} // namespace quaderon
