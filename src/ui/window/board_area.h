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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MainWindow& window_;
    QPoint lastMove_{-1, -1};
};

} // namespace quaderon
