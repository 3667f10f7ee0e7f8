#include "platform/colors.h"

#include <array>

namespace pilvikit::platform {

namespace {

// The classic standard scheme, entries 0..20.
constexpr std::array<QRgb, 21> kStandardScheme = {
    qRgb(192, 192, 192),  //  0 scroll bars
    qRgb(0, 128, 128),    //  1 desktop
    qRgb(0, 0, 128),      //  2 active title bar
    qRgb(128, 128, 128),  //  3 inactive title bar
    qRgb(192, 192, 192),  //  4 menu bar
    qRgb(255, 255, 255),  //  5 window background
    qRgb(0, 0, 0),        //  6 window frame
    qRgb(0, 0, 0),        //  7 menu text
    qRgb(0, 0, 0),        //  8 window text
    qRgb(255, 255, 255),  //  9 active title text
    qRgb(192, 192, 192),  // 10 active border
    qRgb(192, 192, 192),  // 11 inactive border
    qRgb(128, 128, 128),  // 12 application workspace
    qRgb(0, 0, 128),      // 13 highlight
    qRgb(255, 255, 255),  // 14 highlighted text
    qRgb(192, 192, 192),  // 15 button face
    qRgb(128, 128, 128),  // 16 button shadow
    qRgb(128, 128, 128),  // 17 grey text
    qRgb(0, 0, 0),        // 18 button text
    qRgb(192, 192, 192),  // 19 inactive title text
    qRgb(255, 255, 255),  // 20 button highlight
};

}  // namespace

QColor toQColor(std::uint32_t value)
{
    if (value & 0x80000000u) {
        const std::uint32_t entry = value & 0xFFu;
        return entry < kStandardScheme.size() ? QColor(kStandardScheme[entry]) : QColor(Qt::black);
    }
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

}  // namespace pilvikit::platform
