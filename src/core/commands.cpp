// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/commands.h"

#include <stdexcept>

namespace quaderon {

namespace {

// Every control whose state the program sets: menu bar, tool bar (play and editor) and pop-up menu.
constexpr std::string_view ControlNames[] = {
    // Game menu
    "mnuDatei",
    "mnuPlayerName",
    "mnuQdroStandard",
    "mnuQdroPlus",
    "mnuDiskLaden",
    "mnuZuStandard",
    "mnuClipboardMaze",
    "mnuDownloadLevels",
    "mnuExportLvl",
    "mnuEnde",
    // Level menu
    "mnuLevel",
    "mnuNxtLevel",
    "mnuVorigLevel",
    "mnuNextUnsolved",
    "mnuPrevUnsolved",
    "mnuLadeLevel",
    "mnuAllScores",
    "mnuVorspielen",
    "mnuSetOrientation",
    "mnuOrig",
    "mnuMirror",
    "mnuUpsideDown",
    "mnuTurned",
    "mnuLevelInfo",
    // Position menu
    "mnuZugRueck",
    "mnuUndo",
    "Redo1",
    "mnuRestartLevel",
    "mnuSetBmk",
    "mnuPrevBmk",
    "mnuStellungSave",
    "mnuStellungOpen",
    "Clipboard1",
    "mnuHint",
    "mnuSolve",
    // Editor menu
    "mnuEditor",
    "mnuEditEin",
    "mnuSpielfeldNeu",
    "mnuChngBoardSz",
    "mnuWeiterNeu",
    "mnuWeiterAlt",
    "mnuCopyMoves",
    "mnuCopyLevel",
    // Preferences menu
    "mnuSetup",
    "mnuSprache",
    "mnuEnglisch",
    "mnuDeutsch",
    "mnuSpanisch",
    "mnuMouseMode",
    "mnuMouseUndo",
    "mnuRandAutom",
    "mnuRandArt",
    "mnuWandTransparent",
    "mnuWegTransp",
    "mnuFitBoard",
    "mnuHintergrund",
    "mnuHGEigen",
    "mnuHGStandard",
    "mnuBGNewStart",
    "mnuBGNewSolved",
    "mnuBGNxt",
    "mnuBGprev",
    "mnuBGrandom",
    "mnuAnim",
    "mnuSoundHighscore",
    "mnuSound",
    "mnuMidiOn",
    "mnuMidiIdle",
    "mnuMidiOff",
    "mnuTagged",
    "mnuTaggedFont",
    "numbercolor1",
    "boxtagcolor1",
    "targettagcolor1",
    "mnuTbrLeft",
    "mnuTbrRight",
    "mnuTbrNone",
    "mnuWarn",
    "mnuDeadSquares",
    "mnuDeadlockWarn",
    "mnuMono",
    "mnuNumbersOn",
    "mnuSetupNew",
    // Help menu and menu-bar extras
    "mnuHilfe",
    "mnuHilfe1",
    "mnuAbout",
    "mnuCredits",
    "Info1",
    "mnuOrientation",
    "mnuPlatz",
    "mnuMirr",
    "mnuKipp",
    "mnuTurn",
    // Tool bar in play
    "tbnNxtLvl",
    "tbnPrvLvl",
    "tbnNextUnsolved",
    "tbnPrevUnsolved",
    "tbnGotoLvl",
    "tbnLoadLvl",
    "tbnToStandard",
    "tbnPlayback",
    "tbnInfo",
    "tbnEMail",
    "tbnEdit",
    "tbnRestartLvl",
    "tbnSetBmk",
    "tbnGotoBmk",
    "tbnUndo",
    "tbnRedo",
    "tbnUndoMany",
    "tbnRedoMany",
    // Tool bar in edit mode
    "tbnSpace",
    "tbnGoal",
    "tbnBox",
    "tbnBoxGoal",
    "tbnMan",
    "tbnManGoal",
    "tbnWall",
    "tbnOK",
    "tbnCancel",
    // Pop-up menu
    "pmnUndo",
    "pmnEdWeg",
    "pmnEdZiel",
    "pmnEdKiste",
    "pmnEdKisteZ",
    "pmnEdQdro",
    "pmnEdQdroZ",
    "pmnEdWand",
    "pmnEdSize",
    "pmnEdClear",
    "pmnEdZentrieren",
    "pmnNeustartLevel",
    "pmnNxtLvl",
    "pmnVorigLevel",
    "pmnNextUnsolved",
    "pmnPrevUnsolved",
    "pmnGeheZu",
    "pmnEditWeiterNeu",
    "pmnEditWeiterAlt",
    "pmnDiskLaden",
    "pmnZuStandard",
    "pmnVorspielen",
    "pmnInfo",
    "pmnShowPath",
    "pmnHidePath",
    "pmnOrig",
    "pmnMirror",
    "pmnUpsideDown",
    "pmnTurn",
};

} // namespace

CommandTable::CommandTable()
{
    for (auto name : ControlNames)
        states_.emplace(std::string(name), CommandState{});

    // Start-up state of a fresh game.
    for (auto name :
         {"mnuZuStandard", "tbnToStandard", "mnuSpielfeldNeu", "mnuChngBoardSz", "mnuWeiterNeu",
          "mnuWeiterAlt", "mnuUndo", "tbnUndo", "tbnUndoMany", "pmnUndo", "Redo1", "tbnRedo", "tbnRedoMany"})
        At(name).Enabled = false;
    for (auto name :
         {"mnuWarn",     "mnuMono",         "mnuNumbersOn",     "mnuSetupNew",      "mnuOrientation",
          "mnuMirr",     "mnuKipp",         "mnuTurn",          "tbnSpace",         "tbnGoal",
          "tbnBox",      "tbnBoxGoal",      "tbnMan",           "tbnManGoal",       "tbnWall",
          "tbnOK",       "tbnCancel",       "pmnEdWeg",         "pmnEdZiel",        "pmnEdKiste",
          "pmnEdKisteZ", "pmnEdQdro",       "pmnEdQdroZ",       "pmnEdWand",        "pmnEdSize",
          "pmnEdClear",  "pmnEdZentrieren", "pmnEditWeiterNeu", "pmnEditWeiterAlt", "pmnShowPath",
          "pmnHidePath", "mnuExportLvl",    "tbnEMail",         "pmnZuStandard"})
        At(name).Visible = false;
    for (auto name : {"mnuOrig", "pmnOrig", "mnuMouseMode", "mnuSoundHighscore", "mnuSound", "mnuMidiOff",
                      "mnuTbrLeft", "mnuRandAutom", "mnuAnim", "mnuEnglisch", "mnuDeadlockWarn"})
        At(name).Checked = true;
}

bool CommandTable::Has(std::string_view name) const
{
    return states_.find(name) != states_.end();
}

const CommandState& CommandTable::Get(std::string_view name) const
{
    auto it = states_.find(name);
    if (it == states_.end())
        throw std::out_of_range("unknown control " + std::string(name));
    return it->second;
}

CommandState& CommandTable::At(std::string_view name)
{
    auto it = states_.find(name);
    if (it == states_.end())
        throw std::out_of_range("unknown control " + std::string(name));
    return it->second;
}

bool CommandTable::Enabled(std::string_view name) const
{
    return Get(name).Enabled;
}
bool CommandTable::Checked(std::string_view name) const
{
    return Get(name).Checked;
}
bool CommandTable::Visible(std::string_view name) const
{
    return Get(name).Visible;
}
const std::string& CommandTable::Hint(std::string_view name) const
{
    return Get(name).Hint;
}

void CommandTable::SetEnabled(std::string_view name, bool on)
{
    At(name).Enabled = on;
}
void CommandTable::SetChecked(std::string_view name, bool on)
{
    At(name).Checked = on;
}
void CommandTable::SetVisible(std::string_view name, bool on)
{
    At(name).Visible = on;
}
void CommandTable::SetHint(std::string_view name, std::string hint)
{
    At(name).Hint = std::move(hint);
}

void CommandTable::CheckRadio(std::initializer_list<std::string_view> group, std::string_view checkedName)
{
    for (auto name : group)
        At(name).Checked = (name == checkedName);
}

} // namespace quaderon
