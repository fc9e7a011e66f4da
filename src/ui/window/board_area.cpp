// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window/board_area.h"

#include "core/commands.h"
#include "core/menu_state.h"
#include "core/mouse_control.h"
#include "levels/editor.h"
#include "ui/window/command_ui.h"
#include "ui/window/main_window.h"
#include "view/board_renderer.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QCursor>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

namespace quaderon {

namespace {

// The board for screen readers: one focusable object whose name and description the window keeps up to
// date, and whose changes it announces.
class BoardAccessible : public QAccessibleWidget {
public:
    explicit BoardAccessible(BoardArea* area) : QAccessibleWidget(area, QAccessible::Canvas) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* area = static_cast<const BoardArea*>(widget());
        switch (t) {
        case QAccessible::Name: return area->AccessibleName();
        case QAccessible::Description: return area->AccessibleDescription();
        case QAccessible::Help: return area->AccessibleHelp();
        default: return QAccessibleWidget::text(t);
        }
    }
};

// The blank spacer of the menu bar only keeps a gap: a screen reader passes it over as a separator rather
// than stopping at a menu item without a name.
class SpacerAccessible : public QAccessibleObject {
public:
    SpacerAccessible(QAction* spacer, QMenuBar* bar) : QAccessibleObject(spacer), bar_(bar) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Separator; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.disabled = true;
        state.invisible = !bar_ || !bar_->isVisible();
        return state;
    }
    QRect rect() const override
    {
        if (!bar_)
            return {};
        const QRect inBar = bar_->actionGeometry(static_cast<QAction*>(object()));
        return QRect(bar_->mapToGlobal(inBar.topLeft()), inBar.size());
    }

private:
    QPointer<QMenuBar> bar_;
};

QAccessibleInterface* AccessibleFactory(const QString&, QObject* object)
{
    // BoardArea has no meta-object of its own, so its class name is QWidget's: look at the object itself.
    if (auto* area = dynamic_cast<BoardArea*>(object))
        return new BoardAccessible(area);
    if (auto* action = qobject_cast<QAction*>(object);
        action && action->objectName() == EntryOf(Control::mnuPlatz).Name)
        for (QObject* owner : action->associatedObjects())
            if (auto* bar = qobject_cast<QMenuBar*>(owner))
                return new SpacerAccessible(action, bar);
    return nullptr;
}

} // namespace

BoardArea::BoardArea(MainWindow& window) : QWidget(&window), window_(window)
{
    static const bool factoryInstalled = (QAccessible::installFactory(AccessibleFactory), true);
    (void)factoryInstalled;
    setObjectName("imgSpielfeld");
    setMouseTracking(true);
    // The board holds the focus, so a screen reader has it to read; keys go to the window's key handler
    // either way.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QRect BoardArea::BoardRect() const
{
    // A scaled board's image has the screen's own pixels: on a dense screen it covers fewer of ours.
    const BoardRenderer& renderer = window_.Renderer();
    return {window_.BoardImagePos(),
            (QSizeF(renderer.Image().size()) / renderer.DevicePixelRatio()).toSize()};
}

bool BoardArea::SquareAt(QPoint point, int& col, int& row) const
{
    const QRect board = BoardRect();
    if (!board.contains(point))
        return false;
    const QPointF inImage = QPointF(point - board.topLeft()) * window_.Renderer().DevicePixelRatio();
    return window_.Renderer().SquareAt(inImage.toPoint(), col, row);
}

bool BoardArea::MouseOverBoard() const
{
    if (!underMouse())
        return false;
    int col = 0, row = 0;
    return SquareAt(mapFromGlobal(QCursor::pos()), col, row);
}

QString BoardArea::AccessibleName() const
{
    return window_.BoardSpeechName();
}

QString BoardArea::AccessibleDescription() const
{
    return window_.BoardSpeechDescription();
}

QString BoardArea::AccessibleHelp() const
{
    return QString::fromStdString(window_.TextTable().LoadText(838));
}

void BoardArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    window_.ShowPusherSquare();
}

void BoardArea::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    const bool maximized = window_.Maximized();
    if (maximized) {
        window_.Renderer().PaintFormBackground(p, 0, width(), height());
    } else {
        p.fillRect(rect(), palette().window());
    }
    const QImage& image = window_.Renderer().Image();
    const qreal ratio = window_.Renderer().DevicePixelRatio();
    const QRectF target(BoardRect().topLeft(), QSizeF(image.size()) / ratio);
    p.drawImage(target, image);
    if (window_.GameState().Paused) {
        // The board is hidden; say why, and how to get it back.
        QFont font = p.font();
        font.setPointSizeF(font.pointSizeF() * 1.6);
        font.setBold(true);
        p.setFont(font);
        const QString text = QString::fromStdString(window_.LoadText(888));
        const QRect box = p.fontMetrics()
                              .boundingRect(target.toRect(), Qt::AlignCenter | Qt::TextWordWrap, text)
                              .adjusted(-16, -10, 16, 10);
        p.fillRect(box, QColor(255, 255, 255, 220));
        p.setPen(QColor(0x20, 0x20, 0x20));
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.drawText(target.toRect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    const QRect cursor = window_.EditCursorRect();
    if (!cursor.isNull()) {
        // The editing cursor: an inverted ring round the square.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 5));
        p.setBrush(Qt::NoBrush);
        const QRectF ring(QPointF(cursor.topLeft()) / ratio, QSizeF(cursor.size()) / ratio);
        p.drawRect(ring.translated(target.topLeft()).adjusted(3, 3, -3, -3));
    }
}

static MouseButton ButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Left;
    }
}

void BoardArea::wheelEvent(QWheelEvent* event)
{
    // Ctrl and the wheel show a big board larger or smaller.
    const int delta = event->angleDelta().y();
    if ((event->modifiers() & Qt::ControlModifier) && delta != 0 && !window_.GameState().Shape.Classic()) {
        window_.ZoomBoard(delta > 0 ? 1 : -1);
        event->accept();
        return;
    }
    QWidget::wheelEvent(event);
}

void BoardArea::mousePressEvent(QMouseEvent* event)
{
    Game& game = window_.GameState();
    int col = 0, row = 0;
    if (!SquareAt(event->position().toPoint(), col, row)) {
        // A click beside the board.
        if (!game.Paused)
            RefreshMenuState(game);
        return;
    }
    if (game.EditMode) {
        EditorMouseDown(game, col, row,
                        ButtonOf(event->button()) == MouseButton::Right    ? EditorButton::Right
                        : ButtonOf(event->button()) == MouseButton::Middle ? EditorButton::Middle
                                                                           : EditorButton::Left);
        if (event->button() == Qt::RightButton) {
            RefreshPopupMenu(game);
            window_.Commands().Popup()->popup(event->globalPosition().toPoint());
        }
        window_.CommandsChanged();
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool openMenu = BoardMouseDown(game, col, row, ButtonOf(event->button()), shift, ctrl);
    if (openMenu && event->button() == Qt::RightButton) {
        RefreshPopupMenu(game);
        game.RightButtonHeld = 0;
        window_.Commands().Popup()->popup(event->globalPosition().toPoint());
    }
}

void BoardArea::mouseReleaseEvent(QMouseEvent* event)
{
    Game& game = window_.GameState();
    if (game.EditMode) {
        EditorMouseUp(game);
        window_.CommandsChanged();
        return;
    }
    int col = 0, row = 0;
    if (SquareAt(event->position().toPoint(), col, row))
        BoardMouseMove(game, col, row, window_.KeyCursor());
    BoardMouseUp(game, ButtonOf(event->button()));
}

void BoardArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The client area got its final size: place the board, tool bar and status row for it.
    QTimer::singleShot(0, &window_, [this] { window_.RelayOut(); });
}

void BoardArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (point == lastMove_)
        return;
    lastMove_ = point;
    int col = 0, row = 0;
    if (!SquareAt(point, col, row)) {
        window_.ShowPusherSquare();
        return;
    }
    if (window_.GameState().EditMode)
        EditorMouseMove(window_.GameState(), col, row);
    else
        BoardMouseMove(window_.GameState(), col, row, window_.KeyCursor());
}

} // namespace quaderon
