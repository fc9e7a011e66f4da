#include "view/board_view.h"

#include "core/game.h"

#include <QPainter>

namespace quaderon {

BoardView::BoardView(const Game& game, QWidget* parent) : QWidget(parent), game_(game)
{
    setFocusPolicy(Qt::NoFocus);
}

QImage BoardView::Render(const Game& game)
{
    const int s = SquareSize;
    QImage image((game.MaxCol + 1) * s, (game.MaxRow + 1) * s, QImage::Format_RGB32);
    image.fill(QColor(40, 40, 48));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int r = 0; r <= game.MaxRow; ++r)
        for (int c = 0; c <= game.MaxCol; ++c) {
            const auto code = game.Board[Idx(c, r)];
            const QRect cellRect(c * s, r * s, s, s);
            if (code == cell::Wall) {
                p.fillRect(cellRect, QColor(120, 72, 48));
                continue;
            }
            p.fillRect(cellRect, QColor(214, 204, 180));
            if (code & cell::GoalBit) {
                p.setBrush(QColor(60, 150, 90));
                p.setPen(Qt::NoPen);
                p.drawEllipse(cellRect.center(), s / 5, s / 5);
            }
            if (code & cell::BoxBit) {
                p.setBrush((code & cell::GoalBit) ? QColor(70, 170, 100) : QColor(200, 140, 50));
                p.setPen(QPen(QColor(90, 60, 20), 2));
                p.drawRect(cellRect.adjusted(3, 3, -3, -3));
            }
            if (code & cell::PusherBit) {
                p.setBrush(QColor(40, 90, 200));
                p.setPen(Qt::NoPen);
                p.drawEllipse(cellRect.adjusted(5, 5, -5, -5));
            }
        }
    return image;
}

QSize BoardView::sizeHint() const
{
    return {(game_.MaxCol + 1) * SquareSize, (game_.MaxRow + 1) * SquareSize};
}

void BoardView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render(game_));
}

} // namespace quaderon
