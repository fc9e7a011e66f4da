#pragma once

#include <QFont>
#include <QImage>
#include <QRect>

#include <functional>

namespace quaderon {
class Game;

enum class ScreenClass { Small, Large };

// Square sizes and origins for the current board.
struct BoardGeometry {
    int W = 39;
    int H = 29;
    int Columns = 19;
    int Rows = 17;
    int PlainX = 0, PlainY = 0;
    int CentredX = 0, CentredY = 0;
    int SheetX = 0, SheetY = 0;
};

// Where the background tiling starts so that the board lines up with the maximized window's tiling.
struct BackgroundAlignment {
    int StartX = 0;
    int StartY = 0;
    int WindowWidth = 0; // the maximized window's client size
    int WindowHeight = 0;
};

// Draws the board from the tile sheet into the board image. Squares are copied as rectangles; the pusher
// and boxes are composed over their underlay with a mask (AND) and a sprite (XOR).
class BoardRenderer {
public:
    BoardRenderer(const Game& game, ScreenClass screen);

    static QSize BoardImageSize(ScreenClass screen);
    static BoardGeometry GeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight);

    void SetTileSheet(const QImage& sheet);
    void SetBackground(const QImage& picture, bool custom);
    void SetAlignment(const BackgroundAlignment& alignment) { alignment_ = alignment; }
    const BackgroundAlignment& Alignment() const { return alignment_; }
    // Called with every rectangle of the board image that changed.
    void SetChangedHandler(std::function<void(const QRect&)> handler) { changed_ = std::move(handler); }

    const QImage& Image() const { return image_; }
    const BoardGeometry& Geometry() const { return geometry_; }
    int OriginX() const;
    int OriginY() const;
    QRect SquareRect(int col, int row) const;
    // The square under a point of the board image; false outside the array.
    bool SquareAt(QPoint point, int& col, int& row) const;

    void UpdateBoardGeometry();
    void DrawBoard();
    void DrawSquare(int col, int row);
    void DrawBox(int col, int row);
    void DrawPusher(int col, int row);
    void DrawBoxTag(int col, int row);
    void DrawGoalTag(int col, int row);
    void DrawSelectionMarker();
    void EraseSelectionMarker();
    void DrawInitialSquare(int col, int row);
    // The wall tile of the square (inverted in the editor).
    void DrawWall(int col, int row);
    void TileBoardBackground();
    // Tiles the background over a window surface, starting at (x0, 0).
    void PaintFormBackground(QPainter& painter, int x0, int width, int height) const;

    QRect MarkerRect() const;

private:
    QRect CellTile(int code) const;
    QRect WallTile() const;
    void CopyTile(const QRect& source, int col, int row, bool inverted = false);
    void UnderlayInto(QImage& work, int col, int row, bool goal);
    void Compose(QImage& work, const QRect& mask, const QRect& sprite) const;
    void WriteTag(QPainter& painter, int x, int y, int number, std::uint32_t background,
                  bool alignBottomRight, int cellW, int cellH) const;
    QFont TagFont() const;
    void Changed(const QRect& rect);
    bool FloorTransparent() const;
    bool WallsTransparent() const;
    bool DeadSquaresShown() const;
    void DrawDeadMark(int col, int row);

    const Game& game_;
    ScreenClass screen_;
    BoardGeometry geometry_;
    QImage image_;
    QImage backgroundCopy_;
    QImage sheet_;
    QImage background_;
    bool customBackground_ = false;
    BackgroundAlignment alignment_;
    std::function<void(const QRect&)> changed_;
};

} // namespace quaderon
