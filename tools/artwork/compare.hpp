// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Comparing a committed picture with a fresh drawing of it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace quaderon::art {

// Antialiased edges are rounded differently by the raster engine's code paths for different processors:
// a channel may come out a step or two off. That much is no change of the artwork; a moved tile, another
// colour or a damaged mask is far more.
inline constexpr int kChannelTolerance = 3;

struct PictureDifference {
    bool sameSize = true;
    int pixels = 0; // pixels with a channel off by more than the tolerance
    int worst = 0;  // the largest difference of one channel
    QPoint first{-1, -1};
    bool matches() const { return sameSize && pixels == 0; }
    QString describe() const;
};

// Compares premultiplied channels (alpha included where either picture has one), so fully transparent
// pixels compare equal whatever colour they would have.
PictureDifference comparePictures(const QImage& fresh, const QImage& stored,
                                  int tolerance = kChannelTolerance);

// How far apart two boxes are for a player who sees no colour, over the pixels that the mask (black)
// marks as the box: the difference of their median luma (0..255), and the share of those pixels (in
// percent) that are dark in one and not in the other.
struct BoxContrast {
    double lumaDifference = 0;
    double shapeDifference = 0;
};
BoxContrast boxContrast(const QImage& a, const QImage& b, const QImage& mask);
inline constexpr double kMinBoxLumaDifference = 40;
inline constexpr double kMinBoxShapeDifference = 8;

// Relative luminance (0..1) of an sRGB colour and the contrast ratio of two colours (1..21), as the web's
// accessibility guidelines define them: 3:1 for large shapes, 4.5:1 for text.
double relativeLuminance(QRgb c);
double contrastRatio(QRgb a, QRgb b);
// The colour most pixels of the area show: the flat fill of a tile, whatever its outlines and edges.
QRgb dominantColour(const QImage& image, const QRect& area);
inline constexpr double kMinShapeContrast = 3.0;

} // namespace quaderon::art
