#pragma once

#include <functional>

#include "display/services.h"

namespace pilvikit::platform {
class PictureBox;
class SoundPlayer;
}  // namespace pilvikit::platform

namespace pilvikit::windows {

// The board drawing's services on the real window: the main window's picture boxes, the
// monotonic clock with Qt's event delivery, and the sound player with the program's folder.

// The board picture `laatta` and its three sources, and the first player's box for the size
// of the fall's copies.
class BoardPictures final : public display::Canvas, public display::PieceBox {
public:
    BoardPictures(platform::PictureBox& laatta, platform::PictureBox& tyhja, platform::PictureBox& ptuhju,
                  platform::PictureBox& pvemmu)
        : laatta_(laatta), tyhja_(tyhja), ptuhju_(ptuhju), pvemmu_(pvemmu)
    {
    }

    void blit(display::Source source, int x, int y, int w, int h) override;
    float ptuhjuWidthTwips() override;
    float ptuhjuHeightTwips() override;
    float twipsPerPixelX() override;
    float twipsPerPixelY() override;

private:
    platform::PictureBox& laatta_;
    platform::PictureBox& tyhja_;
    platform::PictureBox& ptuhju_;
    platform::PictureBox& pvemmu_;
};

// Waits read a monotonic clock, or the one a test puts in its place.
class PumpingClock final : public display::EventClock {
public:
    PumpingClock();
    void setSource(std::function<double()> clock) { clock_ = std::move(clock); }

    double clock() override { return clock_(); }
    void pumpEvents() override;

private:
    std::function<double()> clock_;
};

class FolderSounds final : public display::SoundOutput {
public:
    explicit FolderSounds(platform::SoundPlayer& player) : player_(player) {}

    std::string programFolder() override;
    void playSound(const std::string& path) override;

private:
    platform::SoundPlayer& player_;
};

}  // namespace pilvikit::windows
