#pragma once

#include <cmath>
#include <limits>

#include <QtGlobal>

#include "platform/twips.h"

namespace pilvikit::platform {

// The screen's own pixels ("device pixels") against the game's layout pixels. A desktop with a
// scale factor makes each layout pixel `ratio` device pixels, 1.5 or 2 say. The window
// manager frames windows in device pixels, so a frame's 1-pixel border is half a layout pixel
// at ratio 2: 7.5 twips, which the twips keep as they are.

inline float deviceToTwips(double devicePixels, double ratio)
{
    return static_cast<float>(devicePixels * kTwipsPerPixel / ratio);
}

inline double twipsToDevice(double twips, double ratio) { return twips * ratio / kTwipsPerPixel; }

// Where Qt puts a layout position or size on the screen: its device pixel, halves rounded up.
inline int deviceOf(int layout, double ratio) { return qRound(layout * ratio); }

// The layout position that Qt puts nearest to a device position, the smaller of two equally
// near ones. At ratio 1.5 or 2 some device pixels are reached by no layout position at all.
inline int nearestLayoutPosition(double device, double ratio)
{
    const int guess = static_cast<int>(std::floor(device / ratio));
    int best = guess;
    double bestMiss = std::numeric_limits<double>::infinity();
    // deviceOf() rounds, so the nearest can lie one step either side of the plain quotient.
    for (int layout = guess - 1; layout <= guess + 2; ++layout) {
        const double miss = std::abs(deviceOf(layout, ratio) - device);
        if (miss < bestMiss) {
            best = layout;
            bestMiss = miss;
        }
    }
    return best;
}

}  // namespace pilvikit::platform
