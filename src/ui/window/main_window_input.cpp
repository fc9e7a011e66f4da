// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key and mouse input of the main window: the key table, the event filter, drag and drop, board cursors.
#include "ui/window/main_window.h"

#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/paced_play.h"
#include "core/solved_display.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/editor.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "records/level_info.h"
#include "records/positions.h"
#include "ui/audio/midi_music.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/dialogs/level_browser_dialog.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/dialogs/player_dialogs.h"
#include "ui/dialogs/records_dialog.h"
#include "ui/platform/mail_command.h"
#include "ui/texts/file_name_text.h"
#include "ui/texts/localization.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/solver_ui.h"
#include "ui/window/splash.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>
#include <map>

namespace quaderon {

namespace {

QCursor LoadCursor(const char* file, int hotX, int hotY, Qt::CursorShape fallback)
{
    QPixmap pixmap(QString(":/images/%1").arg(file));
    return pixmap.isNull() ? QCursor(fallback) : QCursor(pixmap, hotX, hotY);
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    // Only the first file of a drop counts.
    OpenDroppedFile(*game_, LocalFileOfUrl(urls.first()));
    ActivateFirstInstance();
    CommandsChanged();
}

void MainWindow::SetBoardCursor(BoardCursor cursor)
{
    static const QCursor walk = LoadCursor("cursor_walk.png", 1, 1, Qt::PointingHandCursor);
    static const QCursor push = LoadCursor("cursor_push.png", 1, 1, Qt::SizeAllCursor);
    static const QCursor nodrop = LoadCursor("cursor_nodrop.png", 1, 1, Qt::ForbiddenCursor);
    switch (cursor) {
    case BoardCursor::Walk: area_->setCursor(walk); break;
    case BoardCursor::Push: area_->setCursor(push); break;
    case BoardCursor::NotPossible: area_->setCursor(nodrop); break;
    case BoardCursor::Hand: area_->setCursor(Qt::OpenHandCursor); break;
    case BoardCursor::Busy: area_->setCursor(Qt::WaitCursor); break;
    case BoardCursor::Drag: area_->setCursor(Qt::DragMoveCursor); break;
    case BoardCursor::Arrow: area_->setCursor(Qt::ArrowCursor); break;
    }
    if (cursor != BoardCursor::Busy)
        lastCursor_ = cursor;
}

bool MainWindow::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    Game& game = *game_;
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool ctrlOnly = mods == Qt::ControlModifier;
    const bool isArrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    const bool editorKey =
        game.EditMode &&
        (key == Qt::Key_Space || key == Qt::Key_Z || key == Qt::Key_W || key == Qt::Key_K ||
         key == Qt::Key_S || key == Qt::Key_Home || key == Qt::Key_Backspace) &&
        (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0;
    const bool inTable =
        editorKey || (game.ReplayMode && key == Qt::Key_Escape) || isArrow || key == Qt::Key_PageUp ||
        key == Qt::Key_PageDown || key == Qt::Key_Delete ||
        (key == Qt::Key_Insert && mods == Qt::ShiftModifier) ||
        ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) ||
        (ctrlOnly && (key == Qt::Key_N || key == Qt::Key_V || key == Qt::Key_B || key == Qt::Key_A)) ||
        (key == Qt::Key_Space && (mods & Qt::ControlModifier)) || key == Qt::Key_F1 || key == Qt::Key_Shift ||
        key == Qt::Key_Control || key == Qt::Key_F2 || (key == Qt::Key_Home && settings_.Hidden.Overview);
    if (game.SolvedState && !game.EditMode && !game.ReplayMode &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || (ctrlOnly && key == Qt::Key_N))) {
        // The solved display: Return presses the focused solved button (the way on unless the player
        // moved the focus), and Ctrl+N, the next-level key, takes the way on.
        QPushButton* button = solvedButtons_.value("cmdGeloest");
        if (key != Qt::Key_N)
            for (QPushButton* b : solvedButtons_)
                if (focusWidget() == b)
                    button = b;
        TfrmSplash::CloseAll();
        button->click();
        return true;
    }
    TfrmSplash::CloseAll();
    if ((key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) &&
        (mods & ~Qt::ShiftModifier) == 0 && !game.Shape.Classic()) {
        // + and - show a big board larger or smaller; the classic board has no use for them.
        ZoomBoard(key == Qt::Key_Minus ? -1 : 1);
        return true;
    }
    if ((key == Qt::Key_Question || key == Qt::Key_Exclam) && !game.ReplayMode &&
        (mods & ~Qt::ShiftModifier) == 0) {
        // The reading keys: the row and column through the pusher, or where the boxes and free goals are.
        const BoardSpeech speech = Speech();
        Speak(QString::fromStdString(key == Qt::Key_Question ? speech.RowAndColumn(SpeechView())
                                                             : speech.BoxesAndGoals(SpeechView())));
        return true;
    }
    if (!inTable) {
        // Any other key still counts as the player's: it ends a pause and restarts the music's idle time,
        // then goes on to its menu shortcut or control. Any key ends a move import, Escape included.
        StopImports(game);
        KeyDownPrelude(game, false);
        return false;
    }
    if (game.ReplayMode) {
        // Replay: only single steps and leaving; the timer's steps do not come through here.
        if (key == Qt::Key_PageDown)
            replay_->SingleStep();
        else if (key == Qt::Key_Delete)
            replay_->SingleStepBack();
        else if (key == Qt::Key_Escape)
            replay_->Exit(ReplayExit::Eject);
        else if (key == Qt::Key_F1)
            ShowHelp(120);
        return true;
    }
    if (!KeyDownPrelude(game, key == Qt::Key_F2))
        return true;
    if (game.EditMode) {
        static const std::map<int, EditorKey> editorKeys = {{Qt::Key_Left, EditorKey::Left},
                                                            {Qt::Key_Up, EditorKey::Up},
                                                            {Qt::Key_Right, EditorKey::Right},
                                                            {Qt::Key_Down, EditorKey::Down},
                                                            {Qt::Key_Space, EditorKey::Space},
                                                            {Qt::Key_Z, EditorKey::Z},
                                                            {Qt::Key_W, EditorKey::W},
                                                            {Qt::Key_K, EditorKey::K},
                                                            {Qt::Key_S, EditorKey::S},
                                                            {Qt::Key_PageUp, EditorKey::PageUp},
                                                            {Qt::Key_PageDown, EditorKey::PageDown},
                                                            {Qt::Key_Home, EditorKey::Home},
                                                            {Qt::Key_Backspace, EditorKey::Backspace},
                                                            {Qt::Key_Delete, EditorKey::Delete}};
        if (key == Qt::Key_F1)
            ShowHelp(130);
        else if (auto it = editorKeys.find(key); it != editorKeys.end())
            EditorKeyDown(game, it->second, (mods & Qt::ShiftModifier) != 0,
                          (mods & Qt::ControlModifier) != 0);
        CommandsChanged();
        return true;
    }

    StopImports(game);
    game.SelectedBox.Active = 0;
    if (!game.ReplayMode && key != Qt::Key_F2)
        NoteUserActivity(game);

    switch (key) {
    case Qt::Key_Left: Step(game, 'l'); break;
    case Qt::Key_Up: Step(game, 'u'); break;
    case Qt::Key_Right: Step(game, 'r'); break;
    case Qt::Key_Down: Step(game, 'd'); break;
    case Qt::Key_PageUp: UndoSeveral(game); break;
    case Qt::Key_F1: ShowHelp(0); break;
    case Qt::Key_Space:
        if (mods == Qt::ControlModifier)
            ChangeBackground(1);
        else if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            ChangeBackground(2);
        else if (mods == (Qt::ControlModifier | Qt::AltModifier))
            ChangeBackground(4);
        break;
    case Qt::Key_Insert:
        if (!game.ReplayMode)
            ImportFromClipboard(game, QApplication::clipboard()->text().toStdString());
        break;
    case Qt::Key_PageDown: RedoSeveral(game); break;
    case Qt::Key_Delete:
        if (mods == Qt::ShiftModifier)
            RedoStep(game);
        else
            UndoCommand(game, false);
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
            SetBookmark(game);
        else if (ctrlOnly)
            JumpToPreviousBookmark(game);
        break;
    case Qt::Key_N: NextLevel(game); break;
    case Qt::Key_V: PreviousLevel(game); break;
    case Qt::Key_B: RestartLevel(game); break;
    case Qt::Key_Home:
        if (std::string error; !AppendOverviewLine(game, folder_, error))
            ShowErrorBox(error);
        else
            NextLevel(game);
        break;
    case Qt::Key_A:
        SetToolbarPlace(toolbarPlace_ == ToolbarPlace::Left    ? ToolbarPlace::Right
                        : toolbarPlace_ == ToolbarPlace::Right ? ToolbarPlace::None
                                                               : ToolbarPlace::Left);
        break;
    case Qt::Key_Shift:
        if (!ctrlHeld_) {
            shiftHeld_ = true;
            SetBoardCursor(BoardCursor::NotPossible);
            game.CursorShowing = BoardCursor::NotPossible;
        }
        break;
    case Qt::Key_Control:
        if (!shiftHeld_) {
            ctrlHeld_ = true;
            if (game.CursorShowing == BoardCursor::Push) {
                SetBoardCursor(BoardCursor::Walk);
                game.CursorShowing = BoardCursor::Walk;
            }
        }
        break;
    case Qt::Key_F2:
        // While paused the board shows only the background and the clock stands still.
        if (game.Paused) {
            LeavePause(game);
        } else {
            EnterPause(game);
            renderer_.TileBoardBackground();
        }
        area_->update();
        music_->Music().FollowPause(game.Paused != 0);
        break;
    default: break;
    }
    pacer_->Wake();
    CommandsChanged();
    return true;
}

void MainWindow::FormKeyUp(int key)
{
    Game& game = *game_;
    if (game.EditMode)
        return;
    if (key == Qt::Key_Shift || key == Qt::Key_Control) {
        shiftHeld_ = false;
        ctrlHeld_ = false;
        SetBoardCursor(lastCursor_);
    }
    const QPoint point = area_->mapFromGlobal(QCursor::pos());
    int col = 0, row = 0;
    if (area_->SquareAt(point, col, row))
        BoardMouseMove(game, col, row, KeyCursor());
}

void MainWindow::FocusBoard()
{
    // Back from a dialog, the board has the focus again, unless a solved button holds it.
    QWidget* focused = focusWidget();
    const bool solvedButton = focused && focused->isVisible() &&
                              solvedButtons_.values().contains(qobject_cast<QPushButton*>(focused));
    if (!solvedButton && area_->isVisible())
        area_->setFocus(Qt::ActiveWindowFocusReason);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::Show && watched != this && watched->isWidgetType()) {
        // Every dialog gets names for its controls as it opens, in the language of the moment.
        auto* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow())
            NameControls(*shown, [this](int id) { return texts_.LoadText(id); });
    }
    if (type == QEvent::Hide && watched != this && watched->isWidgetType()) {
        // A dialog or window of ours closed: the main window takes the keys again, on the board. Not
        // every window manager activates it by itself.
        auto* hidden = static_cast<QWidget*>(watched);
        const Qt::WindowType kind = hidden->windowType();
        if (hidden->isWindow() && (kind == Qt::Window || kind == Qt::Dialog || kind == Qt::Sheet))
            QTimer::singleShot(0, this, [this] {
                if (QApplication::activeModalWidget() || !isVisible() || isMinimized())
                    return;
                for (QWidget* other : QApplication::topLevelWidgets())
                    if (other != this && other->isVisible() && other->isActiveWindow())
                        return; // another window of ours has the player's attention
                activateWindow();
                FocusBoard();
            });
    }
    if (type == QEvent::WindowActivate && watched == this)
        FocusBoard();
    if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
        type == QEvent::Wheel || type == QEvent::Drop) {
        if (pacer_)
            pacer_->Wake();
    }
    if (type == QEvent::MouseButtonPress && game_->ReplayMode) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QString name = watched->objectName();
        if (name == "pnlZeit" && mouse->button() == Qt::LeftButton) {
            replay_->SwitchCategory();
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            if (name == "bbtStart") {
                const int removed = replay_->RemoveWalkingLoops();
                setWindowTitle(windowTitle() + " - " + QString::number(removed));
                return true;
            }
            if (name == "bbtFastFwd") {
                SetClipboardText(CopyRecordsText(*game_));
                return true;
            }
            if (name == "bbtBackPlay") {
                SetClipboardText(CopyRecordsHtml(*game_));
                return true;
            }
        }
    }
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::KeyRelease)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        if (!key->isAutoRepeat())
            FormKeyUp(key->key());
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Keys of the play table reach the key handler, not the menu shortcut: each runs once.
        const int k = key->key();
        const auto mods = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const bool table = k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down ||
                           k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_Delete ||
                           k == Qt::Key_Tab || k == Qt::Key_Backtab ||
                           (mods == Qt::ControlModifier &&
                            (k == Qt::Key_N || k == Qt::Key_V || k == Qt::Key_B || k == Qt::Key_A));
        const bool editorKey =
            game_->EditMode && (k == Qt::Key_Space || k == Qt::Key_Z || k == Qt::Key_W || k == Qt::Key_K ||
                                k == Qt::Key_S || k == Qt::Key_Home || k == Qt::Key_Backspace);
        if (table || editorKey) {
            event->accept();
            return true;
        }
        return false;
    }
    // Key press: the window sees it before its controls.
    if (FormKeyDown(key->key(), key->modifiers()))
        return true;
    // A menu shortcut that reached us as a key press (the window is not the active one, so the shortcut
    // map passed it on): run the command here, once.
    const QKeySequence pressed(key->keyCombination());
    for (QAction* action : commands_->Actions())
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            if (action->isEnabled())
                action->trigger();
            return true;
        }
    return false;
}

} // namespace quaderon
