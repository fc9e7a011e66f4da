// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tile sheet: cell tiles, walls, pusher and box sprites for the four square sizes.
#include "artwork.hpp"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quaderon::art {
namespace {

QColor jitter(const QColor& c, int x, int y, std::uint32_t seed, int amount)
{
    const int n = static_cast<int>(hash32(x, y, seed) % static_cast<std::uint32_t>(2 * amount + 1)) - amount;
    return QColor(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                  std::clamp(c.blue() + n, 0, 255));
}

// Tiles are laid out in plain-sheet pixels: at scale k every line is k pixels wide, and only the
// texture noise uses the finer pixels.
QImage floorTile(int w, int h, int k)
{
    const QColor base(182, 178, 168);
    const QColor light(200, 196, 186);
    const QColor joint(140, 136, 128);
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            QColor c = jitter(base, x, y, 11u + w / k, 3);
            if (x / k == w / k - 1 || y / k == h / k - 1)
                c = joint;
            else if (x / k == 0 || y / k == 0)
                c = light;
            img.setPixel(x, y, c.rgb());
        }
    }
    return img;
}

// Floor with an amber frame and a diamond in the middle. The frame stays visible around a box
// standing on the goal, which is what tells a placed box from a loose one.
QImage goalTile(int w, int h, int k)
{
    QImage img = floorTile(w, h, k);
    const QColor outer(206, 112, 18);
    const QColor inner(252, 178, 58);
    const int w0 = w / k, h0 = h / k;
    const int inset = w0 >= 31 ? 1 : 0;
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const int x = px / k, y = py / k;
            const int d = std::min({x, y, w0 - 1 - x, h0 - 1 - y}) - inset;
            const bool corner = (x == inset || x == w0 - 1 - inset) && (y == inset || y == h0 - 1 - inset);
            if (d == 0 && !corner)
                img.setPixel(px, py, outer.rgb());
            else if (d == 1)
                img.setPixel(px, py, inner.rgb());
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(w / 2.0, h / 2.0);
    const double dx = std::max(2.5, w0 * 0.2) * k;
    const double dy = std::max(2.0, h0 * 0.22) * k;
    const QPolygonF diamond{QPointF(c.x(), c.y() - dy), QPointF(c.x() + dx, c.y()),
                            QPointF(c.x(), c.y() + dy), QPointF(c.x() - dx, c.y())};
    p.setPen(w0 >= 31 ? QPen(outer, 1.0 * k) : Qt::NoPen);
    p.setBrush(inner);
    p.drawPolygon(diamond);
    return img;
}

const QColor kWallColours[6] = {
    QColor(82, 160, 70),  // green
    QColor(222, 184, 52), // yellow
    QColor(140, 88, 188), // purple
    QColor(200, 72, 60),  // red
    QColor(66, 112, 200), // blue
    QColor(54, 172, 178), // aqua
};

// Two courses of bricks, laid so that neighbouring wall squares continue the bond.
QImage wallTile(int w, int h, int style, int k)
{
    const QColor base = kWallColours[style];
    const QColor light = mixed(base, Qt::white, 0.38);
    const QColor dark = scaled(base, 0.68);
    const QColor mortar = mixed(scaled(base, 0.4), QColor(70, 70, 70), 0.45);
    const int w0 = w / k, h0 = h / k;
    const int split = h0 / 2;
    QImage img(w, h, QImage::Format_RGB32);
    for (int py = 0; py < h; ++py) {
        const int y = py / k;
        const int course = y < split ? 0 : 1;
        const int top = course == 0 ? 0 : split;
        const int bottom = course == 0 ? split : h0;
        const int j0 = course == 0 ? 0 : w0 / 4;
        const int j1 = course == 0 ? w0 / 2 : (3 * w0) / 4;
        auto isJoint = [&](int x) {
            x = (x + w0) % w0;
            return x == j0 || x == j1;
        };
        for (int px = 0; px < w; ++px) {
            const int x = px / k;
            QColor c;
            if (y == top || isJoint(x))
                c = mortar;
            else if (y == top + 1 || isJoint(x - 1))
                c = light;
            else if (y == bottom - 1 || isJoint(x + 1))
                c = dark;
            else
                c = jitter(mixed(base, dark, double(py - top * k) / ((bottom - top) * k) * 0.35), px, py,
                           31u + style, 4);
            img.setPixel(px, py, c.rgb());
        }
    }
    return img;
}

QImage blankArgb(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

int boxMargin(const SquareSet& set)
{
    return (set.w / set.scale >= 31 ? 3 : 2) * set.scale;
}

} // namespace

TileParts makeTileParts(const SquareSet& set)
{
    TileParts parts;
    const int k = set.scale;
    parts.floor = floorTile(set.w, set.h, k);
    parts.goal = goalTile(set.w, set.h, k);
    for (int s = 0; s < 6; ++s)
        parts.wall[s] = wallTile(set.w, set.h, s, k);

    const int m = boxMargin(set);
    const QRectF crate(m, m, set.w - 2 * m, set.h - 2 * m);
    parts.boxArgb = blankArgb(set.w, set.h);
    parts.boxGoalArgb = blankArgb(set.w, set.h);
    {
        QPainter p(&parts.boxArgb);
        paintCrate(p, crate, k);
        QPainter q(&parts.boxGoalArgb);
        paintCrate(q, crate, k, true);
    }
    parts.box = splitSprite(parts.boxArgb);
    parts.boxGoalSprite = splitSprite(parts.boxGoalArgb).sprite;

    const double aw = std::round(set.h / k * 0.8) * k;
    for (int f = 0; f < kFrames; ++f) {
        // Frames 0..5 are played forth and back, so an eased half breath gives a smooth cycle.
        const double breath = (1.0 - std::cos(std::numbers::pi * f / (kFrames - 1))) / 2.0;
        QImage img = blankArgb(set.w, set.h);
        QPainter p(&img);
        paintPusher(p, QRectF((set.w - aw) / 2.0, 0.5 * k, aw, set.h - 1.0 * k), breath, k);
        p.end();
        parts.pusherArgb.push_back(img);
        parts.pusher[f] = splitSprite(img);
    }
    return parts;
}

QImage makeMarker(int scale)
{
    // Only the top-left part is copied (5 x 5 up to 11 x 11), so it is lit from that corner.
    const int size = kMarkerSize * scale;
    QImage img(size, size, QImage::Format_RGB32);
    const QColor base(232, 36, 64);
    const QColor light(255, 150, 160);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const int x = px / scale, y = py / scale;
            QColor c = base;
            if (x == 0 || y == 0)
                c = light;
            else if (x == 1 || y == 1)
                c = mixed(base, light, 0.45);
            img.setPixel(px, py, c.rgb());
        }
    }
    return img;
}

QImage layOutSheet(int scale, TileParts (*parts)(const SquareSet&), QImage (*marker)(int))
{
    QImage sheet(kSheetWidth * scale, kSheetHeight * scale, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    QPainter p(&sheet);
    for (const SquareSet& plain : kSquareSets) {
        const SquareSet set = scaledSet(plain, scale);
        const TileParts tiles = parts(set);
        const QImage cells[6] = {
            tiles.floor,
            tiles.goal,
            compose(tiles.floor, tiles.box.mask, tiles.box.sprite),
            compose(tiles.goal, tiles.box.mask, tiles.boxGoalSprite),
            compose(tiles.floor, tiles.pusher[kStillFrame].mask, tiles.pusher[kStillFrame].sprite),
            compose(tiles.goal, tiles.pusher[kStillFrame].mask, tiles.pusher[kStillFrame].sprite),
        };
        for (int r = 0; r < 6; ++r) {
            const int y = set.y0 + set.h * r;
            p.drawImage(set.cellX, y, cells[r]);
            p.drawImage(set.wallX, y, tiles.wall[r]);
            p.drawImage(set.maskX, y, tiles.pusher[r].mask);
            p.drawImage(set.spriteX, y, tiles.pusher[r].sprite);
        }
        const int by = (kBoxY0 + kBoxRowPitch * set.boxRow) * scale;
        p.drawImage(kBoxMaskX * scale, by, tiles.box.mask);
        p.drawImage(kBoxSpriteX * scale, by, tiles.box.sprite);
        p.drawImage(kBoxGoalSpriteX * scale, by, tiles.boxGoalSprite);
    }
    p.drawImage((kSheetWidth - kMarkerSize) * scale, (kSheetHeight - kMarkerSize) * scale, marker(scale));
    return sheet;
}

QImage makeTileSheet(int scale)
{
    return layOutSheet(scale, makeTileParts, makeMarker);
}

} // namespace quaderon::art
