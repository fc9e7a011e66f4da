// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Painting helpers shared by the tile sheet and the program icon.
#include "artwork.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace quaderon::art {

std::uint32_t hash32(int x, int y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h = (h ^ (h >> 13)) * 0x297A2D39u;
    return h ^ (h >> 16);
}

QColor scaled(const QColor& c, double f)
{
    auto ch = [f](int v) { return std::clamp(static_cast<int>(std::lround(v * f)), 0, 255); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

QColor mixed(const QColor& a, const QColor& b, double t)
{
    auto ch = [t](int u, int v) { return static_cast<int>(std::lround(u + (v - u) * t)); };
    return QColor(ch(a.red(), b.red()), ch(a.green(), b.green()), ch(a.blue(), b.blue()));
}

QRect markerRect(const SquareSet& set)
{
    const int k = set.scale;
    switch (set.w / k) {
    case 17: return QRect(5 * k, 3 * k, 5 * k, 5 * k);
    case 22: return QRect(7 * k, 4 * k, 6 * k, 7 * k);
    case 31: return QRect(11 * k, 6 * k, 6 * k, 7 * k);
    default: return QRect(12 * k, 7 * k, 11 * k, 11 * k);
    }
}

SquareSet scaledSet(const SquareSet& set, int scale)
{
    return {set.w * scale,       set.h * scale,  set.cellX * scale, set.wallX * scale, set.maskX * scale,
            set.spriteX * scale, set.y0 * scale, set.boxRow,        set.scale * scale};
}

QString sheetFileName(int scale)
{
    return scale == 1 ? QString("tiles.png") : QString("tiles_%1x.png").arg(scale);
}

namespace {

// A bold dark diamond, the goal's own shape, across the crate's face: "standing on a goal" (in a numbered
// level it may be the wrong one, so no check mark). It stays clear of the number tags in the corners.
void paintGoalMark(QPainter& p, const QRectF& face, double px)
{
    const double w = std::max(px, face.height() * 0.16);
    const QPointF c = face.center();
    const double dx = face.width() * 0.18, dy = face.height() * 0.28;
    const QPolygonF diamond{QPointF(c.x(), c.y() - dy), QPointF(c.x() + dx, c.y()),
                            QPointF(c.x(), c.y() + dy), QPointF(c.x() - dx, c.y())};
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(46, 30, 12), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolygon(diamond);
    p.restore();
}

} // namespace

// A wooden crate filling r; px is the size of one sheet pixel in r's units.
void paintCrate(QPainter& p, const QRectF& r, double px, bool placed)
{
    // A placed crate is pale and carries a bold dark mark: told apart by brightness and shape, not by hue
    // alone.
    const QColor outline = placed ? QColor(64, 40, 14) : QColor(92, 52, 22);
    const QColor frame = placed ? QColor(250, 232, 170) : QColor(212, 150, 72);
    const QColor frameLight = placed ? QColor(255, 248, 220) : QColor(240, 192, 120);
    const QColor frameDark = placed ? QColor(214, 184, 110) : QColor(168, 108, 46);
    const QColor panel = placed ? QColor(240, 214, 140) : QColor(182, 118, 50);
    const QColor panelDark = placed ? QColor(200, 170, 96) : QColor(126, 78, 30);
    const QColor grain = placed ? QColor(226, 196, 122) : QColor(164, 102, 40);

    p.fillRect(r, outline);
    const QRectF inner = r.adjusted(px, px, -px, -px);
    p.fillRect(inner, frame);
    p.fillRect(QRectF(inner.x(), inner.y(), inner.width(), px), frameLight);
    p.fillRect(QRectF(inner.x(), inner.y(), px, inner.height()), frameLight);
    p.fillRect(QRectF(inner.x(), inner.bottom() - px, inner.width(), px), frameDark);
    p.fillRect(QRectF(inner.right() - px, inner.y() + px, px, inner.height() - px), frameDark);

    const int rows = static_cast<int>(std::lround(r.height() / px));
    const double ft = std::max(1, rows / 7) * px;
    const QRectF pan = inner.adjusted(ft, ft, -ft, -ft);
    if (pan.width() < 2 * px || pan.height() < 2 * px) {
        if (placed)
            paintGoalMark(p, inner, px);
        return;
    }
    p.fillRect(pan, panel);
    // Planks run across the panel; the panel sits recessed, so its top and left edges lie in shadow.
    const int panelRows = static_cast<int>(std::lround(pan.height() / px));
    if (panelRows >= 8) {
        const int planks = panelRows >= 14 ? 3 : 2;
        for (int i = 1; i < planks; ++i) {
            const double y = pan.y() + std::round(panelRows * i / double(planks)) * px;
            p.fillRect(QRectF(pan.x(), y, pan.width(), px), grain);
        }
    }
    p.fillRect(QRectF(pan.x(), pan.y(), pan.width(), px), panelDark);
    p.fillRect(QRectF(pan.x(), pan.y(), px, pan.height()), panelDark);

    // Diagonal brace from the bottom left to the top right corner of the panel.
    if (!placed && pan.width() >= 12 * px && pan.height() >= 6 * px) {
        const double t = std::max(px * 1.5, pan.height() * 0.22);
        QPainterPath brace;
        brace.moveTo(pan.left(), pan.bottom());
        brace.lineTo(pan.left() + t * 1.2, pan.bottom());
        brace.lineTo(pan.right(), pan.top() + t);
        brace.lineTo(pan.right(), pan.top());
        brace.lineTo(pan.right() - t * 1.2, pan.top());
        brace.lineTo(pan.left(), pan.bottom() - t);
        brace.closeSubpath();
        p.save();
        p.setClipRect(pan);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(frameDark, px * 0.8));
        p.setBrush(frame);
        p.drawPath(brace);
        p.restore();
    }
    // Nails on the frame corners, only where there is room for them.
    if (ft >= 3 * px) {
        const double c = ft / 2;
        for (const QPointF& pt :
             {QPointF(inner.right() - c, inner.top() + c), QPointF(inner.left() + c, inner.bottom() - c),
              QPointF(inner.right() - c, inner.bottom() - c)}) {
            p.fillRect(QRectF(std::floor((pt.x() - px / 2) / px) * px,
                              std::floor((pt.y() - px / 2) / px) * px, px, px),
                       panelDark);
        }
    }
    if (placed)
        paintGoalMark(p, inner, px);
}

// The pusher, a little warehouse worker with a hard hat, standing in area.
// breath runs from 0 (resting) to 1 (fully stretched, head highest).
void paintPusher(QPainter& p, const QRectF& a, double breath, double px)
{
    const QColor outline(34, 42, 60);
    const QColor overall(52, 104, 206);
    const QColor overallLight(96, 148, 236);
    const QColor skin(246, 202, 160);
    const QColor cheek(236, 150, 128);
    const QColor hat(250, 196, 34);
    const QColor hatLight(255, 230, 120);
    const QColor boot(58, 50, 46);

    const double W = a.width();
    const double H = a.height();
    auto X = [&](double f) { return a.x() + f * W; };
    auto Y = [&](double f) { return a.y() + f * H; };
    const double lift = breath * std::max(px, H * 0.075);
    const double squeeze = breath * W * 0.03;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPen pen(outline, px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // Boots.
    p.setPen(Qt::NoPen);
    p.setBrush(boot);
    p.drawEllipse(QRectF(X(0.16), Y(0.86), W * 0.3, H * 0.14));
    p.drawEllipse(QRectF(X(0.54), Y(0.86), W * 0.3, H * 0.14));

    // Body in overalls; it stretches upwards as the head rises.
    const QRectF body(X(0.14) + squeeze, Y(0.50) - lift * 0.7, W * 0.72 - 2 * squeeze,
                      Y(0.93) - Y(0.50) + lift * 0.7);
    p.setPen(pen);
    p.setBrush(overall);
    p.drawRoundedRect(body, W * 0.22, H * 0.16);
    if (W >= 16 * px) {
        p.setPen(Qt::NoPen);
        p.setBrush(overallLight);
        p.drawRoundedRect(QRectF(body.x() + W * 0.26, body.y() + H * 0.1, W * 0.2 - 2 * squeeze, H * 0.12),
                          px, px);
    }
    // Hands.
    p.setPen(pen);
    p.setBrush(skin);
    const double hr = std::max(px * 1.4, W * 0.09);
    p.drawEllipse(QPointF(X(0.12) + squeeze, Y(0.72) - lift * 0.3), hr, hr);
    p.drawEllipse(QPointF(X(0.88) - squeeze, Y(0.72) - lift * 0.3), hr, hr);

    // Head.
    const QPointF hc(X(0.5), Y(0.37) - lift);
    const double hrx = W * 0.36;
    const double hry = H * 0.24;
    p.drawEllipse(hc, hrx, hry);
    // Eyes and cheeks.
    p.setPen(Qt::NoPen);
    const double ey = hc.y() + hry * 0.3;
    const double ew = std::max(px, W * 0.07);
    const double eh = std::max(px * 1.2, H * 0.09);
    if (W >= 16 * px) {
        p.setBrush(cheek);
        p.drawEllipse(QPointF(hc.x() - hrx * 0.62, ey + eh * 0.7), ew * 0.9, eh * 0.45);
        p.drawEllipse(QPointF(hc.x() + hrx * 0.62, ey + eh * 0.7), ew * 0.9, eh * 0.45);
    }
    // Hard hat: a dome over the upper head and a brim.
    const double brimY = hc.y() - hry * 0.3;
    QPainterPath dome;
    const QRectF domeRect(hc.x() - hrx * 0.92, brimY - hry * 1.05, hrx * 1.84, hry * 2.1);
    dome.moveTo(domeRect.left(), brimY);
    dome.arcTo(domeRect, 180, -180);
    dome.closeSubpath();
    p.setPen(pen);
    p.setBrush(hat);
    p.drawPath(dome);
    const QRectF brim(hc.x() - hrx * 1.12, brimY - px * 0.5, hrx * 2.24, std::max(px * 1.5, H * 0.07));
    p.drawRoundedRect(brim, px, px);
    if (W >= 16 * px) {
        p.setPen(Qt::NoPen);
        p.setBrush(hatLight);
        p.drawEllipse(QRectF(hc.x() - hrx * 0.5, brimY - hry * 0.85, hrx * 0.5, hry * 0.35));
    }
    // Eyes sit on whole pixels: blurred eyes at these sizes look sleepy.
    const double eyeW = (W >= 16 * px ? 2 : 1) * px;
    const double eyeH = (H >= 26 * px ? 3 : H >= 15 * px ? 2 : 1) * px;
    auto snap = [px](double v) { return std::round(v / px) * px; };
    for (const double side : {-1.0, 1.0}) {
        const QRectF eye(snap(hc.x() + side * hrx * 0.36 - eyeW / 2), snap(ey - eyeH / 2), eyeW, eyeH);
        p.fillRect(eye, outline);
        if (W >= 20 * px)
            p.fillRect(QRectF(eye.x(), eye.y(), px, px), QColor(255, 255, 255));
    }
    p.restore();
}

MaskedSprite splitSprite(const QImage& argb)
{
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    MaskedSprite out{QImage(src.size(), QImage::Format_RGB32), QImage(src.size(), QImage::Format_RGB32)};
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb c = src.pixel(x, y);
            const bool opaque = qAlpha(c) >= 128;
            out.mask.setPixel(x, y, opaque ? 0xFF000000u : 0xFFFFFFFFu);
            out.sprite.setPixel(x, y, opaque ? (c | 0xFF000000u) : 0xFF000000u);
        }
    }
    return out;
}

QImage compose(const QImage& underlay, const QImage& mask, const QImage& sprite)
{
    QImage out(underlay.size(), QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QRgb v = (underlay.pixel(x, y) & mask.pixel(x, y)) ^ sprite.pixel(x, y);
            out.setPixel(x, y, v | 0xFF000000u);
        }
    }
    return out;
}

} // namespace quaderon::art
