// The cell copy at pixel level: which pixels of the board box change, what they become, and
// that the result is what the box shows, also after the window system repaints it.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>

#include <gtest/gtest.h>

#include "platform/picture_box.h"
#include "qt_printers.h"

namespace pilvikit::platform {
namespace {

constexpr QRgb kInnerBorder = qRgb(192, 192, 192);

// Every pixel of the board picture differs from every pixel the cell picture and its border
// could bring: the blue channel tells them apart.
QImage boardPicture()
{
    QImage image(336, 336, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, 16 + (x >> 8) + 2 * (y >> 8)));
    return image;
}

QImage cellPicture()
{
    QImage image(48, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(5 * x, 5 * y, 250));
    return image;
}

// The whole box as shownPixel reports it, border included, in the box's own coordinates.
QImage shown(const PictureBox& box)
{
    const int b = PictureBox::kBorder;
    const QSize outer = box.surfaceSize() + QSize(2 * b, 2 * b);
    QImage image(outer, QImage::Format_RGB32);
    for (int y = 0; y < outer.height(); ++y)
        for (int x = 0; x < outer.width(); ++x)
            image.setPixel(x, y, box.shownPixel(x - b, y - b).rgb());
    return image;
}

QImage rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

class PictureBoxTest : public ::testing::Test {
protected:
    PictureBox board{nullptr, {340, 340}, boardPicture()};
    PictureBox cell{nullptr, {52, 52}, cellPicture()};
};

TEST_F(PictureBoxTest, SurfaceIsInsideTheBorderAndStartsAsThePicture)
{
    EXPECT_EQ(board.surfaceSize(), QSize(336, 336));
    EXPECT_EQ(board.size(), QSize(340, 340));
    const QImage picture = boardPicture();
    for (int y = 0; y < 336; ++y)
        for (int x = 0; x < 336; ++x)
            ASSERT_EQ(board.shownPixel(x, y).rgb(), picture.pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(board.shownPixel(-3, 0).isValid());
    EXPECT_FALSE(board.shownPixel(0, 338).isValid());
}

TEST_F(PictureBoxTest, PastThePictureTheSourceShowsTheBordersInnerLine)
{
    for (int k = 0; k <= 48; ++k) {
        EXPECT_EQ(cell.shownPixel(48, k).rgb(), kInnerBorder) << "column 48, row " << k;
        EXPECT_EQ(cell.shownPixel(k, 48).rgb(), kInnerBorder) << "row 48, column " << k;
    }
}

struct CopyCase {
    const char* name;
    QPoint at;      // where the 49 x 49 copy goes, surface coordinates
    QRect changed;  // exactly the pixels that must change
};

class CellCopyTest : public PictureBoxTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(CellCopyTest, ChangesExactlyTheClippedRectangleWithTheSourcesPixels)
{
    const CopyCase& c = GetParam();
    const QImage before = shown(board);
    blit(board, c.at.x(), c.at.y(), 49, 49, cell, 0, 0);
    const QImage after = shown(board);

    const int b = PictureBox::kBorder;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QPoint surface(x - b, y - b);
            if (c.changed.contains(surface)) {
                const QPoint from = surface - c.at;
                ASSERT_EQ(after.pixel(x, y), cell.shownPixel(from.x(), from.y()).rgb())
                    << "surface " << surface.x() << "," << surface.y();
            } else {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y))
                    << "changed outside the copy at box pixel " << x << "," << y;
            }
        }
    }
    // The new pixels are really there: every changed one differs from the board picture.
    for (int y = c.changed.top(); y <= c.changed.bottom(); ++y)
        for (int x = c.changed.left(); x <= c.changed.right(); ++x)
            ASSERT_NE(after.pixel(x + b, y + b), before.pixel(x + b, y + b)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Blit, CellCopyTest,
                         ::testing::Values(CopyCase{"Inside", {96, 144}, {96, 144, 49, 49}},
                                           CopyCase{"BottomRightCell", {288, 288}, {288, 288, 48, 48}},
                                           CopyCase{"RightColumn", {288, 144}, {288, 144, 48, 49}},
                                           CopyCase{"BottomRow", {96, 288}, {96, 288, 49, 48}},
                                           CopyCase{"PastTopLeft", {-10, -20}, {0, 0, 39, 29}},
                                           CopyCase{"WhollyOutside", {336, 0}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureBoxTest, ExtraColumnAndRowOfA49CopyAreTheInnerBorderLine)
{
    blit(board, 96, 144, 49, 49, cell, 0, 0);
    for (int k = 0; k < 49; ++k) {
        EXPECT_EQ(board.shownPixel(96 + 48, 144 + k).rgb(), kInnerBorder) << "row " << k;
        EXPECT_EQ(board.shownPixel(96 + k, 144 + 48).rgb(), kInnerBorder) << "column " << k;
    }
    const QImage picture = cellPicture();
    EXPECT_EQ(board.shownPixel(96, 144).rgb(), picture.pixel(0, 0));
    EXPECT_EQ(board.shownPixel(96 + 47, 144 + 47).rgb(), picture.pixel(47, 47));
}

TEST_F(PictureBoxTest, PaintingShowsTheSurfaceAsDrawnAlsoAfterRepaints)
{
    board.show();
    QCoreApplication::processEvents();
    blit(board, 96, 144, 49, 49, cell, 0, 0);
    blit(board, 288, 288, 49, 49, cell, 0, 0);
    const QImage expected = shown(board);

    // What the window system has on the screen right after the copy, without an event loop.
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QImage onScreen = rgb32(screen->grabWindow(board.winId()).toImage());
    ASSERT_FALSE(onScreen.isNull());
    EXPECT_EQ(onScreen, expected);

    board.hide();
    board.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(rgb32(board.grab().toImage()), expected);
    EXPECT_EQ(rgb32(screen->grabWindow(board.winId()).toImage()), expected);

    board.update();
    QCoreApplication::processEvents();
    EXPECT_EQ(rgb32(board.grab().toImage()), expected);
    EXPECT_EQ(rgb32(screen->grabWindow(board.winId()).toImage()), expected);
}

}  // namespace
}  // namespace pilvikit::platform
