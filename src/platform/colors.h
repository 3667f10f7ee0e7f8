#pragma once

#include <cstdint>

#include <QColor>

namespace pilvikit::platform {

// System colour entries the layouts name as 0x800000nn.
inline constexpr std::uint32_t kSystemDesktop = 0x80000001;
inline constexpr std::uint32_t kSystemMenuText = 0x80000007;
inline constexpr std::uint32_t kSystemHighlightText = 0x8000000E;

// A colour value as the layouts write it: 0x00BBGGRR, or 0x800000nn for entry nn of the
// standard colour scheme. The scheme is fixed here rather than taken from the desktop theme,
// whose dark variants would put white text on white.
QColor toQColor(std::uint32_t value);

}  // namespace pilvikit::platform
