#pragma once

namespace pilvikit::platform {

// The game's layouts are in twips, drawn at 96 dots per inch: 15 twips to a pixel.
inline constexpr int kTwipsPerPixel = 15;

constexpr float toTwips(int pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

}  // namespace pilvikit::platform
