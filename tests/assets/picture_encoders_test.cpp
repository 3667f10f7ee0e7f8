// The hand-written encoders, checked by reading their output back with an
// independent strict reader and with Qt's image plugins.
#include "picture_formats.h"
#include "picture_test_support.h"

#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

using namespace pilvikit::pictures;

namespace {

QImage decodeWithQt(const Bytes& bytes, const char* format)
{
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    return QImage::fromData(data, format).convertToFormat(QImage::Format_ARGB32);
}

std::vector<Rgb> rampPalette(int size)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < size; ++i) {
        palette.push_back({static_cast<std::uint8_t>(i * 37 % 256), static_cast<std::uint8_t>(255 - i * 3 % 256),
                           static_cast<std::uint8_t>(i * 91 % 256)});
    }
    return palette;
}

IndexedPicture makePicture(int width, int height, int colours, const std::function<int(int, int)>& indexAt)
{
    IndexedPicture picture{width, height, rampPalette(colours), {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.pixels.push_back(static_cast<std::uint8_t>(indexAt(x, y)));
        }
    }
    return picture;
}

// Encodes, then demands both readers give back exactly what went in.
void expectGifRoundTrip(const IndexedPicture& picture, int transparent)
{
    const Bytes bytes = encodeGif(picture, transparent);
    picture_test::Gif gif;
    ASSERT_NO_THROW(gif = picture_test::parseGif(bytes));
    EXPECT_EQ(gif.width, picture.width);
    EXPECT_EQ(gif.height, picture.height);
    EXPECT_TRUE(gif.interlaced);
    EXPECT_EQ(gif.transparentIndex, transparent);
    ASSERT_EQ(gif.globalTable.size(), picture.palette.size());
    EXPECT_EQ(gif.indices, picture.pixels);

    // Qt's reader files the rows of interlaced images under five rows high
    // in the wrong places (ImageMagick agrees with the strict reader there).
    if (picture.height < 5) {
        return;
    }
    const QImage viaQt = decodeWithQt(bytes, "GIF");
    ASSERT_EQ(viaQt.size(), QSize(picture.width, picture.height));
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const int index = picture.at(x, y);
            const QRgb p = viaQt.pixel(x, y);
            const Rgb& c = picture.palette[static_cast<std::size_t>(index)];
            wrong += index == transparent ? qAlpha(p) != 0 : p != qRgb(c.r, c.g, c.b);
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace

TEST(PictureEncoders, GifRoundTripsAcrossAwkwardShapes)
{
    std::mt19937 random(20240611u);
    struct Case {
        std::string name;
        IndexedPicture picture;
        int transparent;
    };
    std::vector<Case> cases{
        {"single pixel, two colours", makePicture(1, 1, 2, [](int, int) { return 1; }), 0},
        {"one flat colour, long repeated strings", makePicture(200, 60, 4, [](int, int) { return 3; }), 1},
        {"noise that fills and resets the code table",
         makePicture(95, 150, 64, [&](int, int) { return static_cast<int>(random() % 64); }), 48},
        {"full 256-colour table", makePicture(64, 64, 256, [](int x, int y) { return (x * 7 + y * 13) % 256; }), 255},
    };
    // Heights 1..9 leave different interlace passes empty or short.
    for (int height = 1; height <= 9; ++height) {
        cases.push_back({"height " + std::to_string(height),
                         makePicture(3, height, 8, [](int x, int y) { return (x + 3 * y) % 8; }), 7});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectGifRoundTrip(c.picture, c.transparent);
    }
}

TEST(PictureEncoders, GifCodeWidthsHoldAtEveryStreamLength)
{
    // The end code is the one code whose width the reader derives from a
    // table entry we never add ourselves; some length lands it right on a
    // width change.  One row of each length up to a few hundred covers
    // every change from 3 to 9 bits.
    std::mt19937 random(7u);
    std::vector<int> sequence(400);
    for (int& i : sequence) {
        i = static_cast<int>(random() % 4);
    }
    for (int length = 1; length <= static_cast<int>(sequence.size()); ++length) {
        SCOPED_TRACE(length);
        const IndexedPicture picture =
            makePicture(length, 1, 4, [&](int x, int) { return sequence[static_cast<std::size_t>(x)]; });
        ASSERT_NO_THROW(picture_test::parseGif(encodeGif(picture, 0)));
        EXPECT_EQ(picture_test::parseGif(encodeGif(picture, 0)).indices, picture.pixels);
    }
}

TEST(PictureEncoders, BmpAndIcoReadBackThroughQt)
{
    // 5 pixels wide: each 24-bit row needs a byte of padding.
    QImage source(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            source.setPixel(x, y, qRgb(x * 50, y * 100, 255 - x * 20));
        }
    }
    const Bytes bmp = encodeBmp24(source);
    EXPECT_EQ(bmp.size(), 54u + 16u * 3u);
    EXPECT_EQ(decodeWithQt(bmp, "BMP"), source.convertToFormat(QImage::Format_ARGB32));

    // An odd-sized icon with a transparent diagonal exercises nibble order,
    // mask bit order and row padding together.
    const IndexedPicture icon = makePicture(13, 7, 16, [](int x, int y) { return (x + 2 * y) % 16; });
    std::vector<bool> transparent;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            transparent.push_back(x == y);
        }
    }
    const QImage viaQt = decodeWithQt(encodeIco4(icon, transparent), "ICO");
    ASSERT_EQ(viaQt.size(), QSize(13, 7));
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const QRgb p = viaQt.pixel(x, y);
            const Rgb& c = icon.palette[icon.at(x, y)];
            if (x == y) {
                EXPECT_EQ(qAlpha(p), 0) << x << "," << y;
            } else {
                EXPECT_EQ(p, qRgb(c.r, c.g, c.b)) << x << "," << y;
            }
        }
    }
}

TEST(PictureEncoders, RejectInputsTheFormatsCannotHold)
{
    const IndexedPicture sixtyThree = makePicture(2, 2, 63, [](int, int) { return 0; });
    const IndexedPicture fifteen = makePicture(2, 2, 15, [](int, int) { return 0; });
    const IndexedPicture sixteen = makePicture(2, 2, 16, [](int, int) { return 0; });
    IndexedPicture shortOfPixels = sixteen;
    shortOfPixels.pixels.pop_back();

    EXPECT_THROW(encodeGif(sixtyThree, 0), std::invalid_argument) << "table size not a power of two";
    EXPECT_THROW(encodeGif(sixteen, 16), std::invalid_argument) << "transparent index outside the table";
    EXPECT_THROW(encodeGif(shortOfPixels, 0), std::invalid_argument);
    EXPECT_THROW(encodeIco4(fifteen, std::vector<bool>(4)), std::invalid_argument);
    EXPECT_THROW(encodeIco4(sixteen, std::vector<bool>(3)), std::invalid_argument);
}

TEST(PictureEncoders, PaletteMappingKeepsTheTransparentSlotForTheSurround)
{
    // Slot 1 holds exactly the colour of the opaque pixel, yet as the
    // transparent slot it must not be used for it.
    const std::vector<Rgb> palette{{0, 0, 0}, {192, 192, 192}, {200, 190, 190}, {255, 255, 255}};
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(192, 192, 192, 255));
    image.setPixel(1, 0, qRgba(10, 10, 10, 127));
    image.setPixel(2, 0, qRgba(250, 250, 250, 128));
    const IndexedPicture mapped = mapToPalette(image, palette, 1);
    EXPECT_EQ(mapped.pixels, (std::vector<std::uint8_t>{2, 1, 3}));
}

TEST(PictureEncoders, MedianCutFindsFewColoursExactlyAndCapsMany)
{
    QImage few(10, 10, QImage::Format_ARGB32);
    const std::vector<QRgb> colours{qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(10, 10, 200), qRgb(250, 250, 0),
                                    qRgb(40, 40, 40)};
    // Uneven counts: 40, 25, 18, 12 and 5 pixels.
    const std::vector<int> runEnds{40, 65, 83, 95, 100};
    for (int i = 0; i < 100; ++i) {
        const auto colour = std::upper_bound(runEnds.begin(), runEnds.end(), i) - runEnds.begin();
        few.setPixel(i % 10, i / 10, colours[static_cast<std::size_t>(colour)]);
    }
    few.setPixel(0, 0, qRgba(0, 0, 0, 0));  // clear pixels take no slot
    std::set<QRgb> found;
    for (const Rgb& c : medianCutPalette(few, 8)) {
        found.insert(qRgb(c.r, c.g, c.b));
    }
    EXPECT_EQ(found, std::set<QRgb>(colours.begin(), colours.end()));

    QImage many(64, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 64; ++x) {
            many.setPixel(x, y, qRgb(x * 4, y * 60, 255 - x * 4));
        }
    }
    EXPECT_EQ(medianCutPalette(many, 16).size(), 16u);
}
