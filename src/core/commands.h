// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>

namespace quaderon {
class Game;

// Every menu, menu item, tool button and pop-up item, by its control name, in the order they are built.
enum class Control : std::uint8_t {
    mnuDatei,
    mnuPlayerName,
    mnuQdroStandard,
    mnuQdroPlus,
    mnuDiskLaden,
    mnuZuStandard,
    mnuClipboardMaze,
    mnuDownloadLevels,
    mnuExportLvl,
    mnuEnde,
    mnuLevel,
    mnuNxtLevel,
    mnuVorigLevel,
    mnuNextUnsolved,
    mnuPrevUnsolved,
    mnuRecentCollections,
    mnuLadeLevel,
    mnuAllScores,
    mnuVorspielen,
    mnuSetOrientation,
    mnuOrig,
    mnuMirror,
    mnuUpsideDown,
    mnuTurned,
    mnuLevelInfo,
    mnuZugRueck,
    mnuUndo,
    Redo1,
    mnuRestartLevel,
    mnuHint,
    mnuSolve,
    mnuSetBmk,
    mnuPrevBmk,
    mnuStellungSave,
    mnuStellungOpen,
    Clipboard1,
    mnuEditor,
    mnuEditEin,
    mnuSpielfeldNeu,
    mnuChngBoardSz,
    mnuBigBoard,
    mnuWeiterNeu,
    mnuWeiterAlt,
    mnuCopyMoves,
    mnuCopyLevel,
    mnuSetup,
    mnuSprache,
    mnuDeutsch,
    mnuEnglisch,
    mnuSpanisch,
    mnuMouseMode,
    mnuMouseUndo,
    mnuRandAutom,
    mnuRandArt,
    mnuWandTransparent,
    mnuWegTransp,
    mnuFitBoard,
    mnuHighContrast,
    mnuHintergrund,
    mnuHGEigen,
    mnuHGStandard,
    mnuBGNewStart,
    mnuBGNewSolved,
    mnuBGNxt,
    mnuBGprev,
    mnuBGrandom,
    mnuAnim,
    mnuDeadSquares,
    mnuDeadlockWarn,
    mnuSoundHighscore,
    mnuSound,
    mnuMidiOn,
    mnuMidiIdle,
    mnuMidiOff,
    mnuTagged,
    mnuTaggedFont,
    numbercolor1,
    boxtagcolor1,
    targettagcolor1,
    mnuTbrLeft,
    mnuTbrRight,
    mnuTbrNone,
    mnuWarn,
    mnuMono,
    mnuNumbersOn,
    mnuSetupNew,
    mnuOrientation,
    mnuPlatz,
    mnuMirr,
    mnuKipp,
    mnuTurn,
    mnuHilfe,
    mnuHilfe1,
    mnuAbout,
    mnuCredits,
    Info1,
    tbnNxtLvl,
    tbnPrvLvl,
    tbnNextUnsolved,
    tbnPrevUnsolved,
    tbnGotoLvl,
    tbnLoadLvl,
    tbnToStandard,
    tbnPlayback,
    tbnInfo,
    tbnEMail,
    tbnEdit,
    tbnRestartLvl,
    tbnSetBmk,
    tbnGotoBmk,
    tbnUndo,
    tbnRedo,
    tbnUndoMany,
    tbnRedoMany,
    tbnSpace,
    tbnGoal,
    tbnBox,
    tbnBoxGoal,
    tbnMan,
    tbnManGoal,
    tbnWall,
    tbnOK,
    tbnCancel,
    pmnUndo,
    pmnEdWeg,
    pmnEdZiel,
    pmnEdKiste,
    pmnEdKisteZ,
    pmnEdQdro,
    pmnEdQdroZ,
    pmnEdWand,
    pmnEdSize,
    pmnEdClear,
    pmnEdZentrieren,
    pmnNeustartLevel,
    pmnNxtLvl,
    pmnVorigLevel,
    pmnNextUnsolved,
    pmnPrevUnsolved,
    pmnGeheZu,
    pmnEditWeiterNeu,
    pmnEditWeiterAlt,
    pmnDiskLaden,
    pmnZuStandard,
    pmnVorspielen,
    pmnInfo,
    pmnShowPath,
    pmnHidePath,
    pmnOrig,
    pmnMirror,
    pmnUpsideDown,
    pmnTurn,
    None
};
constexpr std::size_t ControlCount = static_cast<std::size_t>(Control::None);

// Every command a player can give, named after its first control. One command may sit in a menu, on the
// tool bar and in the pop-up menu at once; its controls are its places.
enum class Command : std::uint8_t {
    // Game menu
    mnuPlayerName,
    mnuQdroStandard,
    mnuQdroPlus,
    mnuDiskLaden,
    mnuZuStandard,
    mnuClipboardMaze,
    mnuDownloadLevels,
    mnuExportLvl,
    mnuEnde,
    // Level menu
    mnuNxtLevel,
    mnuVorigLevel,
    mnuNextUnsolved,
    mnuPrevUnsolved,
    mnuLadeLevel,
    mnuAllScores,
    mnuVorspielen,
    mnuOrig,
    mnuMirror,
    mnuUpsideDown,
    mnuTurned,
    mnuLevelInfo,
    // Position menu
    mnuUndo,
    Redo1,
    mnuRestartLevel,
    mnuHint,
    mnuSolve,
    mnuSetBmk,
    mnuPrevBmk,
    mnuStellungSave,
    mnuStellungOpen,
    Clipboard1,
    // Editor menu
    mnuEditEin,
    mnuSpielfeldNeu,
    mnuChngBoardSz,
    mnuBigBoard,
    mnuWeiterNeu,
    mnuWeiterAlt,
    mnuCopyMoves,
    mnuCopyLevel,
    // Preferences menu
    mnuDeutsch,
    mnuEnglisch,
    mnuSpanisch,
    mnuMouseMode,
    mnuMouseUndo,
    mnuRandAutom,
    mnuRandArt,
    mnuWandTransparent,
    mnuWegTransp,
    mnuFitBoard,
    mnuHighContrast,
    mnuHGEigen,
    mnuHGStandard,
    mnuBGNewStart,
    mnuBGNewSolved,
    mnuBGNxt,
    mnuBGprev,
    mnuBGrandom,
    mnuAnim,
    mnuDeadSquares,
    mnuDeadlockWarn,
    mnuSoundHighscore,
    mnuSound,
    mnuMidiOn,
    mnuMidiIdle,
    mnuMidiOff,
    mnuTaggedFont,
    numbercolor1,
    boxtagcolor1,
    targettagcolor1,
    mnuTbrLeft,
    mnuTbrRight,
    mnuTbrNone,
    mnuWarn,
    mnuMono,
    mnuNumbersOn,
    mnuSetupNew,
    // Help menu
    mnuHilfe1,
    mnuAbout,
    mnuCredits,
    Info1,
    // Only on the tool bar
    tbnEMail,
    tbnUndoMany,
    tbnRedoMany,
    tbnSpace,
    tbnGoal,
    tbnBox,
    tbnBoxGoal,
    tbnMan,
    tbnManGoal,
    tbnWall,
    tbnCancel,
    // Only in the pop-up menu
    pmnEdWeg,
    pmnEdZiel,
    pmnEdKiste,
    pmnEdKisteZ,
    pmnEdQdro,
    pmnEdQdroZ,
    pmnEdWand,
    pmnEdZentrieren,
    pmnShowPath,
    pmnHidePath,
    None
};
constexpr std::size_t CommandCount = static_cast<std::size_t>(Command::None);

enum class Where : std::uint8_t {
    MenuBar,  // a menu of the menu bar
    SubMenu,  // a menu inside a menu
    MenuItem, // an item of a menu
    BarItem,  // an entry of the menu bar itself
    Hidden,   // never shown; holds a picture
    ToolBar,
    Popup,
};

// The check mark a command shows; the radio kinds each form one group per menu.
enum class CheckMark : std::uint8_t { None, Check, Language, Orientation, Background, Midi, Toolbar };

// Where a control sits in the menus, tool bar or pop-up. Menus and menu-bar entries carry their own text;
// the text of every other control is its command's.
struct ControlEntry {
    Control Id;
    const char* Name; // the object name
    Where Place;
    Control Parent;       // the menu it sits in; None on the menu bar, the tool bar and the pop-up
    bool SeparatorBefore; // a separator line above it
    bool ShowsShortcut;   // pop-up items show their command's shortcut only where marked
    int TextId;
    const char* Caption;
};

// Whether a command can be given now, computed when its menu opens.
using EnableRule = bool (*)(const Game& game, bool clipboardHasText);
// Whether a command's check mark is set: the preference or option it shows.
using CheckRule = bool (*)(const Game& game);

struct CommandEntry {
    Command Id;
    int TextId;           // base ID of its text (caption, tool-tip); 0: the same text in every language
    const char* Caption;  // the English text before the language is applied
    const char* Shortcut; // portable key name, or nullptr
    CheckMark Mark;
    std::array<Control, 3> Places; // where it shows, the control it is named after first; then None
    EnableRule Enable = nullptr;
    CheckRule Checked = nullptr;
};

const ControlEntry& EntryOf(Control control);
const CommandEntry& EntryOf(Command command);
// The command a control gives; None for menus and the menu-bar entries.
Command CommandOf(Control control);
std::span<const ControlEntry> AllControls();
std::span<const CommandEntry> AllCommands();
// The places of a command that are used.
std::span<const Control> PlacesOf(Command command);
// The control's name and the command's first control's name, in messages and test output.
std::ostream& operator<<(std::ostream& out, Control control);
std::ostream& operator<<(std::ostream& out, Command command);
// The check mark a control shows: the preference behind it, else the mark kept in the table.
bool ShowsChecked(const Game& game, Control control);
// Applies the enable rules of the commands in one menu.
void ApplyEnableRules(Game& game, Control menu, bool clipboardHasText);

// Enabled, checked and visible state and the hint of one menu item, tool button or pop-up item.
struct CommandState {
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    std::string Hint; // empty: the hint of the control's text
};

// The state of every control. The menus, the tool bar and the pop-up mirror this table; a command's setters
// set all its places at once.
class CommandTable {
public:
    CommandTable();

    bool Enabled(Control control) const { return At(control).Enabled; }
    bool Checked(Control control) const { return At(control).Checked; }
    bool Visible(Control control) const { return At(control).Visible; }
    const std::string& Hint(Control control) const { return At(control).Hint; }
    const CommandState& State(Control control) const { return At(control); }

    void SetEnabled(Control control, bool on) { At(control).Enabled = on; }
    void SetChecked(Control control, bool on) { At(control).Checked = on; }
    void SetVisible(Control control, bool on) { At(control).Visible = on; }
    void SetHint(Control control, std::string hint) { At(control).Hint = std::move(hint); }
    // Every place of the command.
    void SetEnabled(Command command, bool on);
    void SetChecked(Command command, bool on);
    // Checks one item of a radio group and clears the others.
    void CheckRadio(std::initializer_list<Control> group, Control checked);

private:
    CommandState& At(Control control) { return states_[static_cast<std::size_t>(control)]; }
    const CommandState& At(Control control) const { return states_[static_cast<std::size_t>(control)]; }
    std::array<CommandState, ControlCount> states_;
};

} // namespace quaderon
