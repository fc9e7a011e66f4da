// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The artwork check must let the rounding of antialiased edges on another processor pass and still
// catch every real change of a picture. Each case damages a fresh drawing and expects the verdict.

#include "../artwork.hpp"
#include "../compare.hpp"

#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <vector>

using namespace quaderon::art;

namespace {

struct Case {
    const char* name;
    QImage (*picture)();
    std::function<void(QImage&)> change;
    bool passes;
};

QImage sheet()
{
    return makeTileSheet().convertToFormat(QImage::Format_RGB32);
}

QImage cursor()
{
    return makeCursors().front().image.convertToFormat(QImage::Format_ARGB32);
}

// Adds `step` to one channel of every n-th pixel, as a different rounding would.
void roundingNoise(QImage& img, int step, int every)
{
    int i = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (++i % every == 0) {
                const QRgb p = img.pixel(x, y);
                const int channel = (i / every) % 3;
                auto bump = [step](int v) { return v + step <= 255 ? v + step : v - step; };
                img.setPixel(x, y,
                             qRgba(channel == 0 ? bump(qRed(p)) : qRed(p),
                                   channel == 1 ? bump(qGreen(p)) : qGreen(p),
                                   channel == 2 ? bump(qBlue(p)) : qBlue(p), qAlpha(p)));
            }
}

// The large box cell tile, one pixel further right, as if the layout had shifted.
void moveBoxTile(QImage& img)
{
    const SquareSet& set = kSquareSets[0];
    const QRect tile(set.cellX, set.y0 + 2 * set.h, set.w, set.h);
    const QImage copy = img.copy(tile);
    QPainter p(&img);
    p.drawImage(tile.topLeft() + QPoint(1, 0), copy);
}

// Another shade for the first large wall style.
void recolourWall(QImage& img)
{
    const SquareSet& set = kSquareSets[0];
    for (int y = set.y0; y < set.y0 + set.h; ++y)
        for (int x = set.wallX; x < set.wallX + set.w; ++x) {
            const QRgb p = img.pixel(x, y);
            img.setPixel(x, y, qRgb(qRed(p), qGreen(p) > 247 ? qGreen(p) - 8 : qGreen(p) + 8, qBlue(p)));
        }
}

// One transparent pixel of the large box mask turned opaque: the underlay no longer shows there.
void breakBoxMask(QImage& img)
{
    const int y0 = kBoxY0;
    for (int y = y0; y < y0 + kSquareSets[0].h; ++y)
        for (int x = kBoxMaskX; x < kBoxMaskX + kSquareSets[0].w; ++x)
            if ((img.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) {
                img.setPixel(x, y, qRgb(0, 0, 0));
                return;
            }
}

// A visible pixel of the cursor made transparent.
void punchCursor(QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) == 255) {
                img.setPixel(x, y, qRgba(0, 0, 0, 0));
                return;
            }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const std::vector<Case> cases = {
        {"unchanged", sheet, [](QImage&) {}, true},
        {"one step of rounding here and there", sheet, [](QImage& i) { roundingNoise(i, 1, 97); }, true},
        {"two steps of rounding on many pixels", sheet, [](QImage& i) { roundingNoise(i, 2, 5); }, true},
        {"rounding of a cursor's edges", cursor, [](QImage& i) { roundingNoise(i, 1, 7); }, true},
        {"a tile moved by one pixel", sheet, moveBoxTile, false},
        {"a wall in another colour", sheet, recolourWall, false},
        {"a broken box mask", sheet, breakBoxMask, false},
        {"a hole in a cursor", cursor, punchCursor, false},
        {"a picture of another size", sheet, [](QImage& i) { i = i.copy(0, 0, i.width() - 1, i.height()); },
         false},
    };
    int failures = 0;
    for (const Case& c : cases) {
        const QImage fresh = c.picture();
        QImage stored = fresh.copy();
        c.change(stored);
        const PictureDifference d = comparePictures(fresh, stored);
        if (d.matches() != c.passes) {
            ++failures;
            std::fprintf(stderr, "FAIL: %s: %s (%s)\n", c.name, d.matches() ? "passed" : "was refused",
                         qPrintable(d.describe()));
        }
    }
    if (failures == 0)
        std::printf("all %zu cases as expected\n", cases.size());
    return failures == 0 ? 0 : 1;
}
