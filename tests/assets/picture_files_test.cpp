// Checks the pictures the build drew, as files: their formats byte by byte
// and the few properties the game relies on when it shows them.
#include "picture_test_support.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace picture_test;

namespace {

std::string pathOf(const char* name) { return std::string(PILVIKIT_PICTURE_DIR) + "/" + name; }

QImage load(const char* name)
{
    return QImage(QString::fromStdString(pathOf(name))).convertToFormat(QImage::Format_ARGB32);
}

int channelDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

const QRgb kSeam = qRgb(192, 192, 192);

// The flat well of the empty cell: the bounding box of pixels having the
// centre's colour.
QRect wellOf(const QImage& empty)
{
    const QRgb centre = empty.pixel(empty.width() / 2, empty.height() / 2);
    QRect well;
    for (int y = 0; y < empty.height(); ++y) {
        for (int x = 0; x < empty.width(); ++x) {
            if (empty.pixel(x, y) == centre) {
                well = well.united(QRect(x, y, 1, 1));
            }
        }
    }
    return well;
}

}  // namespace

TEST(PictureFiles, BitmapsAreUncompressed24BitOfTheirSize)
{
    struct Case {
        const char* name;
        std::uint32_t width;
        std::uint32_t height;
    };
    for (const Case& c : {Case{"tausta.bmp", 507, 429}, Case{"tyhja.bmp", 48, 48}, Case{"ptuhju.bmp", 48, 48},
                          Case{"pvemmu.bmp", 48, 48}, Case{"laatta.bmp", 336, 336}}) {
        SCOPED_TRACE(c.name);
        const Bytes b = readFile(pathOf(c.name));
        ASSERT_GE(b.size(), 54u);
        EXPECT_EQ(b[0], 'B');
        EXPECT_EQ(b[1], 'M');
        EXPECT_EQ(le32(b, 2), b.size());
        EXPECT_EQ(le32(b, 14), 40u);  // BITMAPINFOHEADER
        EXPECT_EQ(le32(b, 18), c.width);
        EXPECT_EQ(le32(b, 22), c.height);  // positive: bottom-up rows
        EXPECT_EQ(le16(b, 28), 24u);
        EXPECT_EQ(le32(b, 30), 0u);  // uncompressed
        const std::size_t rowBytes = (c.width * 3 + 3) / 4 * 4;
        EXPECT_EQ(b.size(), le32(b, 10) + rowBytes * c.height);
        EXPECT_EQ(load(c.name).size(), QSize(static_cast<int>(c.width), static_cast<int>(c.height)));
    }
}

TEST(PictureFiles, BackgroundDarkensEvenlyFromTopToBottom)
{
    const QImage image = load("tausta.bmp");
    ASSERT_EQ(image.size(), QSize(507, 429));
    int unevenRows = 0;
    int offTrackRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb first = image.pixel(0, y);
        for (int x = 1; x < image.width(); ++x) {
            if (image.pixel(x, y) != first) {
                ++unevenRows;
                break;
            }
        }
        const double ideal = 192.0 - 171.0 * y / (image.height() - 1);
        if (qRed(first) != qGreen(first) || qGreen(first) != qBlue(first) || std::abs(qRed(first) - ideal) > 0.5) {
            ++offTrackRows;
        }
    }
    EXPECT_EQ(unevenRows, 0) << "every row is a single grey";
    EXPECT_EQ(offTrackRows, 0) << "greys follow the straight line from 192 to 21";
    EXPECT_EQ(image.pixel(0, 0), qRgb(192, 192, 192));
    EXPECT_EQ(image.pixel(0, image.height() - 1), qRgb(21, 21, 21));
}

TEST(PictureFiles, CellsStartWithTheSeamGreyAndKeepPiecesInTheWell)
{
    const QImage empty = load("tyhja.bmp");
    ASSERT_EQ(empty.size(), QSize(48, 48));
    const QRect well = wellOf(empty);

    // The empty cell: greys only, a lit frame around a flat, light well.
    EXPECT_EQ(empty.pixel(24, 1), qRgb(255, 255, 255));
    EXPECT_EQ(empty.pixel(1, 24), qRgb(255, 255, 255));
    EXPECT_LT(qRed(empty.pixel(24, 47)), 100);
    EXPECT_LT(qRed(empty.pixel(47, 24)), 100);
    EXPECT_GE(well.width(), 28);
    EXPECT_EQ(well.center(), QRect(1, 1, 47, 47).center());
    EXPECT_GT(qRed(empty.pixel(well.center())), 160);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb p = empty.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
            if (well.contains(x, y)) {
                ASSERT_EQ(p, empty.pixel(well.center())) << "well is flat at " << x << "," << y;
            }
        }
    }

    for (const char* name : {"tyhja.bmp", "ptuhju.bmp", "pvemmu.bmp"}) {
        SCOPED_TRACE(name);
        const QImage cell = load(name);
        ASSERT_EQ(cell.size(), QSize(48, 48));
        int seamMisses = 0;
        int frameChanges = 0;
        for (int i = 0; i < 48; ++i) {
            seamMisses += (cell.pixel(i, 0) != kSeam) + (cell.pixel(0, i) != kSeam);
        }
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                frameChanges += !well.contains(x, y) && cell.pixel(x, y) != empty.pixel(x, y);
            }
        }
        EXPECT_EQ(seamMisses, 0) << "row 0 and column 0 are (192,192,192)";
        EXPECT_EQ(frameChanges, 0) << "the piece stays inside the well";
    }
}

TEST(PictureFiles, PiecesDifferClearlyInColourAndShape)
{
    const QImage empty = load("tyhja.bmp");
    const QImage tuhju = load("ptuhju.bmp");
    const QImage vemmu = load("pvemmu.bmp");
    const QRect well = wellOf(empty);
    const int wellArea = well.width() * well.height();

    struct Silhouette {
        int area = 0;
        long long r = 0, g = 0, b = 0;
    };
    auto silhouette = [&](const QImage& piece, int x, int y) {
        return channelDistance(piece.pixel(x, y), empty.pixel(x, y)) > 60;
    };
    Silhouette t;
    Silhouette v;
    int shapeDifference = 0;
    int colourDifference = 0;
    for (int y = well.top(); y <= well.bottom(); ++y) {
        for (int x = well.left(); x <= well.right(); ++x) {
            const bool inT = silhouette(tuhju, x, y);
            const bool inV = silhouette(vemmu, x, y);
            for (auto [in, image, sum] : {std::tuple{inT, &tuhju, &t}, std::tuple{inV, &vemmu, &v}}) {
                if (in) {
                    const QRgb p = image->pixel(x, y);
                    ++sum->area;
                    sum->r += qRed(p);
                    sum->g += qGreen(p);
                    sum->b += qBlue(p);
                }
            }
            shapeDifference += inT != inV;
            colourDifference += channelDistance(tuhju.pixel(x, y), vemmu.pixel(x, y)) > 60;
        }
    }
    EXPECT_GT(t.area, wellArea * 2 / 5) << "Tuhju fills the well";
    EXPECT_GT(v.area, wellArea * 2 / 5) << "Vemmu fills the well";
    EXPECT_GT(shapeDifference, wellArea / 10) << "the outlines differ, not only the colours";
    EXPECT_GT(colourDifference, wellArea / 2);

    const double tr = double(t.r) / t.area, tg = double(t.g) / t.area, tb = double(t.b) / t.area;
    const double vr = double(v.r) / v.area, vg = double(v.g) / v.area, vb = double(v.b) / v.area;
    EXPECT_TRUE(tg > tr + 30 && tg > tb + 30) << "Tuhju is green: " << tr << " " << tg << " " << tb;
    EXPECT_TRUE(vr > vb + 80 && vg > vb + 60 && vr > 150) << "Vemmu is yellow: " << vr << " " << vg << " " << vb;
}

TEST(PictureFiles, BoardIsTheEmptyCellSevenTimesSeven)
{
    const QImage empty = load("tyhja.bmp");
    const QImage board = load("laatta.bmp");
    ASSERT_EQ(board.size(), QSize(336, 336));
    int mismatches = 0;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            mismatches += board.pixel(x, y) != empty.pixel(x % 48, y % 48);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PictureFiles, IconIsOne32PixelSixteenColourImage)
{
    const Bytes b = readFile(pathOf("kuvake.ico"));
    ASSERT_GE(b.size(), 22u);
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);  // icon
    EXPECT_EQ(le16(b, 4), 1u);  // one image
    EXPECT_EQ(b[6], 32);
    EXPECT_EQ(b[7], 32);
    EXPECT_EQ(b[8], 16);  // colours
    EXPECT_EQ(le16(b, 12), 4u);
    const std::uint32_t size = le32(b, 14);
    const std::uint32_t offset = le32(b, 18);
    ASSERT_EQ(offset + size, b.size());

    // The DIB: colour bits, 16 palette entries and a 1-bit AND mask.
    EXPECT_EQ(le32(b, offset), 40u);
    EXPECT_EQ(le32(b, offset + 4), 32u);
    EXPECT_EQ(le32(b, offset + 8), 64u);  // colour image plus mask
    EXPECT_EQ(le16(b, offset + 14), 4u);
    EXPECT_EQ(le32(b, offset + 16), 0u);
    EXPECT_EQ(size, 40u + 16 * 4 + 32 * 16 + 32 * 4);

    const QImage icon = load("kuvake.ico");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    bool green = false;
    bool yellow = false;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb p = icon.pixel(x, y);
            green |= qAlpha(p) == 255 && qGreen(p) > qRed(p) + 50 && qGreen(p) > qBlue(p) + 50;
            yellow |= qAlpha(p) == 255 && qRed(p) > 200 && qGreen(p) > 180 && qBlue(p) < 100;
        }
    }
    EXPECT_TRUE(green && yellow) << "both players' colours show in the emblem";
}

TEST(PictureFiles, RompeliIsAnInterlacedGifWithTransparentSlot48)
{
    const Bytes b = readFile(pathOf("rompeli.gif"));
    ASSERT_GE(b.size(), 13u);
    EXPECT_EQ(b[10] & 0x80, 0x80) << "global colour table present";
    EXPECT_EQ(b[10] & 0x07, 5) << "64 entries";

    const Gif gif = parseGif(b);
    EXPECT_EQ(gif.width, 95);
    EXPECT_EQ(gif.height, 150);
    EXPECT_EQ(gif.imageCount, 1);
    EXPECT_TRUE(gif.interlaced);
    ASSERT_EQ(gif.globalTable.size(), 64u);
    EXPECT_EQ(gif.globalTable[48].r, 192);
    EXPECT_EQ(gif.globalTable[48].g, 192);
    EXPECT_EQ(gif.globalTable[48].b, 192);
    EXPECT_EQ(gif.transparentIndex, 48);
}

TEST(PictureFiles, RompeliStandsSolidWithADarkHardEdge)
{
    const Gif gif = parseGif(readFile(pathOf("rompeli.gif")));
    ASSERT_EQ(gif.indices.size(), 95u * 150u);
    const int w = gif.width;
    const int h = gif.height;
    auto clear = [&](int x, int y) { return gif.at(x, y) == 48; };

    int clearCount = 0;
    for (std::uint8_t i : gif.indices) {
        clearCount += i == 48;
    }
    const int total = w * h;
    EXPECT_GT(clearCount, total / 3);
    EXPECT_LT(clearCount, total * 2 / 3);

    // See-through pixels must form the surround or real gaps, like the one
    // inside an arm set on the hip.  A speck of see-through inside the
    // figure would be a figure colour wrongly given slot 48.
    std::vector<bool> seen(static_cast<std::size_t>(total), false);
    int smallestEnclosedGap = total;
    for (int startY = 0; startY < h; ++startY) {
        for (int startX = 0; startX < w; ++startX) {
            if (!clear(startX, startY) || seen[static_cast<std::size_t>(startY * w + startX)]) {
                continue;
            }
            int size = 0;
            bool touchesBorder = false;
            std::deque<std::pair<int, int>> queue{{startX, startY}};
            seen[static_cast<std::size_t>(startY * w + startX)] = true;
            while (!queue.empty()) {
                const auto [x, y] = queue.front();
                queue.pop_front();
                ++size;
                touchesBorder |= x == 0 || y == 0 || x == w - 1 || y == h - 1;
                for (const auto& [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}}) {
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h && clear(nx, ny) &&
                        !seen[static_cast<std::size_t>(ny * w + nx)]) {
                        seen[static_cast<std::size_t>(ny * w + nx)] = true;
                        queue.emplace_back(nx, ny);
                    }
                }
            }
            if (!touchesBorder) {
                smallestEnclosedGap = std::min(smallestEnclosedGap, size);
            }
        }
    }
    EXPECT_GE(smallestEnclosedGap, 10) << "no see-through specks inside the figure";

    // The pixels bordering the surround are opaque outline, dark enough to
    // read against both ends of the grey background.
    int edge = 0;
    int lightEdge = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (clear(x, y)) {
                continue;
            }
            const bool bordersSurround = x == 0 || y == 0 || x == w - 1 || y == h - 1 || clear(x - 1, y) ||
                                         clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1);
            if (bordersSurround) {
                ++edge;
                const GifRgb& c = gif.globalTable[gif.at(x, y)];
                lightEdge += (c.r * 3 + c.g * 6 + c.b) / 10 > 110;
            }
        }
    }
    EXPECT_GT(edge, 200);
    EXPECT_EQ(lightEdge, 0);

    // Qt's own reader agrees on what is see-through.
    const QImage viaQt = load("rompeli.gif");
    ASSERT_EQ(viaQt.size(), QSize(w, h));
    int disagreements = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            disagreements += (qAlpha(viaQt.pixel(x, y)) == 0) != clear(x, y);
        }
    }
    EXPECT_EQ(disagreements, 0);
}

TEST(PictureFiles, LogoIsA200PixelJpegWithItsTopStripEmpty)
{
    const Bytes b = readFile(pathOf("logo.jpg"));
    ASSERT_GE(b.size(), 4u);
    ASSERT_EQ(b[0], 0xff);
    ASSERT_EQ(b[1], 0xd8);
    // Walk the marker segments to the frame header.
    std::size_t pos = 2;
    int width = 0;
    int height = 0;
    while (pos + 9 < b.size() && b[pos] == 0xff) {
        const std::uint8_t marker = b[pos + 1];
        const std::size_t length = static_cast<std::size_t>(b[pos + 2] << 8 | b[pos + 3]);
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            height = b[pos + 5] << 8 | b[pos + 6];
            width = b[pos + 7] << 8 | b[pos + 8];
            break;
        }
        pos += 2 + length;
    }
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 200);

    const QImage logo = load("logo.jpg");
    ASSERT_EQ(logo.size(), QSize(200, 200));
    // The game hides the top 16 rows, so nothing may be drawn there; below
    // it the logo should be colourful, not grey.
    int litInHiddenStrip = 0;
    int vivid = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            const QColor c = QColor::fromRgb(logo.pixel(x, y));
            if (y < 16) {
                litInHiddenStrip += c.value() > 32;
            } else {
                vivid += c.hsvSaturation() > 150 && c.value() > 150;
            }
        }
    }
    EXPECT_EQ(litInHiddenStrip, 0);
    EXPECT_GT(vivid, 2000);
}
