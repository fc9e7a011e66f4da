#include "view/board_renderer.h"

#include "core/board_preparation.h"
#include "core/game.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace quaderon {

namespace {

QColor FromColorRef(std::uint32_t value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

struct MarkerGeometry {
    int Width, Height, OffsetX, OffsetY;
};

MarkerGeometry MarkerFor(int sizeMode, ScreenClass screen)
{
    const bool big = sizeMode == 0;
    if (screen == ScreenClass::Small)
        return big ? MarkerGeometry{5, 5, 5, 3} : MarkerGeometry{6, 7, 11, 6};
    return big ? MarkerGeometry{6, 7, 7, 4} : MarkerGeometry{11, 11, 12, 7};
}

constexpr int TagMargin = 3;

} // namespace

BoardRenderer::BoardRenderer(const Game& game, ScreenClass screen)
    : game_(game), screen_(screen), image_(BoardImageSize(screen), QImage::Format_RGB32)
{
    image_.fill(Qt::black);
    backgroundCopy_ = image_;
    UpdateBoardGeometry();
}

QSize BoardRenderer::BoardImageSize(ScreenClass screen)
{
    return screen == ScreenClass::Small ? QSize(19 * 31, 17 * 23) : QSize(19 * 39, 17 * 29);
}

BoardGeometry BoardRenderer::GeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight)
{
    BoardGeometry g;
    const bool big = sizeMode == 0;
    const bool small = screen == ScreenClass::Small;
    g.Columns = big ? 33 : 19;
    g.Rows = big ? 25 : 17;
    g.W = big ? (small ? 17 : 22) : (small ? 31 : 39);
    g.H = big ? (small ? 13 : 17) : (small ? 23 : 29);
    g.SheetY = big ? 174 : 0;
    g.SheetX = small ? 0 : 2 * (big ? 17 : 31);
    const QSize image = BoardImageSize(screen);
    g.PlainX = (image.width() - g.Columns * g.W) / 2;
    g.PlainY = (image.height() - g.Rows * g.H) / 2;
    g.CentredX = g.PlainX + (oddWidth ? 0 : g.W / 2);
    g.CentredY = g.PlainY + (oddHeight ? 0 : g.H / 2);
    return g;
}

void BoardRenderer::SetTileSheet(const QImage& sheet)
{
    sheet_ = sheet.convertToFormat(QImage::Format_RGB32);
}

void BoardRenderer::SetBackground(const QImage& picture, bool custom)
{
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    customBackground_ = custom;
}

int BoardRenderer::OriginX() const
{
    return game_.UsePlainOrigin ? geometry_.PlainX : geometry_.CentredX;
}
int BoardRenderer::OriginY() const
{
    return game_.UsePlainOrigin ? geometry_.PlainY : geometry_.CentredY;
}

QRect BoardRenderer::SquareRect(int col, int row) const
{
    return {OriginX() + geometry_.W * col, OriginY() + geometry_.H * row, geometry_.W, geometry_.H};
}

bool BoardRenderer::SquareAt(QPoint point, int& col, int& row) const
{
    const int dx = point.x() - OriginX(), dy = point.y() - OriginY();
    if (dx < 0 || dy < 0)
        return false;
    col = dx / geometry_.W;
    row = dy / geometry_.H;
    return col < BoardCols && row < BoardRows;
}

void BoardRenderer::UpdateBoardGeometry()
{
    geometry_ = GeometryFor(game_.SizeMode, screen_, game_.OddWidth != 0, game_.OddHeight != 0);
}

bool BoardRenderer::FloorTransparent() const
{
    return game_.Commands.Checked("mnuWegTransp") && !game_.EditMode;
}

bool BoardRenderer::WallsTransparent() const
{
    return game_.Commands.Checked("mnuWandTransparent") && !game_.EditMode;
}

QRect BoardRenderer::CellTile(int code) const
{
    return {geometry_.SheetX, geometry_.SheetY + geometry_.H * code, geometry_.W, geometry_.H};
}

QRect BoardRenderer::WallTile() const
{
    const int style = game_.EditMode ? 3 : game_.WallStyle;
    return {geometry_.SheetX + geometry_.W, geometry_.SheetY + geometry_.H * style, geometry_.W, geometry_.H};
}

void BoardRenderer::Changed(const QRect& rect)
{
    if (changed_)
        changed_(rect);
}

void BoardRenderer::CopyTile(const QRect& source, int col, int row, bool inverted)
{
    const QRect target = SquareRect(col, row);
    QPainter p(&image_);
    if (inverted)
        p.setCompositionMode(QPainter::RasterOp_NotSource);
    p.drawImage(target.topLeft(), sheet_, source);
    p.end();
    Changed(target);
}

void BoardRenderer::UnderlayInto(QImage& work, int col, int row, bool goal)
{
    QPainter p(&work);
    if (goal || !FloorTransparent())
        p.drawImage(0, 0, sheet_, CellTile(goal ? cell::Goal : cell::Floor).x(),
                    CellTile(goal ? cell::Goal : cell::Floor).y(), geometry_.W, geometry_.H);
    else
        p.drawImage(QPoint(0, 0), backgroundCopy_, SquareRect(col, row));
}

void BoardRenderer::Compose(QImage& work, const QRect& mask, const QRect& sprite) const
{
    QPainter p(&work);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(0, 0), sheet_, mask);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(QPoint(0, 0), sheet_, sprite);
}

QFont BoardRenderer::TagFont() const
{
    QFont font(QString::fromStdString(game_.TagFontName));
    font.setPointSize(game_.TagFontSize);
    font.setBold((game_.TagFontStyle & 1) != 0);
    font.setItalic((game_.TagFontStyle & 2) != 0);
    return font;
}

void BoardRenderer::WriteTag(QPainter& painter, int x, int y, int number, std::uint32_t background,
                             bool alignBottomRight, int cellW, int cellH) const
{
    const QString text = QString::number(number);
    painter.setFont(TagFont());
    const QFontMetrics metrics(painter.font());
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    if (alignBottomRight) {
        x += cellW - size.width() - TagMargin;
        y += cellH - size.height() - TagMargin;
    } else {
        x += TagMargin;
        y += TagMargin;
    }
    const QRect box(QPoint(x, y), size);
    painter.fillRect(box, FromColorRef(background));
    painter.setPen(FromColorRef(game_.TagColorFont));
    painter.drawText(box, Qt::AlignCenter, text);
}

void BoardRenderer::DrawBoard()
{
    if (game_.BoardPrepared)
        TileBoardBackground();
    const bool showDead = DeadSquaresShown();
    for (int col = 0; col <= game_.MaxCol; ++col)
        for (int row = 0; row <= game_.MaxRow; ++row) {
            const auto code = game_.Board[Idx(col, row)];
            if (code == cell::Pusher || code == cell::PusherOnGoal) {
                DrawPusher(col, row);
            } else if (code <= cell::BoxOnGoal) {
                if (!(code == cell::Floor && FloorTransparent())) {
                    if (code & cell::BoxBit)
                        DrawBox(col, row);
                    else
                        CopyTile(CellTile(code), col, row);
                }
                if (code == cell::Floor && showDead)
                    DrawDeadMark(col, row);
                if (game_.TagsActive) {
                    DrawBoxTag(col, row);
                    DrawGoalTag(col, row);
                }
            } else if (code < cell::Outer) {
                if (!WallsTransparent())
                    CopyTile(WallTile(), col, row, game_.EditMode != 0);
            }
        }
    if (game_.SelectedBox.Active)
        DrawSelectionMarker();
    Changed(image_.rect());
}

void BoardRenderer::DrawSquare(int col, int row)
{
    if (!InArray(col, row))
        return;
    const auto code = game_.Board[Idx(col, row)];
    if (code & cell::BoxBit && code < cell::Wall) {
        DrawBox(col, row);
    } else if (code != cell::Floor || !FloorTransparent()) {
        if (code <= cell::PusherOnGoal)
            CopyTile(CellTile(code & cell::GoalBit), col, row);
    } else {
        const QRect target = SquareRect(col, row);
        QPainter p(&image_);
        p.drawImage(target.topLeft(), backgroundCopy_, target);
        p.end();
        Changed(target);
    }
    if (code == cell::Floor && DeadSquaresShown())
        DrawDeadMark(col, row);
    if (game_.TagsActive) {
        DrawBoxTag(col, row);
        DrawGoalTag(col, row);
    }
}

bool BoardRenderer::DeadSquaresShown() const
{
    return !game_.EditMode && game_.Commands.Checked("mnuDeadSquares");
}

void BoardRenderer::DrawDeadMark(int col, int row)
{
    if (!InArray(col, row) || !game_.DeadSquareMap[Idx(col, row)])
        return;
    // A faint dot: it tells without shouting.
    const QRect target = SquareRect(col, row);
    const int size = std::max(4, std::min(target.width(), target.height()) / 3);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 30, 30, 80));
    p.drawEllipse(QRect(target.center().x() - size / 2 + 1, target.center().y() - size / 2 + 1, size, size));
    p.end();
    Changed(target);
}

void BoardRenderer::DrawBox(int col, int row)
{
    if (!InArray(col, row))
        return;
    int k = -1;
    switch (geometry_.W) {
    case 39: k = 0; break;
    case 31: k = 1; break;
    case 22: k = 2; break;
    case 17: k = 3; break;
    default: return;
    }
    QImage work(geometry_.W, geometry_.H, QImage::Format_RGB32);
    UnderlayInto(work, col, row, (game_.Board[Idx(col, row)] & cell::GoalBit) != 0);
    Compose(work, QRect(156, 174 + 29 * k, geometry_.W, geometry_.H),
            QRect(195, 174 + 29 * k, geometry_.W, geometry_.H));
    const QRect target = SquareRect(col, row);
    QPainter p(&image_);
    p.drawImage(target.topLeft(), work);
    p.end();
    Changed(target);
}

void BoardRenderer::DrawPusher(int col, int row)
{
    if (game_.OrientationChanging || game_.HoldBoardRefresh || !InArray(col, row))
        return;
    const auto code = game_.Board[Idx(col, row)];
    const bool onGoal = (code & cell::GoalBit) != 0;
    QImage work(geometry_.W, geometry_.H, QImage::Format_RGB32);
    UnderlayInto(work, col, row, onGoal);
    const int goalTag = game_.GoalTags[Idx(col, row)];
    const bool big = game_.SizeMode == 0;
    const int smallW = big ? 17 : 31, largeW = big ? 22 : 39;
    const int maskX = 2 * (smallW + largeW) + geometry_.SheetX;
    const int frameY = geometry_.SheetY + geometry_.H * std::clamp(game_.PusherFrame, 0, 5);
    Compose(work, QRect(maskX, frameY, geometry_.W, geometry_.H),
            QRect(maskX + geometry_.W, frameY, geometry_.W, geometry_.H));
    if (game_.TagsActive && goalTag > 0) {
        QPainter p(&work);
        WriteTag(p, 0, 0, goalTag, game_.TagColorTarget, true, geometry_.W, geometry_.H);
    }
    const QRect target = SquareRect(col, row);
    QPainter p(&image_);
    p.drawImage(target.topLeft(), work);
    p.end();
    Changed(target);
    if (game_.SelectedBox.Active)
        DrawSelectionMarker();
}

void BoardRenderer::DrawBoxTag(int col, int row)
{
    if (!InArray(col, row))
        return;
    const int number = game_.BoxTags[Idx(col, row)];
    if (number == 0 || !(game_.Board[Idx(col, row)] & cell::BoxBit) ||
        game_.Board[Idx(col, row)] >= cell::Wall)
        return;
    const QRect square = SquareRect(col, row);
    QPainter p(&image_);
    WriteTag(p, square.x(), square.y(), number, game_.TagColorBox, false, geometry_.W, geometry_.H);
    p.end();
    Changed(square);
    if (game_.SelectedBox.Active)
        DrawSelectionMarker();
}

void BoardRenderer::DrawGoalTag(int col, int row)
{
    if (!InArray(col, row))
        return;
    const int number = game_.GoalTags[Idx(col, row)];
    if (number == 0 || game_.Board[Idx(col, row)] >= cell::Wall)
        return;
    const QRect square = SquareRect(col, row);
    QPainter p(&image_);
    WriteTag(p, square.x(), square.y(), number, game_.TagColorTarget, true, geometry_.W, geometry_.H);
    p.end();
    Changed(square);
}

QRect BoardRenderer::MarkerRect() const
{
    const MarkerGeometry m = MarkerFor(game_.SizeMode, screen_);
    const QRect square = SquareRect(game_.SelectedBox.Col, game_.SelectedBox.Row);
    return {square.x() + m.OffsetX, square.y() + m.OffsetY, m.Width, m.Height};
}

void BoardRenderer::DrawSelectionMarker()
{
    const int col = game_.SelectedBox.Col, row = game_.SelectedBox.Row;
    if (!InArray(col, row) || !(game_.Board[Idx(col, row)] & cell::BoxBit) ||
        game_.Board[Idx(col, row)] >= cell::Wall)
        return;
    const QRect target = MarkerRect();
    QPainter p(&image_);
    p.drawImage(target.topLeft(), sheet_,
                QRect(sheet_.width() - 20, sheet_.height() - 20, target.width(), target.height()));
    p.end();
    Changed(target);
}

void BoardRenderer::EraseSelectionMarker()
{
    const int col = game_.SelectedBox.Col, row = game_.SelectedBox.Row;
    if (!InArray(col, row) || !(game_.Board[Idx(col, row)] & cell::BoxBit) ||
        game_.Board[Idx(col, row)] >= cell::Wall)
        return;
    const MarkerGeometry m = MarkerFor(game_.SizeMode, screen_);
    const QRect tile = CellTile(cell::BoxOnGoal);
    const QRect target = MarkerRect();
    QPainter p(&image_);
    p.drawImage(target.topLeft(), sheet_,
                QRect(tile.x() + m.OffsetX, tile.y() + m.OffsetY, m.Width, m.Height));
    p.end();
    Changed(target);
}

void BoardRenderer::DrawInitialSquare(int col, int row)
{
    if (!InArray(col, row))
        return;
    const auto code = game_.SourceBoard[Idx(col, row)];
    if (code <= cell::PusherOnGoal)
        CopyTile(CellTile(code), col, row);
}

void BoardRenderer::DrawWall(int col, int row)
{
    if (InArray(col, row))
        CopyTile(WallTile(), col, row, game_.EditMode != 0);
}

void BoardRenderer::TileBoardBackground()
{
    if (background_.isNull())
        return;
    const int tileW = customBackground_ ? background_.width() : 120;
    const int tileH = std::max(1, background_.height());
    QPainter p(&image_);
    const int right = std::max(alignment_.WindowWidth, image_.width()) + 180;
    const int bottom = std::max(alignment_.WindowHeight, image_.height());
    for (int y = alignment_.StartY; y < bottom; y += tileH) {
        const int rowNumber = (y - alignment_.StartY) / tileH;
        const int shift = customBackground_ ? 0 : 60 * (rowNumber % 4);
        int x0 = alignment_.StartX - shift;
        while (x0 > 0)
            x0 -= tileW;
        for (int x = x0; x < right; x += tileW)
            if (x + tileW > 0 && y + tileH > 0 && x < image_.width() && y < image_.height())
                p.drawImage(x, y, background_);
    }
    p.end();
    backgroundCopy_ = image_;
    Changed(image_.rect());
}

void BoardRenderer::PaintFormBackground(QPainter& painter, int x0, int width, int height) const
{
    if (background_.isNull())
        return;
    const int tileW = customBackground_ ? background_.width() : 120;
    const int tileH = std::max(1, background_.height());
    for (int y = 0; y <= height + tileH; y += tileH) {
        const int shift = customBackground_ ? 0 : 60 * ((y / tileH) % 4);
        for (int x = x0 - shift; x <= width + 2 * tileW; x += tileW)
            painter.drawImage(x, y, background_);
    }
}

} // namespace quaderon
