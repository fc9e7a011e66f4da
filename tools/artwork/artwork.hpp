// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Procedural artwork for the game: tile sheet, background, cursors and icons.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;

namespace quaderon::art {

// One square size of the sheet and where its pictures lie.
struct SquareSet {
    int w, h;
    int cellX, wallX, maskX, spriteX, y0;
    int boxRow;    // row k of the box mask and sprite columns
    int scale = 1; // sheet pixels per pixel of the plain sheet
};

// The sheet is also drawn at twice and three times its size, for big windows and dense screens: the
// same layout with every coordinate multiplied, the pictures painted anew at that resolution.
inline constexpr int kSheetScales[3] = {1, 2, 3};
SquareSet scaledSet(const SquareSet& set, int scale);
QString sheetFileName(int scale);

// Large and small set of the normal board, then of the big board.
inline constexpr SquareSet kSquareSets[4] = {
    {39, 29, 62, 101, 202, 241, 0, 0},
    {31, 23, 0, 31, 140, 171, 0, 1},
    {22, 17, 34, 56, 112, 134, 174, 2},
    {17, 13, 0, 17, 78, 95, 174, 3},
};

// A box standing on a goal has its own sprite (brighter wood, a bold diamond) in the column right of the
// old sheet; it shares the box mask.
inline constexpr int kSheetWidth = 320;
inline constexpr int kSheetHeight = 276;
inline constexpr int kBoxMaskX = 156;
inline constexpr int kBoxSpriteX = 195;
inline constexpr int kBoxGoalSpriteX = 280;
inline constexpr int kBoxY0 = 174;
inline constexpr int kBoxRowPitch = 29;
inline constexpr int kMarkerSize = 20;
inline constexpr int kFrames = 6;
// The frame shown while the animation is off; also used for the pusher cell tiles.
inline constexpr int kStillFrame = 3;

// The selection marker's rectangle inside the square (x, y, w, h) for each set.
QRect markerRect(const SquareSet& set);

// Shared painting helpers.
std::uint32_t hash32(int x, int y, std::uint32_t seed);
QColor scaled(const QColor& c, double f);
QColor mixed(const QColor& a, const QColor& b, double t);
// placed: the crate as it looks standing on a goal.
void paintCrate(QPainter& p, const QRectF& r, double px, bool placed = false);
void paintPusher(QPainter& p, const QRectF& area, double breath, double px);

// Splits an antialiased picture into an AND mask and an XOR sprite.
struct MaskedSprite {
    QImage mask;
    QImage sprite;
};
MaskedSprite splitSprite(const QImage& argb);
// underlay AND mask XOR sprite, as the renderer composes it.
QImage compose(const QImage& underlay, const QImage& mask, const QImage& sprite);

struct TileParts {
    QImage floor, goal, wall[6];
    MaskedSprite box;
    QImage boxGoalSprite; // laid with box.mask
    MaskedSprite pusher[kFrames];
    std::vector<QImage> pusherArgb; // before splitting, for checks
    QImage boxArgb, boxGoalArgb;
};
TileParts makeTileParts(const SquareSet& set);
QImage makeMarker(int scale = 1);
// Lays out the cell tiles (box and pusher composed over floor and goal), walls, sprites and the marker.
QImage layOutSheet(int scale, TileParts (*parts)(const SquareSet&), QImage (*marker)(int));
QImage makeTileSheet(int scale = 1);

// The high-contrast set for players with low vision: the same layout, flat fills and strong outlines, the
// kinds of square told apart by luminance and shape. Dark floor; walls and loose boxes in a middle band;
// goals, placed boxes and the pusher bright.
QString contrastSheetFileName(int scale);
TileParts makeContrastTileParts(const SquareSet& set);
QImage makeContrastMarker(int scale = 1);
QImage makeContrastSheet(int scale = 1);

// The default background is a window onto an endless wall; this gives any pixel of that wall.
// Tiling the 120 x 150 picture with rows shifted left by 60 (row mod 4) reproduces it exactly.
inline constexpr int kBackgroundWidth = 120;
inline constexpr int kBackgroundHeight = 150;
QRgb backgroundPixel(int x, int y);
QImage makeBackground();

struct Cursor {
    QString name;
    QImage image;
    QPoint hotspot;
};
std::vector<Cursor> makeCursors();

QImage makeProgramIcon();

struct Icon {
    QString name;
    QByteArray svg;
};
std::vector<Icon> makeIcons();

} // namespace quaderon::art
