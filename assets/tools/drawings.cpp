#include "drawings.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "display/geometry.h"

namespace pilvikit::pictures {

namespace {

QColor grey(int value) { return QColor(value, value, value); }

QPainterPath circle(qreal x, qreal y, qreal r)
{
    QPainterPath path;
    path.addEllipse(QPointF(x, y), r, r);
    return path;
}

QPainterPath ellipse(qreal x, qreal y, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(QPointF(x, y), rx, ry);
    return path;
}

// One closed outline for a clump of shapes, so the dark edge runs only
// around the outside of a cloud and not through its puffs.
QPainterPath unite(std::initializer_list<QPainterPath> parts)
{
    QPainterPath result;
    for (const QPainterPath& part : parts) {
        result = result.united(part);
    }
    return result.simplified();
}

// A pointed tuft: two bulging curves from a base line up to a tip.
QPainterPath tuft(QPointF baseLeft, QPointF baseRight, QPointF tip, QPointF leftBulge, QPointF rightBulge)
{
    QPainterPath path(baseLeft);
    path.quadTo(leftBulge, tip);
    path.quadTo(rightBulge, baseRight);
    path.closeSubpath();
    return path;
}

// A single curve from `from` to `to`, pulled towards `control`.
QPainterPath bend(QPointF from, QPointF control, QPointF to)
{
    QPainterPath path;
    path.moveTo(from);
    path.quadTo(control, to);
    return path;
}

void strokePath(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void fillPath(QPainter& p, const QPainterPath& path, const QBrush& brush)
{
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(path);
}

// ---------------------------------------------------------------- cells --

// Bevel rings counted inwards from the seam line.  Light sides are top and
// left, as if the cell were lit from the upper left: an outer raised frame,
// a flat face, then a sunken edge down into the well.
struct Ring {
    int lightSide;
    int darkSide;
};
constexpr std::array<Ring, 7> kRings{{
    {255, 64},   // raised frame, outermost
    {224, 128},  // raised frame, inner
    {192, 192},  // face
    {192, 192},
    {192, 192},
    {128, 255},  // sunken edge, outer
    {96, 224},   // sunken edge, inner
}};
constexpr int kWellGrey = 206;
// The well spans pixels 8..40; its middle is at 24.5 in painter units.
constexpr qreal kWellCentre = 24.5;
constexpr int kWellFirst = 1 + static_cast<int>(kRings.size());
constexpr int kWellLast = display::kCellPixels - 1 - static_cast<int>(kRings.size());

QImage drawEmptyCell()
{
    QImage image(display::kCellPixels, display::kCellPixels, QImage::Format_RGB32);
    const int last = display::kCellPixels - 1;
    for (int y = 0; y < display::kCellPixels; ++y) {
        for (int x = 0; x < display::kCellPixels; ++x) {
            int value = kWellGrey;
            if (x == 0 || y == 0) {
                value = kSeamGrey;
            } else {
                const int nearLight = std::min(x - 1, y - 1);
                const int nearDark = std::min(last - x, last - y);
                const int ring = std::min(nearLight, nearDark);
                if (ring < static_cast<int>(kRings.size())) {
                    // On the corner diagonals the shadow wins, which keeps the
                    // raised frame's bottom-left and top-right corners crisp.
                    const Ring& r = kRings[static_cast<std::size_t>(ring)];
                    value = nearLight < nearDark ? r.lightSide : r.darkSide;
                }
            }
            image.setPixel(x, y, grey(value).rgb());
        }
    }
    return image;
}

// --------------------------------------------------------------- heads --
// Both heads are drawn around (0, 0) and fit within a radius of about 15
// units; at scale 1 one unit is one pixel of a board cell.

struct Detail {
    bool fine;  // false for the icon, where only the big shapes survive
};

void drawTuhju(QPainter& p, Detail detail)
{
    const QPainterPath head = unite({
        ellipse(0, 1.5, 12, 11),
        circle(-8.6, -3.2, 5.4),
        circle(-3.6, -8.6, 5.6),
        circle(3.4, -9.0, 5.6),
        circle(8.8, -4.2, 5.3),
        circle(10.0, 2.4, 4.8),
        circle(-10.0, 2.6, 4.8),
        circle(-5.8, 8.8, 5.4),
        circle(5.8, 8.8, 5.4),
        circle(0, 9.6, 5.0),
    });

    QRadialGradient body(QPointF(-4, -6), 22, QPointF(-5, -7));
    body.setColorAt(0.0, QColor(176, 238, 140));
    body.setColorAt(0.45, QColor(98, 196, 82));
    body.setColorAt(1.0, QColor(44, 136, 52));
    fillPath(p, head, body);
    const QColor outline(18, 66, 26);
    strokePath(p, head, outline, detail.fine ? 1.3 : 2.0);

    if (!detail.fine) {
        fillPath(p, ellipse(-4.8, 0.8, 2.6, 2.2), outline);
        fillPath(p, ellipse(4.8, 0.8, 2.6, 2.2), outline);
        return;
    }

    // Rosy cheeks, opaque enough to stay pink over the green.
    fillPath(p, ellipse(-8.6, 4.6, 2.5, 1.6), QColor(255, 150, 160, 200));
    fillPath(p, ellipse(8.6, 4.6, 2.5, 1.6), QColor(255, 150, 160, 200));

    // Calm, half-closed eyes: the lid is a gentle arch resting on the lower
    // half of the pupil, its outer end drooping a touch.
    const QColor ink(20, 40, 24);
    for (const qreal side : {-1.0, 1.0}) {
        const qreal cx = side * 4.7;
        QPainterPath eye;
        eye.moveTo(cx - 2.6, 0.3 + side * 0.3);
        eye.quadTo(cx, -0.9, cx + 2.6, 0.3 - side * 0.3);
        eye.quadTo(cx + 2.2, 3.2, cx, 3.2);
        eye.quadTo(cx - 2.2, 3.2, cx - 2.6, 0.3 + side * 0.3);
        eye.closeSubpath();
        fillPath(p, eye, ink);
        fillPath(p, circle(cx + 0.9, 1.6, 0.55), QColor(200, 255, 200));
    }

    QPainterPath smile;
    smile.moveTo(-3.4, 6.0);
    smile.quadTo(0, 9.0, 3.4, 6.0);
    strokePath(p, smile, ink, 1.2);
}

void drawVemmu(QPainter& p, Detail detail)
{
    const QPainterPath head = unite({
        ellipse(0, 2.8, 12.4, 10.6),
        circle(-10.4, 4.6, 4.5),
        circle(10.4, 4.6, 4.5),
        circle(-5.8, 9.6, 4.8),
        circle(5.8, 9.6, 4.8),
        tuft({-12.2, 2.5}, {-4.5, -6.2}, {-13.2, -11.6}, {-13.6, -4.0}, {-9.6, -8.6}),
        tuft({-5.2, -5.8}, {5.2, -5.8}, {0.8, -15.4}, {-5.0, -11.8}, {3.0, -10.2}),
        tuft({4.5, -6.2}, {12.2, 2.5}, {13.2, -11.6}, {9.6, -8.6}, {13.6, -4.0}),
    });

    QRadialGradient body(QPointF(-4, -5), 23, QPointF(-5, -7));
    body.setColorAt(0.0, QColor(255, 250, 190));
    body.setColorAt(0.45, QColor(255, 218, 50));
    body.setColorAt(1.0, QColor(222, 152, 10));
    fillPath(p, head, body);
    const QColor outline(98, 56, 6);
    strokePath(p, head, outline, detail.fine ? 1.3 : 2.0);

    const QColor ink(36, 24, 8);
    if (!detail.fine) {
        fillPath(p, circle(-5.0, 0.4, 3.8), Qt::white);
        fillPath(p, circle(5.0, 0.4, 3.8), Qt::white);
        fillPath(p, circle(-4.2, 1.2, 2.2), ink);
        fillPath(p, circle(5.8, 1.2, 2.2), ink);
        return;
    }

    // Big round eyes, looking a little to the side, with a glint.
    for (qreal cx : {-4.9, 4.9}) {
        const QPainterPath eye = ellipse(cx, 0.2, 3.3, 3.9);
        fillPath(p, eye, Qt::white);
        strokePath(p, eye, outline, 0.9);
        fillPath(p, circle(cx + 0.8, 0.9, 1.9), ink);
        fillPath(p, circle(cx + 0.1, -0.3, 0.8), Qt::white);
    }

    // A wide open grin with a row of teeth and a tongue.
    QPainterPath mouth;
    mouth.moveTo(-7.6, 5.4);
    mouth.quadTo(0, 7.2, 7.6, 5.4);
    mouth.quadTo(6.6, 12.8, 0, 12.6);
    mouth.quadTo(-6.6, 12.8, -7.6, 5.4);
    mouth.closeSubpath();
    fillPath(p, mouth, QColor(128, 26, 22));
    p.save();
    p.setClipPath(mouth);
    fillPath(p, ellipse(0, 5.6, 8.0, 2.3), Qt::white);
    fillPath(p, ellipse(0.6, 13.2, 4.6, 2.8), QColor(240, 110, 110));
    p.restore();
    strokePath(p, mouth, ink, 1.0);
}

void drawHead(QPainter& p, Piece piece, Detail detail)
{
    if (piece == Piece::Tuhju) {
        drawTuhju(p, detail);
    } else if (piece == Piece::Vemmu) {
        drawVemmu(p, detail);
    }
}

// ---------------------------------------------------------------- logo --

// Letters as stroke paths in a box one unit wide and one tall, so the logo
// does not depend on which fonts happen to be installed.
QPainterPath letter(char c)
{
    QPainterPath path;
    switch (c) {
    case 'P':
        path.moveTo(0, 1);
        path.lineTo(0, 0);
        path.lineTo(0.5, 0);
        path.arcTo(QRectF(0.2, 0, 0.6, 0.56), 90, -180);
        path.lineTo(0, 0.56);
        break;
    case 'O': path.addEllipse(QRectF(0, 0, 1, 1)); break;
    case 'U':
        path.moveTo(0, 0);
        path.lineTo(0, 0.5);
        path.arcTo(QRectF(0, 0, 1, 1), 180, 180);
        path.lineTo(1, 0);
        break;
    case 'T':
        path.moveTo(0, 0);
        path.lineTo(1, 0);
        path.moveTo(0.5, 0);
        path.lineTo(0.5, 1);
        break;
    case 'A':
        path.moveTo(0, 1);
        path.lineTo(0.5, 0);
        path.lineTo(1, 1);
        path.moveTo(0.22, 0.64);
        path.lineTo(0.78, 0.64);
        break;
    case 'E':
        path.moveTo(0.9, 0);
        path.lineTo(0, 0);
        path.lineTo(0, 1);
        path.lineTo(0.9, 1);
        path.moveTo(0, 0.5);
        path.lineTo(0.7, 0.5);
        break;
    case 'L':
        path.moveTo(0, 0);
        path.lineTo(0, 1);
        path.lineTo(0.85, 1);
        break;
    case 'I':
        path.moveTo(0, 0);
        path.lineTo(0, 1);
        break;
    default: break;
    }
    return path;
}

// Letters are spaced by what they cover, not by their box, or an I would
// stand apart from its neighbours.
qreal letterWidth(char c) { return letter(c).boundingRect().width(); }

void drawWord(QPainter& p, std::string_view word, qreal centreX, qreal top, QSizeF glyph, qreal gap, qreal pen,
              const std::vector<QColor>& colours, const QColor& shadow)
{
    qreal total = -gap;
    for (const char c : word) {
        total += letterWidth(c) * glyph.width() + gap;
    }
    qreal x = centreX - total / 2;
    std::size_t i = 0;
    for (const char c : word) {
        QTransform t;
        t.translate(x, top);
        t.scale(glyph.width(), glyph.height());
        const QPainterPath path = t.map(letter(c));
        strokePath(p, path.translated(1.2, 1.6), shadow, pen);
        strokePath(p, path, colours[i++ % colours.size()], pen);
        x += letterWidth(c) * glyph.width() + gap;
    }
}

// Clear pockets enclosed by the figure that are only a few pixels big
// (where limbs nearly touch) show the background as specks; fill them with
// the outline colour instead.
void fillSlivers(QImage& image, QRgb fill, int maxSize)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<bool> seen(static_cast<std::size_t>(w * h), false);
    auto clear = [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 0; };
    for (int startY = 0; startY < h; ++startY) {
        for (int startX = 0; startX < w; ++startX) {
            if (!clear(startX, startY) || seen[static_cast<std::size_t>(startY * w + startX)]) {
                continue;
            }
            std::vector<QPoint> pocket{{startX, startY}};
            seen[static_cast<std::size_t>(startY * w + startX)] = true;
            bool open = false;
            for (std::size_t i = 0; i < pocket.size(); ++i) {
                const QPoint p = pocket[i];
                open |= p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (n.x() >= 0 && n.y() >= 0 && n.x() < w && n.y() < h && clear(n.x(), n.y()) &&
                        !seen[static_cast<std::size_t>(n.y() * w + n.x())]) {
                        seen[static_cast<std::size_t>(n.y() * w + n.x())] = true;
                        pocket.push_back(n);
                    }
                }
            }
            if (!open && static_cast<int>(pocket.size()) <= maxSize) {
                for (const QPoint p : pocket) {
                    image.setPixel(p, fill);
                }
            }
        }
    }
}

}  // namespace

// ------------------------------------------------------------ pictures --

QImage drawBackground()
{
    constexpr int width = 507;
    constexpr int height = 429;
    constexpr int top = 192;
    constexpr int bottom = 21;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rounded to the nearest level so the steps are spread evenly.
        const int drop = ((top - bottom) * y * 2 + (height - 1)) / (2 * (height - 1));
        const QRgb row = grey(top - drop).rgb();
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(line, line + width, row);
    }
    return image;
}

QImage drawCell(Piece piece)
{
    QImage image = drawEmptyCell();
    if (piece == Piece::None) {
        return image;
    }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(kWellFirst, kWellFirst, kWellLast - kWellFirst + 1, kWellLast - kWellFirst + 1);
    p.translate(kWellCentre, kWellCentre);
    drawHead(p, piece, Detail{true});
    return image;
}

QImage drawBoard()
{
    const QImage cell = drawCell(Piece::None);
    QImage board(display::kBoardWidth, display::kBoardHeight, QImage::Format_RGB32);
    QPainter p(&board);
    for (int level = 0; level < rules::kLevels; ++level) {
        for (int column = 0; column < rules::kColumns; ++column) {
            p.drawImage(display::cellX(column), display::cellY(level), cell);
        }
    }
    return board;
}

QImage drawIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A scrap of board behind the two heads, so the icon says "game" and
    // not only "characters"; the heads are as large as they can be so they
    // still read when the icon is shrunk to 16 pixels.
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.5, 3.5, 31, 25), 4, 4);
    fillPath(p, frame, grey(192));
    strokePath(p, frame, grey(40), 1.0);
    p.setPen(QPen(grey(96), 1.0));
    p.drawLine(QPointF(16, 5), QPointF(16, 27));
    p.drawLine(QPointF(2, 16), QPointF(30, 16));

    for (const auto& [centre, piece] :
         {std::pair{QPointF(8.5, 17.5), Piece::Tuhju}, std::pair{QPointF(23.5, 17.0), Piece::Vemmu}}) {
        p.save();
        p.translate(centre);
        p.scale(0.54, 0.54);
        drawHead(p, piece, Detail{false});
        p.restore();
    }
    return image;
}

QImage drawRompeli()
{
    // Nearly black violet: reads as an edge on light grey and, against the
    // dark end of the background, leaves the lighter body to carry the shape.
    constexpr QRgb kRompeliOutline = qRgb(38, 16, 48);

    // Drawn four times larger and averaged down, then every pixel is made
    // either fully opaque or fully clear: the picture is shown over a grey
    // gradient, where a half-transparent fringe would look dirty.
    constexpr int width = 95;
    constexpr int height = 150;
    constexpr int scale = 4;
    QImage big(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
    big.fill(Qt::transparent);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);

        const QColor outline = QColor::fromRgb(kRompeliOutline);
        const qreal line = 2.0;
        QLinearGradient skin(QPointF(30, 10), QPointF(70, 140));
        skin.setColorAt(0.0, QColor(206, 176, 236));
        skin.setColorAt(0.5, QColor(150, 108, 196));
        skin.setColorAt(1.0, QColor(96, 62, 140));

        // Legs and feet first, the body overlaps their tops.
        for (const qreal side : {-1.0, 1.0}) {
            const qreal x = 47.5 + side * 10.5;
            QPainterPath leg;
            leg.addRoundedRect(QRectF(x - 6.5, 100, 13, 38), 6, 6);
            fillPath(p, leg, skin);
            strokePath(p, leg, outline, line);
            const QPainterPath foot = ellipse(x + side * 4.5, 141.5, 11.5, 6.2);
            QLinearGradient boot(QPointF(0, 135), QPointF(0, 148));
            boot.setColorAt(0.0, QColor(100, 80, 120));
            boot.setColorAt(1.0, QColor(52, 36, 66));
            fillPath(p, foot, boot);
            strokePath(p, foot, outline, line);
        }

        // Left arm (on the picture's left) akimbo, fist on the hip.
        QPainterPath hipArm;
        hipArm.moveTo(30, 74);
        hipArm.quadTo(9, 84, 24, 100);
        strokePath(p, hipArm, outline, 11 + 2 * line);
        strokePath(p, hipArm, QColor(150, 110, 196), 11);

        // Right arm raised, waving a stolen lightning bolt.
        QPainterPath raisedArm;
        raisedArm.moveTo(64, 78);
        raisedArm.quadTo(84, 78, 82, 60);
        strokePath(p, raisedArm, outline, 10 + 2 * line);
        strokePath(p, raisedArm, QColor(160, 120, 204), 10);

        QPainterPath bolt;
        bolt.moveTo(84, 4);
        bolt.lineTo(94, 4);
        bolt.lineTo(89, 24);
        bolt.lineTo(95, 24);
        bolt.lineTo(80, 58);
        bolt.lineTo(83, 33);
        bolt.lineTo(77, 33);
        bolt.closeSubpath();
        QLinearGradient boltFill(QPointF(80, 4), QPointF(90, 58));
        boltFill.setColorAt(0.0, QColor(255, 250, 170));
        boltFill.setColorAt(1.0, QColor(255, 190, 20));
        fillPath(p, bolt, boltFill);
        strokePath(p, bolt, outline, line);

        const QPainterPath torso = unite({
            ellipse(47.5, 88, 21, 22),
            circle(31, 94, 9),
            circle(64, 94, 9),
            circle(40, 106, 9),
            circle(55, 106, 9),
        });
        fillPath(p, torso, skin);
        QRadialGradient belly(QPointF(47.5, 92), 15);
        belly.setColorAt(0.0, QColor(214, 192, 240, 200));
        belly.setColorAt(1.0, QColor(214, 192, 240, 0));
        fillPath(p, ellipse(47.5, 92, 15, 15), belly);
        strokePath(p, torso, outline, line);

        // Fists over the arms' ends.
        for (const QPointF fist : {QPointF(24, 99), QPointF(82, 58)}) {
            const QPainterPath f = circle(fist.x(), fist.y(), 6.5);
            fillPath(p, f, QColor(170, 130, 212));
            strokePath(p, f, outline, line);
        }
        // The bolt's lower end sticks out of the fist.
        QPainterPath boltTip;
        boltTip.moveTo(81, 62);
        boltTip.lineTo(79.5, 67);
        boltTip.lineTo(83.5, 63);
        boltTip.closeSubpath();
        fillPath(p, boltTip, QColor(255, 200, 30));
        strokePath(p, boltTip, outline, 1.4);

        const QPainterPath head = unite({
            ellipse(47.5, 40, 27, 23),
            circle(22, 42, 10),
            circle(73, 42, 10),
            circle(30, 56, 10),
            circle(65, 56, 10),
            circle(47.5, 60, 10),
            circle(34, 22, 11),
            circle(61, 22, 11),
            // Two swept-back horns of storm cloud.
            tuft({20, 28}, {34, 14}, {12, 4}, {12, 18}, {22, 10}),
            tuft({61, 14}, {75, 28}, {83, 4}, {73, 10}, {83, 18}),
            tuft({40, 18}, {55, 18}, {47, 7}, {41, 11}, {53, 11}),
        });
        QRadialGradient headFill(QPointF(38, 28), 44, QPointF(36, 24));
        headFill.setColorAt(0.0, QColor(216, 190, 244));
        headFill.setColorAt(0.5, QColor(156, 116, 202));
        headFill.setColorAt(1.0, QColor(98, 64, 144));
        fillPath(p, head, headFill);
        strokePath(p, head, outline, line);

        // Narrow, scheming eyes glancing to the side.
        for (const qreal side : {-1.0, 1.0}) {
            const qreal cx = 47.5 + side * 11.5;
            QPainterPath eye;
            eye.moveTo(cx - 7.5, 38);
            eye.quadTo(cx, 30 + side * 1.5, cx + 7.5, 38);
            eye.quadTo(cx, 45, cx - 7.5, 38);
            eye.closeSubpath();
            fillPath(p, eye, QColor(255, 244, 170));
            p.save();
            p.setClipPath(eye);
            fillPath(p, circle(cx + 2.5, 38.5, 4.2), QColor(226, 36, 36));
            fillPath(p, ellipse(cx + 2.8, 38.5, 1.2, 3.4), QColor(20, 4, 8));
            p.restore();
            strokePath(p, eye, outline, 1.6);
            fillPath(p, circle(cx + 1.5, 36.5, 0.9), Qt::white);
        }
        // Brows pulled down towards the nose.
        strokePath(p, bend({26, 27}, {34, 27}, {42, 33}), outline, 3.2);
        strokePath(p, bend({69, 27}, {61, 27}, {53, 33}), outline, 3.2);

        // A lopsided grin full of sharp little teeth.
        const QPointF lipStart(30, 48);
        const QPointF lipBend(48, 53);
        const QPointF lipEnd(67, 45);
        auto lip = [&](qreal t) { return (1 - t) * (1 - t) * lipStart + 2 * (1 - t) * t * lipBend + t * t * lipEnd; };
        QPainterPath mouth(lipStart);
        mouth.quadTo(lipBend, lipEnd);
        mouth.quadTo(62, 62, 46, 61);
        mouth.quadTo(33, 60, 30, 48);
        mouth.closeSubpath();
        fillPath(p, mouth, QColor(70, 10, 30));
        p.save();
        p.setClipPath(mouth);
        fillPath(p, ellipse(50, 62, 8, 4), QColor(226, 80, 100));
        // The teeth hang from the upper lip, following its curve.
        QPainterPath teeth;
        constexpr int kTeeth = 6;
        for (int i = 0; i < kTeeth; ++i) {
            const qreal t0 = (i + 0.08) / kTeeth;
            const qreal t1 = (i + 0.92) / kTeeth;
            const QPointF a = lip(t0) - QPointF(0, 2);
            const QPointF b = lip(t1) - QPointF(0, 2);
            teeth.moveTo(a);
            teeth.lineTo(b);
            teeth.lineTo(lip((t0 + t1) / 2) + QPointF(0, 6.5));
            teeth.closeSubpath();
        }
        fillPath(p, teeth, QColor(250, 250, 240));
        p.restore();
        strokePath(p, mouth, outline, 1.6);
    }

    QImage small = big.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xff000000u) : 0u;
        }
    }
    fillSlivers(small, kRompeliOutline, 16);
    return small;
}

QImage drawLogo()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Rainbow arch over the cloud; its top stays well below the rows the
    // game hides.
    const std::array<QColor, 6> bands{{
        QColor(232, 48, 48),
        QColor(250, 140, 30),
        QColor(250, 220, 40),
        QColor(70, 190, 70),
        QColor(50, 130, 230),
        QColor(140, 80, 210),
    }};
    const QPointF arch(100, 100);
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const qreal r = 72 - static_cast<qreal>(i) * 5.0;
        QPainterPath band;
        band.arcMoveTo(QRectF(arch.x() - r, arch.y() - r, 2 * r, 2 * r), 180);
        band.arcTo(QRectF(arch.x() - r, arch.y() - r, 2 * r, 2 * r), 180, -180);
        strokePath(p, band, bands[i], 5.4);
    }

    const QPainterPath cloud = unite({
        ellipse(100, 92, 52, 20),
        circle(70, 82, 20),
        circle(98, 70, 26),
        circle(126, 80, 19),
        circle(56, 96, 14),
        circle(146, 96, 13),
    });
    QLinearGradient cloudFill(QPointF(0, 44), QPointF(0, 112));
    cloudFill.setColorAt(0.0, QColor(255, 255, 255));
    cloudFill.setColorAt(1.0, QColor(196, 214, 240));
    fillPath(p, cloud, cloudFill);
    strokePath(p, cloud, QColor(60, 90, 150), 2.5);

    // A content face: closed smiling eyes and a small smile.
    const QColor face(50, 70, 120);
    for (qreal x : {86.0, 114.0}) {
        QPainterPath eye;
        eye.moveTo(x - 6, 84);
        eye.quadTo(x, 77, x + 6, 84);
        strokePath(p, eye, face, 3.2);
    }
    fillPath(p, ellipse(75, 93, 5, 3), QColor(255, 150, 160));
    fillPath(p, ellipse(125, 93, 5, 3), QColor(255, 150, 160));
    QPainterPath smile;
    smile.moveTo(92, 94);
    smile.quadTo(100, 102, 108, 94);
    strokePath(p, smile, face, 3.2);

    // Studio name, each letter in a colour of the arch.
    drawWord(p, "POUTA", 100, 128, QSizeF(24, 32), 10, 7.0, {bands[0], bands[1], bands[2], bands[3], bands[4]},
             QColor(70, 70, 90));
    drawWord(p, "PELIT", 100, 176, QSizeF(10, 14), 7, 3.0, {QColor(230, 230, 240)}, QColor(60, 60, 70));
    return image;
}

}  // namespace pilvikit::pictures
