// Encoders for the picture files the game ships.  Qt's own writers cannot
// produce the exact flavours we need (24-bit BMP is fine, but a 16-colour ICO
// and an interlaced GIF with a fixed transparent index are not available), so
// the byte layouts are written here by hand.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace pilvikit::pictures {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A palette picture: one palette index per pixel, rows top to bottom.
struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Uncompressed bottom-up BMP, 24 bits per pixel.  Alpha is ignored.
Bytes encodeBmp24(const QImage& image);

// ICO with a single 4 bits-per-pixel image.  The palette must have exactly 16
// entries; pixels flagged in `transparent` get their AND-mask bit set.
Bytes encodeIco4(const IndexedPicture& picture, const std::vector<bool>& transparent);

// GIF89a with one interlaced image, the palette as global colour table
// (2..256 entries, a power of two) and `transparentIndex` announced in a
// Graphic Control Extension.
Bytes encodeGif(const IndexedPicture& picture, int transparentIndex);

// Nearest palette entry for every pixel.  Pixels with alpha below 128 become
// `transparentIndex` (which is also never chosen for an opaque pixel); pass
// -1 when the picture has no transparency.
IndexedPicture mapToPalette(const QImage& image, const std::vector<Rgb>& palette, int transparentIndex);

// Median-cut palette of at most `maxColours` colours for the opaque pixels
// of `image`, refined with a few k-means passes.  Deterministic.
std::vector<Rgb> medianCutPalette(const QImage& image, int maxColours);

bool writeFile(const std::string& path, const Bytes& bytes);

}  // namespace pilvikit::pictures
