// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "compare.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace quaderon::art {

QString PictureDifference::describe() const
{
    if (!sameSize)
        return "the size differs";
    return QString("%1 pixels differ by up to %2 (first at %3, %4)")
        .arg(pixels)
        .arg(worst)
        .arg(first.x())
        .arg(first.y());
}

PictureDifference comparePictures(const QImage& fresh, const QImage& stored, int tolerance)
{
    PictureDifference d;
    if (fresh.size() != stored.size()) {
        d.sameSize = false;
        return d;
    }
    const bool alpha = fresh.hasAlphaChannel() || stored.hasAlphaChannel();
    const auto format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QImage a = fresh.convertToFormat(format);
    const QImage b = stored.convertToFormat(format);
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x];
            const QRgb q = rowB[x];
            int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
            if (alpha)
                off = std::max(off, std::abs(qAlpha(p) - qAlpha(q)));
            if (off > tolerance) {
                if (d.pixels == 0)
                    d.first = QPoint(x, y);
                ++d.pixels;
            }
            d.worst = std::max(d.worst, off);
        }
    }
    return d;
}

BoxContrast boxContrast(const QImage& a, const QImage& b, const QImage& mask)
{
    BoxContrast out;
    if (a.size() != b.size() || a.size() != mask.size() || a.isNull())
        return out;
    const auto luma = [](QRgb c) { return 0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c); };
    // Well below the floor and the plain crate's wood, well above the outlines' antialiased steps.
    constexpr double kDark = 90;
    std::vector<double> lumaA, lumaB;
    int shape = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if ((mask.pixel(x, y) & 0xFFFFFFu) != 0)
                continue;
            lumaA.push_back(luma(a.pixel(x, y)));
            lumaB.push_back(luma(b.pixel(x, y)));
            shape += (lumaA.back() < kDark) != (lumaB.back() < kDark);
        }
    // The median is the brightness of what most of the square shows; a bold mark does not pull it.
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    if (lumaA.empty())
        return out;
    out.lumaDifference = std::abs(median(lumaA) - median(lumaB));
    out.shapeDifference = 100.0 * shape / double(lumaA.size());
    return out;
}

double relativeLuminance(QRgb c)
{
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb dominantColour(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    if (counts.empty())
        return 0;
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

} // namespace quaderon::art
