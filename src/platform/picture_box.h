#pragma once

#include <QImage>
#include <QWidget>

namespace pilvikit::platform {

// A picture box: a stored picture inside a 2-pixel sunken border, whose drawing surface
// (the area inside the border) acts as a device context for cell copies. What is drawn on
// it stays: repaints show the surface as it was last drawn, never the stored picture again.
class PictureBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBorder = 2;

    // `outer` is the box's size with its border; the surface is the picture's, from the
    // inner top-left corner, with the rest of the inside in the button-face grey.
    PictureBox(QWidget* parent, const QSize& outer, const QImage& picture);

    QSize surfaceSize() const;
    // The pixel the box shows at surface coordinates (x, y); the border around the surface
    // answers too. Outside the box: an invalid colour.
    QColor shownPixel(int x, int y) const;

    QSize sizeHint() const override { return outer_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    friend void blit(PictureBox& destination, int x, int y, int width, int height, const PictureBox& source,
                     int sourceX, int sourceY);

    QImage outer_;  // the whole box as shown: border and surface
};

// Copies width x height pixels from `source` at (sourceX, sourceY) onto `destination` at
// (x, y), both in surface coordinates, replacing the pixels there. The source may be read
// into its border; what falls outside the destination's surface is not drawn. The copied
// pixels are on the screen when the call returns.
void blit(PictureBox& destination, int x, int y, int width, int height, const PictureBox& source, int sourceX,
          int sourceY);

}  // namespace pilvikit::platform
