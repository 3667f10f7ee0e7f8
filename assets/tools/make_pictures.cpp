// Draws every picture the game ships and writes them into the folder given
// on the command line.  Runs at build time, so it must work without a
// display and must give the same bytes on every run.
#include "drawings.h"
#include "picture_formats.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>
#include <string>
#include <vector>

using namespace pilvikit::pictures;

namespace {

// The GIF's palette slot that means "see-through"; the game's loader relies
// on it being this index and this grey.
constexpr int kGifTransparent = 48;
constexpr int kGifColours = 64;

const std::vector<Rgb> kIconPalette{
    {0, 0, 0},       {40, 40, 40},    {96, 96, 96},  {150, 150, 150}, {192, 192, 192}, {208, 208, 208},
    {255, 255, 255}, {18, 66, 26},    {60, 150, 60}, {130, 214, 110}, {98, 56, 6},     {210, 150, 20},
    {255, 222, 60},  {255, 246, 180}, {180, 40, 30}, {240, 130, 130},
};

Bytes iconFile()
{
    const QImage icon = drawIcon();
    const IndexedPicture picture = mapToPalette(icon, kIconPalette, -1);
    std::vector<bool> transparent;
    transparent.reserve(picture.pixels.size());
    const QImage argb = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            transparent.push_back(qAlpha(argb.pixel(x, y)) < 128);
        }
    }
    return encodeIco4(picture, transparent);
}

Bytes rompeliFile()
{
    const QImage figure = drawRompeli();
    // The figure gets every slot but the transparent one.
    const std::vector<Rgb> figureColours = medianCutPalette(figure, kGifColours - 1);
    std::vector<Rgb> palette;
    palette.reserve(kGifColours);
    for (const Rgb& c : figureColours) {
        if (static_cast<int>(palette.size()) == kGifTransparent) {
            palette.push_back({192, 192, 192});
        }
        palette.push_back(c);
    }
    while (static_cast<int>(palette.size()) < kGifColours) {
        palette.push_back(static_cast<int>(palette.size()) == kGifTransparent ? Rgb{192, 192, 192} : Rgb{0, 0, 0});
    }
    return encodeGif(mapToPalette(figure, palette, kGifTransparent), kGifTransparent);
}

Bytes jpegFile(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    if (!writer.write(image)) {
        return {};
    }
    return Bytes(data.begin(), data.end());
}

}  // namespace

int main(int argc, char* argv[])
{
    // No display at build time; force the platform before Qt looks for one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    const std::vector<std::pair<const char*, Bytes>> files{
        {"tausta.bmp", encodeBmp24(drawBackground())},
        {"kuvake.ico", iconFile()},
        {"tyhja.bmp", encodeBmp24(drawCell(Piece::None))},
        {"ptuhju.bmp", encodeBmp24(drawCell(Piece::Tuhju))},
        {"pvemmu.bmp", encodeBmp24(drawCell(Piece::Vemmu))},
        {"laatta.bmp", encodeBmp24(drawBoard())},
        {"rompeli.gif", rompeliFile()},
        {"logo.jpg", jpegFile(drawLogo())},
    };

    int failures = 0;
    for (const auto& [name, bytes] : files) {
        const std::string path = QDir(folder).filePath(QString::fromLatin1(name)).toStdString();
        if (bytes.empty() || !writeFile(path, bytes)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
