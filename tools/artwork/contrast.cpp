// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The high-contrast tile sheet. Three bands of luminance: a dark floor; walls and loose boxes in the
// middle; goals, placed boxes and the pusher bright. Neighbours from different bands differ by 3:1 or
// more; kinds of one band differ by shape (a full square, an inset crate, a round figure, a diamond).
#include "artwork.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quaderon::art {
namespace {

const QColor kFloor(8, 8, 8);
const QColor kFloorEdge(30, 30, 30); // just enough to count squares
const QColor kGoal(255, 215, 0);
const QColor kOutline(0, 0, 0);
const QColor kBox(184, 92, 0);
const QColor kPlacedBox(255, 244, 192);
const QColor kPusher(128, 238, 255);
// One hue per wall style, all of about the same luminance.
const QColor kWalls[6] = {
    QColor(46, 125, 50),  // green
    QColor(128, 110, 16), // yellow
    QColor(138, 79, 200), // purple
    QColor(200, 64, 47),  // red
    QColor(63, 111, 208), // blue
    QColor(30, 127, 134), // aqua
};

QImage flat(int w, int h, const QColor& c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QImage floorTile(int w, int h, int k)
{
    QImage img = flat(w, h, kFloor);
    QPainter p(&img);
    p.fillRect(w - k, 0, k, h, kFloorEdge);
    p.fillRect(0, h - k, w, k, kFloorEdge);
    return img;
}

// A ring one pixel inside the edge, seen around a box or the pusher standing on the goal, and a diamond
// in the middle.
QImage goalTile(int w, int h, int k)
{
    QImage img = floorTile(w, h, k);
    QPainter p(&img);
    p.fillRect(k, k, w - 2 * k, k, kGoal);
    p.fillRect(k, h - 2 * k, w - 2 * k, k, kGoal);
    p.fillRect(k, k, k, h - 2 * k, kGoal);
    p.fillRect(w - 2 * k, k, k, h - 2 * k, kGoal);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(w / 2.0, h / 2.0);
    const double dx = w * 0.4, dy = h * 0.42;
    p.setPen(Qt::NoPen);
    p.setBrush(kGoal);
    p.drawPolygon(QPolygonF{QPointF(c.x(), c.y() - dy), QPointF(c.x() + dx, c.y()),
                            QPointF(c.x(), c.y() + dy), QPointF(c.x() - dx, c.y())});
    return img;
}

QImage blankArgb(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The crate leaves the goal's ring free around it.
QRect crateRect(const SquareSet& set)
{
    const int m = (set.w / set.scale >= 31 ? 3 : 2) * set.scale;
    return {m, m, set.w - 2 * m, set.h - 2 * m};
}

int outlineWidth(const SquareSet& set)
{
    return (set.w / set.scale >= 31 ? 2 : 1) * set.scale;
}

// A loose box: a bold outline, a flat face and, where there is room, the frame of a crate's panel.
QImage looseBox(const SquareSet& set)
{
    QImage img = blankArgb(set.w, set.h);
    QPainter p(&img);
    const QRect r = crateRect(set);
    const int t = outlineWidth(set);
    p.fillRect(r, kOutline);
    const QRect face = r.adjusted(t, t, -t, -t);
    p.fillRect(face, kBox);
    if (set.w / set.scale >= 22) {
        const int k = set.scale;
        const QRect panel = face.adjusted(2 * k, 2 * k, -2 * k, -2 * k);
        p.setPen(Qt::NoPen);
        p.fillRect(QRect(panel.left(), panel.top(), panel.width(), k), kOutline);
        p.fillRect(QRect(panel.left(), panel.bottom() - k + 1, panel.width(), k), kOutline);
        p.fillRect(QRect(panel.left(), panel.top(), k, panel.height()), kOutline);
        p.fillRect(QRect(panel.right() - k + 1, panel.top(), k, panel.height()), kOutline);
    }
    return img;
}

// A placed box: pale, with the goal's diamond drawn bold and dark across its face.
QImage placedBox(const SquareSet& set)
{
    QImage img = blankArgb(set.w, set.h);
    QPainter p(&img);
    const QRect r = crateRect(set);
    const int t = outlineWidth(set);
    p.fillRect(r, kOutline);
    const QRectF face = QRectF(r.adjusted(t, t, -t, -t));
    p.fillRect(face, kPlacedBox);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double stroke = std::max(1.5 * set.scale, face.height() * 0.14);
    const QPointF c = face.center();
    const double dx = face.width() * 0.3, dy = face.height() * 0.34;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kOutline, stroke, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(QPolygonF{QPointF(c.x(), c.y() - dy), QPointF(c.x() + dx, c.y()),
                            QPointF(c.x(), c.y() + dy), QPointF(c.x() - dx, c.y())});
    return img;
}

// The pusher is round, so it never looks like a box; breath 0..1 lets it rise a little.
QImage pusher(const SquareSet& set, double breath)
{
    QImage img = blankArgb(set.w, set.h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double k = set.scale;
    const double t = outlineWidth(set);
    const double full = set.h - 2 * k;
    const double height = full * (0.9 + 0.1 * breath);
    const double width = std::min(set.w - 2 * k, full * 1.05);
    const QRectF ball((set.w - width) / 2.0, set.h - k - height, width, height);
    p.setPen(QPen(kOutline, t));
    p.setBrush(kPusher);
    p.drawEllipse(ball.adjusted(t / 2, t / 2, -t / 2, -t / 2));
    // Eyes on whole pixels, looking ahead.
    const double eyeW = std::max(k, std::round(width * 0.12 / k) * k);
    const double eyeH = std::max(k, std::round(height * 0.2 / k) * k);
    const double eyeY = std::round((ball.top() + height * 0.3) / k) * k;
    for (const double side : {-1.0, 1.0}) {
        const double x = std::round((ball.center().x() + side * width * 0.18 - eyeW / 2) / k) * k;
        p.fillRect(QRectF(x, eyeY, eyeW, eyeH), kOutline);
    }
    return img;
}

} // namespace

QString contrastSheetFileName(int scale)
{
    return scale == 1 ? QString("tiles_contrast.png") : QString("tiles_contrast_%1x.png").arg(scale);
}

TileParts makeContrastTileParts(const SquareSet& set)
{
    TileParts parts;
    const int k = set.scale;
    parts.floor = floorTile(set.w, set.h, k);
    parts.goal = goalTile(set.w, set.h, k);
    for (int s = 0; s < 6; ++s)
        parts.wall[s] = flat(set.w, set.h, kWalls[s]);
    parts.boxArgb = looseBox(set);
    parts.boxGoalArgb = placedBox(set);
    parts.box = splitSprite(parts.boxArgb);
    parts.boxGoalSprite = splitSprite(parts.boxGoalArgb).sprite;
    for (int f = 0; f < kFrames; ++f) {
        const double breath = (1.0 - std::cos(std::numbers::pi * f / (kFrames - 1))) / 2.0;
        parts.pusherArgb.push_back(pusher(set, breath));
        parts.pusher[f] = splitSprite(parts.pusherArgb.back());
    }
    return parts;
}

// Dark edges on the top and left, white inside: it shows on the dark-edged orange box and on the pale
// placed one alike. Only its top-left part is copied.
QImage makeContrastMarker(int scale)
{
    const int size = kMarkerSize * scale;
    QImage img(size, size, QImage::Format_RGB32);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            const int x = px / scale, y = py / scale;
            img.setPixel(px, py, (x < 2 || y < 2) ? qRgb(16, 16, 16) : qRgb(255, 255, 255));
        }
    return img;
}

QImage makeContrastSheet(int scale)
{
    return layOutSheet(scale, makeContrastTileParts, makeContrastMarker);
}

} // namespace quaderon::art
