#pragma once

#include <cstdint>
#include <string>

namespace pilvikit::display {

// The three pictures that every cell copy takes its pixels from.
enum class Source { tyhja, ptuhju, pvemmu };

// What drawing the board and the fall need of the platform and of the main window.
class Devices {
public:
    virtual ~Devices() = default;

    // Copies the w x h rectangle at the source's origin onto the board picture at (x, y),
    // replacing what was there; what falls outside the board is not drawn. The copy is on
    // the screen when the call returns.
    virtual void blit(Source source, int x, int y, int w, int h) = 0;

    // Outer size of the first player's piece box, in twips, and the screen's twips per pixel.
    virtual float ptuhjuWidthTwips() = 0;
    virtual float ptuhjuHeightTwips() = 0;
    virtual float twipsPerPixelX() = 0;
    virtual float twipsPerPixelY() = 0;

    // Seconds on a monotonic clock.
    virtual double clock() = 0;
    // Lets the window system deliver what is pending; handlers run inside the call.
    virtual void pumpEvents() = 0;
    // Starts a sound file and returns at once; a missing or broken file is silence.
    virtual void playSound(const std::string& path) = 0;
    // The folder that holds the executable, without a trailing separator.
    virtual std::string programFolder() = 0;

    virtual void setDropVisible(int column, bool visible) = 0;
    // The player to move, read afresh whenever the falling piece's picture is chosen.
    virtual std::int16_t vuoro() = 0;
};

}  // namespace pilvikit::display
