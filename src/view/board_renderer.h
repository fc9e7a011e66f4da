// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/board.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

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

// Where a scaled board takes its pictures from: one square size of the tile sheets drawn at 1, 2 or 3
// times the plain size.
struct TileSource {
    int PlainW = 39; // the square size in the plain sheet: 39, 31, 22 or 17
    int PlainH = 29;
    int Scale = 1; // which sheet: 1, 2 or 3
    int W() const { return PlainW * Scale; }
    int H() const { return PlainH * Scale; }
};

// The pictures the board is drawn from: the textured set, or the high-contrast one for players with low
// vision (flat fills, bold outlines, kinds told apart by luminance and shape).
enum class TileSet { Normal, Contrast };

// How tag numbers are written: the font, and colours as Windows colour values 0x00BBGGRR, as the settings
// file keeps them.
struct TagStyle {
    std::string FontName = "Arial";
    int FontSize = 9;
    int FontStyle = 1; // bit 0 bold, bit 1 italic
    std::uint32_t NumberColor = 0;
    std::uint32_t BoxColor = 9488372;
    std::uint32_t TargetColor = 6313903;
};

// Draws the board from the tile sheet into the board image. Squares are copied as rectangles; the pusher
// and boxes are composed over their underlay with a mask (AND) and a sprite (XOR).
class BoardRenderer {
public:
    BoardRenderer(const Game& game, ScreenClass screen);

    static QSize BoardImageSize(ScreenClass screen);
    static BoardGeometry GeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight,
                                     const BoardShape& shape = ClassicShape);
    // The geometry of a board scaled to fill an area of device pixels: the squares keep the proportions
    // of the plain ones and the whole grid of the size mode fits; origins are inside the area.
    static BoardGeometry FitGeometryFor(int sizeMode, ScreenClass screen, bool oddWidth, bool oddHeight,
                                        QSize area, const BoardShape& shape = ClassicShape, int zoom = 1,
                                        int firstCol = 0, int firstRow = 0);
    // The sheet and square size to scale down from (or up, beyond the largest) for squares w pixels wide.
    static TileSource SourceFor(int w);

    // scale: 1 for the plain sheet, 2 or 3 for the sheets drawn larger (used when the board is scaled).
    void SetTileSheet(const QImage& sheet, int scale = 1, TileSet set = TileSet::Normal);
    // Where the sheets of a set that were not handed over come from: decoded when the board first needs
    // one, so a plain board never holds the larger ones, and a player who never turns high contrast on
    // never holds that set.
    void SetLargerSheetSource(std::function<QImage(int scale)> load, TileSet set = TileSet::Normal);
    // The set the board was last drawn from; it follows the high-contrast preference at every full redraw.
    TileSet ShownTileSet() const { return shown_; }
    // Scaled board: the board image becomes the area (device pixels, so a dense screen gets its own
    // pixels) and the squares grow or shrink with it. An empty area goes back to the plain board.
    void SetFitArea(QSize devicePixels, qreal devicePixelRatio);
    bool Fitted() const { return !fitArea_.isEmpty(); }
    // Squares come from a sheet cut to their size: on a fitted board, and on a board bigger than the
    // classic one, whose squares shrink to fit.
    bool Scaled() const;
    // A board bigger than the classic one can be shown larger than it fits, 1 to MaxZoom times; the part in
    // view then follows the pusher. Both return whether the board must be drawn again.
    static constexpr int MaxZoom = 6;
    int Zoom() const { return zoom_; }
    bool SetZoom(int zoom);
    bool FollowSquare(int col, int row);
    qreal DevicePixelRatio() const { return Fitted() ? fitRatio_ : 1.0; }
    void SetBackground(const QImage& picture, bool custom);
    // A new alignment re-tiles the board's background at the next drawing, even a repaint-only one: the
    // board's bricks must continue the window's.
    void SetAlignment(const BackgroundAlignment& alignment)
    {
        if (alignment.StartX != alignment_.StartX || alignment.StartY != alignment_.StartY ||
            alignment.WindowWidth != alignment_.WindowWidth ||
            alignment.WindowHeight != alignment_.WindowHeight)
            backgroundStale_ = true;
        alignment_ = alignment;
    }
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
    // A box on a goal that counts: any goal, or in a numbered level the goal of its number.
    bool BoxPlaced(int col, int row) const;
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
    void SetTagStyle(const TagStyle& style) { tags_ = style; }

private:
    QRect CellTile(int code) const;
    QRect WallTile() const;
    QRect PusherMask(int frame) const;
    QRect BoxMask() const;
    // The sprite column of the box: a box on a goal has its own picture.
    QRect BoxSprite(bool onGoal) const;
    QRect MarkerSource(QSize size) const;
    void BuildScaledSheet();
    // The sheet the squares are copied from: the plain one, or the scaled board's own.
    const QImage& Tiles() const { return Scaled() ? scaledSheet_ : sheet_; }
    double TileScale() const { return double(geometry_.W) / plainSquareW_; }
    void CopyTile(const QRect& source, int col, int row, bool inverted = false);
    void UnderlayInto(QImage& work, int col, int row, bool goal);
    void Compose(QImage& work, const QRect& mask, const QRect& sprite) const;
    void WriteTag(QPainter& painter, int x, int y, int number, bool goalTag, int cellW, int cellH) const;
    QFont TagFont() const;
    // Switches to the set the preference asks for, when it is there.
    void FollowTileSet();
    const QImage& SheetOf(TileSet set, int scale);
    bool Contrast() const { return shown_ == TileSet::Contrast; }
    // In the editor the walls are inverted, which in the high-contrast set would lose the contrast.
    bool InvertWalls() const;
    void Changed(const QRect& rect);
    bool FloorTransparent() const;
    bool WallsTransparent() const;
    bool DeadSquaresShown() const;
    void DrawDeadMark(int col, int row);

    const Game& game_;
    TagStyle tags_;
    ScreenClass screen_;
    BoardGeometry geometry_;
    QImage image_;
    QImage backgroundCopy_;
    QImage sheet_; // the plain sheet of the shown set
    // Per set: the plain sheet and the ones drawn twice and three times as large.
    std::array<std::array<QImage, 3>, 2> sheets_;
    std::array<std::function<QImage(int)>, 2> loadSheet_;
    TileSet shown_ = TileSet::Normal;
    QImage scaledSheet_;    // a scaled board's squares, cut and scaled from the nearest sheet
    BoardGeometry plain_;   // the unscaled geometry of the current size mode
    int plainSquareW_ = 39; // the classic board's square width in the size mode
    BoardShape shownShape_{};
    int zoom_ = 1;
    int firstCol_ = 0; // the first square in view of a zoomed board
    int firstRow_ = 0;
    QSize fitArea_;
    qreal fitRatio_ = 1.0;
    QImage background_;
    QImage scaledBackground_;      // the background at the screen's pixel ratio
    bool backgroundStale_ = false; // the image was made anew and holds no background yet
    bool customBackground_ = false;
    BackgroundAlignment alignment_;
    std::function<void(const QRect&)> changed_;
};

} // namespace quaderon
