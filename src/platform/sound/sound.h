#pragma once
#include <memory>
#include <string>
namespace pilvikit::platform {
// Plays the game's short sound effects.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the WAV file at `path` (bytes as the file system takes them) and returns at once.
    // A sound still playing is cut off by the new one. A file that is missing or cannot be
    // decoded, or a machine without a usable audio device, gives silence.
    virtual void play(const std::string& path) = 0;
};
// Opens the audio device once at start-up. Never returns null: without a device the player is silent.
std::unique_ptr<SoundPlayer> openSoundPlayer();
}
