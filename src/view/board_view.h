#pragma once

#include <QImage>
#include <QWidget>

namespace quaderon {
class Game;

// Shows the board of the game. A plain square drawing until the tile-sheet renderer takes over.
class BoardView : public QWidget {
    Q_OBJECT
public:
    explicit BoardView(const Game& game, QWidget* parent = nullptr);

    static constexpr int SquareSize = 30;
    // Draws the usable area of the board into an image of SquareSize squares.
    static QImage Render(const Game& game);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Game& game_;
};

} // namespace quaderon
