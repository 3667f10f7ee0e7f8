// Byte-level readers for the picture tests.  The GIF reader is deliberately
// strict (exact code widths, data must end right after the end code) so it
// catches encoder slips that a forgiving decoder would paper over.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace picture_test {

using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector, which the
// parsers then reject.
inline Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Little-endian 16-bit read, e.g. bytes 0x34, 0x12 give 0x1234; vector::at throws
// std::out_of_range past the end.
inline unsigned le16(const Bytes& b, std::size_t at) { return static_cast<unsigned>(b.at(at) | (b.at(at + 1) << 8)); }

// Low half first, then the high half shifted up 16 bits.
inline std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return le16(b, at) | (static_cast<std::uint32_t>(le16(b, at + 2)) << 16);
}

struct GifRgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Parsed result. width and height come from the logical screen; interlaced and indices are
// overwritten by each image, so they describe the last one.
struct Gif {
    int width = 0;
    int height = 0;
    std::vector<GifRgb> globalTable;
    std::optional<int> transparentIndex;  // from the Graphic Control Extension
    int imageCount = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> indices;  // rows top to bottom, de-interlaced

    // Row-major lookup at y * width + x; only the flat index is bounds-checked.
    std::uint8_t at(int x, int y) const { return indices.at(static_cast<std::size_t>(y * width + x)); }
};

// LZW as GIF uses it.  Throws on anything a conforming encoder would not write.
inline std::vector<std::uint8_t> lzwDecode(const Bytes& data, int minCodeSize, std::size_t expected)
{
    // E.g. minCodeSize 2 gives clear 4, end 5 and a first free code of 6.
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    std::vector<std::vector<std::uint8_t>> table;
    // Literal codes map to one-byte strings; the clear and end slots stay empty, so using either
    // as data is caught below.
    auto reset = [&] {
        table.assign(clear + 2, {});
        for (unsigned i = 0; i < clear; ++i) {
            table[i] = {static_cast<std::uint8_t>(i)};
        }
    };
    reset();
    // Codes start one bit wider than the literal size, e.g. 3 bits for minCodeSize 2.
    int width = minCodeSize + 1;
    std::size_t bitPos = 0;
    // Takes codes least significant bit first across bytes, as GIF packs them; running out of bits
    // before the end code throws instead of padding.
    auto read = [&]() -> unsigned {
        if (bitPos + static_cast<std::size_t>(width) > data.size() * 8) {
            throw std::runtime_error("image data ends before the end code");
        }
        unsigned code = 0;
        for (int i = 0; i < width; ++i, ++bitPos) {
            code |= static_cast<unsigned>((data[bitPos / 8] >> (bitPos % 8)) & 1u) << i;
        }
        return code;
    };

    std::vector<std::uint8_t> out;
    constexpr unsigned kNone = ~0u;  // no previous code since the last clear
    unsigned previous = kNone;
    // The stream must open with a clear code.
    if (read() != clear) {
        throw std::runtime_error("image data does not start with a clear code");
    }
    for (;;) {
        const unsigned code = read();
        // A clear resets the table, the width and previous, so the next code adds no entry.
        if (code == clear) {
            reset();
            width = minCodeSize + 1;
            previous = kNone;
            continue;
        }
        if (code == end) {
            break;
        }
        std::vector<std::uint8_t> entry;
        // A known code is used as is; a code exactly one past the table is previous's string plus
        // its own first byte; anything larger throws.
        if (code < table.size()) {
            entry = table[code];
            if (entry.empty()) {
                throw std::runtime_error("reserved code used as data");
            }
        } else if (previous != kNone && code == table.size()) {
            entry = table[previous];
            entry.push_back(entry.front());
        } else {
            throw std::runtime_error("code beyond the table");
        }
        // Each code after the first adds previous's string plus the current first byte. The table
        // stops at 4096 entries, the 12-bit limit.
        if (previous != kNone && table.size() < 4096) {
            std::vector<std::uint8_t> added = table[previous];
            added.push_back(entry.front());
            table.push_back(std::move(added));
            // Width grows once the table fills its current range, e.g. at width 3, reaching 8
            // entries moves to 4 bits so code 8 can be read.
            if (table.size() == (1u << width) && width < 12) {
                ++width;
            }
        }
        out.insert(out.end(), entry.begin(), entry.end());
        previous = code;
    }
    // Bytes the codes touched, rounded up, e.g. 19 bits use 3 bytes; any byte beyond that throws.
    if ((bitPos + 7) / 8 != data.size()) {
        throw std::runtime_error("data continues after the end code");
    }
    // Must equal width times height of the image.
    if (out.size() != expected) {
        throw std::runtime_error("wrong number of pixels");
    }
    return out;
}

inline Gif parseGif(const Bytes& b)
{
    Gif gif;
    // Needs the 6-byte signature plus the 7-byte logical screen descriptor.
    if (b.size() < 13 || std::string(b.begin(), b.begin() + 6) != "GIF89a") {
        throw std::runtime_error("not a GIF89a file");
    }
    gif.width = static_cast<int>(le16(b, 6));
    gif.height = static_cast<int>(le16(b, 8));
    const std::uint8_t flags = b.at(10);
    std::size_t pos = 13;
    // Global table flag; the low three bits n give 2 << n entries, e.g. n 1 gives 4 entries in 12
    // bytes.
    if (flags & 0x80) {
        const std::size_t entries = std::size_t{2} << (flags & 0x07);
        for (std::size_t i = 0; i < entries; ++i, pos += 3) {
            gif.globalTable.push_back({b.at(pos), b.at(pos + 1), b.at(pos + 2)});
        }
    }
    // Walks length-prefixed sub-blocks up to the zero length and leaves pos after it; collect
    // receives the joined payloads.
    auto skipSubBlocks = [&](Bytes* collect) {
        for (std::size_t length = b.at(pos++); length != 0; length = b.at(pos++)) {
            if (collect) {
                collect->insert(collect->end(), b.begin() + static_cast<std::ptrdiff_t>(pos),
                                b.begin() + static_cast<std::ptrdiff_t>(pos + length));
            }
            pos += length;
        }
    };
    for (;;) {
        const std::uint8_t block = b.at(pos++);
        // 0x3b is the trailer, 0x21 an extension, 0x2c an image descriptor; anything else throws.
        if (block == 0x3b) {
            break;
        }
        if (block == 0x21) {
            const std::uint8_t label = b.at(pos++);
            // A graphic control extension with block size 4 and its transparency bit set: the
            // index is the fifth byte from the size byte. A later one overwrites it; one without
            // the bit leaves it unchanged.
            if (label == 0xf9 && b.at(pos) == 4 && (b.at(pos + 1) & 0x01)) {
                gif.transparentIndex = b.at(pos + 4);
            }
            skipSubBlocks(nullptr);
            continue;
        }
        if (block != 0x2c) {
            throw std::runtime_error("unknown GIF block");
        }
        ++gif.imageCount;
        // Skips the left and top fields; a local colour table is stepped over, not stored.
        const int w = static_cast<int>(le16(b, pos + 4));
        const int h = static_cast<int>(le16(b, pos + 6));
        const std::uint8_t imageFlags = b.at(pos + 8);
        pos += 9;
        if (imageFlags & 0x80) {
            pos += 3 * (std::size_t{2} << (imageFlags & 0x07));
        }
        gif.interlaced = (imageFlags & 0x40) != 0;
        const int minCodeSize = b.at(pos++);
        Bytes data;
        skipSubBlocks(&data);
        const auto stream = lzwDecode(data, minCodeSize, static_cast<std::size_t>(w) * static_cast<std::size_t>(h));

        std::vector<int> rows;
        if (gif.interlaced) {
            // The four interlace passes, e.g. for 5 rows the decoded rows go to 0, 4, 2, 1, 3.
            for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
                for (int y = start; y < h; y += step) {
                    rows.push_back(y);
                }
            }
        } else {
            for (int y = 0; y < h; ++y) {
                rows.push_back(y);
            }
        }
        // Decoded row i goes to screen row rows[i], using this image's own width.
        gif.indices.assign(stream.size(), 0);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(i) * w, w,
                        gif.indices.begin() + static_cast<std::ptrdiff_t>(rows[i]) * w);
        }
    }
    return gif;
}

}  // namespace picture_test
