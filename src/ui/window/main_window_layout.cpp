// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Layout of the main window: status row, tool bar, fixed size, maximizing, background pictures.
#include "ui/window/main_window.h"

#include "core/file_io.h"
#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "core/move_engine.h"
#include "core/orientation.h"
#include "core/solved_display.h"
#include "core/undo.h"
#include "levels/builtin_levels.h"
#include "levels/clipboard_input.h"
#include "levels/collection_index.h"
#include "levels/editor.h"
#include "levels/history.h"
#include "levels/level_files.h"
#include "levels/level_writer.h"
#include "levels/navigation.h"
#include "levels/scores.h"
#include "records/level_info.h"
#include "records/players.h"
#include "records/positions.h"
#include "ui/audio/midi_music.h"
#include "ui/audio/sound.h"
#include "ui/dialogs/collection_dialog.h"
#include "ui/dialogs/level_browser_dialog.h"
#include "ui/dialogs/own_dialog.h"
#include "ui/dialogs/player_dialogs.h"
#include "ui/dialogs/records_dialog.h"
#include "ui/platform/mail_command.h"
#include "ui/platform/web_links.h"
#include "ui/settings/program_folder.h"
#include "ui/texts/file_name_text.h"
#include "ui/texts/help_window.h"
#include "ui/texts/localization.h"
#include "ui/window/backgrounds.h"
#include "ui/window/board_area.h"
#include "ui/window/command_ui.h"
#include "ui/window/solver_ui.h"
#include "ui/window/splash.h"

#include <QApplication>
#include <QBuffer>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QScreen>
#include <QToolButton>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cstdio>

#include <map>
#include <vector>

namespace quaderon {

namespace {

constexpr int StatusRowHeight = 20;
constexpr int RepeatButtonWidth = 150;
// The smallest board area of a fitted board: the status row and the solved buttons keep their room.
constexpr QSize MinFittedBoard(480, 300);
// What the window manager's frame and title bar take of the screen, at most, for a window that grows with a
// big board.
constexpr QSize FrameAllowance(16, 48);

} // namespace

bool MainWindow::LoadBackgroundPicture(const std::string& path)
{
    // An unreadable picture changes nothing; a name that is not a file is not waited on.
    const PictureRead read = ReadBackgroundPicture(path);
    if (read.TooLarge) {
        ShowMessageDialog(LoadText(693) + "\n" + path + "\n\n" + read.Size);
        return false;
    }
    const QImage& picture = read.Picture;
    if (picture.isNull())
        return false;
    renderer_.SetBackground(picture, true);
    settings_.Background = true;
    settings_.BackgroundBmp = path;
    game_->Commands.SetChecked(Control::mnuHGEigen, true);
    game_->Commands.SetChecked(Control::mnuHGStandard, false);
    RedrawWholeBoard(*game_);
    area_->update();
    return true;
}

void MainWindow::UseDefaultBackground()
{
    renderer_.SetBackground(QImage(":/images/background.png"), false);
    settings_.Background = false; // the path stays: the next change starts from it
    game_->Commands.SetChecked(Control::mnuHGEigen, false);
    game_->Commands.SetChecked(Control::mnuHGStandard, true);
    RedrawWholeBoard(*game_);
    area_->update();
}

void MainWindow::ChangeBackground(int choiceFlags)
{
    if (settings_.BackgroundBmp.empty())
        return;
    const std::filesystem::path next =
        ChooseBackground(settings_.BackgroundBmp, ChoiceOfFlags(choiceFlags), game_->Random);
    if (!next.empty())
        LoadBackgroundPicture(next.string());
}

QLabel* MainWindow::Panel(const QString& name) const
{
    return panels_.value(name);
}

void MainWindow::BuildStatusRow()
{
    statusRow_ = new QWidget(area_);
    statusRow_->setObjectName("pnlGrp");
    statusRow_->setAutoFillBackground(true);
    const int rowWidth = BoardRenderer::BoardImageSize(screen_).width();
    statusRow_->setFixedSize(rowWidth, StatusRowHeight);
    struct PanelPlace {
        const char* name;
        int x;
        int width;
        const char* text;
    };
    QFont small = font();
    small.setPointSize(8);
    for (const PanelPlace& p :
         {PanelPlace{"pnlLevel", 0, 73, ""}, PanelPlace{"pnlZuege", 75, 73, ""},
          PanelPlace{"pnlSchuebe", 150, 73, ""}, PanelPlace{"pnlKoord", 225, 45, "---"},
          PanelPlace{"pnlZeit", 272, 62, "00:00:00"}, PanelPlace{"pnlRekord", 336, rowWidth - 336, ""}}) {
        auto* label = new QLabel(QString::fromUtf8(p.text), statusRow_);
        label->setObjectName(p.name);
        label->setGeometry(p.x, 0, p.width, StatusRowHeight);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(small);
        panels_.insert(p.name, label);
    }
    panels_.value("pnlRekord")->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    note_ = new QLabel(statusRow_);
    note_->setObjectName("pnlNote");
    note_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    note_->setFont(small);
    note_->setAutoFillBackground(true);
    note_->setPalette(QPalette(QColor(255, 246, 200)));
    note_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    note_->setFocusPolicy(Qt::NoFocus);
    note_->hide();
    connect(note_, &QLabel::linkActivated, this, [this] {
        note_->hide();
        RunCommand(Command::mnuUndo);
    });

    for (auto name : {"cmdRepeat", "cmdGeloest", "cmdCopySolution", "cmdNextUnsolved"}) {
        auto* button = new QPushButton(area_);
        button->setObjectName(name);
        button->hide();
        solvedButtons_.insert(name, button);
    }
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSize(11);
    solvedButtons_.value("cmdGeloest")->setFont(bold);
    connect(solvedButtons_.value("cmdGeloest"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::Geloest); });
    // The solution just made, as text for other programs and forums; the solved display stays.
    connect(solvedButtons_.value("cmdCopySolution"), &QPushButton::clicked, this, [this] {
        SetClipboardText(game_->MoveHistory.substr(0, static_cast<std::size_t>(game_->MoveCount)));
        solvedButtons_.value("cmdGeloest")->setFocus();
    });
    // After a solve the background may change, as the change flags ask.
    for (QPushButton* button : solvedButtons_)
        if (button->objectName() != "cmdCopySolution")
            connect(button, &QPushButton::clicked, this, [this] {
                const int flags = settings_.ChangeBackGround;
                if (settings_.Background &&
                    (flags == 17 || flags == 25 || flags == 18 || flags == 26 || flags == 20 || flags == 28))
                    ChangeBackground(flags & 7);
                CommandsChanged();
            });
    connect(solvedButtons_.value("cmdRepeat"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::Repeat); });
    connect(solvedButtons_.value("cmdNextUnsolved"), &QPushButton::clicked, this,
            [this] { SolvedButtonClick(*game_, quaderon::SolvedButton::NextUnsolved); });
}

void MainWindow::BuildToolbar()
{
    toolbar_ = new QWidget(area_);
    toolbar_->setObjectName("tbr1");
    toolbar_->setAutoFillBackground(true);
    toolbarGrid_ = new QGridLayout(toolbar_);
    toolbarGrid_->setContentsMargins(2, 2, 2, 2);
    toolbarGrid_->setSpacing(1);
    std::vector<Control> all(CommandUi::PlayToolButtons().begin(), CommandUi::PlayToolButtons().end());
    for (Control control : CommandUi::EditToolButtons())
        if (std::find(all.begin(), all.end(), control) == all.end())
            all.push_back(control);
    int index = 0;
    for (Control control : all) {
        auto* button = new QToolButton(toolbar_);
        button->setObjectName(EntryOf(control).Name);
        button->setProperty("Control", static_cast<int>(control));
        button->setDefaultAction(commands_->Action(control));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(24, 24));
        button->setFixedSize(32, 32);
        toolbarGrid_->addWidget(button, index / 2, index % 2);
        ++index;
    }
    toolbarGrid_->setRowStretch(index / 2 + 1, 1);
    toolbar_->adjustSize();
    toolbarFullWidth_ = toolbar_->sizeHint().width();
}

bool MainWindow::Maximized() const
{
    // The window manager's own state: a maximized window keeps its way back to the normal size.
    return (windowState() & Qt::WindowMaximized) != 0;
}

int MainWindow::ToolbarWidth() const
{
    // Both columns, whichever buttons the current mode hides: the window keeps its width through a replay.
    return toolbarPlace_ == ToolbarPlace::None ? 0 : toolbarFullWidth_;
}

QSize MainWindow::PlainImageSize() const
{
    const QSize classic = BoardRenderer::BoardImageSize(screen_);
    const BoardShape& shape = game_->Shape;
    if (shape.Classic())
        return classic;
    // A board bigger than the classic one: room for the large board's squares, as far as the screen has it.
    const bool small = screen_ == ScreenClass::Small;
    const QSize wanted(shape.Cols * (small ? 17 : 22), shape.Rows * (small ? 13 : 17));
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize room(available.width() - ToolbarWidth() - FrameAllowance.width(),
                     available.height() - FrameAllowance.height() - menuBar()->sizeHint().height() - 1 - 2 -
                         StatusRowHeight - 3);
    return wanted.boundedTo(room).expandedTo(classic);
}

QSize MainWindow::FixedSize() const
{
    const QSize image = PlainImageSize();
    const int toolbarWidth = ToolbarWidth();
    const int menuHeight = menuBar()->sizeHint().height();
    return {image.width() + toolbarWidth, menuHeight + 1 + image.height() + 2 + StatusRowHeight + 3};
}

void MainWindow::SetToolbarPlace(ToolbarPlace place)
{
    toolbarPlace_ = place;
    game_->Commands.CheckRadio({Control::mnuTbrLeft, Control::mnuTbrRight, Control::mnuTbrNone},
                               place == ToolbarPlace::Left    ? Control::mnuTbrLeft
                               : place == ToolbarPlace::Right ? Control::mnuTbrRight
                                                              : Control::mnuTbrNone);
    ApplyLayout();
    RedrawWholeBoard(*game_, true);
    CommandsChanged();
}

bool MainWindow::FitBoard() const
{
    return game_->Prefs.FitBoard;
}

void MainWindow::ToggleFitBoard()
{
    game_->Prefs.FitBoard = !game_->Prefs.FitBoard;
    lastFixedSize_ = QSize(); // off again, the window goes back to its fixed size at once
    ApplyLayout();
    CommandsChanged();
}

QRect MainWindow::ToWindow(const QRect& imageRect) const
{
    // A fitted board's image has the screen's own pixels; round outwards so a repaint covers it all.
    const qreal ratio = renderer_.DevicePixelRatio();
    if (ratio == 1.0)
        return imageRect.translated(boardPos_);
    const QRectF logical(QPointF(imageRect.topLeft()) / ratio, QSizeF(imageRect.size()) / ratio);
    return logical.toAlignedRect().translated(boardPos_);
}

void MainWindow::ApplyLayout()
{
    if (resizing_)
        return;
    resizing_ = true;
    QSize image = PlainImageSize();
    shownPlainImage_ = image;
    const bool toolbarShown = toolbarPlace_ != ToolbarPlace::None;
    toolbar_->setVisible(toolbarShown);
    const int toolbarWidth = ToolbarWidth();
    const QSize fixed = FixedSize();
    const bool fitted = FitBoard();
    const int menuHeight = menuBar()->sizeHint().height();
    if (fitted) {
        // Any size the player gives the window; the board follows it.
        setMinimumSize(toolbarWidth + MinFittedBoard.width(),
                       menuHeight + 1 + MinFittedBoard.height() + 2 + StatusRowHeight + 3);
        sizeGuard_.stop();
    } else {
        setMinimumSize(fixed);
        // Maximized, the window manager owns the size; otherwise the window has exactly its fixed size. A
        // new fixed size applies at once; a size the window was given from outside is undone a moment later,
        // since the window manager announces its maximized state only after the new size.
        if (fixed != lastFixedSize_ || !isVisible())
            KeepFixedSize();
        else if (size() != fixed)
            sizeGuard_.start();
        if (fixed != lastFixedSize_) // once the window system has the new size
            QTimer::singleShot(100, this, [this] { KeepOnScreen(); });
    }
    lastFixedSize_ = fixed;

    const int areaWidth = area_->width() > 0 ? area_->width() : fixed.width();
    const int areaHeight = area_->height() > 0 ? area_->height() : fixed.height() - menuHeight;
    bool redraw = false;
    int left = 0, top = 1;
    // The board image in the screen's own pixels, scaled to fill it.
    const auto fitBoardTo = [&](QSize area) {
        const qreal ratio = devicePixelRatioF();
        const QSize device = (QSizeF(area) * ratio).toSize();
        if (!renderer_.Fitted() || renderer_.Image().size() != device ||
            renderer_.DevicePixelRatio() != ratio) {
            renderer_.SetFitArea(device, ratio);
            redraw = true;
        }
    };
    if (fitted) {
        // The board takes the whole client area beside the tool bar, the status row stays at the bottom.
        image =
            QSize(std::max(1, areaWidth - toolbarWidth), std::max(1, areaHeight - 1 - StatusRowHeight - 3));
        fitBoardTo(image);
        left = toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0;
    } else if (image != BoardRenderer::BoardImageSize(screen_)) {
        // A big board without fitting: the window grows to hold it, and its squares shrink to what fits.
        fitBoardTo(image);
        left = (areaWidth - toolbarWidth - image.width()) / 2 +
               (toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0);
        if (Maximized())
            top = std::max(0, (areaHeight - image.height()) / 2 - (StatusRowHeight + 2));
    } else {
        if (renderer_.Fitted()) {
            renderer_.SetFitArea(QSize(), 1.0);
            redraw = true;
        }
        left = (areaWidth - toolbarWidth - image.width()) / 2 +
               (toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0);
        if (Maximized())
            top = std::max(0, (areaHeight - image.height()) / 2 - (StatusRowHeight + 2));
    }
    boardPos_ = QPoint(left, top);

    if (toolbarShown) {
        toolbar_->setGeometry(toolbarPlace_ == ToolbarPlace::Left ? 0 : areaWidth - toolbarWidth, 0,
                              toolbarWidth, std::max(toolbar_->sizeHint().height(), areaHeight));
    }
    const int statusTop = top + image.height() + 2;
    statusRow_->move(left, statusTop);
    const int rowWidth = image.width();
    statusRow_->setFixedSize(rowWidth, StatusRowHeight);
    QLabel* recordsText = panels_.value("pnlRekord");
    recordsText->resize(std::max(1, rowWidth - recordsText->x()), StatusRowHeight);
    auto* repeat = solvedButtons_.value("cmdRepeat");
    auto* solved = solvedButtons_.value("cmdGeloest");
    auto* next = solvedButtons_.value("cmdNextUnsolved");
    auto* copy = solvedButtons_.value("cmdCopySolution");
    repeat->setGeometry(left, statusTop - 1, RepeatButtonWidth, StatusRowHeight + 2);
    solved->setGeometry(left + RepeatButtonWidth, statusTop - 1, rowWidth - 2 * RepeatButtonWidth,
                        StatusRowHeight + 2);
    // Above the right end of the row, beside the records panel, so the result keeps its full width.
    copy->setGeometry(left + rowWidth - RepeatButtonWidth, statusTop - StatusRowHeight - 4, RepeatButtonWidth,
                      StatusRowHeight + 2);
    next->setGeometry(left + rowWidth - RepeatButtonWidth, statusTop - 1, RepeatButtonWidth,
                      StatusRowHeight + 2);

    editLegend_->setGeometry(left, statusTop, rowWidth, StatusRowHeight);
    // The replay buttons lie over the records text: eight equal places, the exit button takes the rest.
    QLabel* records = panels_.value("pnlRekord");
    replayPanel_->setGeometry(left + records->x(), statusTop - 1, records->width(), StatusRowHeight + 1);
    const int place = records->width() / 8;
    const std::pair<const char*, int> buttonPlaces[] = {
        {"bbtStart", 0},       {"bbtStop", 0},   {"bbtFastFwd", 1},  {"bbtBackPlay", 2}, {"bbtEinzeln", 3},
        {"bbtEinzelRueck", 4}, {"bbtAnfang", 5}, {"bbtTakeover", 6}, {"bbtEject", 7}};
    for (const auto& [name, slot] : buttonPlaces) {
        auto* button = replayPanel_->findChild<QPushButton*>(name);
        const int width = slot == 7 ? records->width() - 7 * place : place;
        button->setGeometry(slot * place, 0, width, StatusRowHeight + 1);
    }
    LayoutRecordsPanel();
    if (!fitted)
        UpdateBackgroundAlignment();
    if (redraw)
        RedrawWholeBoard(*game_, true);
    area_->update();
    resizing_ = false;
}

void MainWindow::UpdateBackgroundAlignment()
{
    // The board's tiling lines up with the tiling of the maximized window, whatever the current size.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize image = PlainImageSize();
    const int toolbarWidth = ToolbarWidth();
    const int maxWidth = available.width();
    const int maxHeight = available.height() - menuBar()->sizeHint().height();
    const int maxLeft = (maxWidth - toolbarWidth - image.width()) / 2 +
                        (toolbarPlace_ == ToolbarPlace::Left ? toolbarWidth : 0);
    const int maxTop = std::max(0, (maxHeight - image.height()) / 2 - (StatusRowHeight + 2));
    BackgroundAlignment alignment;
    alignment.StartX = -maxLeft;
    alignment.StartY = -maxTop;
    alignment.WindowWidth = maxWidth;
    alignment.WindowHeight = maxHeight;
    if (Maximized() && area_->width() > 0) {
        // The real maximized window: the window manager's title bar and frame are not ours to guess.
        alignment.StartX = -boardPos_.x();
        alignment.StartY = -boardPos_.y();
        alignment.WindowWidth = area_->width();
        alignment.WindowHeight = area_->height();
    }
    const BackgroundAlignment& before = renderer_.Alignment();
    const bool moved = alignment.StartX != before.StartX || alignment.StartY != before.StartY ||
                       alignment.WindowWidth != before.WindowWidth ||
                       alignment.WindowHeight != before.WindowHeight;
    renderer_.SetAlignment(alignment);
    // The board image carries its own piece of the background: it must continue the window's tiling.
    if (moved)
        RedrawWholeBoard(*game_, true);
}

void MainWindow::KeepFixedSize()
{
    if (!FitBoard() && windowState() == Qt::WindowNoState && size() != FixedSize())
        resize(FixedSize());
}

void MainWindow::KeepOnScreen()
{
    // Grown for a big board, the window moves back onto the screen where it would reach past its edge.
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown || !isVisible() || windowState() != Qt::WindowNoState)
        return;
    const QRect available = shown->availableGeometry();
    const QRect frame = frameGeometry();
    const int dx = std::max(0, frame.right() - available.right());
    const int dy = std::max(0, frame.bottom() - available.bottom());
    if (dx > 0 || dy > 0)
        move(std::max(available.left(), frame.left() - dx), std::max(available.top(), frame.top() - dy));
}

void MainWindow::NoteNormalGeometry()
{
    if (windowState() == Qt::WindowNoState && isVisible() && (FitBoard() || size() == FixedSize()))
        normalGeometry_ = geometry();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    NoteNormalGeometry();
    if (!resizing_)
        QTimer::singleShot(0, this, [this] { ApplyLayout(); });
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    NoteNormalGeometry();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto oldState = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    // Back from the task bar: the clock that rested meanwhile shows the time again and goes on.
    if ((oldState & Qt::WindowMinimized) && !isMinimized() && pacer_) {
        pacer_->Wake();
        if (MsToNextClockSecond() >= 0)
            ShowClockPanel();
    }
    QTimer::singleShot(0, this, [this, oldState] {
        // Restored from maximized: back to the normal size and place, whatever size the layout saw meanwhile.
        if ((oldState & Qt::WindowMaximized) && windowState() == Qt::WindowNoState &&
            normalGeometry_.isValid())
            setGeometry(normalGeometry_);
        ApplyLayout();
    });
}

// Frontend

} // namespace quaderon
