#include "platform/picture_box.h"

#include <algorithm>
#include <cstring>

#include <QPaintEvent>
#include <QPainter>

namespace pilvikit::platform {

namespace {

// A sunken edge in the standard scheme's greys. The inner right and bottom line is the
// button face; copies that reach one pixel past a picture take that line with them.
void drawSunkenBorder(QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    QPainter p(&image);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(QColor(0, 0, 0));
    p.drawLine(1, 1, w - 3, 1);
    p.drawLine(1, 1, 1, h - 3);
    p.setPen(QColor(255, 255, 255));
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.setPen(QColor(192, 192, 192));
    p.drawLine(1, h - 2, w - 2, h - 2);
    p.drawLine(w - 2, 1, w - 2, h - 2);
}

}  // namespace

PictureBox::PictureBox(QWidget* parent, const QSize& outer, const QImage& picture)
    : QWidget(parent), outer_(outer, QImage::Format_RGB32)
{
    outer_.fill(QColor(192, 192, 192));
    drawSunkenBorder(outer_);
    {
        QPainter p(&outer_);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setClipRect(kBorder, kBorder, outer.width() - 2 * kBorder, outer.height() - 2 * kBorder);
        p.drawImage(kBorder, kBorder, picture.convertToFormat(QImage::Format_RGB32));
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(outer);
}

QSize PictureBox::surfaceSize() const { return outer_.size() - QSize(2 * kBorder, 2 * kBorder); }

QColor PictureBox::shownPixel(int x, int y) const
{
    const QPoint at(x + kBorder, y + kBorder);
    if (!outer_.rect().contains(at))
        return {};
    return QColor(outer_.pixel(at));
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawImage(r.topLeft(), outer_, r);
}

void blit(PictureBox& destination, int x, int y, int width, int height, const PictureBox& source, int sourceX,
          int sourceY)
{
    const int b = PictureBox::kBorder;
    // In the boxes' own pixel coordinates (border included).
    QRect target(x + b, y + b, width, height);
    QPoint from(sourceX + b, sourceY + b);
    // Clip to what the source shows and to the destination's surface.
    const QRect sourceRect = QRect(from, target.size()).intersected(source.outer_.rect());
    target = QRect(target.topLeft() + (sourceRect.topLeft() - from), sourceRect.size());
    from = sourceRect.topLeft();
    const QRect surface(b, b, destination.outer_.width() - 2 * b, destination.outer_.height() - 2 * b);
    const QRect clipped = target.intersected(surface);
    if (clipped.isEmpty())
        return;
    from += clipped.topLeft() - target.topLeft();

    // Source and destination may be the same box; copy through a snapshot of the rows.
    const QImage snapshot = source.outer_.copy(QRect(from, clipped.size()));
    for (int row = 0; row < clipped.height(); ++row) {
        auto* out = reinterpret_cast<QRgb*>(destination.outer_.scanLine(clipped.top() + row)) + clipped.left();
        const auto* in = reinterpret_cast<const QRgb*>(snapshot.constScanLine(row));
        std::memcpy(out, in, sizeof(QRgb) * static_cast<std::size_t>(clipped.width()));
    }
    destination.repaint(clipped);
}

}  // namespace pilvikit::platform
