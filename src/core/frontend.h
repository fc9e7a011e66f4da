// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaderon {

// What the mouse cursor over the board tells: walk here, push here, not possible, select this box, wait.
// In the editor: Drag over a square it may change, Arrow (the default shape) outside the usable area.
enum class BoardCursor { Walk = 1, Push = 2, NotPossible = 3, Hand = 4, Busy = 5, Drag = 6, Arrow = 7 };

// The six value fields of the records panel pnlRek; its world-record row is always grey and empty.
struct RecordsPanelTexts {
    std::string NewByMoves;  // pnlRekP1
    std::string NewByPushes; // pnlRekP2
    std::string OldByMoves;  // pnlRekB1
    std::string OldByPushes; // pnlRekB2
    bool OldGreyed = false;  // pnlRekBisher in the grey-text colour: there was no record before
    int NewLabelId = 250;    // pnlRekPers: "Your new high score:", or that the solver's solution is none
};

// An open or save file dialog. Filter in the "name (*.ext);;name (*)" form; the first entry is selected.
struct FileDialogRequest {
    bool Save = false;
    std::string Title;
    std::string Filter;
    std::string Folder;        // where the dialog starts
    std::string DefaultSuffix; // added to a typed name without an extension, "xbp"
};

// The level file browser in save mode. In: where it starts, the fields and the level's picture; out: the
// chosen folder and file name and the edited fields.
struct LevelSaveRequest {
    std::string Folder;
    std::string FileName; // empty when the level has no file yet
    std::string Title;
    std::string Author;
    std::string Limit;
    std::vector<std::string> CommentLines;
    std::vector<std::string> LevelText; // the rows of the picture
    bool FieldsEditable = false;        // changed in the editor and not saved since (the name in grey)
};

// The one way the model reaches the screen, the speaker and the clock.
// The main window implements it; tests use a recording fake.
class Frontend {
public:
    virtual ~Frontend() = default;

    // Drawing. Squares are array coordinates (column, row); the view reads the model for what to draw.
    virtual void DrawSquare(int col, int row) = 0; // the square as it is now, without box or pusher
    virtual void DrawBox(int col, int row) = 0;    // a box with its tag number
    virtual void DrawPusher(int col, int row) = 0;
    virtual void DrawBoxTag(int col, int row) = 0;
    virtual void DrawGoalTag(int col, int row) = 0;
    virtual void DrawSelectionMarker() = 0;
    virtual void EraseSelectionMarker() = 0;
    virtual void DrawBoard() = 0;           // full redraw, after the model located the pusher
    virtual void RefreshBoard() = 0;        // put the board image on screen
    virtual void ShowAnimationFrame() = 0;  // the pusher's current animation frame
    virtual void UpdateBoardGeometry() = 0; // origin and square sizes for the SizeMode

    // Panels and captions.
    virtual void SetMoveCounter(const std::string& text) = 0;
    virtual void SetPushCounter(const std::string& text) = 0;
    virtual void SetLevelPanel(const std::string& text) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void RefreshRecordsPanel() = 0;
    virtual void CommandsChanged() = 0;   // the command-state table was changed
    virtual void ShowSolvedDisplay() = 0; // solved buttons up, focus on the solved button
    virtual void HideSolvedDisplay() {}

    // Messages. Results: 1 yes/OK, 7 no, 2 cancelled or closed.
    virtual int ShowMessageDialog(const std::string& text) = 0;
    virtual int AskDialog(const std::string& text, const std::string& yes, const std::string& no,
                          const std::string& cancel, const std::string& title) = 0;

    // Text of the current language for a base ID.
    virtual std::string LoadText(int baseId) = 0;

    // Sound by wave resource name ("SPUSH", "JUBEL", ...).
    virtual void PlayWaveResource(const std::string& name) = 0;

    // Starts the 36 ms step pacing (again); when it runs out the shell calls EndStepPacing. False: this
    // frontend keeps no time, and what waits for the pacing happens at once.
    virtual bool StartStepPacing() = 0;

    // Milliseconds of a monotonic clock.
    virtual std::int64_t NowMs() = 0;

    // Mouse control: the board's cursor and the coordinates panel.
    virtual void SetBoardCursor(BoardCursor) {}
    virtual void SetCoordinates(const std::string&) {}

    // Records: the panel pnlRek shown at a new record and hidden when the solved display is left, the
    // records line pnlRekord, and the stop of the record sound.
    virtual void ShowRecordsPanel(const RecordsPanelTexts&) {}
    virtual void HideRecordsPanel() {}
    virtual void SetRecordLine(const std::string&) {}
    // A push made the level unsolvable: a short warning in the status row that offers undo.
    virtual void ShowDeadlockWarning(const std::string&) {}
    virtual void StopRecordSound() {}
    // Text for the clipboard (a solution the player copies out).
    virtual void SetClipboardText(const std::string&) {}
    // The error box of the file layer (file name and the system's error text).
    virtual void ShowErrorBox(const std::string& text) { ShowMessageDialog(text); }

    // The player did something: the music that plays only while the player is idle waits again.
    virtual void NoteActivity() {}

    // Level sources. A Ctrl key press and release through the key handler, so the board cursor is chosen
    // afresh.
    virtual void PassCtrlKey() {}
    // The collection position dialog: the chosen level 1..count, or 0 when cancelled.
    virtual int AskCollectionPosition(int /*current*/, int /*count*/) { return 0; }
    // The level file browser: the chosen file's full name, or empty when cancelled.
    virtual std::string AskLevelFile() { return {}; }

    // An open or save file dialog: the chosen full name, or empty when cancelled.
    virtual std::string AskFileName(const FileDialogRequest& /*request*/) { return {}; }

    // Level editor. The save mode of the level file browser: false when cancelled.
    virtual bool AskSaveLevel(LevelSaveRequest& /*request*/) { return false; }
    // One square as Board holds it, walls (inverted in edit mode) and the pusher included.
    virtual void DrawEditorSquare(int /*col*/, int /*row*/) {}
    // The edit cursor frame: a ring from 3 to 8 pixels outside the square, inverted over the board image.
    virtual void SetEditCursor(bool /*shown*/, int /*col*/, int /*row*/) {}
    // Edit mode began or ended: the edit legend in place of the status row, the tool bar shown even when
    // switched off, "***" in the time panel, the pop-up menu on the right button.
    virtual void EditModeChanged(bool /*editing*/) {}
};

} // namespace quaderon
