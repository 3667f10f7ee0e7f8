#pragma once

namespace pilvikit::rules {

// The upright board: columns numbered from the left, levels from the bottom. Everything that
// counts columns or levels, from the win test to the drop buttons and the pictures, counts
// them from here.
inline constexpr int kColumns = 7;
inline constexpr int kLevels = 7;
inline constexpr int kCells = kColumns * kLevels;
inline constexpr int kTopLevel = kLevels - 1;

}  // namespace pilvikit::rules
