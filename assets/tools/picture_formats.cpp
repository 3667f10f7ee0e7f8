#include "picture_formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

namespace pilvikit::pictures {

namespace {

void put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xffu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xffu));
}

void put32(Bytes& out, std::uint32_t value)
{
    put16(out, value & 0xffffu);
    put16(out, value >> 16);
}

// BITMAPINFOHEADER as used by both BMP and ICO.
void putInfoHeader(Bytes& out, int width, int height, int bitsPerPixel, std::uint32_t imageBytes,
                   std::uint32_t coloursUsed)
{
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bitsPerPixel));
    put32(out, 0);  // BI_RGB, uncompressed
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi, in pixels per metre
    put32(out, 2835);
    put32(out, coloursUsed);
    put32(out, 0);
}

std::size_t paddedRowBytes(int width, int bitsPerPixel)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) * 4;
}

// Channel weights roughly following how strongly the eye notices each
// primary; used both for building palettes and for mapping onto them.
int colourDistance(int r1, int g1, int b1, const Rgb& c)
{
    const int dr = r1 - c.r;
    const int dg = g1 - c.g;
    const int db = b1 - c.b;
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Packs variable-width LZW codes least significant bit first, the way GIF
// expects them, and cuts the result into data sub-blocks afterwards.
class BitWriter {
public:
    void write(unsigned code, int width)
    {
        accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xffu));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
    }

    Bytes finish()
    {
        if (bits_ > 0) {
            bytes_.push_back(static_cast<std::uint8_t>(accumulator_ & 0xffu));
        }
        accumulator_ = 0;
        bits_ = 0;
        return std::move(bytes_);
    }

private:
    Bytes bytes_;
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
};

int bitLength(unsigned value) { return static_cast<int>(std::bit_width(value)); }

Bytes lzwCompress(const std::vector<std::uint8_t>& indices, int minCodeSize)
{
    constexpr unsigned kMaxCodes = 4096;
    const unsigned clearCode = 1u << minCodeSize;
    const unsigned endCode = clearCode + 1;
    const unsigned firstFree = clearCode + 2;

    // The decoder learns each new string one code later than we do, so the
    // width it reads with is set by the last code we had assigned *before*
    // the current one; `next - 1` is exactly that.
    auto widthFor = [&](unsigned knownCodes) { return std::clamp(bitLength(knownCodes), minCodeSize + 1, 12); };

    // child[prefix * 256 + byte] = code of prefix+byte, 0 when unknown
    // (0 can never be a string code, those start at firstFree).
    std::vector<std::uint16_t> child(kMaxCodes * 256, 0);
    unsigned next = firstFree;
    BitWriter out;
    out.write(clearCode, minCodeSize + 1);

    if (indices.empty()) {
        out.write(endCode, minCodeSize + 1);
        return out.finish();
    }

    unsigned current = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const unsigned byte = indices[i];
        const std::uint16_t known = child[current * 256 + byte];
        if (known != 0) {
            current = known;
            continue;
        }
        out.write(current, widthFor(next - 1));
        if (next < kMaxCodes) {
            child[current * 256 + byte] = static_cast<std::uint16_t>(next);
            ++next;
        } else {
            out.write(clearCode, widthFor(next - 1));
            std::fill(child.begin(), child.end(), std::uint16_t{0});
            next = firstFree;
        }
        current = byte;
    }
    out.write(current, widthFor(next - 1));
    // By now the decoder has caught up on the string we never got to add.
    out.write(endCode, widthFor(next));
    return out.finish();
}

}  // namespace

Bytes encodeBmp24(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const std::size_t rowBytes = paddedRowBytes(width, 24);
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * static_cast<std::size_t>(height));

    Bytes out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    putInfoHeader(out, width, height, 24, imageBytes, 0);

    for (int y = height - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::size_t written = 0;
        for (int x = 0; x < width; ++x) {
            out.push_back(static_cast<std::uint8_t>(qBlue(line[x])));
            out.push_back(static_cast<std::uint8_t>(qGreen(line[x])));
            out.push_back(static_cast<std::uint8_t>(qRed(line[x])));
            written += 3;
        }
        out.insert(out.end(), rowBytes - written, 0);
    }
    return out;
}

Bytes encodeIco4(const IndexedPicture& picture, const std::vector<bool>& transparent)
{
    if (picture.palette.size() != 16) {
        throw std::invalid_argument("a 4-bit icon needs exactly 16 palette entries");
    }
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0 || width > 256 || height <= 0 || height > 256) {
        throw std::invalid_argument("icon size out of range");
    }
    const std::size_t colourRow = paddedRowBytes(width, 4);
    const std::size_t maskRow = paddedRowBytes(width, 1);
    const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (picture.pixels.size() != pixelCount || transparent.size() != pixelCount) {
        throw std::invalid_argument("icon pixel count does not match its size");
    }
    const auto colourBytes = static_cast<std::uint32_t>(colourRow * static_cast<std::size_t>(height));
    const auto maskBytes = static_cast<std::uint32_t>(maskRow * static_cast<std::size_t>(height));
    const std::uint32_t resourceBytes = 40 + 16 * 4 + colourBytes + maskBytes;

    Bytes out;
    put16(out, 0);  // reserved
    put16(out, 1);  // icon, not cursor
    put16(out, 1);  // one image
    out.push_back(static_cast<std::uint8_t>(width == 256 ? 0 : width));
    out.push_back(static_cast<std::uint8_t>(height == 256 ? 0 : height));
    out.push_back(16);  // colour count
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits per pixel
    put32(out, resourceBytes);
    put32(out, 6 + 16);

    // The DIB inside an icon counts the AND mask in its height.
    putInfoHeader(out, width, height * 2, 4, colourBytes + maskBytes, 16);
    for (const Rgb& c : picture.palette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }

    for (int y = height - 1; y >= 0; --y) {
        Bytes row(colourRow, 0);
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            // Transparent pixels must be index 0 (black) so that the XOR
            // step leaves the screen untouched.
            const std::uint8_t index = transparent[i] ? 0 : static_cast<std::uint8_t>(picture.pixels[i] & 0x0f);
            row[static_cast<std::size_t>(x / 2)] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < width; ++x) {
            if (transparent[static_cast<std::size_t>(y * width + x)]) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes encodeGif(const IndexedPicture& picture, int transparentIndex)
{
    const std::size_t colours = picture.palette.size();
    if (colours < 2 || colours > 256 || !std::has_single_bit(colours)) {
        throw std::invalid_argument("GIF palette size must be a power of two from 2 to 256");
    }
    if (transparentIndex < 0 || static_cast<std::size_t>(transparentIndex) >= colours) {
        throw std::invalid_argument("transparent index outside the palette");
    }
    const int width = picture.width;
    const int height = picture.height;
    if (width <= 0 || width > 0xffff || height <= 0 || height > 0xffff ||
        picture.pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("GIF size does not match its pixels");
    }
    const int tableBits = static_cast<int>(std::bit_width(colours)) - 1;

    Bytes out;
    for (char c : std::string_view("GIF89a")) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    // Global table present, 8 bits per primary, unsorted, table size.
    out.push_back(static_cast<std::uint8_t>(0x80 | 0x70 | (tableBits - 1)));
    out.push_back(static_cast<std::uint8_t>(transparentIndex));  // background
    out.push_back(0);                                            // no aspect ratio
    for (const Rgb& c : picture.palette) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }

    // Graphic Control Extension: no disposal, no delay, transparency on.
    out.insert(out.end(), {0x21, 0xf9, 0x04, 0x01, 0x00, 0x00});
    out.push_back(static_cast<std::uint8_t>(transparentIndex));
    out.push_back(0);

    out.push_back(0x2c);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    out.push_back(0x40);  // interlaced, no local table

    std::vector<std::uint8_t> ordered;
    ordered.reserve(picture.pixels.size());
    constexpr std::array<std::pair<int, int>, 4> passes{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
    for (const auto& [start, step] : passes) {
        for (int y = start; y < height; y += step) {
            const auto row = picture.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
            ordered.insert(ordered.end(), row, row + width);
        }
    }

    // LZW codes must start at least 3 bits wide even for a 2-colour table.
    const int minCodeSize = std::max(2, tableBits);
    out.push_back(static_cast<std::uint8_t>(minCodeSize));
    const Bytes data = lzwCompress(ordered, minCodeSize);
    for (std::size_t pos = 0; pos < data.size(); pos += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - pos);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
                   data.begin() + static_cast<std::ptrdiff_t>(pos + length));
    }
    out.push_back(0);     // end of image data
    out.push_back(0x3b);  // trailer
    return out;
}

IndexedPicture mapToPalette(const QImage& source, const std::vector<Rgb>& palette, int transparentIndex)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    IndexedPicture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.palette = palette;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));

    for (int y = 0; y < picture.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const QRgb pixel = line[x];
            if (transparentIndex >= 0 && qAlpha(pixel) < 128) {
                picture.pixels.push_back(static_cast<std::uint8_t>(transparentIndex));
                continue;
            }
            int best = -1;
            int bestDistance = std::numeric_limits<int>::max();
            for (std::size_t i = 0; i < palette.size(); ++i) {
                if (static_cast<int>(i) == transparentIndex) {
                    continue;
                }
                const int d = colourDistance(qRed(pixel), qGreen(pixel), qBlue(pixel), palette[i]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = static_cast<int>(i);
                }
            }
            picture.pixels.push_back(static_cast<std::uint8_t>(best));
        }
    }
    return picture;
}

std::vector<Rgb> medianCutPalette(const QImage& source, int maxColours)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);

    struct Entry {
        std::array<int, 3> c;
        long long count;
    };
    std::map<QRgb, long long> histogram;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= 128) {
                ++histogram[line[x] | 0xff000000u];
            }
        }
    }
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (const auto& [rgb, count] : histogram) {
        entries.push_back({{qRed(rgb), qGreen(rgb), qBlue(rgb)}, count});
    }
    if (entries.empty() || maxColours <= 0) {
        return {};
    }

    struct Box {
        std::size_t begin;
        std::size_t end;
    };
    auto longestAxis = [&](const Box& box, int& range) {
        std::array<int, 3> lo{255, 255, 255};
        std::array<int, 3> hi{0, 0, 0};
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (int k = 0; k < 3; ++k) {
                lo[static_cast<std::size_t>(k)] =
                    std::min(lo[static_cast<std::size_t>(k)], entries[i].c[static_cast<std::size_t>(k)]);
                hi[static_cast<std::size_t>(k)] =
                    std::max(hi[static_cast<std::size_t>(k)], entries[i].c[static_cast<std::size_t>(k)]);
            }
        }
        int axis = 0;
        range = -1;
        for (int k = 0; k < 3; ++k) {
            const int r = hi[static_cast<std::size_t>(k)] - lo[static_cast<std::size_t>(k)];
            if (r > range) {
                range = r;
                axis = k;
            }
        }
        return axis;
    };
    auto boxCount = [&](const Box& box) {
        long long n = 0;
        for (std::size_t i = box.begin; i < box.end; ++i) {
            n += entries[i].count;
        }
        return n;
    };

    std::vector<Box> boxes{{0, entries.size()}};
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split where a wide spread of colours covers many pixels; that is
        // where a single average would hurt the picture most.
        std::size_t chosen = boxes.size();
        long long bestScore = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2) {
                continue;
            }
            int range = 0;
            longestAxis(boxes[b], range);
            const long long score = static_cast<long long>(range) * boxCount(boxes[b]);
            if (score > bestScore) {
                bestScore = score;
                chosen = b;
            }
        }
        if (chosen == boxes.size()) {
            break;
        }
        Box box = boxes[chosen];
        int range = 0;
        const auto axis = static_cast<std::size_t>(longestAxis(box, range));
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(box.begin),
                         entries.begin() + static_cast<std::ptrdiff_t>(box.end),
                         [axis](const Entry& a, const Entry& b) { return a.c[axis] < b.c[axis]; });
        const long long half = boxCount(box) / 2;
        long long seen = 0;
        std::size_t cut = box.begin + 1;
        for (std::size_t i = box.begin; i < box.end - 1; ++i) {
            seen += entries[i].count;
            cut = i + 1;
            if (seen >= half) {
                break;
            }
        }
        boxes[chosen] = {box.begin, cut};
        boxes.push_back({cut, box.end});
    }

    std::vector<Rgb> palette;
    for (const Box& box : boxes) {
        std::array<long long, 3> sum{0, 0, 0};
        const long long n = boxCount(box);
        for (std::size_t i = box.begin; i < box.end; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                sum[k] += entries[i].c[k] * entries[i].count;
            }
        }
        palette.push_back({static_cast<std::uint8_t>((sum[0] + n / 2) / n),
                           static_cast<std::uint8_t>((sum[1] + n / 2) / n),
                           static_cast<std::uint8_t>((sum[2] + n / 2) / n)});
    }

    // Median cut leaves the averages a little off the clusters they stand
    // for; a few k-means rounds pull them onto the colours actually drawn.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::array<long long, 4>> acc(palette.size(), {0, 0, 0, 0});
        for (const Entry& e : entries) {
            std::size_t best = 0;
            int bestDistance = std::numeric_limits<int>::max();
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int d = colourDistance(e.c[0], e.c[1], e.c[2], palette[i]);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            for (std::size_t k = 0; k < 3; ++k) {
                acc[best][k] += e.c[k] * e.count;
            }
            acc[best][3] += e.count;
        }
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const long long n = acc[i][3];
            if (n > 0) {
                palette[i] = {static_cast<std::uint8_t>((acc[i][0] + n / 2) / n),
                              static_cast<std::uint8_t>((acc[i][1] + n / 2) / n),
                              static_cast<std::uint8_t>((acc[i][2] + n / 2) / n)};
            }
        }
    }
    return palette;
}

bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

}  // namespace pilvikit::pictures
