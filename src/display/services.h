#pragma once

#include <cstdint>
#include <string>

namespace pilvikit::display {

// The three pictures that every cell copy takes its pixels from.
enum class Source { tyhja, ptuhju, pvemmu };

// What the board drawing and the fall need from outside, one service to a class, so that the
// drawing runs under recording fakes in tests and on the real window in the game.

// The board picture, drawn on by copies from the three source pictures.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Copies the w x h rectangle at the source's origin onto the board picture at (x, y),
    // replacing what was there; what falls outside the board is not drawn. The copy is on
    // the screen when the call returns.
    virtual void blit(Source source, int x, int y, int w, int h) = 0;
};

// The size the fall's copies are worked out from: the first player's piece box, whose outer
// size is in twips, and the screen's twips per pixel.
class PieceBox {
public:
    virtual ~PieceBox() = default;
    virtual float ptuhjuWidthTwips() = 0;
    virtual float ptuhjuHeightTwips() = 0;
    virtual float twipsPerPixelX() = 0;
    virtual float twipsPerPixelY() = 0;
};

// Time for the waits between the fall's frames, and the window system's events meanwhile.
class EventClock {
public:
    virtual ~EventClock() = default;
    // Seconds on a monotonic clock.
    virtual double clock() = 0;
    // Lets the window system deliver what is pending; handlers run inside the call.
    virtual void pumpEvents() = 0;
};

// The game's sound files, played from the folder the game is in.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // The folder that holds the executable, without a trailing separator, as bytes.
    virtual std::string programFolder() = 0;
    // Starts a sound file and returns at once; a missing or broken file is silence.
    virtual void playSound(const std::string& path) = 0;
};

// The seven drop buttons, hidden while a piece falls.
class DropButtons {
public:
    virtual ~DropButtons() = default;
    virtual void setDropVisible(int column, bool visible) = 0;
};

}  // namespace pilvikit::display
