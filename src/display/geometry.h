#pragma once

#include <cmath>
#include <cstdint>

#include "rules/grid.h"

namespace pilvikit::display {

// The board picture: one 48-pixel cell for every column and level of the grid.
inline constexpr int kCellPixels = 48;
inline constexpr int kBoardWidth = rules::kColumns * kCellPixels;
inline constexpr int kBoardHeight = rules::kLevels * kCellPixels;

// Top-left corner of a cell on the board picture: column 0 at the left, level 0 at the bottom.
constexpr int cellX(int column) { return kCellPixels * column; }
constexpr int cellY(int level) { return kCellPixels * (rules::kTopLevel - level); }

// The side of every copy the fall makes, from the outer size of the first player's piece box:
// both values rounded to whole numbers (a half to the even one), divided with truncation,
// less 3. A 780-twip box at 15 twips per pixel gives 49.
inline std::int16_t fallCopySide(float boxTwips, float twipsPerPixel)
{
    const long box = std::lrint(boxTwips);
    const long perPixel = std::lrint(twipsPerPixel);
    return static_cast<std::int16_t>(box / perPixel - 3);
}

}  // namespace pilvikit::display
