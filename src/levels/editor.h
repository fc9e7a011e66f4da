// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

namespace quaderon {
class Game;

// Keys of the editor table; the window maps its key codes to these.
enum class EditorKey { Left, Up, Right, Down, Space, Z, W, K, S, PageUp, PageDown, Home, Backspace, Delete };
enum class EditorButton { Left, Right, Middle };

// "Switch to edit mode". False when the editor may not start (a replay or the solved display is up, or
// the settings forbid replays).
bool EnterEditMode(Game& game);

// The square the editor may change: columns 1..MaxCol-1, rows 1..MaxRow-1.
bool EditableSquare(const Game& game, int col, int row);

// Placing at EditCursor: floor, goal, box, box on goal and wall; the pusher (4) or pusher on goal (5).
void PlacePieceAtCursor(Game& game, std::uint8_t piece);
void PlacePusherAtCursor(Game& game, std::uint8_t piece);
// Either of the two by the piece.
void PlaceAtCursor(Game& game, std::uint8_t piece);

// A piece button of the tool bar: it becomes the piece that clicks place.
void SetPiece(Game& game, std::uint8_t piece);
// A piece item of the pop-up menu: placed once at the square the right click chose.
void PlacePopupPiece(Game& game, std::uint8_t piece);

void TakeEditUndoSnapshot(Game& game);
void EditUndo(Game& game);
// "&Clear board...": asks whether to clear or fill.
void ClearBoard(Game& game);
// "Change board &size": normal to big always; big to normal when nothing but walls would be cut off.
void ChangeBoardSize(Game& game);
// "Bigger board": the level as it is on the next bigger board (up to 128 x 128 squares); "Change board size"
// on a big board takes it back to the smallest board that holds it.
void MakeBoardBigger(Game& game);
// "center puzzle"
void CentreLevel(Game& game);
// Moves the level by (dx, dy) squares; false (nothing changes) when non-wall squares would reach the
// outermost ring.
bool ShiftLevel(Game& game, int dx, int dy);

// Page Up / Page Down (+1 / -1, cycling through 0..59) and Home (clear) on the tag at EditCursor.
void StepTagAtCursor(Game& game, int delta, bool shift);
void ClearTagAtCursor(Game& game, bool shift);
// Ctrl+Shift+Home: every tag and both order lists.
void ClearAllTags(Game& game);

// One boxes, goals and pushers count: equal boxes and goals, at least one box, exactly one pusher.
// Otherwise the counts message.
bool CheckLevel(Game& game);

enum class FinishResult { StayInEditor, Saved, PlayedUnsaved };
// "Done...": check, then save (Yes), play unsaved (No) or stay (Cancel).
FinishResult FinishEditing(Game& game);
// "Cancel, continue game": true when the editor was left and the game put back.
bool CancelEditing(Game& game);

// Input in edit mode. shift and ctrl are the modifiers held (exactly).
void EditorKeyDown(Game& game, EditorKey key, bool shift, bool ctrl);
void EditorMouseDown(Game& game, int col, int row, EditorButton button);
void EditorMouseMove(Game& game, int col, int row);
void EditorMouseUp(Game& game);

} // namespace quaderon
