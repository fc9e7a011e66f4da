// SPDX-FileCopyrightText: 2026 The Quaderon developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quaderon_artwork <resources-folder>          writes the artwork below the folder
// quaderon_artwork --check <resources-folder>  compares the committed artwork with a fresh drawing
// quaderon_artwork --preview <folder>          writes pictures for looking at the artwork in context
#include "artwork.hpp"
#include "compare.hpp"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>
#ifdef QUADERON_ARTWORK_SVG
#include <QSvgRenderer>
#endif

#include <cstdio>
#include <string>

using namespace quaderon::art;

namespace {

QString imagePath(const QString& root, const QString& name)
{
    return root + "/images/" + name;
}

QByteArray cursorTable()
{
    QByteArray text;
    for (const Cursor& c : makeCursors())
        text += c.name.toLatin1() + ' ' + QByteArray::number(c.hotspot.x()) + ' ' +
                QByteArray::number(c.hotspot.y()) + '\n';
    return text;
}

QByteArray resourceList()
{
    QStringList files;
    for (const int scale : kSheetScales)
        files << "images/" + sheetFileName(scale);
    for (const int scale : kSheetScales)
        files << "images/" + contrastSheetFileName(scale);
    files << "images/background.png"
          << "images/quaderon.png";
    for (const Cursor& c : makeCursors())
        files << "images/" + c.name + ".png";
    files << "images/cursors.txt";
    for (const Icon& icon : makeIcons())
        files << "icons/" + icon.name + ".svg";
    QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& f : files)
        text += "    <file>" + f.toLatin1() + "</file>\n";
    text += "</qresource>\n</RCC>\n";
    return text;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool saveImage(const QImage& img, const QString& path)
{
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

int writeAll(const QString& root)
{
    QDir().mkpath(root + "/images");
    QDir().mkpath(root + "/icons");
    bool ok = true;
    for (const int scale : kSheetScales) {
        ok = saveImage(makeTileSheet(scale), imagePath(root, sheetFileName(scale))) && ok;
        ok = saveImage(makeContrastSheet(scale), imagePath(root, contrastSheetFileName(scale))) && ok;
    }
    ok = saveImage(makeBackground(), imagePath(root, "background.png")) && ok;
    ok = saveImage(makeProgramIcon(), imagePath(root, "quaderon.png")) && ok;
    for (const Cursor& c : makeCursors())
        ok = saveImage(c.image, imagePath(root, c.name + ".png")) && ok;
    ok = writeFile(imagePath(root, "cursors.txt"), cursorTable()) && ok;
    for (const Icon& icon : makeIcons())
        ok = writeFile(root + "/icons/" + icon.name + ".svg", icon.svg) && ok;
    ok = writeFile(root + "/artwork.qrc", resourceList()) && ok;
    return ok ? 0 : 1;
}

// Collects failures of the check and prints them.
struct Checker {
    int failures = 0;
    void expect(bool cond, const QString& what)
    {
        if (!cond) {
            ++failures;
            std::fprintf(stderr, "FAIL: %s\n", qPrintable(what));
        }
    }
};

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void checkImage(Checker& c, const QImage& fresh, const QString& path)
{
    const QImage stored(path);
    c.expect(!stored.isNull(), "missing " + path);
    if (stored.isNull())
        return;
    const PictureDifference d = comparePictures(fresh, stored);
    c.expect(d.matches(), path + " differs from a fresh drawing (" + d.describe() + "); regenerate it");
}

// The layout rules the renderer relies on, read from the committed sheet.
void checkSheet(Checker& c, const QImage& stored, int scale, const QString& fileName)
{
    const QSize size(kSheetWidth * scale, kSheetHeight * scale);
    c.expect(stored.size() == size,
             fileName + QString(" is not %1 x %2").arg(size.width()).arg(size.height()));
    if (stored.size() != size)
        return;
    const QImage sheet = stored.convertToFormat(QImage::Format_RGB32);
    auto rgb = [&](int x, int y) { return sheet.pixel(x, y) & 0xFFFFFFu; };
    auto cut = [&](int x, int y, int w, int h) { return sheet.copy(x, y, w, h); };

    // Masks hold only black and white, and sprites are black wherever the mask lets the underlay through.
    auto checkPair = [&](int mx, int sx, int y, int w, int h, const QString& what) {
        int opaque = 0;
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const QRgb m = rgb(mx + i, y + j);
                c.expect(m == 0 || m == 0xFFFFFF, what + " mask is not black and white");
                if (m == 0xFFFFFF)
                    c.expect(rgb(sx + i, y + j) == 0, what + " sprite is not black outside its mask");
                else
                    ++opaque;
                if (c.failures > 20)
                    return;
            }
        }
        c.expect(opaque > w * h / 4, what + " is nearly empty");
        c.expect(opaque < w * h, what + " covers the whole square");
    };

    const int boxMaskX = kBoxMaskX * scale, boxSpriteX = kBoxSpriteX * scale;
    const int boxGoalSpriteX = kBoxGoalSpriteX * scale;
    for (const SquareSet& plain : kSquareSets) {
        const SquareSet set = scaledSet(plain, scale);
        const QString name = fileName + QString(" %1x%2").arg(set.w).arg(set.h);
        for (int f = 0; f < kFrames; ++f)
            checkPair(set.maskX, set.spriteX, set.y0 + set.h * f, set.w, set.h,
                      name + " pusher frame " + QString::number(f));
        const int by = (kBoxY0 + kBoxRowPitch * set.boxRow) * scale;
        checkPair(boxMaskX, boxSpriteX, by, set.w, set.h, name + " box");
        checkPair(boxMaskX, boxGoalSpriteX, by, set.w, set.h, name + " box on goal");

        const QImage floor = cut(set.cellX, set.y0, set.w, set.h);
        const QImage goal = cut(set.cellX, set.y0 + set.h, set.w, set.h);
        const QImage boxMask = cut(boxMaskX, by, set.w, set.h);
        const QImage boxSprite = cut(boxSpriteX, by, set.w, set.h);
        const QImage boxGoalSprite = cut(boxGoalSpriteX, by, set.w, set.h);
        const QImage stillMask = cut(set.maskX, set.y0 + set.h * kStillFrame, set.w, set.h);
        const QImage stillSprite = cut(set.spriteX, set.y0 + set.h * kStillFrame, set.w, set.h);
        // The whole-square cell tiles agree with the sprites laid over floor and goal.
        c.expect(compose(floor, boxMask, boxSprite) == cut(set.cellX, set.y0 + 2 * set.h, set.w, set.h),
                 name + " box cell tile differs from the box sprite on floor");
        c.expect(compose(goal, boxMask, boxGoalSprite) == cut(set.cellX, set.y0 + 3 * set.h, set.w, set.h),
                 name + " box-on-goal cell tile differs from the placed box sprite on a goal");
        c.expect(compose(floor, stillMask, stillSprite) == cut(set.cellX, set.y0 + 4 * set.h, set.w, set.h),
                 name + " pusher cell tile differs from the pusher sprite on floor");
        c.expect(compose(goal, stillMask, stillSprite) == cut(set.cellX, set.y0 + 5 * set.h, set.w, set.h),
                 name + " pusher-on-goal cell tile differs from the pusher sprite on a goal");

        // A box on a goal must be told apart at a glance, also without colour vision: by brightness and by
        // the shape of its dark parts.
        const QImage onFloor = compose(floor, boxMask, boxSprite);
        const QImage onGoal = compose(goal, boxMask, boxGoalSprite);
        const BoxContrast contrast = boxContrast(onFloor, onGoal, boxMask);
        c.expect(contrast.lumaDifference >= kMinBoxLumaDifference,
                 name + QString(" box on goal is not clearly brighter or darker than a box on floor (%1)")
                            .arg(contrast.lumaDifference));
        c.expect(contrast.shapeDifference >= kMinBoxShapeDifference,
                 name +
                     QString(" box on goal has no clear mark of its own (%1)").arg(contrast.shapeDifference));
        // The selection marker sits on the box's opaque middle.
        const QRect mr = markerRect(set);
        for (int y = mr.top(); y <= mr.bottom(); ++y)
            for (int x = mr.left(); x <= mr.right(); ++x)
                c.expect(boxMask.pixel(x, y) == 0xFF000000u,
                         name + " box middle is not opaque under the selection marker");
        // Walls differ from one colour to the next.
        for (int s = 1; s < 6; ++s)
            c.expect(cut(set.wallX, set.y0 + set.h * s, set.w, set.h) !=
                         cut(set.wallX, set.y0 + set.h * (s - 1), set.w, set.h),
                     name + " wall styles repeat");
        // Neighbouring animation frames differ, or the pusher would not move.
        for (int f = 1; f < kFrames; ++f)
            c.expect(cut(set.spriteX, set.y0 + set.h * f, set.w, set.h) !=
                         cut(set.spriteX, set.y0 + set.h * (f - 1), set.w, set.h),
                     name + " pusher frames " + QString::number(f - 1) + " and " + QString::number(f) +
                         " are equal");
    }

    // The marker corner holds a picture, and not a flat black.
    const int markerSize = kMarkerSize * scale;
    const QImage marker = cut(size.width() - markerSize, size.height() - markerSize, markerSize, markerSize);
    int dark = 0;
    for (int y = 0; y < markerSize; ++y)
        for (int x = 0; x < markerSize; ++x)
            dark += (marker.pixel(x, y) & 0xFFFFFFu) == 0;
    c.expect(dark == 0, "selection marker corner has empty (black) pixels");
}

// In the high-contrast sheet the flat fills of kinds that meet on the board differ by 3:1 or more: a wall
// beside floor or a goal, a box or the pusher over floor or goal, a placed box beside a loose one. Kinds
// of the same band (the pusher on a goal, a loose box beside a wall) differ by shape.
void checkContrast(Checker& c, const QImage& stored, int scale)
{
    if (stored.size() != QSize(kSheetWidth * scale, kSheetHeight * scale))
        return;
    const QImage sheet = stored.convertToFormat(QImage::Format_RGB32);
    for (const SquareSet& plain : kSquareSets) {
        const SquareSet set = scaledSet(plain, scale);
        const QString name = contrastSheetFileName(scale) + QString(" %1x%2").arg(set.w).arg(set.h);
        // The middle of a tile, inside the goal's ring.
        const auto fill = [&](int x, int y) {
            return dominantColour(
                sheet, QRect(x + set.w / 5, y + set.h / 5, set.w - 2 * (set.w / 5), set.h - 2 * (set.h / 5)));
        };
        const QRgb floor = fill(set.cellX, set.y0);
        const QRgb goal = fill(set.cellX, set.y0 + set.h);
        const QRgb box = fill(set.cellX, set.y0 + 2 * set.h);
        const QRgb placed = fill(set.cellX, set.y0 + 3 * set.h);
        const QRgb pusher = fill(set.cellX, set.y0 + 4 * set.h);
        const struct {
            QRgb a, b;
            const char* what;
        } pairs[] = {
            {goal, floor, "goal and floor"},       {box, floor, "box and floor"},
            {box, goal, "box and goal"},           {placed, floor, "placed box and floor"},
            {placed, box, "placed and loose box"}, {pusher, floor, "pusher and floor"},
            {pusher, box, "pusher and box"},
        };
        for (const auto& pair : pairs)
            c.expect(
                contrastRatio(pair.a, pair.b) >= kMinShapeContrast,
                name + QString(": %1 differ by %2:1 only").arg(pair.what).arg(contrastRatio(pair.a, pair.b)));
        for (int s = 0; s < 6; ++s) {
            const QRgb wall = fill(set.wallX, set.y0 + set.h * s);
            for (const auto& [other, what] : {std::pair{floor, "floor"}, std::pair{goal, "goal"},
                                              std::pair{placed, "placed box"}, std::pair{pusher, "pusher"}})
                c.expect(contrastRatio(wall, other) >= kMinShapeContrast,
                         name + QString(": wall style %1 and %2 differ by %3:1 only")
                                    .arg(s)
                                    .arg(what)
                                    .arg(contrastRatio(wall, other)));
        }
    }
}

// Sprites laid with AND and XOR must equal the same sprite painted directly.
void checkComposition(Checker& c)
{
    for (const int scale : kSheetScales)
        for (const SquareSet& set : kSquareSets)
            for (const auto makeParts : {makeTileParts, makeContrastTileParts}) {
                const TileParts parts = makeParts(scaledSet(set, scale));
                auto direct = [](const QImage& under, const QImage& argb) {
                    QImage out = under.copy();
                    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
                    for (int y = 0; y < out.height(); ++y)
                        for (int x = 0; x < out.width(); ++x)
                            if (qAlpha(src.pixel(x, y)) >= 128)
                                out.setPixel(x, y, src.pixel(x, y) | 0xFF000000u);
                    return out;
                };
                for (const QImage* under : {&parts.floor, &parts.goal}) {
                    c.expect(compose(*under, parts.box.mask, parts.box.sprite) ==
                                 direct(*under, parts.boxArgb),
                             "box composition differs from direct painting");
                    c.expect(compose(*under, parts.box.mask, parts.boxGoalSprite) ==
                                 direct(*under, parts.boxGoalArgb),
                             "placed box composition differs from direct painting");
                    for (int f = 0; f < kFrames; ++f)
                        c.expect(compose(*under, parts.pusher[f].mask, parts.pusher[f].sprite) ==
                                     direct(*under, parts.pusherArgb[f]),
                                 "pusher composition differs from direct painting");
                }
            }
}

// Tiling the picture with the shifted rows must give one unbroken wall.
QImage tiledBackground(const QImage& tile, int w, int h)
{
    QImage out(w, h, QImage::Format_RGB32);
    QPainter p(&out);
    for (int row = 0; row * tile.height() < h; ++row)
        for (int x = -60 * (row % 4); x < w; x += tile.width())
            p.drawImage(x, row * tile.height(), tile);
    return out;
}

void checkBackground(Checker& c, const QImage& stored)
{
    c.expect(stored.size() == QSize(kBackgroundWidth, kBackgroundHeight), "background is not 120 x 150");
    if (stored.size() != QSize(kBackgroundWidth, kBackgroundHeight))
        return;
    const QImage tiled = tiledBackground(stored.convertToFormat(QImage::Format_RGB32), 480, 600);
    bool seamless = true;
    for (int y = 0; y < tiled.height() && seamless; ++y)
        for (int x = 0; x < tiled.width() && seamless; ++x)
            seamless = tiled.pixel(x, y) == backgroundPixel(x, y);
    c.expect(seamless, "background tiling shows seams");
}

int checkAll(const QString& root)
{
    Checker c;
    for (const int scale : kSheetScales) {
        const QImage sheet(imagePath(root, sheetFileName(scale)));
        c.expect(!sheet.isNull(), "missing tile sheet " + sheetFileName(scale));
        checkSheet(c, sheet, scale, sheetFileName(scale));
        checkImage(c, makeTileSheet(scale), imagePath(root, sheetFileName(scale)));

        const QImage contrast(imagePath(root, contrastSheetFileName(scale)));
        c.expect(!contrast.isNull(), "missing tile sheet " + contrastSheetFileName(scale));
        checkSheet(c, contrast, scale, contrastSheetFileName(scale));
        checkContrast(c, contrast, scale);
        checkImage(c, makeContrastSheet(scale), imagePath(root, contrastSheetFileName(scale)));
    }
    checkComposition(c);

    const QImage background(imagePath(root, "background.png"));
    checkBackground(c, background);
    checkImage(c, makeBackground(), imagePath(root, "background.png"));
    checkImage(c, makeProgramIcon(), imagePath(root, "quaderon.png"));

    for (const Cursor& cur : makeCursors()) {
        checkImage(c, cur.image, imagePath(root, cur.name + ".png"));
        c.expect(cur.image.size() == QSize(32, 32), cur.name + " is not 32 x 32");
        c.expect(qAlpha(cur.image.pixel(cur.hotspot)) > 0, cur.name + " hotspot is on a transparent pixel");
    }
    c.expect(readFile(imagePath(root, "cursors.txt")) == cursorTable(), "cursors.txt is out of date");
    for (const Icon& icon : makeIcons()) {
        const QString path = root + "/icons/" + icon.name + ".svg";
        c.expect(readFile(path) == icon.svg, path + " is out of date");
#ifdef QUADERON_ARTWORK_SVG
        c.expect(QSvgRenderer(icon.svg).isValid(), icon.name + " is not a valid SVG document");
#endif
    }
    c.expect(readFile(root + "/artwork.qrc") == resourceList(), "artwork.qrc is out of date");
    if (c.failures == 0)
        std::printf("artwork up to date\n");
    return c.failures == 0 ? 0 : 1;
}

// A small level drawn the renderer's way, for every square size, over the tiled background.
QImage previewBoard(const QImage& sheet, const QImage& background)
{

    const char* level[] = {
        "  #####   ", "###___#   ", "#.@$__#   ", "###_$.#   ", "#.##$_#   ",
        "#_#_._##  ", "#$_*$$.#  ", "#___.__#  ", "########  ",
    };
    const int rows = 9;
    const int cols = 10;
    QImage out(2 * cols * 39 + 40, 2 * rows * 29 + 30 + 10, QImage::Format_RGB32);
    {
        QPainter p(&out);
        p.drawImage(0, 0, tiledBackground(background, out.width(), out.height()));
    }
    QPoint origin(10, 10);
    int setIndex = 0;
    for (const SquareSet& set : kSquareSets) {
        const int by = kBoxY0 + kBoxRowPitch * set.boxRow;
        const int frame = setIndex == 0 ? 2 : 4;
        for (int r = 0; r < rows; ++r) {
            for (int col = 0; col < cols; ++col) {
                const char ch = level[r][col];
                if (ch == ' ')
                    continue;
                const QRect dst(origin.x() + col * set.w, origin.y() + r * set.h, set.w, set.h);
                QImage sq;
                if (ch == '#') {
                    sq = sheet.copy(set.wallX, set.y0 + set.h * ((setIndex + col / 5) % 6), set.w, set.h);
                } else {
                    const bool goal = ch == '.' || ch == '*' || ch == '+';
                    const QImage under = sheet.copy(set.cellX, set.y0 + (goal ? set.h : 0), set.w, set.h);
                    if (ch == '$' || ch == '*')
                        sq = compose(under, sheet.copy(kBoxMaskX, by, set.w, set.h),
                                     sheet.copy(goal ? kBoxGoalSpriteX : kBoxSpriteX, by, set.w, set.h));
                    else if (ch == '@' || ch == '+')
                        sq = compose(under, sheet.copy(set.maskX, set.y0 + set.h * frame, set.w, set.h),
                                     sheet.copy(set.spriteX, set.y0 + set.h * frame, set.w, set.h));
                    else
                        sq = under;
                    if (r == 6 && col == 4) {
                        // The selected box shows the marker.
                        const QRect mr = markerRect(set);
                        QPainter mp(&sq);
                        mp.drawImage(mr.topLeft(), sheet,
                                     QRect(kSheetWidth - kMarkerSize, kSheetHeight - kMarkerSize, mr.width(),
                                           mr.height()));
                    }
                }
                QPainter p(&out);
                p.drawImage(dst.topLeft(), sq);
            }
        }
        ++setIndex;
        origin = setIndex == 1   ? QPoint(cols * 39 + 30, 10)
                 : setIndex == 2 ? QPoint(10, rows * 29 + 30)
                                 : QPoint(cols * 39 + 30, rows * 29 + 30);
    }
    return out;
}

int writePreview(const QString& dir)
{
    QDir().mkpath(dir);
    const QImage sheet = makeTileSheet();
    const QImage background = makeBackground();
    saveImage(tiledBackground(background, 480, 600), dir + "/background_tiled.png");
    const QImage out = previewBoard(sheet, background);
    saveImage(out, dir + "/board.png");
    saveImage(out.scaled(out.size() * 2), dir + "/board2.png");
    const QImage contrast = previewBoard(makeContrastSheet(), background);
    saveImage(contrast, dir + "/board_contrast.png");
    saveImage(contrast.scaled(contrast.size() * 2), dir + "/board_contrast2.png");
    saveImage(makeContrastSheet().scaled(sheet.size() * 4), dir + "/tiles_contrast4.png");
    saveImage(sheet.scaled(sheet.size() * 4), dir + "/tiles4.png");
    QImage cursors(3 * 36 * 4, 36 * 4, QImage::Format_RGB32);
    cursors.fill(QColor(120, 160, 120));
    {
        QPainter p(&cursors);
        int i = 0;
        for (const Cursor& cur : makeCursors())
            p.drawImage(QPoint(i++ * 36 * 4, 0), cur.image.scaled(cur.image.size() * 4));
    }
    saveImage(cursors, dir + "/cursors4.png");
    saveImage(makeProgramIcon(), dir + "/icon.png");
    // Every pusher frame of every size over a goal tile, enlarged.
    QImage frames(kFrames * 40 * 6, 4 * 30 * 6, QImage::Format_RGB32);
    frames.fill(Qt::darkGray);
    {
        QPainter p(&frames);
        int row = 0;
        for (const SquareSet& set : kSquareSets) {
            const QImage goal = sheet.copy(set.cellX, set.y0 + set.h, set.w, set.h);
            for (int f = 0; f < kFrames; ++f) {
                const QImage sq = compose(goal, sheet.copy(set.maskX, set.y0 + set.h * f, set.w, set.h),
                                          sheet.copy(set.spriteX, set.y0 + set.h * f, set.w, set.h));
                p.drawImage(QPoint(f * 40 * 6, row * 30 * 6), sq.scaled(sq.size() * 6));
            }
            ++row;
        }
    }
    saveImage(frames, dir + "/frames6.png");

#ifdef QUADERON_ARTWORK_SVG
    // Each icon at its own size and enlarged four times.
    const auto icons = makeIcons();
    const int perRow = 8;
    const int cell = 4 * 24 + 40;
    QImage sheetOfIcons(perRow * cell, int((icons.size() + perRow - 1) / perRow) * cell,
                        QImage::Format_RGB32);
    sheetOfIcons.fill(QColor(236, 236, 236));
    QPainter p(&sheetOfIcons);
    for (size_t i = 0; i < icons.size(); ++i) {
        QSvgRenderer svg(icons[i].svg);
        const QPointF at((i % perRow) * cell + 4.0, (i / perRow) * cell + 4.0);
        svg.render(&p, QRectF(at, QSizeF(96, 96)));
        svg.render(&p, QRectF(at + QPointF(100, 0), QSizeF(24, 24)));
        svg.render(&p, QRectF(at + QPointF(100, 30), QSizeF(16, 16)));
    }
    p.end();
    saveImage(sheetOfIcons, dir + "/icons.png");
#endif
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == "--check")
        return checkAll(args[1]);
    if (args.size() == 2 && args[0] == "--preview")
        return writePreview(args[1]);
    if (args.size() == 1 && !args[0].startsWith("--"))
        return writeAll(args[0]);
    std::fprintf(stderr, "usage: quaderon_artwork <resources-folder> | --check <resources-folder> | "
                         "--preview <folder>\n");
    return 2;
}
