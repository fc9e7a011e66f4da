// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"
#include "core/commands.h"
#include "core/frontend.h"
#include "core/paced_play.h"
#include "core/preferences.h"
#include "core/step_origins.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quaderon {

constexpr const char* AppTitle = "Quaderon 3";
constexpr std::int32_t NoLimit = 2147483647;
constexpr int OrderEntries = 60;
constexpr int BookmarkSlots = 100;
constexpr int BuiltInLevelCount = 80;
constexpr int StandardLevelCount = 60;

// Moves and pushes of a solution; Moves = 0 means that no solution is stored.
using TScorePair = std::pair<std::int32_t, std::int32_t>;

// The board in play, its shape and the per-level square maps.
struct BoardState {
    BoardMap Board{};
    // The array the level is laid out on: the classic one, or its own size for a level that does not fit.
    BoardShape Shape{};
    int SizeMode = 5;
    int MaxCol = 18;
    int MaxRow = 16;
    std::uint8_t OddWidth = 0;
    std::uint8_t OddHeight = 0;
    std::uint8_t PusherCol = 0;
    std::uint8_t PusherRow = 0;
    std::uint8_t PusherOnGoal = 0;

    BoardMap SourceBoard{};
    BoardMap StartBoard{};
    BoardMap SavedBoard{};
    BoardMap SavedBoxTags{};
    BoardMap SavedGoalTags{};
    BoardMap TouchedSquares{};
    BoardMap ReachMap{};
    // On a board bigger than the classic one a walk may take more steps than ReachMap counts: the steps
    // from the pusher to every square it reaches (ReachMap then holds LastWave for the farther ones).
    std::vector<std::uint16_t> FarReach;
};

// Counters, the line of play and the mode flags.
struct PlayState {
    std::int32_t MoveCount = 0;
    std::int32_t PushCount = 0;
    std::string MoveHistory;
    std::uint8_t Orientation = 0;

    std::int32_t MoveLimit = NoLimit;
    std::int32_t PushLimit = NoLimit;
    std::uint8_t LimitReached = 0;

    std::uint8_t QuietMode = 0;
    std::uint8_t ReplayMode = 0;
    std::uint8_t EditMode = 0;
    std::uint8_t SolvedState = 0;

    std::uint8_t OrientationChanging = 0;
    std::uint8_t HoldBoardRefresh = 0;
    std::uint8_t RestartRunning = 0; // a restart rebuilds the level: its line of play stays for redo
    bool StepPacingRunning = false;  // the shell's pacing timer runs; it reports the end (EndStepPacing)
    bool SolveCheckPending = false;  // the last paced step tests for a solved position when the pacing ends
    std::vector<StepRun> Runs;       // walks and imports under way, the latest last
    StepOrigins Origins;             // which steps the solver made, so its solutions are no records
    bool DisableUndo = false;        // [Hidden] DisableUndo
};

// Numbered boxes and goals.
struct TagState {
    std::string BoxOrderText;
    std::string GoalOrderText;
    std::array<std::int32_t, OrderEntries> BoxOrder{};
    std::array<std::int32_t, OrderEntries> GoalOrder{};
    BoardMap BoxTags{};
    BoardMap GoalTags{};
    BoardMap StartBoxTags{}; // the box numbers at the start of a level from a file
    std::uint8_t TagsActive = 0;
    std::uint8_t TagsMustMatch = 0;
    std::uint8_t NumberedLevels = 1;
};

struct BookmarkState {
    std::array<std::int32_t, BookmarkSlots> BookmarkMoves{};
    std::int32_t BookmarkTop = 0;
    std::int32_t BookmarkCursor = 0;
    std::uint8_t BookmarkJumpRunning = 0;
};

struct SelectedBoxState {
    std::uint8_t Active = 0;
    std::int32_t Col = 0;
    std::int32_t Row = 0;
};

// Keyboard and mouse state of the play screen.
struct InputState {
    SelectedBoxState SelectedBox;
    std::int32_t BoxPathStartCol = 0;
    std::int32_t BoxPathStartRow = 0;
    std::uint8_t RightButtonHeld = 0;
    std::uint8_t RightChordPressed = 0;
    std::uint8_t RightUndoCancelled = 0;
    std::uint8_t Paused = 0;
    BoardCursor CursorShowing = BoardCursor::Walk;
    std::uint8_t RightButtonUndo = 0;        // "Undo with right mouse button"
    std::uint8_t MousePushAroundCorners = 1; // "Mouse can push around corners"
};

// Level identity, scores and the flags of the solve sequence.
struct RecordState {
    std::uint8_t LevelNumber = 1;
    std::uint8_t HighestLevel = 80;
    std::array<std::pair<std::int32_t, std::int32_t>, BuiltInLevelCount + 1> BestByMoves{};
    std::array<std::pair<std::int32_t, std::int32_t>, BuiltInLevelCount + 1> BestByPushes{};
    std::array<std::uint8_t, BuiltInLevelCount + 1> SolvedMarks{};
    std::uint8_t NewRecord = 0;
    std::uint8_t BestMovesImproved = 0;
    std::uint8_t BestPushesImproved = 0;
    std::uint8_t HistoryUnchanged = 1;
    std::uint8_t KeepsOwnHistory = 0; // the current level file has a history file of its own
    // Level n of a collection file keeps its own history file; 0: the level file's one history.
    std::int32_t HistoryLevel = 0;
    // Whether a level folder can be written; replaceable in tests (nullptr: ask the system).
    bool (*FolderWritableCheck)(const std::string& folder) = nullptr;
    std::uint8_t FileLevelSolved = 0; // read when the player leaves the solved display

    // The player's history: "sol_<name>/" or empty, the built-in history file, the level file's scores
    // (moves and pushes by moves, then by pushes) and its first-solution line.
    std::string SolFolder;
    std::string HisFileName;
    std::string ProgramFolder; // settings, quaderon.his and the history of a level without a folder
    std::array<std::int32_t, 4> ExtScores{};
    std::string FirstSolutionInfo = "n/a";
    // The bests of the solved slot before the last UpdateBestScores, for the records panel.
    TScorePair PreviousByMoves{};
    TScorePair PreviousByPushes{};
};

// What became of a solution written in a level file under the level's board.
enum class FileSolutionStatus { Unchecked, Solves, DoesNotSolve, Unreadable };

// A solution section of a level file: its heading's line and the move text under it, as written.
struct FileSolution {
    std::size_t Line = 0;      // the file line of the heading, from 1
    std::size_t FaultLine = 0; // Unreadable: the file line the run-length code breaks in
    std::string Written;       // the move lines joined by line breaks
    FileSolutionStatus Status = FileSolutionStatus::Unchecked;
    std::string Moves; // Solves: the steps as they replay, pushes in upper case, up to the solve
    std::int32_t MoveCount = 0;
    std::int32_t PushCount = 0;
};

// Description and source of the current level.
struct LevelInfo {
    std::string LevelTitle;
    std::string LevelAuthor;
    std::string LimitText;
    std::vector<std::string> CommentLines;
    std::string DisplayTitle;
    int WallStyleOverride = -1;
    int LevelCount = 0;
    std::string SourceName;

    std::vector<std::string> FileLines;
    std::vector<std::string> LevelRows;
    // The solution sections that follow the current level's board in FileLines, checked against the start
    // position the level was last started from (FileSolutionStart).
    std::vector<FileSolution> FileSolutions;
    BoardMap FileSolutionStart{};

    std::uint8_t ExternalLevel = 0;
    std::uint8_t ClipboardLevel = 0;
    std::uint8_t CustomLevel = 0;
    std::uint8_t CollectionMode = 0;
    std::uint8_t ScreenFileMode = 0;
    std::uint8_t ReloadMark = 0;
    std::string CurrentLevelFile;
    std::string PlayerSuffix; // " [name]" while a player is chosen

    std::int32_t CollectionPosition = 1; // the level of the current text; settings "ExtNr"
    // The last level file read, as found on disk (names are compared without regard to case); settings
    // "Extern".
    std::string LastExternalFile;
    std::string DialogFolder;      // where the open and save dialogs start
    std::uint8_t UnsolvedOnly = 0; // the running next/previous command skips solved levels and files
};

// The level files of one folder in the order "Next level" and "Previous level" walk them.
struct LevelFolderState {
    std::string ScannedFolder;
    std::vector<std::string> LevelFileList; // names as found on disk, without folder
    int LevelFilePosition = 0;              // the list's length when the current file is not in it
    int SolvedFileCount = 0;
    std::string HistoryFolder;       // ScannedFolder + SolFolder
    std::string MirrorHistoryFolder; // where the histories of a folder that cannot be written lie, else empty
};

struct BuiltInState {
    std::vector<std::string> BuiltInLines;
    std::array<int, BuiltInLevelCount + 2> BuiltInLevelStart{};
    std::uint8_t LastStandardLevel = 1;
    std::uint8_t LastPlusLevel = 61;
    std::uint8_t LastBuiltInLevel = 1;
    std::uint8_t PreviousBuiltInLevel = 0;
};

// Display settings the model sets or reads.
struct DisplayState {
    int WallStyle = 0;
    int Anzeigeart = 0;   // bit 0: outer squares drawn as walls
    int LevelLeftCol = 0; // content corner, found by the full redraw
    int LevelTopRow = 0;
    std::uint8_t OuterFill = 16;
    bool UsePlainOrigin = false; // else the origin is shifted half a square for even sizes
    int OpenSquareCount = 0;
    int BoxSquareCount = 0;
    bool BoardPrepared = false; // the full redraw now running prepared the board (else repaint only)
    int PusherFrame = 2;
    int PusherFrameDirection = 1;
    bool ForceAnimOff = false; // [Hidden]
    bool ExternColor = true;
    BoardMap DeadSquareMap{}; // squares where a box can never reach a goal, for the faint marks
};

// A square of the editor (column, row).
struct EditSquare {
    int Col = 1;
    int Row = 1;
    bool operator==(const EditSquare&) const = default;
};

// What one editor undo puts back.
struct EditUndoImage {
    BoardMap SourceBoard{};
    EditSquare PusherSquare;
    EditSquare PreviousPusherSquare;
    EditSquare MouseSquare;
    EditSquare EditCursor;
    std::uint8_t CellUnderPusher = 0;
    std::uint8_t PusherMoved = 0;
};

// The game as it was when edit mode began; "Cancel, continue game" puts it back.
struct SavedEditState {
    BoardShape Shape{};
    std::string MoveHistory;
    std::int32_t MoveCount = 0;
    std::int32_t PushCount = 0;
    int SizeMode = 5;
    int Anzeigeart = 0;
    bool WallsTransparent = false;
    std::uint8_t Orientation = 0;
    std::int64_t ElapsedMs = 0;
    std::uint8_t TagsActive = 0;
    std::uint8_t TagsMustMatch = 0;
    std::array<std::int32_t, OrderEntries> BoxOrder{};
    std::array<std::int32_t, OrderEntries> GoalOrder{};
    std::array<std::int32_t, BookmarkSlots> BookmarkMoves{};
    std::int32_t BookmarkTop = 0;
    std::int32_t BookmarkCursor = 0;
    std::vector<std::pair<Control, CommandState>> Commands; // the controls edit mode switches
};

// The level editor.
struct EditorState {
    std::uint8_t CurrentPiece = 0; // 0, 1, 2, 3, 4, 5 or 8
    EditSquare EditCursor;
    EditSquare MouseSquare;
    EditSquare PusherSquare;
    EditSquare PreviousPusherSquare;
    std::uint8_t CellUnderPusher = 0;
    std::uint8_t PusherMoved = 0;
    EditUndoImage EditUndoSnapshot;
    std::uint8_t EditUndoAvailable = 0;
    std::int32_t PlacementCount = 0;
    std::uint8_t BoardCleared = 0;
    std::uint8_t LevelModified = 0;
    std::uint8_t EditDragging = 0; // the left button is held over the board
    SavedEditState SavedEdit;
    bool Administrator = false;  // [Hidden]: the editor starts from the position reached
    bool EditorNoReplay = false; // [Hidden] NoReplay also keeps the editor closed
};

struct ClockState {
    std::int64_t LevelStartMs = 0;
    std::int64_t KeptElapsedMs = -1; // >= 0: a restart keeps the clock running from this elapsed time
    std::uint8_t ClockRunning = 1;   // the time panel follows the clock (cleared during replay)
    std::int64_t ClockElapsedMs = 0; // elapsed time saved by replay and by pause
};

class Game;

// The records steps of the solve sequence; the history subsystem fills them in.
class SolveRecorder {
public:
    virtual ~SolveRecorder() = default;
    // Updates the best tables for the slot and sets the improvement flags; returns the previous bests.
    virtual void UpdateBestScores(Game& game, int slot, std::int32_t moves, std::int32_t pushes) = 0;
    virtual void WriteBuiltinHistory(Game& game, int level) = 0;
    virtual void ShowRecordsPanel(Game& game) = 0;
    virtual void WriteLevelHistory(Game& game) = 0;
    // A level without a history file of its own (clipboard, editor) offers to save its solution.
    virtual void AskSaveSolution(Game& /*game*/) {}
    // A solve made with the solver's moves: kept in the level's history as the solver's, never as a record;
    // the records panel says so.
    virtual void KeepSolverSolution(Game& /*game*/, int /*level*/) {}
};

// The one game of the program: every field of the game state, and the links to the outside.
class Game : public BoardState,
             public PlayState,
             public TagState,
             public BookmarkState,
             public InputState,
             public RecordState,
             public LevelInfo,
             public BuiltInState,
             public LevelFolderState,
             public DisplayState,
             public ClockState,
             public EditorState {
public:
    explicit Game(Frontend& frontend, SolveRecorder* recorder = nullptr);

    Frontend& Ui() { return *frontend_; }
    SolveRecorder* Recorder() { return recorder_; }
    void SetRecorder(SolveRecorder* recorder) { recorder_ = recorder; }

    CommandTable Commands;
    Preferences Prefs;
    std::mt19937 Random;

    std::uint8_t At(int col, int row) const { return Board[Shape.Idx(col, row)]; }
    std::uint8_t& At(int col, int row) { return Board[Shape.Idx(col, row)]; }
    int Idx(int col, int row) const { return Shape.Idx(col, row); }
    bool InArray(int col, int row) const { return Shape.Contains(col, row); }

private:
    Frontend* frontend_;
    SolveRecorder* recorder_;
};

// " move", " moves", " push", " pushes" in the current language: a blank and the word, at most 8 characters.
std::string CountWord(Game& game, int baseId);
// "12 moves", "1 push"
std::string MoveCounterText(Game& game);
std::string PushCounterText(Game& game);
void ShowCounters(Game& game);

// The full redraw: prepares the board (pusher, outer squares) unless an orientation change or a replay
// start holds it, draws the whole board and recomputes the reachability map. repaintOnly skips the
// preparation and the counts.
void RedrawWholeBoard(Game& game, bool repaintOnly = false);
// The pusher scan of the full redraw: the last column holding a pusher, its first pusher row.
void LocatePusher(Game& game);

// Clear the box the mouse marked for pushing.
void ClearSelectedBox(Game& game);
// The pause hides the board and stops the clock until the next command.
void EnterPause(Game& game);
void LeavePause(Game& game);
// The common first step of user commands.
void NoteUserActivity(Game& game);

// Reset of the three bookmark values.
void ResetBookmarks(Game& game);

} // namespace quaderon
