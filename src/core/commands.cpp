// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands.h"

#include "core/game.h"

#include <algorithm>
#include <ostream>

namespace quaderon {

namespace {

bool ClipboardImportOffered(const Game& game, bool clipboardHasText)
{
    return clipboardHasText && !game.EditMode && !game.ReplayMode;
}

bool StandardSetOffered(const Game& game, bool)
{
    return game.ExternalLevel || game.LevelNumber > StandardLevelCount;
}

bool PlusSetOffered(const Game& game, bool)
{
    return game.LevelNumber <= StandardLevelCount;
}

using enum Control;

// The check marks that show a preference or an option of the game.
template <bool Preferences::*Field> bool Pref(const Game& game)
{
    return game.Prefs.*Field;
}

bool PushesAroundCorners(const Game& game)
{
    return game.MousePushAroundCorners != 0;
}

bool UndoesWithRightButton(const Game& game)
{
    return game.RightButtonUndo != 0;
}

// clang-format off

// Menus, menu items, tool buttons and pop-up items in the order they are built: name, place, the menu it
// sits in, a separator above it, whether a pop-up item shows the shortcut, and the text of a menu.
constexpr ControlEntry Controls[] = {
    {mnuDatei, "mnuDatei", Where::MenuBar, None, false, false, 10, "&Game"},
    {mnuPlayerName, "mnuPlayerName", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuQdroStandard, "mnuQdroStandard", Where::MenuItem, mnuDatei, true, false, 0, nullptr},
    {mnuQdroPlus, "mnuQdroPlus", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuDiskLaden, "mnuDiskLaden", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuZuStandard, "mnuZuStandard", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuClipboardMaze, "mnuClipboardMaze", Where::MenuItem, mnuDatei, true, false, 0, nullptr},
    {mnuDownloadLevels, "mnuDownloadLevels", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuExportLvl, "mnuExportLvl", Where::MenuItem, mnuDatei, false, false, 0, nullptr},
    {mnuEnde, "mnuEnde", Where::MenuItem, mnuDatei, true, false, 0, nullptr},
    {mnuLevel, "mnuLevel", Where::MenuBar, None, false, false, 20, "&Level"},
    {mnuNxtLevel, "mnuNxtLevel", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuVorigLevel, "mnuVorigLevel", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuNextUnsolved, "mnuNextUnsolved", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuPrevUnsolved, "mnuPrevUnsolved", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuRecentCollections, "mnuRecentCollections", Where::SubMenu, mnuLevel, false, false, 847, "Recent collections"},
    {mnuLadeLevel, "mnuLadeLevel", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuAllScores, "mnuAllScores", Where::MenuItem, mnuLevel, true, false, 0, nullptr},
    {mnuVorspielen, "mnuVorspielen", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuSetOrientation, "mnuSetOrientation", Where::SubMenu, mnuLevel, true, false, 58, "Orientation"},
    {mnuOrig, "mnuOrig", Where::MenuItem, mnuSetOrientation, false, false, 0, nullptr},
    {mnuMirror, "mnuMirror", Where::MenuItem, mnuSetOrientation, false, false, 0, nullptr},
    {mnuUpsideDown, "mnuUpsideDown", Where::MenuItem, mnuSetOrientation, false, false, 0, nullptr},
    {mnuTurned, "mnuTurned", Where::MenuItem, mnuSetOrientation, false, false, 0, nullptr},
    {mnuLevelInfo, "mnuLevelInfo", Where::MenuItem, mnuLevel, false, false, 0, nullptr},
    {mnuZugRueck, "mnuZugRueck", Where::MenuBar, None, false, false, 80, "&Position"},
    {mnuUndo, "mnuUndo", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {Redo1, "Redo1", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {mnuRestartLevel, "mnuRestartLevel", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {mnuHint, "mnuHint", Where::MenuItem, mnuZugRueck, true, false, 0, nullptr},
    {mnuSolve, "mnuSolve", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {mnuSetBmk, "mnuSetBmk", Where::MenuItem, mnuZugRueck, true, false, 0, nullptr},
    {mnuPrevBmk, "mnuPrevBmk", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {mnuStellungSave, "mnuStellungSave", Where::MenuItem, mnuZugRueck, true, false, 0, nullptr},
    {mnuStellungOpen, "mnuStellungOpen", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {Clipboard1, "Clipboard1", Where::MenuItem, mnuZugRueck, false, false, 0, nullptr},
    {mnuEditor, "mnuEditor", Where::MenuBar, None, false, false, 59, "&Edit"},
    {mnuEditEin, "mnuEditEin", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuSpielfeldNeu, "mnuSpielfeldNeu", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuChngBoardSz, "mnuChngBoardSz", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuBigBoard, "mnuBigBoard", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuWeiterNeu, "mnuWeiterNeu", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuWeiterAlt, "mnuWeiterAlt", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuCopyMoves, "mnuCopyMoves", Where::MenuItem, mnuEditor, true, false, 0, nullptr},
    {mnuCopyLevel, "mnuCopyLevel", Where::MenuItem, mnuEditor, false, false, 0, nullptr},
    {mnuSetup, "mnuSetup", Where::MenuBar, None, false, false, 21, "P&references"},
    {mnuSprache, "mnuSprache", Where::SubMenu, mnuSetup, false, false, 14, "Language"},
    {mnuDeutsch, "mnuDeutsch", Where::MenuItem, mnuSprache, false, false, 0, nullptr},
    {mnuEnglisch, "mnuEnglisch", Where::MenuItem, mnuSprache, false, false, 0, nullptr},
    {mnuSpanisch, "mnuSpanisch", Where::MenuItem, mnuSprache, false, false, 0, nullptr},
    {mnuMouseMode, "mnuMouseMode", Where::MenuItem, mnuSetup, true, false, 0, nullptr},
    {mnuMouseUndo, "mnuMouseUndo", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuRandAutom, "mnuRandAutom", Where::MenuItem, mnuSetup, true, false, 0, nullptr},
    {mnuRandArt, "mnuRandArt", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuWandTransparent, "mnuWandTransparent", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuWegTransp, "mnuWegTransp", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuFitBoard, "mnuFitBoard", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuHighContrast, "mnuHighContrast", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuHintergrund, "mnuHintergrund", Where::SubMenu, mnuSetup, false, false, 610, "Background"},
    {mnuHGEigen, "mnuHGEigen", Where::MenuItem, mnuHintergrund, false, false, 0, nullptr},
    {mnuHGStandard, "mnuHGStandard", Where::MenuItem, mnuHintergrund, false, false, 0, nullptr},
    {mnuBGNewStart, "mnuBGNewStart", Where::MenuItem, mnuHintergrund, true, false, 0, nullptr},
    {mnuBGNewSolved, "mnuBGNewSolved", Where::MenuItem, mnuHintergrund, false, false, 0, nullptr},
    {mnuBGNxt, "mnuBGNxt", Where::MenuItem, mnuHintergrund, true, false, 0, nullptr},
    {mnuBGprev, "mnuBGprev", Where::MenuItem, mnuHintergrund, false, false, 0, nullptr},
    {mnuBGrandom, "mnuBGrandom", Where::MenuItem, mnuHintergrund, false, false, 0, nullptr},
    {mnuAnim, "mnuAnim", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuDeadSquares, "mnuDeadSquares", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuDeadlockWarn, "mnuDeadlockWarn", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuSoundHighscore, "mnuSoundHighscore", Where::MenuItem, mnuSetup, true, false, 0, nullptr},
    {mnuSound, "mnuSound", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuMidiOn, "mnuMidiOn", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuMidiIdle, "mnuMidiIdle", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuMidiOff, "mnuMidiOff", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuTagged, "mnuTagged", Where::SubMenu, mnuSetup, true, false, 120, "Quaderon Plus: tag settings"},
    {mnuTaggedFont, "mnuTaggedFont", Where::MenuItem, mnuTagged, false, false, 0, nullptr},
    {numbercolor1, "numbercolor1", Where::MenuItem, mnuTagged, false, false, 0, nullptr},
    {boxtagcolor1, "boxtagcolor1", Where::MenuItem, mnuTagged, false, false, 0, nullptr},
    {targettagcolor1, "targettagcolor1", Where::MenuItem, mnuTagged, false, false, 0, nullptr},
    {mnuTbrLeft, "mnuTbrLeft", Where::MenuItem, mnuSetup, true, false, 0, nullptr},
    {mnuTbrRight, "mnuTbrRight", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuTbrNone, "mnuTbrNone", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuWarn, "mnuWarn", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuMono, "mnuMono", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuNumbersOn, "mnuNumbersOn", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuSetupNew, "mnuSetupNew", Where::MenuItem, mnuSetup, false, false, 0, nullptr},
    {mnuOrientation, "mnuOrientation", Where::BarItem, None, false, false, 58, ""},
    {mnuPlatz, "mnuPlatz", Where::BarItem, None, false, false, 0, "     "},
    {mnuMirr, "mnuMirr", Where::Hidden, None, false, false, 0, nullptr},
    {mnuKipp, "mnuKipp", Where::Hidden, None, false, false, 0, nullptr},
    {mnuTurn, "mnuTurn", Where::Hidden, None, false, false, 0, nullptr},
    {mnuHilfe, "mnuHilfe", Where::MenuBar, None, false, false, 100, "&Help"},
    {mnuHilfe1, "mnuHilfe1", Where::MenuItem, mnuHilfe, false, false, 0, nullptr},
    {mnuAbout, "mnuAbout", Where::MenuItem, mnuHilfe, false, false, 0, nullptr},
    {mnuCredits, "mnuCredits", Where::MenuItem, mnuHilfe, false, false, 0, nullptr},
    {Info1, "Info1", Where::MenuItem, mnuHilfe, false, false, 0, nullptr},
    {tbnNxtLvl, "tbnNxtLvl", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnPrvLvl, "tbnPrvLvl", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnNextUnsolved, "tbnNextUnsolved", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnPrevUnsolved, "tbnPrevUnsolved", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnGotoLvl, "tbnGotoLvl", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnLoadLvl, "tbnLoadLvl", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnToStandard, "tbnToStandard", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnPlayback, "tbnPlayback", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnInfo, "tbnInfo", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnEMail, "tbnEMail", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnEdit, "tbnEdit", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnRestartLvl, "tbnRestartLvl", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnSetBmk, "tbnSetBmk", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnGotoBmk, "tbnGotoBmk", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnUndo, "tbnUndo", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnRedo, "tbnRedo", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnUndoMany, "tbnUndoMany", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnRedoMany, "tbnRedoMany", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnSpace, "tbnSpace", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnGoal, "tbnGoal", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnBox, "tbnBox", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnBoxGoal, "tbnBoxGoal", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnMan, "tbnMan", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnManGoal, "tbnManGoal", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnWall, "tbnWall", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnOK, "tbnOK", Where::ToolBar, None, false, false, 0, nullptr},
    {tbnCancel, "tbnCancel", Where::ToolBar, None, false, false, 0, nullptr},
    {pmnUndo, "pmnUndo", Where::Popup, None, false, true, 0, nullptr},
    {pmnEdWeg, "pmnEdWeg", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdZiel, "pmnEdZiel", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdKiste, "pmnEdKiste", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdKisteZ, "pmnEdKisteZ", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdQdro, "pmnEdQdro", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdQdroZ, "pmnEdQdroZ", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdWand, "pmnEdWand", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdSize, "pmnEdSize", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdClear, "pmnEdClear", Where::Popup, None, false, false, 0, nullptr},
    {pmnEdZentrieren, "pmnEdZentrieren", Where::Popup, None, false, false, 0, nullptr},
    {pmnNeustartLevel, "pmnNeustartLevel", Where::Popup, None, true, false, 0, nullptr},
    {pmnNxtLvl, "pmnNxtLvl", Where::Popup, None, false, false, 0, nullptr},
    {pmnVorigLevel, "pmnVorigLevel", Where::Popup, None, false, false, 0, nullptr},
    {pmnNextUnsolved, "pmnNextUnsolved", Where::Popup, None, false, false, 0, nullptr},
    {pmnPrevUnsolved, "pmnPrevUnsolved", Where::Popup, None, false, false, 0, nullptr},
    {pmnGeheZu, "pmnGeheZu", Where::Popup, None, false, false, 0, nullptr},
    {pmnEditWeiterNeu, "pmnEditWeiterNeu", Where::Popup, None, false, false, 0, nullptr},
    {pmnEditWeiterAlt, "pmnEditWeiterAlt", Where::Popup, None, false, false, 0, nullptr},
    {pmnDiskLaden, "pmnDiskLaden", Where::Popup, None, true, false, 0, nullptr},
    {pmnZuStandard, "pmnZuStandard", Where::Popup, None, false, false, 0, nullptr},
    {pmnVorspielen, "pmnVorspielen", Where::Popup, None, true, false, 0, nullptr},
    {pmnInfo, "pmnInfo", Where::Popup, None, false, false, 0, nullptr},
    {pmnShowPath, "pmnShowPath", Where::Popup, None, false, true, 0, nullptr},
    {pmnHidePath, "pmnHidePath", Where::Popup, None, false, true, 0, nullptr},
    {pmnOrig, "pmnOrig", Where::Popup, None, true, false, 0, nullptr},
    {pmnMirror, "pmnMirror", Where::Popup, None, false, false, 0, nullptr},
    {pmnUpsideDown, "pmnUpsideDown", Where::Popup, None, false, false, 0, nullptr},
    {pmnTurn, "pmnTurn", Where::Popup, None, false, false, 0, nullptr},
};

// Every command: text ID, English text, shortcut, check mark, places (menu item, tool button, pop-up item),
// enable rule, check mark rule.
constexpr CommandEntry Commands[] = {
    {Command::mnuPlayerName, 23, "Change player...", nullptr, CheckMark::None, {mnuPlayerName, None, None}},
    {Command::mnuQdroStandard, 48, "Level set: Quaderon", "Ctrl+U", CheckMark::None,
     {mnuQdroStandard, None, None}, StandardSetOffered},
    {Command::mnuQdroPlus, 49, "Level set: Quaderon Plus", "Ctrl+T", CheckMark::None,
     {mnuQdroPlus, None, None}, PlusSetOffered},
    {Command::mnuDiskLaden, 45, "Load external level...", "Ctrl+L", CheckMark::None,
     {mnuDiskLaden, tbnLoadLvl, pmnDiskLaden}},
    {Command::mnuZuStandard, 47, "Return to built-in levels", "Ctrl+Z", CheckMark::None,
     {mnuZuStandard, tbnToStandard, pmnZuStandard}},
    {Command::mnuClipboardMaze, 42, "Import levels from clipboard", nullptr, CheckMark::None,
     {mnuClipboardMaze, None, None}, ClipboardImportOffered},
    {Command::mnuDownloadLevels, 44, "Get more levels... (WWW)", nullptr, CheckMark::None,
     {mnuDownloadLevels, None, None}},
    {Command::mnuExportLvl, 31, "Export level", nullptr, CheckMark::None, {mnuExportLvl, None, None}},
    {Command::mnuEnde, 15, "Exit", nullptr, CheckMark::None, {mnuEnde, None, None}},
    {Command::mnuNxtLevel, 30, "Next level", "Ctrl+N", CheckMark::None, {mnuNxtLevel, tbnNxtLvl, pmnNxtLvl}},
    {Command::mnuVorigLevel, 35, "Previous level", "Ctrl+V", CheckMark::None,
     {mnuVorigLevel, tbnPrvLvl, pmnVorigLevel}},
    {Command::mnuNextUnsolved, 810, "Next unsolved level", "Ctrl+Shift+N", CheckMark::None,
     {mnuNextUnsolved, tbnNextUnsolved, pmnNextUnsolved}},
    {Command::mnuPrevUnsolved, 811, "Previous unsolved level", "Ctrl+Shift+V", CheckMark::None,
     {mnuPrevUnsolved, tbnPrevUnsolved, pmnPrevUnsolved}},
    {Command::mnuLadeLevel, 40, "Go to level...", "Ctrl+G", CheckMark::None,
     {mnuLadeLevel, tbnGotoLvl, pmnGeheZu}},
    {Command::mnuAllScores, 51, "Compare highscores", "Ctrl+Shift+H", CheckMark::None,
     {mnuAllScores, None, None}},
    {Command::mnuVorspielen, 50, "Playback solved level", "Ctrl+P", CheckMark::None,
     {mnuVorspielen, tbnPlayback, pmnVorspielen}},
    {Command::mnuOrig, 54, "Original orientation", nullptr, CheckMark::Orientation, {mnuOrig, pmnOrig, None}},
    {Command::mnuMirror, 55, "Mirror original level right to left", nullptr, CheckMark::Orientation,
     {mnuMirror, pmnMirror, None}},
    {Command::mnuUpsideDown, 56, "Mirror original level upside down", nullptr, CheckMark::Orientation,
     {mnuUpsideDown, pmnUpsideDown, None}},
    {Command::mnuTurned, 57, "Turn original level by 180 degrees", nullptr, CheckMark::Orientation,
     {mnuTurned, pmnTurn, None}},
    {Command::mnuLevelInfo, 984, "Level Info...", "Ctrl+I", CheckMark::None,
     {mnuLevelInfo, tbnInfo, pmnInfo}},
    {Command::mnuUndo, 85, "Undo last action", "Backspace", CheckMark::None, {mnuUndo, tbnUndo, pmnUndo}},
    {Command::Redo1, 86, "Redo", "Insert", CheckMark::None, {Redo1, tbnRedo, None}},
    {Command::mnuRestartLevel, 25, "Restart level from beginning", "Ctrl+B", CheckMark::None,
     {mnuRestartLevel, tbnRestartLvl, pmnNeustartLevel}},
    {Command::mnuHint, 400, "Hint: show the next push", "F3", CheckMark::None, {mnuHint, None, None}},
    {Command::mnuSolve, 401, "Solve: solution to the redo line", "Shift+F3", CheckMark::None,
     {mnuSolve, None, None}},
    {Command::mnuSetBmk, 979, "Set bookmark", "Ctrl+Shift+Tab", CheckMark::None,
     {mnuSetBmk, tbnSetBmk, None}},
    {Command::mnuPrevBmk, 978, "Jump to previous bookmark", "Ctrl+Tab", CheckMark::None,
     {mnuPrevBmk, tbnGotoBmk, None}},
    {Command::mnuStellungSave, 90, "&Save position...", "Ctrl+Shift+S", CheckMark::None,
     {mnuStellungSave, None, None}},
    {Command::mnuStellungOpen, 95, "&Restore position from file...", "Ctrl+W", CheckMark::None,
     {mnuStellungOpen, None, None}},
    {Command::Clipboard1, 87, "Import moves from clipboard", nullptr, CheckMark::None,
     {Clipboard1, None, None}, ClipboardImportOffered},
    {Command::mnuEditEin, 60, "Switch to edit mode", "Ctrl+E", CheckMark::None, {mnuEditEin, tbnEdit, None}},
    {Command::mnuSpielfeldNeu, 65, "&Clear board...", nullptr, CheckMark::None,
     {mnuSpielfeldNeu, pmnEdClear, None}},
    {Command::mnuChngBoardSz, 66, "Change board &size", nullptr, CheckMark::None,
     {mnuChngBoardSz, pmnEdSize, None}},
    {Command::mnuBigBoard, 896, "Bigger board", nullptr, CheckMark::None, {mnuBigBoard, None, None}},
    {Command::mnuWeiterNeu, 70, "Done...", "Ctrl+F", CheckMark::None,
     {mnuWeiterNeu, tbnOK, pmnEditWeiterNeu}},
    {Command::mnuWeiterAlt, 75, "Cancel, continue game", "Ctrl+X", CheckMark::None,
     {mnuWeiterAlt, pmnEditWeiterAlt, None}},
    {Command::mnuCopyMoves, 764, "Copy moves", "Ctrl+Shift+C", CheckMark::None, {mnuCopyMoves, None, None}},
    {Command::mnuCopyLevel, 765, "Copy level", nullptr, CheckMark::None, {mnuCopyLevel, None, None}},
    {Command::mnuDeutsch, 0, "Deutsch", nullptr, CheckMark::Language, {mnuDeutsch, None, None}},
    {Command::mnuEnglisch, 0, "English", nullptr, CheckMark::Language, {mnuEnglisch, None, None}},
    {Command::mnuSpanisch, 0, "Español", nullptr, CheckMark::Language, {mnuSpanisch, None, None}},
    {Command::mnuMouseMode, 158, "Mouse can push around corners", nullptr, CheckMark::Check,
     {mnuMouseMode, None, None}, nullptr, PushesAroundCorners},
    {Command::mnuMouseUndo, 150, "Undo with right mouse button", nullptr, CheckMark::Check,
     {mnuMouseUndo, None, None}, nullptr, UndoesWithRightButton},
    {Command::mnuRandAutom, 18, "Outer squares: optimized", nullptr, CheckMark::Check,
     {mnuRandAutom, None, None}},
    {Command::mnuRandArt, 19, "Outer squares: filled", nullptr, CheckMark::Check, {mnuRandArt, None, None}},
    {Command::mnuWandTransparent, 22, "Transparent walls", nullptr, CheckMark::Check,
     {mnuWandTransparent, None, None}, nullptr, Pref<&Preferences::TransparentWalls>},
    {Command::mnuWegTransp, 24, "Transparent floor", nullptr, CheckMark::Check,
     {mnuWegTransp, None, None}, nullptr, Pref<&Preferences::TransparentFloor>},
    {Command::mnuFitBoard, 850, "Fit the board to the window", "Ctrl+Shift+F", CheckMark::Check,
     {mnuFitBoard, None, None}, nullptr, Pref<&Preferences::FitBoard>},
    {Command::mnuHighContrast, 895, "High contrast", nullptr, CheckMark::Check,
     {mnuHighContrast, None, None}, nullptr, Pref<&Preferences::HighContrast>},
    {Command::mnuHGEigen, 620, "Load background picture...", nullptr, CheckMark::None,
     {mnuHGEigen, None, None}},
    {Command::mnuHGStandard, 630, "Standard background", nullptr, CheckMark::None,
     {mnuHGStandard, None, None}},
    {Command::mnuBGNewStart, 632, "Change at program start", nullptr, CheckMark::Check,
     {mnuBGNewStart, None, None}},
    {Command::mnuBGNewSolved, 634, "Change after solved level", nullptr, CheckMark::Check,
     {mnuBGNewSolved, None, None}},
    {Command::mnuBGNxt, 636, "Next picture", nullptr, CheckMark::Background, {mnuBGNxt, None, None}},
    {Command::mnuBGprev, 637, "Previous picture", nullptr, CheckMark::Background, {mnuBGprev, None, None}},
    {Command::mnuBGrandom, 638, "Random picture", nullptr, CheckMark::Background, {mnuBGrandom, None, None}},
    {Command::mnuAnim, 8, "Animated Quaderon pusher", nullptr, CheckMark::Check,
     {mnuAnim, None, None}, nullptr, Pref<&Preferences::Animation>},
    {Command::mnuDeadSquares, 402, "Mark dead squares", nullptr, CheckMark::Check,
     {mnuDeadSquares, None, None}, nullptr, Pref<&Preferences::DeadSquares>},
    {Command::mnuDeadlockWarn, 403, "Warn of deadlocks", nullptr, CheckMark::Check,
     {mnuDeadlockWarn, None, None}, nullptr, Pref<&Preferences::DeadlockWarning>},
    {Command::mnuSoundHighscore, 9, "Play highscore sound", nullptr, CheckMark::Check,
     {mnuSoundHighscore, None, None}, nullptr, Pref<&Preferences::HighscoreSound>},
    {Command::mnuSound, 16, "Beep if square is not reachable", nullptr, CheckMark::Check,
     {mnuSound, None, None}, nullptr, Pref<&Preferences::UnreachableBeep>},
    {Command::mnuMidiOn, 32, "MIDI on", nullptr, CheckMark::Midi, {mnuMidiOn, None, None}},
    {Command::mnuMidiIdle, 33, "MIDI on if idle", nullptr, CheckMark::Midi, {mnuMidiIdle, None, None}},
    {Command::mnuMidiOff, 34, "MIDI off", nullptr, CheckMark::Midi, {mnuMidiOff, None, None}},
    {Command::mnuTaggedFont, 125, "Font...", nullptr, CheckMark::None, {mnuTaggedFont, None, None}},
    {Command::numbercolor1, 130, "Number color...", nullptr, CheckMark::None, {numbercolor1, None, None}},
    {Command::boxtagcolor1, 135, "Box tag color...", nullptr, CheckMark::None, {boxtagcolor1, None, None}},
    {Command::targettagcolor1, 140, "Target tag color...", nullptr, CheckMark::None,
     {targettagcolor1, None, None}},
    {Command::mnuTbrLeft, 155, "Toolbar: left", nullptr, CheckMark::Toolbar, {mnuTbrLeft, None, None}},
    {Command::mnuTbrRight, 156, "Toolbar: right", nullptr, CheckMark::Toolbar, {mnuTbrRight, None, None}},
    {Command::mnuTbrNone, 157, "Toolbar: none", nullptr, CheckMark::Toolbar, {mnuTbrNone, None, None}},
    {Command::mnuWarn, 17, "Enable warnings", nullptr, CheckMark::Check,
     {mnuWarn, None, None}, nullptr, Pref<&Preferences::Warnings>},
    {Command::mnuMono, 7, "Monochrome display", nullptr, CheckMark::Check, {mnuMono, None, None}},
    {Command::mnuNumbersOn, 0, "Numbers on", nullptr, CheckMark::Check, {mnuNumbersOn, None, None}},
    {Command::mnuSetupNew, 0, "Preferences...", nullptr, CheckMark::None, {mnuSetupNew, None, None}},
    {Command::mnuHilfe1, 105, "&Help", nullptr, CheckMark::None, {mnuHilfe1, None, None}},
    {Command::mnuAbout, 110, "&Info...", nullptr, CheckMark::None, {mnuAbout, None, None}},
    {Command::mnuCredits, 112, "Credits...", nullptr, CheckMark::None, {mnuCredits, None, None}},
    {Command::Info1, 115, "&About", nullptr, CheckMark::None, {Info1, None, None}},
    {Command::tbnEMail, 839, "Send the level to its maker (with Ctrl: write a mail)",
     nullptr, CheckMark::None, {tbnEMail, None, None}},
    {Command::tbnUndoMany, 800, "Undo several moves", nullptr, CheckMark::None, {tbnUndoMany, None, None}},
    {Command::tbnRedoMany, 801, "Redo several moves", nullptr, CheckMark::None, {tbnRedoMany, None, None}},
    {Command::tbnSpace, 200, "floor", nullptr, CheckMark::None, {tbnSpace, None, None}},
    {Command::tbnGoal, 205, "target", nullptr, CheckMark::None, {tbnGoal, None, None}},
    {Command::tbnBox, 210, "box", nullptr, CheckMark::None, {tbnBox, None, None}},
    {Command::tbnBoxGoal, 215, "box on target", nullptr, CheckMark::None, {tbnBoxGoal, None, None}},
    {Command::tbnMan, 220, "Quaderon man", nullptr, CheckMark::None, {tbnMan, None, None}},
    {Command::tbnManGoal, 225, "Quaderon man on target", nullptr, CheckMark::None, {tbnManGoal, None, None}},
    {Command::tbnWall, 230, "wall", nullptr, CheckMark::None, {tbnWall, None, None}},
    {Command::tbnCancel, 75, "Cancel, continue game", nullptr, CheckMark::None, {tbnCancel, None, None}},
    {Command::pmnEdWeg, 200, "floor", nullptr, CheckMark::None, {pmnEdWeg, None, None}},
    {Command::pmnEdZiel, 205, "target", nullptr, CheckMark::None, {pmnEdZiel, None, None}},
    {Command::pmnEdKiste, 210, "box", nullptr, CheckMark::None, {pmnEdKiste, None, None}},
    {Command::pmnEdKisteZ, 215, "box on target", nullptr, CheckMark::None, {pmnEdKisteZ, None, None}},
    {Command::pmnEdQdro, 220, "Quaderon man", nullptr, CheckMark::None, {pmnEdQdro, None, None}},
    {Command::pmnEdQdroZ, 225, "Quaderon man on target", nullptr, CheckMark::None, {pmnEdQdroZ, None, None}},
    {Command::pmnEdWand, 230, "wall", nullptr, CheckMark::None, {pmnEdWand, None, None}},
    {Command::pmnEdZentrieren, 231, "center puzzle", nullptr, CheckMark::None, {pmnEdZentrieren, None, None}},
    {Command::pmnShowPath, 52, "Mark unused squares", "Ctrl+M", CheckMark::None, {pmnShowPath, None, None}},
    {Command::pmnHidePath, 53, "Hide marks", "Ctrl+H", CheckMark::None, {pmnHidePath, None, None}},
};

// clang-format on

static_assert(std::size(Controls) == ControlCount);
static_assert(std::size(Commands) == CommandCount);
static_assert(
    [] {
        for (std::size_t i = 0; i < ControlCount; ++i)
            if (static_cast<std::size_t>(Controls[i].Id) != i)
                return false;
        for (std::size_t i = 0; i < CommandCount; ++i)
            if (static_cast<std::size_t>(Commands[i].Id) != i)
                return false;
        return true;
    }(),
    "the tables follow the order of their enumerations");

constexpr std::array<Command, ControlCount> CommandByControl = [] {
    std::array<Command, ControlCount> byControl{};
    byControl.fill(Command::None);
    for (const CommandEntry& entry : Commands)
        for (Control place : entry.Places)
            if (place != Control::None)
                byControl[static_cast<std::size_t>(place)] = entry.Id;
    return byControl;
}();

static_assert(
    [] {
        // Every command shows somewhere, its used places first; no control belongs to two commands; items of
        // menus, tool bar and pop-up each give a command, menus give none.
        std::array<int, ControlCount> uses{};
        for (const CommandEntry& entry : Commands) {
            if (entry.Places[0] == Control::None)
                return false;
            for (std::size_t i = 1; i < entry.Places.size(); ++i)
                if (entry.Places[i - 1] == Control::None && entry.Places[i] != Control::None)
                    return false;
            for (Control place : entry.Places)
                if (place != Control::None)
                    ++uses[static_cast<std::size_t>(place)];
        }
        for (const ControlEntry& control : Controls) {
            const bool item = control.Place == Where::MenuItem || control.Place == Where::ToolBar ||
                              control.Place == Where::Popup;
            if (uses[static_cast<std::size_t>(control.Id)] != (item ? 1 : 0))
                return false;
        }
        return true;
    }(),
    "every item gives one command and every command shows somewhere");

} // namespace

const ControlEntry& EntryOf(Control control)
{
    return Controls[static_cast<std::size_t>(control)];
}

const CommandEntry& EntryOf(Command command)
{
    return Commands[static_cast<std::size_t>(command)];
}

Command CommandOf(Control control)
{
    return control == Control::None ? Command::None : CommandByControl[static_cast<std::size_t>(control)];
}

std::span<const ControlEntry> AllControls()
{
    return Controls;
}

std::span<const CommandEntry> AllCommands()
{
    return Commands;
}

std::span<const Control> PlacesOf(Command command)
{
    const auto& places = EntryOf(command).Places;
    const auto used = std::find(places.begin(), places.end(), Control::None);
    return {places.begin(), used};
}

std::ostream& operator<<(std::ostream& out, Control control)
{
    return out << (control == Control::None ? "None" : EntryOf(control).Name);
}

std::ostream& operator<<(std::ostream& out, Command command)
{
    return out << (command == Command::None ? Control::None : PlacesOf(command).front());
}

bool ShowsChecked(const Game& game, Control control)
{
    const Command command = CommandOf(control);
    if (command != Command::None && EntryOf(command).Checked)
        return EntryOf(command).Checked(game);
    return game.Commands.Checked(control);
}

void ApplyEnableRules(Game& game, Control menu, bool clipboardHasText)
{
    for (const CommandEntry& entry : Commands)
        if (entry.Enable)
            for (Control place : PlacesOf(entry.Id))
                if (EntryOf(place).Parent == menu)
                    game.Commands.SetEnabled(place, entry.Enable(game, clipboardHasText));
}

CommandTable::CommandTable()
{
    // Start-up state of a fresh game.
    using enum Control;
    for (Control control :
         {mnuZuStandard, tbnToStandard, mnuSpielfeldNeu, mnuChngBoardSz, mnuBigBoard, mnuWeiterNeu,
          mnuWeiterAlt, mnuUndo, tbnUndo, tbnUndoMany, pmnUndo, Redo1, tbnRedo, tbnRedoMany})
        At(control).Enabled = false;
    for (Control control : {mnuWarn,     mnuMono,         mnuNumbersOn,     mnuSetupNew,      mnuOrientation,
                            mnuMirr,     mnuKipp,         mnuTurn,          tbnSpace,         tbnGoal,
                            tbnBox,      tbnBoxGoal,      tbnMan,           tbnManGoal,       tbnWall,
                            tbnOK,       tbnCancel,       pmnEdWeg,         pmnEdZiel,        pmnEdKiste,
                            pmnEdKisteZ, pmnEdQdro,       pmnEdQdroZ,       pmnEdWand,        pmnEdSize,
                            pmnEdClear,  pmnEdZentrieren, pmnEditWeiterNeu, pmnEditWeiterAlt, pmnShowPath,
                            pmnHidePath, mnuExportLvl,    tbnEMail,         pmnZuStandard})
        At(control).Visible = false;
    for (Control control : {mnuOrig, pmnOrig, mnuMidiOff, mnuTbrLeft, mnuRandAutom, mnuEnglisch})
        At(control).Checked = true;
}

void CommandTable::SetEnabled(Command command, bool on)
{
    for (Control place : PlacesOf(command))
        At(place).Enabled = on;
}

void CommandTable::SetChecked(Command command, bool on)
{
    for (Control place : PlacesOf(command))
        At(place).Checked = on;
}

void CommandTable::CheckRadio(std::initializer_list<Control> group, Control checked)
{
    for (Control control : group)
        At(control).Checked = control == checked;
}

} // namespace quaderon
