#pragma once

#include <chrono>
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
// Starts opening the audio device in the background and returns at once; never returns null.
// Once no sound has played for `idleClose` the device is closed again, so an idle game leaves
// the sound card and the CPU alone; the next sound reopens it. An open that fails (device
// busy, headset unplugged, sound server restarting) leaves the game silent until the first
// sound asked for `retryAfter` or more later, which tries again, in the background too.
// Sounds asked for before then are dropped, not saved up, so a machine without a device pays
// for one try per `retryAfter` of play and for nothing while the game is quiet.
std::unique_ptr<SoundPlayer> openSoundPlayer(std::chrono::milliseconds idleClose = std::chrono::seconds(5),
                                             std::chrono::milliseconds retryAfter = std::chrono::seconds(3));

}  // namespace pilvikit::platform
