// The screen's own pixels against the game's layout pixels and twips, at desktop scale factors.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/device_pixels.h"

namespace pilvikit::platform {
namespace {

TEST(DevicePixels, TwipsKeepWhatALayoutPixelCannotHold)
{
    struct Case {
        double device;
        double ratio;
        float twips;
    };
    for (const Case& c : {
             Case{1, 1, 15},
             Case{1, 2, 7.5F},        // a 1-pixel border at scale 2 is half a layout pixel
             Case{21, 2, 157.5F},     // a 20-pixel title bar and a 1-pixel border below
             Case{2048, 1.5, 20480},  // 1365 and a third layout pixels: Qt's screen says 1365
             Case{473, 1.5, 4730},
             Case{20, 1.25, 240},
         }) {
        EXPECT_FLOAT_EQ(deviceToTwips(c.device, c.ratio), c.twips) << c.device << " at " << c.ratio;
        EXPECT_DOUBLE_EQ(twipsToDevice(c.twips, c.ratio), c.device) << c.twips << " at " << c.ratio;
    }
}

TEST(DevicePixels, NearestLayoutPositionPicksTheClosestPixelQtCanReach)
{
    struct Case {
        double device;
        double ratio;
        int layout;
        int lands;
    };
    for (const Case& c : {
             Case{501.47, 1, 501, 501},  // scale 1: the nearest whole pixel, as ever
             Case{502, 2, 251, 502},
             Case{501.53, 2, 251, 502},
             Case{501, 2, 250, 500},    // odd pixels are out of reach at 2: the lower of the two
             Case{691, 1.5, 460, 690},  // 691 is out of reach at 1.5 (460 -> 690, 461 -> 692)
             Case{691.2, 1.5, 461, 692},
             Case{3, 1.5, 2, 3},
             Case{4, 1.5, 2, 3},     // 3 -> 4.5, which Qt rounds up to 5
             Case{-3, 1.5, -2, -3},  // a window larger than the screen reaches past its edge
             Case{-1, 2, -1, -2},
         }) {
        EXPECT_EQ(nearestLayoutPosition(c.device, c.ratio), c.layout) << c.device << " at " << c.ratio;
        EXPECT_EQ(deviceOf(c.layout, c.ratio), c.lands) << c.layout << " at " << c.ratio;
    }
}

// Against every layout position on a wide stretch: none lands nearer than the one chosen.
TEST(DevicePixels, NoLayoutPositionLandsNearer)
{
    for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        for (double device = -40; device < 400; device += 0.25) {
            const double chosen = std::abs(deviceOf(nearestLayoutPosition(device, ratio), ratio) - device);
            for (int layout = -40; layout < 200; ++layout)
                ASSERT_LE(chosen, std::abs(deviceOf(layout, ratio) - device)) << device << " at " << ratio;
            // Up to scale 2, no device pixel is more than one from a reachable one.
            if (ratio <= 2) {
                ASSERT_LE(chosen, 1.0) << device << " at " << ratio;
            }
        }
    }
}

}  // namespace
}  // namespace pilvikit::platform
