// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "view/board_renderer.h"

#include "core/board.h"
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

// Tag colours of the high-contrast set (0x00BBGGRR): black labels that stand out on the orange box and the
// yellow goal, white numbers for boxes and the goals' yellow for goals. Both pairs are far above the 4.5:1
// that text needs.
constexpr std::uint32_t ContrastBoxTag = 0x000000, ContrastBoxNumber = 0xFFFFFF;
constexpr std::uint32_t ContrastGoalTag = 0x000000, ContrastGoalNumber = 0x00D7FF;
// A dead square in the high-contrast set: a red cross, 5:1 against the dark floor.
const QColor ContrastDeadMark(230, 70, 70);

std::size_t SetIndex(TileSet set)
{
    return set == TileSet::Contrast ? 1 : 0;
}

// Where each plain square size keeps its pictures in the plain sheet (multiplied by the sheet's scale in
// the larger ones).
struct SheetColumns {
    int W, H, CellX, WallX, MaskX, Y0, BoxRow;
};
constexpr SheetColumns PlainSets[4] = {
    {39, 29, 62, 101, 202, 0, 0},
    {31, 23, 0, 31, 140, 0, 1},
    {22, 17, 34, 56, 112, 174, 2},
    {17, 13, 0, 17, 78, 174, 3},
};
constexpr int BoxMaskX = 156, BoxSpriteX = 195, BoxGoalSpriteX = 280, BoxY0 = 174, BoxRowPitch = 29;
constexpr int MarkerSize = 20;
constexpr int SheetScales = 3;

const SheetColumns& ColumnsFor(int plainW)
{
    for (const SheetColumns& set : PlainSets)
        if (set.W == plainW)
            return set;
    return PlainSets[0];
}

// Mask (black = opaque) and sprite as one picture with alpha, so that scaling blends edges with the
// sprite's own colours instead of the black around it.
QImage SpriteWithAlpha(const QImage& sheet, const QRect& mask, const QRect& sprite)
{
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const bool opaque = (sheet.pixel(mask.x() + x, mask.y() + y) & 0xFFFFFFu) == 0;
            out.setPixel(x, y, opaque ? (sheet.pixel(sprite.x() + x, sprite.y() + y) | 0xFF000000u) : 0u);
        }
    return out;
}

// Splits a scaled picture with alpha into the AND mask and XOR sprite the composition needs, at half
// coverage, as the artwork itself is split.
void SplitInto(QImage& sheet, const QImage& argb, QPoint maskAt, QPoint spriteAt, bool writeMask)
{
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            const bool opaque = qAlpha(c) >= 128;
            if (writeMask)
                sheet.setPixel(maskAt.x() + x, maskAt.y() + y, opaque ? 0xFF000000u : 0xFFFFFFFFu);
            sheet.setPixel(spriteAt.x() + x, spriteAt.y() + y,
                           opaque ? (qUnpremultiply(c) | 0xFF000000u) : 0xFF000000u);
        }
}

// A board bigger than the classic one: the whole array in the area, at the largest squares of the large
// board's proportions that fit, centred.
// Zoomed in, the squares grow by the factor; a board wider or higher than the area then shows the part from
// (firstCol, firstRow) on.
BoardGeometry BigBoardGeometry(ScreenClass screen, const BoardShape& shape, QSize area, int zoom = 1,
                               int firstCol = 0, int firstRow = 0)
{
    BoardGeometry g;
    const bool small = screen == ScreenClass::Small;
    const int plainW = small ? 17 : 22, plainH = small ? 13 : 17;
    g.Columns = shape.Cols;
    g.Rows = shape.Rows;
    g.W = std::max(4, std::min(area.width() / shape.Cols, area.height() * plainW / (plainH * shape.Rows)));
    g.H = std::max(3, std::min(area.height() / shape.Rows, g.W * plainH / plainW));
    g.W *= zoom;
    g.H *= zoom;
    const auto origin = [](int room, int count, int size, int first) {
        return count * size <= room ? (room - count * size) / 2 : -first * size;
    };
    g.PlainX = g.CentredX = origin(area.width(), g.Columns, g.W, firstCol);
    g.PlainY = g.CentredY = origin(area.height(), g.Rows, g.H, firstRow);
    return g;
}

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

BoardGeometry BoardRenderer::FitGeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight,
                                            QSize area, const BoardShape& shape, int zoom, int firstCol,
                                            int firstRow)
{
    if (!shape.Classic())
        return BigBoardGeometry(screen, shape, area, zoom, firstCol, firstRow);
    BoardGeometry g = GeometryFor(sizeMode, screen, oddWidth, oddHeight, shape);
    const QSize image = BoardImageSize(screen);
    // One factor for both directions, so squares keep their proportions; the plain board image scaled by
    // it fits the area.
    const double scale = std::min(double(std::max(area.width(), 1)) / image.width(),
                                  double(std::max(area.height(), 1)) / image.height());
    g.W = std::max(4, int(g.W * scale));
    g.H = std::max(3, int(g.H * scale));
    g.PlainX = (area.width() - g.Columns * g.W) / 2;
    g.PlainY = (area.height() - g.Rows * g.H) / 2;
    g.CentredX = g.PlainX + (oddWidth ? 0 : g.W / 2);
    g.CentredY = g.PlainY + (oddHeight ? 0 : g.H / 2);
    g.SheetX = 0;
    g.SheetY = 0;
    return g;
}

TileSource BoardRenderer::SourceFor(int w)
{
    // The smallest picture at least as wide as the square: scaling down keeps edges crisp, scaling up
    // blurs them. Beyond the largest, the largest.
    TileSource best{PlainSets[0].W, PlainSets[0].H, SheetScales};
    for (int scale = 1; scale <= SheetScales; ++scale)
        for (const SheetColumns& set : PlainSets) {
            const TileSource candidate{set.W, set.H, scale};
            if (candidate.W() >= w && candidate.W() < best.W())
                best = candidate;
        }
    return best;
}

BoardGeometry BoardRenderer::GeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight,
                                         const BoardShape& shape)
{
    BoardGeometry g;
    const bool big = sizeMode == 0;
    const bool small = screen == ScreenClass::Small;
    if (!shape.Classic())
        return BigBoardGeometry(screen, shape, BoardImageSize(screen));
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

void BoardRenderer::SetTileSheet(const QImage& sheet, int scale, TileSet set)
{
    if (scale < 1 || scale > SheetScales)
        return;
    sheets_[SetIndex(set)][scale - 1] = sheet.convertToFormat(QImage::Format_RGB32);
    if (set != shown_)
        return;
    if (scale == 1)
        sheet_ = sheets_[SetIndex(set)][0];
    if (Scaled())
        BuildScaledSheet();
}

void BoardRenderer::SetLargerSheetSource(std::function<QImage(int)> load, TileSet set)
{
    loadSheet_[SetIndex(set)] = std::move(load);
}

const QImage& BoardRenderer::SheetOf(TileSet set, int scale)
{
    QImage& sheet = sheets_[SetIndex(set)][scale - 1];
    if (sheet.isNull() && loadSheet_[SetIndex(set)])
        sheet = loadSheet_[SetIndex(set)](scale).convertToFormat(QImage::Format_RGB32);
    return sheet;
}

void BoardRenderer::FollowTileSet()
{
    const TileSet wanted = game_.Prefs.HighContrast ? TileSet::Contrast : TileSet::Normal;
    if (wanted == shown_ || SheetOf(wanted, 1).isNull())
        return;
    shown_ = wanted;
    sheet_ = SheetOf(wanted, 1);
    if (Scaled())
        BuildScaledSheet();
}

void BoardRenderer::SetBackground(const QImage& picture, bool custom)
{
    background_ = picture.convertToFormat(QImage::Format_RGB32);
    customBackground_ = custom;
    scaledBackground_ = background_;
    if (Fitted() && fitRatio_ != 1.0 && !background_.isNull())
        scaledBackground_ = background_.scaled((QSizeF(background_.size()) * fitRatio_).toSize(),
                                               Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BoardRenderer::SetFitArea(QSize devicePixels, qreal devicePixelRatio)
{
    fitArea_ = devicePixels.isEmpty() ? QSize() : devicePixels;
    fitRatio_ = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    SetBackground(background_, customBackground_);
    UpdateBoardGeometry();
}

void BoardRenderer::BuildScaledSheet()
{
    const int w = geometry_.W, h = geometry_.H;
    const TileSource source = SourceFor(w);
    int scale = source.Scale;
    while (scale > 1 && SheetOf(shown_, scale).isNull())
        --scale;
    const QImage& from = SheetOf(shown_, scale);
    if (from.isNull())
        return;
    const SheetColumns& set = ColumnsFor(source.PlainW);
    const int sw = set.W * scale, sh = set.H * scale;
    scaledSheet_ = QImage(5 * w, 6 * h, QImage::Format_RGB32);
    scaledSheet_.fill(Qt::black);
    const auto scaled = [w, h](const QImage& image) {
        return image.size() == QSize(w, h)
                   ? image
                   : image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    QPainter p(&scaledSheet_);
    for (int r = 0; r < 6; ++r) {
        const int y = (set.Y0 + set.H * r) * scale;
        p.drawImage(0, h * r, scaled(from.copy(set.CellX * scale, y, sw, sh)));
        p.drawImage(w, h * r, scaled(from.copy(set.WallX * scale, y, sw, sh)));
    }
    p.end();
    for (int f = 0; f < 6; ++f) {
        const QRect mask(set.MaskX * scale, (set.Y0 + set.H * f) * scale, sw, sh);
        SplitInto(scaledSheet_, scaled(SpriteWithAlpha(from, mask, mask.translated(sw, 0))), {2 * w, h * f},
                  {3 * w, h * f}, true);
    }
    const QRect boxMask(BoxMaskX * scale, (BoxY0 + BoxRowPitch * set.BoxRow) * scale, sw, sh);
    SplitInto(scaledSheet_,
              scaled(SpriteWithAlpha(from, boxMask, boxMask.translated((BoxSpriteX - BoxMaskX) * scale, 0))),
              {4 * w, 0}, {4 * w, h}, true);
    SplitInto(
        scaledSheet_,
        scaled(SpriteWithAlpha(from, boxMask, boxMask.translated((BoxGoalSpriteX - BoxMaskX) * scale, 0))),
        {4 * w, 0}, {4 * w, 2 * h}, false);
    // The marker keeps its size relative to the square.
    const int marker = std::max(1, int(std::lround(MarkerSize * TileScale())));
    const QImage markerPicture =
        from.copy(from.width() - MarkerSize * scale, from.height() - MarkerSize * scale, MarkerSize * scale,
                  MarkerSize * scale)
            .scaled(marker, marker, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter m(&scaledSheet_);
    m.drawImage(QPoint(4 * w, 3 * h), markerPicture, QRect(0, 0, std::min(w, marker), std::min(h, marker)));
    m.end();
    // Whole-square tiles of box and pusher, composed from the scaled sprites as the board composes them:
    // a box over an opaque underlay is then one copy, which keeps big boards fast.
    const auto composed = [this, w, h](int underlay, QRect mask, QRect sprite) {
        QImage work = scaledSheet_.copy(0, underlay * h, w, h);
        Compose(work, mask, sprite);
        return work;
    };
    const QRect pusher = PusherMask(3);
    const QImage cells[4] = {composed(cell::Floor, BoxMask(), BoxSprite(false)),
                             composed(cell::Goal, BoxMask(), BoxSprite(true)),
                             composed(cell::Floor, pusher, pusher.translated(w, 0)),
                             composed(cell::Goal, pusher, pusher.translated(w, 0))};
    QPainter c(&scaledSheet_);
    for (int r = 0; r < 4; ++r)
        c.drawImage(0, (r + 2) * h, cells[r]);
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
    return game_.InArray(col, row);
}

void BoardRenderer::UpdateBoardGeometry()
{
    FollowTileSet();
    const bool oddWidth = game_.OddWidth != 0, oddHeight = game_.OddHeight != 0;
    plain_ = GeometryFor(game_.SizeMode, screen_, oddWidth, oddHeight);
    plainSquareW_ = plain_.W;
    if (!game_.Shape.Classic())
        plain_ = GeometryFor(game_.SizeMode, screen_, oddWidth, oddHeight, game_.Shape);
    const BoardGeometry before = geometry_;
    const QSize imageSize = Fitted() ? fitArea_ : BoardImageSize(screen_);
    if (!(shownShape_ == game_.Shape)) {
        // Another board starts at its whole size.
        shownShape_ = game_.Shape;
        zoom_ = 1;
        firstCol_ = firstRow_ = 0;
    }
    geometry_ = Fitted() ? FitGeometryFor(game_.SizeMode, screen_, oddWidth, oddHeight, fitArea_, game_.Shape,
                                          zoom_, firstCol_, firstRow_)
                         : plain_;
    if (image_.size() != imageSize) {
        image_ = QImage(imageSize, QImage::Format_RGB32);
        image_.fill(Qt::black);
        backgroundCopy_ = image_;
        backgroundStale_ = true;
    }
    if (Scaled() && (scaledSheet_.isNull() || before.W != geometry_.W || before.H != geometry_.H ||
                     before.Columns != geometry_.Columns))
        BuildScaledSheet();
}

bool BoardRenderer::SetZoom(int zoom)
{
    zoom = std::clamp(zoom, 1, MaxZoom);
    if (game_.Shape.Classic() || !Fitted() || zoom == zoom_)
        return false;
    zoom_ = zoom;
    firstCol_ = firstRow_ = 0;
    backgroundStale_ = true; // the squares moved over the background
    UpdateBoardGeometry();
    FollowSquare(game_.PusherCol, game_.PusherRow);
    return true;
}

bool BoardRenderer::FollowSquare(int col, int row)
{
    if (zoom_ == 1)
        return false;
    // Keeps the square a few squares inside the shown part; when it comes closer to an edge, the part
    // moves so that the square is in its middle.
    const auto first = [](int at, int first, int shown, int count) {
        if (count <= shown)
            return 0;
        const int margin = std::min(3, shown / 4);
        if (at >= first + margin && at < first + shown - margin)
            return first;
        return std::clamp(at - shown / 2, 0, count - shown);
    };
    const int shownCols = std::max(1, fitArea_.width() / geometry_.W);
    const int shownRows = std::max(1, fitArea_.height() / geometry_.H);
    const int col0 = first(col, firstCol_, shownCols, geometry_.Columns);
    const int row0 = first(row, firstRow_, shownRows, geometry_.Rows);
    if (col0 == firstCol_ && row0 == firstRow_)
        return false;
    firstCol_ = col0;
    firstRow_ = row0;
    backgroundStale_ = true;
    UpdateBoardGeometry();
    return true;
}

bool BoardRenderer::Scaled() const
{
    return Fitted() || !game_.Shape.Classic();
}

bool BoardRenderer::FloorTransparent() const
{
    return game_.Prefs.TransparentFloor && !game_.EditMode;
}

bool BoardRenderer::WallsTransparent() const
{
    return game_.Prefs.TransparentWalls && !game_.EditMode;
}

bool BoardRenderer::InvertWalls() const
{
    return game_.EditMode != 0 && !Contrast();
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

// The scaled sheet holds one square size in columns: cells, walls, pusher masks, pusher sprites, and
// box mask, box sprite, placed box sprite and marker in the fifth.
QRect BoardRenderer::PusherMask(int frame) const
{
    const int y = geometry_.SheetY + geometry_.H * std::clamp(frame, 0, 5);
    if (Scaled())
        return {2 * geometry_.W, y, geometry_.W, geometry_.H};
    const bool big = game_.SizeMode == 0;
    const int smallW = big ? 17 : 31, largeW = big ? 22 : 39;
    return {2 * (smallW + largeW) + geometry_.SheetX, y, geometry_.W, geometry_.H};
}

QRect BoardRenderer::BoxMask() const
{
    if (Scaled())
        return {4 * geometry_.W, 0, geometry_.W, geometry_.H};
    return {BoxMaskX, BoxY0 + BoxRowPitch * ColumnsFor(geometry_.W).BoxRow, geometry_.W, geometry_.H};
}

QRect BoardRenderer::BoxSprite(bool onGoal) const
{
    if (Scaled())
        return {4 * geometry_.W, (onGoal ? 2 : 1) * geometry_.H, geometry_.W, geometry_.H};
    return BoxMask().translated((onGoal ? BoxGoalSpriteX : BoxSpriteX) - BoxMaskX, 0);
}

QRect BoardRenderer::MarkerSource(QSize size) const
{
    if (Scaled())
        return {QPoint(4 * geometry_.W, 3 * geometry_.H), size};
    return {QPoint(sheet_.width() - MarkerSize, sheet_.height() - MarkerSize), size};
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
    p.drawImage(target.topLeft(), Tiles(), source);
    p.end();
    Changed(target);
}

void BoardRenderer::UnderlayInto(QImage& work, int col, int row, bool goal)
{
    QPainter p(&work);
    if (goal || !FloorTransparent())
        p.drawImage(QPoint(0, 0), Tiles(), CellTile(goal ? cell::Goal : cell::Floor));
    else
        p.drawImage(QPoint(0, 0), backgroundCopy_, SquareRect(col, row));
}

void BoardRenderer::Compose(QImage& work, const QRect& mask, const QRect& sprite) const
{
    QPainter p(&work);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.drawImage(QPoint(0, 0), Tiles(), mask);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawImage(QPoint(0, 0), Tiles(), sprite);
}

QFont BoardRenderer::TagFont() const
{
    QFont font(QString::fromStdString(tags_.FontName));
    if (Scaled())
        font.setPointSizeF(tags_.FontSize * TileScale());
    else
        font.setPointSize(tags_.FontSize);
    font.setBold((tags_.FontStyle & 1) != 0 || Contrast());
    font.setItalic((tags_.FontStyle & 2) != 0);
    return font;
}

void BoardRenderer::WriteTag(QPainter& painter, int x, int y, int number, bool goalTag, int cellW,
                             int cellH) const
{
    // The player's colours, except in the high-contrast set, whose own pairs always read.
    const std::uint32_t background = Contrast() ? (goalTag ? ContrastGoalTag : ContrastBoxTag)
                                     : goalTag  ? tags_.TargetColor
                                                : tags_.BoxColor;
    const std::uint32_t numberColour =
        Contrast() ? (goalTag ? ContrastGoalNumber : ContrastBoxNumber) : tags_.NumberColor;
    const QString text = QString::number(number);
    painter.setFont(TagFont());
    const QFontMetrics metrics(painter.font());
    const QSize size(metrics.horizontalAdvance(text), metrics.height());
    const int margin = Scaled() ? std::max(1, int(std::lround(TagMargin * TileScale()))) : TagMargin;
    if (goalTag) {
        x += cellW - size.width() - margin;
        y += cellH - size.height() - margin;
    } else {
        x += margin;
        y += margin;
    }
    const QRect box(QPoint(x, y), size);
    painter.fillRect(box, FromColorRef(background));
    painter.setPen(FromColorRef(numberColour));
    painter.drawText(box, Qt::AlignCenter, text);
}

void BoardRenderer::DrawBoard()
{
    FollowTileSet();
    // A repaint keeps the background already in the image, unless the image is new.
    if (game_.BoardPrepared || backgroundStale_)
        TileBoardBackground();
    const bool showDead = DeadSquaresShown();
    const QRect shown = image_.rect();
    for (int col = 0; col <= game_.MaxCol; ++col)
        for (int row = 0; row <= game_.MaxRow; ++row) {
            if (zoom_ > 1 && !SquareRect(col, row).intersects(shown))
                continue; // a zoomed big board draws the part in view
            const auto code = game_.Board[game_.Idx(col, row)];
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
                    CopyTile(WallTile(), col, row, InvertWalls());
            }
        }
    if (game_.SelectedBox.Active)
        DrawSelectionMarker();
    Changed(image_.rect());
}

void BoardRenderer::DrawSquare(int col, int row)
{
    if (!game_.InArray(col, row))
        return;
    const auto code = game_.Board[game_.Idx(col, row)];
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
    return !game_.EditMode && game_.Prefs.DeadSquares;
}

void BoardRenderer::DrawDeadMark(int col, int row)
{
    if (!game_.InArray(col, row) || !game_.DeadSquareMap[game_.Idx(col, row)])
        return;
    const QRect target = SquareRect(col, row);
    if (Contrast()) {
        // On the dark floor a faint dot would vanish: a bold cross in flat pixels.
        const int size = std::max(5, std::min(target.width(), target.height()) * 2 / 5) | 1;
        const int stroke = std::max(2, (size + 2) / 4);
        const QPoint corner(target.center().x() - size / 2, target.center().y() - size / 2);
        QPainter p(&image_);
        p.setPen(QPen(ContrastDeadMark, stroke, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(corner, corner + QPoint(size - 1, size - 1));
        p.drawLine(corner + QPoint(size - 1, 0), corner + QPoint(0, size - 1));
        p.end();
        Changed(target);
        return;
    }
    // A faint dot: it tells without shouting.
    const int size = std::max(4, std::min(target.width(), target.height()) / 3);
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 30, 30, 80));
    p.drawEllipse(QRect(target.center().x() - size / 2 + 1, target.center().y() - size / 2 + 1, size, size));
    p.end();
    Changed(target);
}

bool BoardRenderer::BoxPlaced(int col, int row) const
{
    // In a numbered level a box looks placed only on the goal of its own number; on another goal it is
    // still in the way, and its number and the goal's say so.
    const std::size_t i = game_.Idx(col, row);
    if (!(game_.Board[i] & cell::GoalBit))
        return false;
    return !game_.TagsActive || !game_.TagsMustMatch || game_.BoxTags[i] == game_.GoalTags[i];
}

void BoardRenderer::DrawBox(int col, int row)
{
    if (!game_.InArray(col, row))
        return;
    const bool onGoal = (game_.Board[game_.Idx(col, row)] & cell::GoalBit) != 0;
    const bool placed = BoxPlaced(col, row);
    if (Scaled() && (onGoal || !FloorTransparent())) {
        CopyTile(CellTile(placed ? cell::BoxOnGoal : cell::Box), col, row);
        return;
    }
    QImage work(geometry_.W, geometry_.H, QImage::Format_RGB32);
    UnderlayInto(work, col, row, onGoal);
    Compose(work, BoxMask(), BoxSprite(placed));
    const QRect target = SquareRect(col, row);
    QPainter p(&image_);
    p.drawImage(target.topLeft(), work);
    p.end();
    Changed(target);
}

void BoardRenderer::DrawPusher(int col, int row)
{
    if (game_.OrientationChanging || game_.HoldBoardRefresh || !game_.InArray(col, row))
        return;
    const auto code = game_.Board[game_.Idx(col, row)];
    const bool onGoal = (code & cell::GoalBit) != 0;
    QImage work(geometry_.W, geometry_.H, QImage::Format_RGB32);
    UnderlayInto(work, col, row, onGoal);
    const int goalTag = game_.GoalTags[game_.Idx(col, row)];
    const QRect mask = PusherMask(game_.PusherFrame);
    Compose(work, mask, mask.translated(geometry_.W, 0));
    if (game_.TagsActive && goalTag > 0) {
        QPainter p(&work);
        WriteTag(p, 0, 0, goalTag, true, geometry_.W, geometry_.H);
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
    if (!game_.InArray(col, row))
        return;
    const int number = game_.BoxTags[game_.Idx(col, row)];
    if (number == 0 || !(game_.Board[game_.Idx(col, row)] & cell::BoxBit) ||
        game_.Board[game_.Idx(col, row)] >= cell::Wall)
        return;
    const QRect square = SquareRect(col, row);
    QPainter p(&image_);
    WriteTag(p, square.x(), square.y(), number, false, geometry_.W, geometry_.H);
    p.end();
    Changed(square);
    if (game_.SelectedBox.Active)
        DrawSelectionMarker();
}

void BoardRenderer::DrawGoalTag(int col, int row)
{
    if (!game_.InArray(col, row))
        return;
    const int number = game_.GoalTags[game_.Idx(col, row)];
    if (number == 0 || game_.Board[game_.Idx(col, row)] >= cell::Wall)
        return;
    const QRect square = SquareRect(col, row);
    QPainter p(&image_);
    WriteTag(p, square.x(), square.y(), number, true, geometry_.W, geometry_.H);
    p.end();
    Changed(square);
}

QRect BoardRenderer::MarkerRect() const
{
    MarkerGeometry m = MarkerFor(game_.SizeMode, screen_);
    if (Scaled()) {
        const double f = TileScale();
        const auto at = [f](int v) { return std::max(1, int(std::lround(v * f))); };
        m = {at(m.Width), at(m.Height), int(std::lround(m.OffsetX * f)), int(std::lround(m.OffsetY * f))};
    }
    const QRect square = SquareRect(game_.SelectedBox.Col, game_.SelectedBox.Row);
    return {square.x() + m.OffsetX, square.y() + m.OffsetY, m.Width, m.Height};
}

void BoardRenderer::DrawSelectionMarker()
{
    const int col = game_.SelectedBox.Col, row = game_.SelectedBox.Row;
    if (!game_.InArray(col, row) || !(game_.Board[game_.Idx(col, row)] & cell::BoxBit) ||
        game_.Board[game_.Idx(col, row)] >= cell::Wall)
        return;
    const QRect target = MarkerRect();
    QPainter p(&image_);
    p.drawImage(target.topLeft(), Tiles(), MarkerSource(target.size()));
    p.end();
    Changed(target);
}

void BoardRenderer::EraseSelectionMarker()
{
    const int col = game_.SelectedBox.Col, row = game_.SelectedBox.Row;
    if (!game_.InArray(col, row) || !(game_.Board[game_.Idx(col, row)] & cell::BoxBit) ||
        game_.Board[game_.Idx(col, row)] >= cell::Wall)
        return;
    // The box's own cell tile: a box on a goal looks different in the middle too.
    const QRect tile = CellTile(BoxPlaced(col, row) ? cell::BoxOnGoal : cell::Box);
    const QRect target = MarkerRect();
    const QRect square = SquareRect(col, row);
    QPainter p(&image_);
    p.drawImage(target.topLeft(), Tiles(),
                QRect(tile.topLeft() + (target.topLeft() - square.topLeft()), target.size()));
    p.end();
    Changed(target);
}

void BoardRenderer::DrawInitialSquare(int col, int row)
{
    if (!game_.InArray(col, row))
        return;
    const auto code = game_.SourceBoard[game_.Idx(col, row)];
    if (code <= cell::PusherOnGoal)
        CopyTile(CellTile(code), col, row);
}

void BoardRenderer::DrawWall(int col, int row)
{
    if (game_.InArray(col, row))
        CopyTile(WallTile(), col, row, InvertWalls());
}

void BoardRenderer::TileBoardBackground()
{
    backgroundStale_ = false;
    // A scaled board fills its area, so its tiling starts at its corner, at the screen's pixel ratio.
    const QImage& picture = Fitted() ? scaledBackground_ : background_;
    if (picture.isNull())
        return;
    const qreal ratio = Fitted() ? fitRatio_ : 1.0;
    const int tileW = customBackground_ ? picture.width() : int(std::lround(120 * ratio));
    const int tileH = std::max(1, picture.height());
    const int brick = int(std::lround(60 * ratio));
    const BackgroundAlignment alignment = Fitted() ? BackgroundAlignment{} : alignment_;
    QPainter p(&image_);
    const int right = std::max(alignment.WindowWidth, image_.width()) + 3 * brick;
    const int bottom = std::max(alignment.WindowHeight, image_.height());
    for (int y = alignment.StartY; y < bottom; y += tileH) {
        const int rowNumber = (y - alignment.StartY) / tileH;
        const int shift = customBackground_ ? 0 : brick * (rowNumber % 4);
        int x0 = alignment.StartX - shift;
        while (x0 > 0)
            x0 -= tileW;
        for (int x = x0; x < right; x += tileW)
            if (x + tileW > 0 && y + tileH > 0 && x < image_.width() && y < image_.height())
                p.drawImage(x, y, picture);
    }
    p.end();
    // Only a transparent floor reads the background back; a copy of a big board costs a deep copy on
    // the next square drawn.
    backgroundCopy_ = FloorTransparent() ? image_ : QImage();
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
