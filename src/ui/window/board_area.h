// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

namespace quaderon {
class MainWindow;

// The main window's client area: the tiled background when maximized, the board image, and the board's
// mouse handling.
class BoardArea : public QWidget {
public:
    explicit BoardArea(MainWindow& window);

    // The board image's rectangle inside this widget.
    QRect BoardRect() const;
    // The square under a point of this widget; false outside the board image or the array.
    bool SquareAt(QPoint point, int& col, int& row) const;
    // Whether the mouse points at a square of the board.
    bool MouseOverBoard() const;

    // What a screen reader reads: the level and what is left, the pusher's square and its surroundings
    // after the latest announcement, and the keys that read more.
    QString AccessibleName() const;
    QString AccessibleDescription() const;
    QString AccessibleHelp() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    MainWindow& window_;
    QPoint lastMove_{-1, -1};
};

} // namespace quaderon
