#include "platform/sound/sound_capture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <mutex>

namespace pilvikit::platform::testing {
namespace {

std::mutex recordedMutex;
std::vector<std::int16_t> recorded;

// Runs on SDL's audio thread after every mix.
void record(void*, Uint8* stream, int length)
{
    const std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    const std::lock_guard lock{recordedMutex};
    const std::size_t old = recorded.size();
    recorded.resize(old + count);
    std::memcpy(recorded.data() + old, stream, count * sizeof(std::int16_t));
}

}  // namespace

DeviceState deviceState(SoundPlayer& player) { return internal::deviceState(player); }

bool waitForDevice(SoundPlayer& player, DeviceState wanted, std::chrono::milliseconds timeout)
{
    return internal::waitForDeviceState(player, wanted, timeout);
}

bool startSoundCapture()
{
    // The player may be opening or closing the device on its own thread right now.
    const std::lock_guard mixer{internal::mixerMutex()};
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 1)
        return false;
    {
        const std::lock_guard lock{recordedMutex};
        recorded.clear();
    }
    Mix_SetPostMix(record, nullptr);
    return true;
}

std::vector<std::int16_t> capturedSoFar()
{
    const std::lock_guard lock{recordedMutex};
    return recorded;
}

std::vector<std::int16_t> stopSoundCapture()
{
    {
        // Mix_SetPostMix takes the audio lock, so no callback is running once it returns.
        const std::lock_guard mixer{internal::mixerMutex()};
        Mix_SetPostMix(nullptr, nullptr);
    }
    const std::lock_guard lock{recordedMutex};
    return std::move(recorded);
}

}  // namespace pilvikit::platform::testing
