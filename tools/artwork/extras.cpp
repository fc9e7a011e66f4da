// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Default background, board cursors and the program icon.
#include "artwork.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace quaderon::art {
namespace {

int floorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
int floorMod(int a, int b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

// Large stone blocks, 60 x 25 in running bond. The wall repeats every 120 pixels across and, shifted
// by 60, every 150 pixels down, which is exactly the lattice of the shifted tiling.
QRgb backgroundPixel(int x, int y)
{
    constexpr int bw = 60;
    constexpr int bh = 25;
    const int course = floorDiv(y, bh);
    const int offset = floorMod(course, 2) * (bw / 2);
    const int start = floorDiv(x - offset, bw) * bw + offset;
    const int lx = x - start;
    const int ly = y - course * bh;
    // Name the block by its place inside one picture so that equal blocks share their texture.
    const int period = floorDiv(course, kBackgroundHeight / bh);
    const int cCourse = course - period * (kBackgroundHeight / bh);
    const int cStart = floorMod(start + 60 * period, kBackgroundWidth);

    const QColor base(82, 92, 112);
    const QColor mortar(46, 51, 62);
    const QColor light(118, 130, 152);
    const QColor dark(60, 67, 82);
    if (lx < 2 || ly < 2)
        return mortar.rgb();
    const double shade = 0.94 + (hash32(cStart, cCourse, 5u) % 13) / 100.0;
    QColor c = scaled(base, shade);
    if (lx == 2 || ly == 2)
        c = mixed(c, light, 0.75);
    else if (lx == 3 || ly == 3)
        c = mixed(c, light, 0.3);
    else if (lx == bw - 1 || ly == bh - 1)
        c = dark;
    else if (lx == bw - 2 || ly == bh - 2)
        c = mixed(c, dark, 0.5);
    const std::uint32_t h = hash32(cStart * 64 + lx, cCourse * 32 + ly, 17u);
    int n = static_cast<int>(h % 7) - 3;
    if (h % 53 == 0)
        n -= 9; // an occasional pit in the stone
    return QColor(std::clamp(c.red() + n, 0, 255), std::clamp(c.green() + n, 0, 255),
                  std::clamp(c.blue() + n, 0, 255))
        .rgb();
}

QImage makeBackground()
{
    QImage img(kBackgroundWidth, kBackgroundHeight, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, backgroundPixel(x, y));
    return img;
}

namespace {

// All three board cursors are an arrow with a badge, so only the badge changes as the mouse moves.
// Hotspot: the arrow's tip at (1, 1).
void paintArrow(QPainter& p)
{
    const QPolygonF arrow{QPointF(1, 1),   QPointF(1, 18),   QPointF(5, 14.5),   QPointF(8, 21),
                          QPointF(11, 20), QPointF(8, 13.5), QPointF(13.5, 13.5)};
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
}

QPainterPath footprint(double x, double y, double s, bool mirrored)
{
    // A shoe sole: ball and heel.
    QPainterPath path;
    const double m = mirrored ? -1.0 : 1.0;
    path.addEllipse(QPointF(x, y), 2.0 * s, 3.0 * s);
    path.addEllipse(QPointF(x + m * 0.4 * s, y + 4.6 * s), 1.5 * s, 1.7 * s);
    return path;
}

QImage cursorImage(int kind)
{
    QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    paintArrow(p);
    const QPointF c(22.5, 22.5);
    const double r = 8.5;
    const QPen ring(Qt::white, 1.6);
    if (kind == 0) {
        // Walk here: green badge with two footprints.
        p.setPen(ring);
        p.setBrush(QColor(46, 150, 64));
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(footprint(c.x() - 2.6, c.y() - 1.2, 0.75, false));
        p.drawPath(footprint(c.x() + 2.6, c.y() - 3.6, 0.75, true));
    } else if (kind == 1) {
        // Push here: amber badge with a crate and an arrow.
        p.setPen(ring);
        p.setBrush(QColor(226, 136, 26));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(QColor(92, 52, 22), 1.0));
        p.setBrush(QColor(240, 192, 120));
        p.drawRect(QRectF(c.x() + 0.5, c.y() - 3.5, 6, 7));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        const QPolygonF arrow{QPointF(c.x() - 6.5, c.y() - 1.2), QPointF(c.x() - 3, c.y() - 1.2),
                              QPointF(c.x() - 3, c.y() - 3.6),   QPointF(c.x() + 0.2, c.y()),
                              QPointF(c.x() - 3, c.y() + 3.6),   QPointF(c.x() - 3, c.y() + 1.2),
                              QPointF(c.x() - 6.5, c.y() + 1.2)};
        p.drawPolygon(arrow);
    } else {
        // Not possible: red no-entry badge.
        p.setPen(ring);
        p.setBrush(QColor(210, 40, 40));
        p.drawEllipse(c, r, r);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 4.6, 4.6);
        p.drawLine(QPointF(c.x() - 3.3, c.y() - 3.3), QPointF(c.x() + 3.3, c.y() + 3.3));
    }
    return img;
}

} // namespace

std::vector<Cursor> makeCursors()
{
    return {
        {QStringLiteral("cursor_walk"), cursorImage(0), QPoint(1, 1)},
        {QStringLiteral("cursor_push"), cursorImage(1), QPoint(1, 1)},
        {QStringLiteral("cursor_nodrop"), cursorImage(2), QPoint(1, 1)},
    };
}

QImage makeProgramIcon()
{
    constexpr int size = 256;
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    // A rounded tile of floor with a goal frame, the crate on it and the pusher beside it.
    const QRectF tile(8, 8, 240, 240);
    QPainterPath round;
    round.addRoundedRect(tile, 44, 44);
    p.setClipPath(round);
    p.fillRect(tile, QColor(66, 74, 92));
    const double px = 6.0;
    for (int i = 0; i < 4; ++i) {
        const QRectF slab(8 + (i % 2) * 120, 8 + (i / 2) * 120, 120, 120);
        p.fillRect(slab.adjusted(px, px, 0, 0), QColor(182, 178, 168));
        p.fillRect(QRectF(slab.x() + px, slab.y() + px, 120 - px, px), QColor(200, 196, 186));
        p.fillRect(QRectF(slab.x() + px, slab.y() + px, px, 120 - px), QColor(200, 196, 186));
    }
    const QRectF goal(114, 96, 126, 126);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(206, 112, 18));
    p.drawRoundedRect(goal, 10, 10);
    p.setBrush(QColor(252, 178, 58));
    p.drawRoundedRect(goal.adjusted(px, px, -px, -px), 6, 6);
    p.setBrush(QColor(182, 178, 168));
    p.drawRect(goal.adjusted(2 * px, 2 * px, -2 * px, -2 * px));
    paintCrate(p, goal.adjusted(3 * px - 3, 3 * px - 3, 3 - 3 * px, 3 - 3 * px), 5.0);
    paintPusher(p, QRectF(12, 72, 100, 148), 0.0, px);
    p.setClipping(false);
    p.setPen(QPen(QColor(34, 42, 60), 5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tile.adjusted(2.5, 2.5, -2.5, -2.5), 42, 42);
    return img;
}

} // namespace quaderon::art
