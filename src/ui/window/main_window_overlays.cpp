// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Panels over the board: the solved buttons, the records panel, the replay transport, the editor's marks.
#include "ui/window/main_window.h"

#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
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
#include "ui/texts/localization.h"
#include "ui/window/board_area.h"
#include "ui/window/solver_ui.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>

#include <cstdio>
#include <map>

namespace quaderon {

void MainWindow::MarkUnusedSquares()
{
    // Squares the pusher never entered and no box was pushed onto: a small inverted mark in the middle.
    Game& game = *game_;
    const BoardGeometry& g = renderer_.Geometry();
    QImage& image = const_cast<QImage&>(renderer_.Image());
    QPainter p(&image);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (int row = 0; row < game.Shape.Rows; ++row)
        for (int col = 0; col < game.Shape.Cols; ++col)
            if (game.Board[game.Idx(col, row)] < cell::Wall && !game.TouchedSquares[game.Idx(col, row)]) {
                const QRect square = renderer_.SquareRect(col, row);
                p.fillRect(QRect(square.x() + 2 * g.W / 5, square.y() + g.H / 3, g.W / 5, g.H / 3),
                           Qt::black);
            }
    p.end();
    RefreshBoard();
}

void MainWindow::DrawEditorSquare(int col, int row)
{
    if (!game_->InArray(col, row))
        return;
    const auto code = game_->Board[game_->Idx(col, row)];
    if (code == cell::Pusher || code == cell::PusherOnGoal)
        renderer_.DrawPusher(col, row);
    else if (code == cell::Wall)
        renderer_.DrawWall(col, row);
    else
        renderer_.DrawSquare(col, row);
}

QRect MainWindow::EditCursorRect() const
{
    if (!editCursorShown_)
        return {};
    return renderer_.SquareRect(editCursorCol_, editCursorRow_).adjusted(-8, -8, 8, 8);
}

void MainWindow::SetEditCursor(bool shown, int col, int row)
{
    const QRect before = EditCursorRect();
    editCursorShown_ = shown;
    editCursorCol_ = col;
    editCursorRow_ = row;
    area_->update(ToWindow(before));
    area_->update(ToWindow(EditCursorRect()));
}

void MainWindow::EditModeChanged(bool editing)
{
    // Leaving the editor forgets a held Shift or Ctrl key: its release may never reach play.
    if (!editing) {
        shiftHeld_ = false;
        ctrlHeld_ = false;
    }
    // The legend of the editor keys covers the status row; the tool bar shows even when switched off.
    editLegend_->setVisible(editing);
    if (editing) {
        editLegend_->raise();
        editLegend_->setText(QString::fromStdString(LoadText(2)));
        panels_.value("pnlZeit")->setText("***");
        game_->ClockRunning = 0;
    } else {
        game_->ClockRunning = 1;
        editCursorShown_ = false;
    }
    toolbar_->setVisible(editing || toolbarPlace_ != ToolbarPlace::None);
    ApplyLayout();
    CommandsChanged();
    area_->update();
}

QPushButton* MainWindow::SolvedButton(const QString& name) const
{
    return solvedButtons_.value(name);
}

void MainWindow::BuildOverlayPanels()
{
    // The records panel over the lower part of the board: three rows of a label and two values.
    recordsPanel_ = new QFrame(area_);
    recordsPanel_->setObjectName("pnlRek");
    static_cast<QFrame*>(recordsPanel_)->setFrameStyle(QFrame::Panel | QFrame::Raised);
    recordsPanel_->setAutoFillBackground(true);
    QFont fixed("DejaVu Sans Mono");
    fixed.setStyleHint(QFont::Monospace);
    for (auto [name, tag] :
         {std::pair{"pnlRekPers", 250}, std::pair{"pnlRekBisher", 251}, std::pair{"pnlRekWR", 252}}) {
        auto* label = new QLabel(recordsPanel_);
        label->setObjectName(name);
        label->setProperty("Tag", tag);
        label->setProperty("Kind", "panel");
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_.insert(name, label);
    }
    for (auto name : {"pnlRekP1", "pnlRekP2", "pnlRekB1", "pnlRekB2", "pnlRekWR1", "pnlRekWR2"}) {
        auto* value = new QLabel(recordsPanel_);
        value->setObjectName(name);
        value->setFont(fixed);
        value->setAlignment(Qt::AlignCenter);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panels_.insert(name, value);
    }
    recordsPanel_->hide();

    // The replay buttons lie over the records text of the status row.
    replayPanel_ = new QWidget(area_);
    replayPanel_->setObjectName("pnlTransport");
    replayPanel_->setAutoFillBackground(true);
    struct TransportButton {
        const char* name;
        int tag;
        const char* symbol;
    };
    for (const TransportButton& b :
         {TransportButton{"bbtStart", 300, "\u25B6"}, TransportButton{"bbtStop", 301, "\u275A\u275A"},
          TransportButton{"bbtFastFwd", 307, "\u25B6\u25B6"}, TransportButton{"bbtBackPlay", 302, "\u25C0"},
          TransportButton{"bbtEinzeln", 303, "\u25B6|"}, TransportButton{"bbtEinzelRueck", 304, "|\u25C0"},
          TransportButton{"bbtAnfang", 305, "|\u25C0\u25C0"}, TransportButton{"bbtTakeover", 308, "\u2714"},
          TransportButton{"bbtEject", 306, "\u2716"}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.symbol), replayPanel_);
        button->setObjectName(b.name);
        button->setProperty("Tag", b.tag);
        button->setProperty("Kind", "bitmap");
        button->setFocusPolicy(Qt::NoFocus);
    }
    replayPanel_->hide();

    editLegend_ = new QLabel(area_);
    editLegend_->setObjectName("pnlEditInfo");
    editLegend_->setProperty("Tag", 2);
    editLegend_->setProperty("Kind", "panel");
    editLegend_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    editLegend_->setAutoFillBackground(true);
    editLegend_->hide();
}

void MainWindow::ConnectReplayButtons()
{
    auto button = [this](const char* name) { return replayPanel_->findChild<QPushButton*>(name); };
    connect(button("bbtStart"), &QPushButton::clicked, this, [this] { replay_->PlayForward(false); });
    connect(button("bbtFastFwd"), &QPushButton::clicked, this, [this] { replay_->PlayForward(true); });
    connect(button("bbtStop"), &QPushButton::clicked, this, [this] { replay_->Pause(); });
    connect(button("bbtBackPlay"), &QPushButton::clicked, this, [this] { replay_->PlayBackward(); });
    connect(button("bbtEinzeln"), &QPushButton::clicked, this, [this] { replay_->SingleStep(); });
    connect(button("bbtEinzelRueck"), &QPushButton::clicked, this, [this] { replay_->SingleStepBack(); });
    connect(button("bbtAnfang"), &QPushButton::clicked, this, [this] { replay_->ToStart(); });
    connect(button("bbtEject"), &QPushButton::clicked, this, [this] { replay_->Exit(ReplayExit::Eject); });
    connect(button("bbtTakeover"), &QPushButton::clicked, this, [this] { replay_->Takeover(); });
    // The right button on three of them: tools for the player.
    for (auto name : {"bbtStart", "bbtFastFwd", "bbtBackPlay"})
        button(name)->installEventFilter(this);
    panels_.value("pnlZeit")->installEventFilter(this);
}

void MainWindow::ShowTransport(const TransportState& state)
{
    auto button = [this](const char* name) { return replayPanel_->findChild<QPushButton*>(name); };
    replayPanel_->setVisible(state.PanelVisible);
    if (state.PanelVisible)
        replayPanel_->raise();
    button("bbtStart")->setVisible(state.StartVisible);
    button("bbtBackPlay")->setVisible(state.BackPlayVisible);
    button("bbtTakeover")->setEnabled(state.TakeoverEnabled);
    QPushButton* stop = button("bbtStop");
    stop->setVisible(state.StopVisible);
    stop->move((state.StopAtBackPlay ? button("bbtBackPlay") : button("bbtStart"))->pos());
    if (state.TimerOn) {
        tmrPlayback_.setInterval(state.IntervalMs);
        tmrPlayback_.start();
    } else {
        tmrPlayback_.stop();
    }
}

void MainWindow::ShowReplayCategory(const std::string& word)
{
    QLabel* clock = panels_.value("pnlZeit");
    if (word.empty()) {
        clock->setToolTip(QString());
        clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return;
    }
    clock->setText(QString::fromStdString(word));
    clock->setToolTip(QString::fromStdString(LoadText(310)));
    clock->setFrameStyle(QFrame::Panel | QFrame::Plain);
}

void MainWindow::LayoutRecordsPanel()
{
    const BoardGeometry& g = renderer_.Geometry();
    int w = g.W, h = g.H;
    int n = (39 * 3 / w) * w;
    QPoint corner = boardPos_;
    if (renderer_.Fitted()) {
        // In the window's units from the grid's corner; the number panels keep room for their digits.
        const qreal ratio = renderer_.DevicePixelRatio();
        w = std::max(1, int(g.W / ratio));
        h = std::max(1, int(g.H / ratio));
        n = std::max(1, 39 * 3 / w) * w;
        corner += (QPointF(g.PlainX, g.PlainY) / ratio).toPoint();
    }
    const int lastCol = g.Columns - 1, lastRow = g.Rows - 1;
    recordsPanel_->setGeometry(corner.x() + 3 * w, corner.y() + h * (lastRow - 2), w * (lastCol - 5), 3 * h);
    const int labelWidth = recordsPanel_->width() - 2 * n;
    const char* rows[3][3] = {{"pnlRekPers", "pnlRekP1", "pnlRekP2"},
                              {"pnlRekBisher", "pnlRekB1", "pnlRekB2"},
                              {"pnlRekWR", "pnlRekWR1", "pnlRekWR2"}};
    for (int i = 0; i < 3; ++i) {
        panels_.value(rows[i][0])->setGeometry(0, i * h, labelWidth, h);
        panels_.value(rows[i][1])->setGeometry(labelWidth, i * h, n, h);
        panels_.value(rows[i][2])->setGeometry(recordsPanel_->width() - n, i * h, n, h);
    }
}

void MainWindow::ShowRecordsPanel(const RecordsPanelTexts& texts)
{
    const QPalette normal = palette();
    QPalette grey = normal;
    grey.setColor(QPalette::WindowText, normal.color(QPalette::Disabled, QPalette::WindowText));
    // The tag keeps the label right through a change of language.
    QLabel* label = panels_.value("pnlRekPers");
    label->setProperty("Tag", texts.NewLabelId);
    label->setText(QString::fromStdString(LoadText(texts.NewLabelId)));
    panels_.value("pnlRekP1")->setText(QString::fromStdString(texts.NewByMoves));
    panels_.value("pnlRekP2")->setText(QString::fromStdString(texts.NewByPushes));
    panels_.value("pnlRekB1")->setText(QString::fromStdString(texts.OldByMoves));
    panels_.value("pnlRekB2")->setText(QString::fromStdString(texts.OldByPushes));
    panels_.value("pnlRekBisher")->setPalette(texts.OldGreyed ? grey : normal);
    panels_.value("pnlRekWR")->setPalette(grey);
    panels_.value("pnlRekWR1")->clear();
    panels_.value("pnlRekWR2")->clear();
    LayoutRecordsPanel();
    recordsPanel_->show();
    recordsPanel_->raise();
}

void MainWindow::HideRecordsPanel()
{
    recordsPanel_->hide();
}

void MainWindow::ShowSolvedDisplay()
{
    NoteBoardChange();
    auto* solved = solvedButtons_.value("cmdGeloest");
    solved->setText(
        QString::fromStdString(SolvedCaption(*this, game_->LevelNumber, game_->MoveCount, game_->PushCount)));
    solvedButtons_.value("cmdRepeat")->setText(QString::fromStdString(LoadText(908)));
    solvedButtons_.value("cmdNextUnsolved")->setText(QString::fromStdString(LoadText(810)));
    solvedButtons_.value("cmdCopySolution")->setText(QString::fromStdString(LoadText(841)));
    statusRow_->hide();
    for (auto* button : solvedButtons_)
        button->show();
    solved->setFocus();
    captionBeforeSolve_ = windowTitle();
    solvedCaption_ = captionBeforeSolve_ + " - " + panels_.value("pnlZeit")->text();
    setWindowTitle(solvedCaption_);
}

void MainWindow::HideSolvedDisplay()
{
    for (auto* button : solvedButtons_)
        button->hide();
    statusRow_->show();
    // The focus was on a solved button: back to the board, for keys and screen readers.
    if (isActiveWindow() || !QApplication::focusWidget())
        area_->setFocus(Qt::OtherFocusReason);
    // The solve time belongs to that solve: a level played again shows its own caption, not a pile of
    // times. A level change has set a caption of its own already and keeps it.
    if (!solvedCaption_.isEmpty() && windowTitle() == solvedCaption_)
        setWindowTitle(captionBeforeSolve_);
    solvedCaption_.clear();
}

} // namespace quaderon
