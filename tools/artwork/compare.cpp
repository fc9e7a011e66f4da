#include "compare.hpp"

#include <algorithm>
#include <cstdlib>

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

} // namespace quaderon::art
