// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "levels/editor.h"

#include "core/game.h"
#include "core/mouse_control.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/text_util.h"
#include "core/undo.h"
#include "levels/folder_scan.h"
#include "levels/level_files.h"
#include "levels/level_text.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace quaderon {

namespace fs = std::filesystem;

namespace {

constexpr int MaxTag = 59;

// Tool buttons of play that the editor's buttons replace.
constexpr Control PlayTools[] = {Control::tbnNxtLvl,       Control::tbnPrvLvl,   Control::tbnNextUnsolved,
                                 Control::tbnPrevUnsolved, Control::tbnGotoLvl,  Control::tbnLoadLvl,
                                 Control::tbnToStandard,   Control::tbnPlayback, Control::tbnInfo,
                                 Control::tbnEMail,        Control::tbnEdit,     Control::tbnRestartLvl,
                                 Control::tbnSetBmk,       Control::tbnGotoBmk,  Control::tbnRedo,
                                 Control::tbnUndoMany,     Control::tbnRedoMany};
constexpr Control OrientationItems[] = {
    Control::mnuSetOrientation, Control::mnuOrientation, Control::mnuOrig, Control::mnuMirror,
    Control::mnuUpsideDown,     Control::mnuTurned,      Control::pmnOrig, Control::pmnMirror,
    Control::pmnUpsideDown,     Control::pmnTurn};
// Menus and items that are off while editing (walls are always shown then).
constexpr Control PlayMenus[] = {Control::mnuDatei,   Control::mnuLevel,          Control::mnuZugRueck,
                                 Control::mnuSetup,   Control::mnuEditEin,        Control::mnuRandAutom,
                                 Control::mnuRandArt, Control::mnuWandTransparent};
constexpr Control EditTools[] = {Control::tbnSpace,   Control::tbnGoal, Control::tbnBox,
                                 Control::tbnBoxGoal, Control::tbnMan,  Control::tbnManGoal,
                                 Control::tbnWall,    Control::tbnOK,   Control::tbnCancel};
constexpr Control EditMenuItems[] = {Control::mnuSpielfeldNeu, Control::mnuChngBoardSz, Control::mnuBigBoard,
                                     Control::mnuWeiterNeu, Control::mnuWeiterAlt};

// The boards bigger than the classic one that the editor makes, smallest first (their arrays, with the
// margin).
constexpr BoardShape BiggerBoards[] = {{50, 38}, {66, 50}, {98, 74}, {MaxBoardCols, MaxBoardRows}};

struct PieceButton {
    std::uint8_t Piece;
    Control Name;
};
constexpr PieceButton PieceButtons[] = {
    {cell::Floor, Control::tbnSpace}, {cell::Goal, Control::tbnGoal},
    {cell::Box, Control::tbnBox},     {cell::BoxOnGoal, Control::tbnBoxGoal},
    {cell::Pusher, Control::tbnMan},  {cell::PusherOnGoal, Control::tbnManGoal},
    {cell::Wall, Control::tbnWall}};

bool Contains(const auto& list, Control name)
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

std::uint8_t& Source(Game& game, EditSquare square)
{
    return game.SourceBoard[game.Idx(square.Col, square.Row)];
}

bool IsPusher(std::uint8_t code)
{
    return code == cell::Pusher || code == cell::PusherOnGoal;
}

// The editor keeps SourceBoard; Board only mirrors it for drawing.
void PutSquare(Game& game, EditSquare square, std::uint8_t code)
{
    Source(game, square) = code;
    game.Board[game.Idx(square.Col, square.Row)] = code;
    game.Ui().DrawEditorSquare(square.Col, square.Row);
}

void RedrawSquare(Game& game, EditSquare square)
{
    game.Board[game.Idx(square.Col, square.Row)] = Source(game, square);
    game.Ui().DrawEditorSquare(square.Col, square.Row);
}

void ClearTagsAt(Game& game, EditSquare square)
{
    game.BoxTags[game.Idx(square.Col, square.Row)] = 0;
    game.GoalTags[game.Idx(square.Col, square.Row)] = 0;
}

void ShowEditCursor(Game& game)
{
    game.Ui().SetEditCursor(true, game.EditCursor.Col, game.EditCursor.Row);
}

void MoveEditCursor(Game& game, EditSquare square)
{
    square.Col = std::clamp(square.Col, 1, std::max(1, game.MaxCol - 1));
    square.Row = std::clamp(square.Row, 1, std::max(1, game.MaxRow - 1));
    game.EditCursor = square;
    ShowEditCursor(game);
}

void RedrawEditBoard(Game& game)
{
    game.Board = game.SourceBoard;
    RedrawWholeBoard(game);
    ShowEditCursor(game);
}

void RefreshEditUndoCommands(Game& game)
{
    game.Commands.SetEnabled(Command::mnuUndo, game.EditUndoAvailable != 0);
    game.Ui().CommandsChanged();
}

void ClearTagsAndOrders(Game& game)
{
    game.BoxTags.fill(0);
    game.GoalTags.fill(0);
    game.BoxOrder.fill(0);
    game.GoalOrder.fill(0);
}

void SetSize(Game& game, int sizeMode)
{
    game.SizeMode = sizeMode;
    const SizeLimits limits = LimitsForSizeMode(sizeMode, game.Shape);
    game.MaxCol = limits.MaxCol;
    game.MaxRow = limits.MaxRow;
}

EditSquare FindPusher(const Game& game)
{
    for (int c = 0; c <= game.MaxCol; ++c)
        for (int r = 0; r <= game.MaxRow; ++r)
            if (IsPusher(game.SourceBoard[game.Idx(c, r)]))
                return {c, r};
    return {game.MaxCol / 2, game.MaxRow / 2};
}

void SwitchCommandsToEditing(Game& game)
{
    CommandTable& c = game.Commands;
    auto& saved = game.SavedEdit.Commands;
    saved.clear();
    for (auto name : PlayTools)
        saved.emplace_back(name, c.State(name));
    for (auto name : OrientationItems)
        saved.emplace_back(name, c.State(name));
    for (auto name : PlayMenus)
        saved.emplace_back(name, c.State(name));

    for (auto name : PlayTools)
        c.SetVisible(name, false);
    for (auto name : OrientationItems)
        c.SetVisible(name, false);
    for (auto name : PlayMenus)
        c.SetEnabled(name, false);
    for (auto name : EditTools) {
        c.SetVisible(name, true);
        c.SetEnabled(name, true);
    }
    for (auto name : EditMenuItems)
        c.SetEnabled(name, true);
    c.SetVisible(Control::tbnUndo, true);
    game.Ui().CommandsChanged();
}

void SwitchCommandsToPlaying(Game& game)
{
    CommandTable& c = game.Commands;
    for (const auto& [name, state] : game.SavedEdit.Commands) {
        if (Contains(PlayMenus, name)) {
            c.SetEnabled(name, state.Enabled);
        } else {
            c.SetVisible(name, state.Visible);
            c.SetChecked(name, state.Checked);
        }
    }
    for (auto name : EditTools)
        c.SetVisible(name, false);
    for (auto name : EditMenuItems)
        c.SetEnabled(name, false);
    c.SetEnabled(Command::mnuUndo, false);
}

// The display settings of play, or those of the editor (outer squares as walls, walls opaque).
void UsePlayDisplay(Game& game)
{
    game.Anzeigeart = game.SavedEdit.Anzeigeart;
    game.Prefs.TransparentWalls = game.SavedEdit.WallsTransparent;
}

// What every way out of the editor does first.
void LeaveEditModeCommon(Game& game)
{
    game.EditUndoAvailable = 0;
    game.EditDragging = 0;
    ClearSelectedBox(game);
    game.Ui().SetEditCursor(false, game.EditCursor.Col, game.EditCursor.Row);
    game.EditMode = 0;
    SwitchCommandsToPlaying(game);
    UsePlayDisplay(game);
    game.Ui().EditModeChanged(false);
}

// The edited level became the current level (saved or played unsaved): the rest of leaving.
void LeaveForEditedLevel(Game& game)
{
    LeaveEditModeCommon(game);
    game.Commands.SetEnabled(Command::mnuVorspielen, false);
    SetOrientationUntransformed(game);
    game.TouchedSquares.fill(0);
    game.Board = game.SourceBoard;
    game.LevelNumber = 0;
    game.LevelStartMs = game.Ui().NowMs();
    game.Ui().UpdateBoardGeometry();
    RedrawWholeBoard(game);
    RefreshUndoRedoControls(game);
    ShowCounters(game);
    game.Ui().RefreshRecordsPanel();
    game.Ui().CommandsChanged();
}

// Reads the written level back as play would read it. On failure the editor goes on as it was.
bool ReadBack(Game& game, const std::function<bool()>& load)
{
    const int editAnzeigeart = game.Anzeigeart;
    const LevelSourceSnapshot before(game);
    UsePlayDisplay(game);
    game.MoveHistory.clear();
    ResetBookmarks(game);
    game.ClipboardLevel = 0;
    game.CustomLevel = 0;
    if (load())
        return true;
    before.Restore(game);
    game.Anzeigeart = editAnzeigeart;
    game.Prefs.TransparentWalls = false;
    RedrawEditBoard(game);
    return false;
}

std::string LowerExtension(const std::string& path)
{
    return LowerCase(fs::path(path).extension().string());
}

// The tag map that Page Up, Page Down and Home change on the cursor square, or none.
BoardMap* TagMapAtCursor(Game& game, bool shift)
{
    switch (Source(game, game.EditCursor)) {
    case cell::Goal:
    case cell::PusherOnGoal: return &game.GoalTags;
    case cell::Box: return shift ? nullptr : &game.BoxTags;
    case cell::BoxOnGoal: return shift ? &game.GoalTags : &game.BoxTags;
    default: return nullptr;
    }
}

void SetTagAtCursor(Game& game, BoardMap& map, int value)
{
    map[game.Idx(game.EditCursor.Col, game.EditCursor.Row)] = static_cast<std::uint8_t>(value);
    if (value != 0 && game.NumberedLevels)
        game.TagsActive = 1; // the numbers are drawn only on a tagged level
    RedrawSquare(game, game.EditCursor);
}

void PlaceWithSnapshot(Game& game, std::uint8_t piece)
{
    TakeEditUndoSnapshot(game);
    PlaceAtCursor(game, piece);
}

} // namespace

bool EditableSquare(const Game& game, int col, int row)
{
    return col >= 1 && col <= game.MaxCol - 1 && row >= 1 && row <= game.MaxRow - 1;
}

bool EnterEditMode(Game& game)
{
    StopImports(game);
    StopWalks(game);
    ClearSelectedBox(game);
    if (game.EditorNoReplay || game.EditMode || game.ReplayMode || game.SolvedState)
        return false;

    SavedEditState& saved = game.SavedEdit;
    saved.Shape = game.Shape;
    saved.SizeMode = game.SizeMode;
    saved.WallsTransparent = game.Prefs.TransparentWalls;
    game.Prefs.TransparentWalls = false;
    if (game.LevelNumber != 0)
        game.PreviousBuiltInLevel = game.LevelNumber;
    game.PlacementCount = 0;
    game.BoardCleared = 0;
    game.EditMode = 1;
    saved.ElapsedMs = game.Ui().NowMs() - game.LevelStartMs;

    SwitchCommandsToEditing(game);
    game.Ui().EditModeChanged(true);

    game.CurrentPiece = cell::Floor;
    bool pressed = false;
    for (const auto& button : PieceButtons)
        if (game.Commands.Checked(button.Name)) {
            game.CurrentPiece = button.Piece;
            pressed = true;
            break;
        }
    if (!pressed)
        game.Commands.SetChecked(Control::tbnSpace, true);

    saved.Anzeigeart = game.Anzeigeart;
    game.Anzeigeart = 1;
    game.SavedBoard = game.Board;
    game.SavedBoxTags = game.BoxTags;
    game.SavedGoalTags = game.GoalTags;
    saved.MoveHistory = game.MoveHistory;
    saved.MoveCount = game.MoveCount;
    saved.PushCount = game.PushCount;
    saved.Orientation = game.Orientation;
    saved.TagsActive = game.TagsActive;
    saved.TagsMustMatch = game.TagsMustMatch;
    saved.BoxOrder = game.BoxOrder;
    saved.GoalOrder = game.GoalOrder;
    saved.BookmarkMoves = game.BookmarkMoves;
    saved.BookmarkTop = game.BookmarkTop;
    saved.BookmarkCursor = game.BookmarkCursor;

    if (!game.Administrator)
        RestartLevel(game);
    game.WallStyle = 5;

    // Squares outside the usable area are no part of the level.
    game.SourceBoard = game.Board;
    for (int r = 0; r < game.Shape.Rows; ++r)
        for (int c = 0; c < game.Shape.Cols; ++c) {
            auto& code = game.SourceBoard[game.Idx(c, r)];
            if (code > cell::Wall || c > game.MaxCol || r > game.MaxRow)
                code = cell::Wall;
        }
    game.Board = game.SourceBoard;
    game.EditUndoAvailable = 0;

    game.PusherSquare = FindPusher(game);
    game.PreviousPusherSquare = game.PusherSquare;
    game.PusherMoved = 0;
    game.CellUnderPusher = 0;
    game.EditCursor = {1, 1};
    game.MouseSquare = {1, 1};
    game.EditDragging = 0;
    TakeEditUndoSnapshot(game);
    game.EditUndoAvailable = 0;
    RefreshEditUndoCommands(game);
    RedrawEditBoard(game);
    return true;
}

void PlacePieceAtCursor(Game& game, std::uint8_t piece)
{
    ++game.PlacementCount;
    if (IsPusher(Source(game, game.EditCursor))) {
        game.Ui().ShowMessageDialog(game.Ui().LoadText(963));
        return;
    }
    ClearTagsAt(game, game.EditCursor);
    PutSquare(game, game.EditCursor, piece);
    game.LevelModified = 1;
}

void PlacePusherAtCursor(Game& game, std::uint8_t piece)
{
    ++game.PlacementCount;
    const EditSquare old = game.PusherSquare;
    ClearTagsAt(game, old);
    ClearTagsAt(game, game.EditCursor);
    const std::uint8_t oldCode = Source(game, old);
    if (IsPusher(oldCode))
        PutSquare(game, old,
                  game.PusherMoved ? game.CellUnderPusher : static_cast<std::uint8_t>(oldCode - 4));
    // Whatever the pusher covers comes back when it moves on.
    game.CellUnderPusher = Source(game, game.EditCursor);
    game.PreviousPusherSquare = old;
    game.PusherSquare = game.EditCursor;
    game.PusherMoved = 1;
    game.PusherOnGoal = piece == cell::PusherOnGoal;
    game.PusherCol = static_cast<std::uint8_t>(game.EditCursor.Col);
    game.PusherRow = static_cast<std::uint8_t>(game.EditCursor.Row);
    PutSquare(game, game.EditCursor, piece);
    game.LevelModified = 1;
}

void PlaceAtCursor(Game& game, std::uint8_t piece)
{
    if (IsPusher(piece))
        PlacePusherAtCursor(game, piece);
    else
        PlacePieceAtCursor(game, piece);
}

void SetPiece(Game& game, std::uint8_t piece)
{
    for (const auto& button : PieceButtons)
        if (button.Piece == piece) {
            game.CurrentPiece = piece;
            for (const auto& other : PieceButtons)
                game.Commands.SetChecked(other.Name, other.Piece == piece);
            game.Ui().CommandsChanged();
            return;
        }
}

void PlacePopupPiece(Game& game, std::uint8_t piece)
{
    if (!game.EditMode)
        return;
    PlaceWithSnapshot(game, piece);
}

void TakeEditUndoSnapshot(Game& game)
{
    EditUndoImage& image = game.EditUndoSnapshot;
    image.SourceBoard = game.SourceBoard;
    image.PusherSquare = game.PusherSquare;
    image.PreviousPusherSquare = game.PreviousPusherSquare;
    image.MouseSquare = game.MouseSquare;
    image.EditCursor = game.EditCursor;
    image.CellUnderPusher = game.CellUnderPusher;
    image.PusherMoved = game.PusherMoved;
    game.EditUndoAvailable = 1;
    RefreshEditUndoCommands(game);
}

void EditUndo(Game& game)
{
    if (!game.EditMode || !game.EditUndoAvailable)
        return;
    const EditUndoImage& image = game.EditUndoSnapshot;
    game.SourceBoard = image.SourceBoard;
    game.PusherSquare = image.PusherSquare;
    game.PreviousPusherSquare = image.PreviousPusherSquare;
    game.MouseSquare = image.MouseSquare;
    game.CellUnderPusher = image.CellUnderPusher;
    game.PusherMoved = image.PusherMoved;
    game.EditCursor = image.EditCursor;
    game.PusherOnGoal = Source(game, game.PusherSquare) == cell::PusherOnGoal;
    game.Anzeigeart |= 2; // show every square, reachable or not
    game.EditUndoAvailable = 0;
    game.LevelModified = 1;
    RedrawEditBoard(game);
    RefreshEditUndoCommands(game);
}

void ClearBoard(Game& game)
{
    if (!game.EditMode)
        return;
    Frontend& ui = game.Ui();
    const int answer = ui.AskDialog(ui.LoadText(924), "0", "1", ui.LoadText(954), ui.LoadText(960));
    if (answer != 1 && answer != 7)
        return;
    const std::uint8_t fill = answer == 1 ? cell::Floor : cell::Wall;
    game.BoardCleared = 1;
    TakeEditUndoSnapshot(game);
    const int w = game.MaxCol, h = game.MaxRow;
    for (int r = 0; r <= h; ++r)
        for (int c = 0; c <= w; ++c) {
            const bool ring = r == 0 || r == h || c == 0 || c == w;
            game.SourceBoard[game.Idx(c, r)] = ring ? cell::Wall : fill;
        }
    const EditSquare centre{w / 2, h / 2};
    Source(game, centre) = cell::Pusher;
    game.PusherSquare = centre;
    game.PreviousPusherSquare = centre;
    game.EditCursor = centre;
    game.CellUnderPusher = fill;
    game.PusherMoved = 1;
    game.PusherOnGoal = 0;
    game.LevelModified = 1;
    if (game.NumberedLevels)
        ClearTagsAndOrders(game);
    RedrawEditBoard(game);
}

namespace {

// The level on a board of another shape: every square keeps its place, the new ones are walls (outside the
// level), the ones cut off were walls.
void ReshapeEditBoard(Game& game, const BoardShape& to)
{
    const BoardShape from = game.Shape;
    BoardMap source{}, boxTags{}, goalTags{};
    std::fill_n(source.begin(), to.Cells(), cell::Wall);
    for (int r = 0; r < std::min(from.Rows, to.Rows); ++r)
        for (int c = 0; c < std::min(from.Cols, to.Cols); ++c) {
            source[to.Idx(c, r)] = game.SourceBoard[from.Idx(c, r)];
            boxTags[to.Idx(c, r)] = game.BoxTags[from.Idx(c, r)];
            goalTags[to.Idx(c, r)] = game.GoalTags[from.Idx(c, r)];
        }
    game.SourceBoard = source;
    game.Board = source;
    game.BoxTags = boxTags;
    game.GoalTags = goalTags;
    game.Shape = to;
    SetSize(game, 0);
}

// The smallest shape that holds every square of the level (all but walls), from the classic large board on.
BoardShape SmallestShapeHolding(const Game& game)
{
    int cols = 0, rows = 0;
    for (int r = 0; r < game.Shape.Rows; ++r)
        for (int c = 0; c < game.Shape.Cols; ++c)
            if (game.SourceBoard[game.Idx(c, r)] != cell::Wall) {
                cols = std::max(cols, c + 1);
                rows = std::max(rows, r + 1);
            }
    const SizeLimits large = LimitsForSizeMode(0);
    if (cols <= large.MaxCol && rows <= large.MaxRow)
        return ClassicShape;
    for (const BoardShape& shape : BiggerBoards)
        if (cols < shape.Cols && rows < shape.Rows)
            return shape;
    return game.Shape;
}

void BoardReshaped(Game& game)
{
    game.LevelModified = 1;
    game.Ui().UpdateBoardGeometry();
    if (game.NumberedLevels)
        ClearTagsAndOrders(game);
    game.EditCursor = {1, 1};
    RedrawEditBoard(game);
}

} // namespace

void MakeBoardBigger(Game& game)
{
    if (!game.EditMode)
        return;
    for (const BoardShape& shape : BiggerBoards)
        if (shape.Cols > game.Shape.Cols || (game.Shape.Classic() && shape.Rows > game.Shape.Rows)) {
            ReshapeEditBoard(game, shape);
            BoardReshaped(game);
            return;
        }
    PlayBlockedSound(game); // already the largest
}

void ChangeBoardSize(Game& game)
{
    if (!game.EditMode)
        return;
    if (!game.Shape.Classic()) {
        // A big board goes back to the smallest that holds the level: the classic large one when it fits.
        const BoardShape to = SmallestShapeHolding(game);
        if (to == game.Shape)
            return;
        ReshapeEditBoard(game, to);
        BoardReshaped(game);
        return;
    }
    if (game.SizeMode == 0) {
        const SizeLimits normal = LimitsForSizeMode(5);
        for (int r = 0; r < game.Shape.Rows; ++r)
            for (int c = 0; c < game.Shape.Cols; ++c)
                if ((r >= normal.MaxRow || c >= normal.MaxCol) &&
                    game.SourceBoard[game.Idx(c, r)] != cell::Wall)
                    return;
        SetSize(game, 5);
    } else {
        SetSize(game, 0);
    }
    game.LevelModified = 1;
    game.Ui().UpdateBoardGeometry();
    if (game.NumberedLevels)
        ClearTagsAndOrders(game);
    game.EditCursor = {1, 1};
    RedrawEditBoard(game);
}

bool ShiftLevel(Game& game, int dx, int dy)
{
    if (!game.EditMode || (dx == 0 && dy == 0))
        return false;
    const int w = game.MaxCol, h = game.MaxRow;
    // Refused when a non-wall square would be moved into the outermost ring.
    for (int r = 0; r <= h; ++r)
        for (int c = 0; c <= w; ++c) {
            if (game.SourceBoard[game.Idx(c, r)] == cell::Wall)
                continue;
            const bool leavesColumns =
                (dx < 0 && c >= 1 && c <= -dx) || (dx > 0 && c <= w - 1 && c >= w - dx);
            const bool leavesRows = (dy < 0 && r >= 1 && r <= -dy) || (dy > 0 && r <= h - 1 && r >= h - dy);
            if (leavesColumns || leavesRows)
                return false;
        }
    TakeEditUndoSnapshot(game);
    const BoardMap before = game.SourceBoard;
    for (int r = 0; r <= h; ++r)
        for (int c = 0; c <= w; ++c) {
            const int fromC = c - dx, fromR = r - dy;
            const bool inside = fromC >= 0 && fromC <= w && fromR >= 0 && fromR <= h;
            game.SourceBoard[game.Idx(c, r)] = inside ? before[game.Idx(fromC, fromR)] : cell::Wall;
        }
    const auto moved = [&](EditSquare square) { return EditSquare{square.Col + dx, square.Row + dy}; };
    game.PusherSquare = moved(game.PusherSquare);
    game.PreviousPusherSquare = moved(game.PreviousPusherSquare);
    game.EditCursor = moved(game.EditCursor);
    game.EditCursor.Col = std::clamp(game.EditCursor.Col, 1, std::max(1, w - 1));
    game.EditCursor.Row = std::clamp(game.EditCursor.Row, 1, std::max(1, h - 1));
    game.LevelModified = 1;
    ClearTagsAndOrders(game);
    RedrawEditBoard(game);
    return true;
}

void CentreLevel(Game& game)
{
    if (!game.EditMode)
        return;
    int left = 32, right = 0, top = 24, bottom = 0;
    for (int r = 0; r < game.Shape.Rows; ++r)
        for (int c = 0; c < game.Shape.Cols; ++c)
            if (game.SourceBoard[game.Idx(c, r)] != cell::Wall) {
                left = std::min(left, c);
                right = std::max(right, c);
                top = std::min(top, r);
                bottom = std::max(bottom, r);
            }
    const int dx = (left + right - game.MaxCol) / 2;
    const int dy = (top + bottom - game.MaxRow) / 2;
    if (dx != 0 || dy != 0)
        ShiftLevel(game, -dx, -dy);
}

void StepTagAtCursor(Game& game, int delta, bool shift)
{
    BoardMap* map = TagMapAtCursor(game, shift);
    if (!map)
        return;
    int value = (*map)[game.Idx(game.EditCursor.Col, game.EditCursor.Row)] + delta;
    if (value > MaxTag)
        value = 0;
    if (value < 0)
        value = MaxTag;
    SetTagAtCursor(game, *map, value);
}

void ClearTagAtCursor(Game& game, bool shift)
{
    if (BoardMap* map = TagMapAtCursor(game, shift))
        SetTagAtCursor(game, *map, 0);
}

void ClearAllTags(Game& game)
{
    ClearTagsAndOrders(game);
    for (int r = 0; r <= game.MaxRow; ++r)
        for (int c = 0; c <= game.MaxCol; ++c) {
            const std::uint8_t code = game.SourceBoard[game.Idx(c, r)];
            if (code != cell::Wall && (code & (cell::GoalBit | cell::BoxBit)))
                RedrawSquare(game, {c, r});
        }
}

bool CheckLevel(Game& game)
{
    int goals = 0, boxes = 0, pushers = 0;
    for (std::uint8_t code : game.SourceBoard) {
        goals += code == cell::Goal || code == cell::BoxOnGoal || code == cell::PusherOnGoal;
        boxes += code == cell::Box || code == cell::BoxOnGoal;
        pushers += IsPusher(code);
    }
    if (goals == boxes && pushers == 1 && boxes >= 1)
        return true;
    Frontend& ui = game.Ui();
    ui.ShowMessageDialog(ui.LoadText(914) + std::to_string(boxes) + " " + ui.LoadText(915) +
                         std::to_string(goals) + " " + ui.LoadText(916) + std::to_string(pushers) + " " +
                         ui.LoadText(917));
    return false;
}

FinishResult FinishEditing(Game& game)
{
    if (!game.EditMode || !CheckLevel(game))
        return FinishResult::StayInEditor;
    game.TouchedSquares.fill(0);
    game.EditUndoAvailable = 0;
    RefreshEditUndoCommands(game);
    const OrderLines lines = game.NumberedLevels ? BuildOrderLines(game) : OrderLines{};

    Frontend& ui = game.Ui();
    const int answer = ui.AskDialog(ui.LoadText(922), ui.LoadText(951), ui.LoadText(952), ui.LoadText(954),
                                    ui.LoadText(961));
    if (answer == 1) {
        if (game.NumberedLevels)
            MergeOrderLines(game.CommentLines, lines);
        std::string target;
        if (WriteLevel(game, game.SourceBoard, &target) != WriteOutcome::Written)
            return FinishResult::StayInEditor;
        const std::string extension = LowerExtension(target);
        if (extension != ".xsb" && extension != ".xsc")
            return FinishResult::StayInEditor; // a scrambled export is not read back
        const bool loaded = ReadBack(game, [&] {
            game.CurrentLevelFile = target;
            game.ReloadMark = 1;
            if (extension == ".xsb")
                return LoadSingleLevelFile(game);
            // The writer made a new file with this level as its first.
            game.CollectionPosition = 1;
            return LoadFileLevel(game, 1);
        });
        if (!loaded)
            return FinishResult::StayInEditor;
        SetBackToBuiltInEnabled(game, true);
        ScanCurrentLevelFolder(game);
        LeaveForEditedLevel(game);
        return FinishResult::Saved;
    }
    if (answer == 7) {
        std::string path;
        if (!WriteTemporaryLevel(game, lines, path))
            return FinishResult::StayInEditor;
        const std::string levelFile = game.CurrentLevelFile;
        const std::string lastExternal = game.LastExternalFile;
        const std::string dialogFolder = game.DialogFolder;
        const bool loaded = ReadBack(game, [&] {
            game.CurrentLevelFile = path;
            return LoadSingleLevelFile(game);
        });
        std::error_code ec;
        fs::remove(path, ec);
        game.CurrentLevelFile = levelFile;
        game.LastExternalFile = lastExternal;
        game.DialogFolder = dialogFolder;
        if (!loaded)
            return FinishResult::StayInEditor;
        game.ExternalLevel = 0;
        game.CustomLevel = 1;
        game.CollectionMode = 0;
        game.KeepsOwnHistory = 0; // an unsaved level has no history file
        game.ExtScores.fill(0);
        game.FirstSolutionInfo = "n/a";
        const std::string custom = ui.LoadText(910);
        ui.SetRecordLine(custom);
        ui.SetLevelPanel(custom);
        ui.SetCaption(std::string(AppTitle) + game.PlayerSuffix + " - " + custom);
        game.StartBoard = game.SourceBoard;
        LeaveForEditedLevel(game);
        return FinishResult::PlayedUnsaved;
    }
    return FinishResult::StayInEditor;
}

bool CancelEditing(Game& game)
{
    if (!game.EditMode)
        return false;
    game.LevelModified = 0;
    Frontend& ui = game.Ui();
    if (ui.AskDialog(ui.LoadText(923), ui.LoadText(951), ui.LoadText(952), "", ui.LoadText(961)) != 1)
        return false;

    LeaveEditModeCommon(game);
    const SavedEditState& saved = game.SavedEdit;
    game.Board = game.SavedBoard;
    game.SourceBoard = game.SavedBoard;
    game.BoxTags = game.SavedBoxTags;
    game.GoalTags = game.SavedGoalTags;
    game.MoveHistory = saved.MoveHistory;
    game.MoveCount = saved.MoveCount;
    game.PushCount = saved.PushCount;
    game.Shape = saved.Shape;
    SetSize(game, saved.SizeMode);
    game.Orientation = saved.Orientation;
    game.TagsActive = saved.TagsActive;
    game.TagsMustMatch = saved.TagsMustMatch;
    game.BoxOrder = saved.BoxOrder;
    game.GoalOrder = saved.GoalOrder;
    game.BookmarkMoves = saved.BookmarkMoves;
    game.BookmarkTop = saved.BookmarkTop;
    game.BookmarkCursor = saved.BookmarkCursor;
    game.LevelStartMs = ui.NowMs() - saved.ElapsedMs;
    if (game.LevelNumber >= 1 && game.LevelNumber <= BuiltInLevelCount)
        game.WallStyle = (game.LevelNumber + 2) % 5;
    else
        ChooseWallStyle(game);
    ui.UpdateBoardGeometry();
    RedrawWholeBoard(game);
    ShowCounters(game);
    RefreshUndoRedoControls(game);
    ui.RefreshRecordsPanel();
    ui.CommandsChanged();
    return true;
}

void EditorKeyDown(Game& game, EditorKey key, bool shift, bool ctrl)
{
    if (!game.EditMode)
        return;
    const bool shiftOnly = shift && !ctrl;
    const bool ctrlOnly = ctrl && !shift;
    const auto arrow = [&](int dx, int dy) {
        if (ctrlOnly) {
            game.Anzeigeart &= ~2; // outer squares recognised again
            RedrawEditBoard(game);
            ShiftLevel(game, dx, dy);
        } else {
            MoveEditCursor(game, {game.EditCursor.Col + dx, game.EditCursor.Row + dy});
        }
    };
    switch (key) {
    case EditorKey::Left: arrow(-1, 0); break;
    case EditorKey::Up: arrow(0, -1); break;
    case EditorKey::Right: arrow(1, 0); break;
    case EditorKey::Down: arrow(0, 1); break;
    case EditorKey::Space: PlaceWithSnapshot(game, cell::Floor); break;
    case EditorKey::Z: PlaceWithSnapshot(game, cell::Goal); break;
    case EditorKey::W: PlaceWithSnapshot(game, cell::Wall); break;
    case EditorKey::K: PlaceWithSnapshot(game, shiftOnly ? cell::BoxOnGoal : cell::Box); break;
    case EditorKey::S: PlaceWithSnapshot(game, shiftOnly ? cell::PusherOnGoal : cell::Pusher); break;
    case EditorKey::PageUp: StepTagAtCursor(game, 1, shiftOnly); break;
    case EditorKey::PageDown: StepTagAtCursor(game, -1, shiftOnly); break;
    case EditorKey::Home:
        if (shift && ctrl)
            ClearAllTags(game);
        else
            ClearTagAtCursor(game, shiftOnly);
        break;
    case EditorKey::Backspace:
    case EditorKey::Delete: EditUndo(game); break;
    }
    game.Ui().ShowAnimationFrame();
}

void EditorMouseDown(Game& game, int col, int row, EditorButton button)
{
    if (!game.EditMode || !EditableSquare(game, col, row))
        return;
    game.MouseSquare = {col, row};
    if (button == EditorButton::Left) {
        TakeEditUndoSnapshot(game);
        game.EditDragging = 1;
        MoveEditCursor(game, {col, row});
        PlaceAtCursor(game, game.CurrentPiece);
    } else if (button == EditorButton::Right) {
        // Placing the square's own content moves the cursor there and clears its numbers.
        MoveEditCursor(game, {col, row});
        PlaceAtCursor(game, game.SourceBoard[game.Idx(col, row)]);
    }
}

void EditorMouseMove(Game& game, int col, int row)
{
    if (!game.EditMode)
        return;
    if (!game.InArray(col, row) || col > game.MaxCol || row > game.MaxRow) {
        game.Ui().SetBoardCursor(BoardCursor::Arrow);
        return;
    }
    const bool editable = EditableSquare(game, col, row);
    game.Ui().SetBoardCursor(editable ? BoardCursor::Drag : BoardCursor::NotPossible);
    const EditSquare square{col, row};
    const bool entered = !(square == game.MouseSquare);
    game.MouseSquare = square;
    if (game.EditDragging && editable && entered && !(square == game.EditCursor)) {
        MoveEditCursor(game, square);
        PlaceAtCursor(game, game.CurrentPiece);
    }
}

void EditorMouseUp(Game& game)
{
    game.EditDragging = 0;
}

} // namespace quaderon
