#pragma once

// Test-only view of what the sound player actually sends to the audio device, and of when its
// device is open. Lives in its own library (pilvikit_sound_capture) so the game never links it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sound_internal.h"

namespace pilvikit::platform::testing {

using DeviceState = internal::DeviceState;

// The player opens and closes its device in the background; this is where it is now.
DeviceState deviceState(SoundPlayer& player);

// Waits until the player's device is in `wanted`; false if it is not within `timeout`, or at
// once when an open has failed and another state is wanted. The default is far beyond any
// plausible delay, even under sanitizers.
bool waitForDevice(SoundPlayer& player, DeviceState wanted,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Starts recording every buffer the mixer produces, as 16-bit mono samples.
// Returns false when no device is open or it is not in the 16-bit mono format the game uses.
bool startSoundCapture();

// Samples recorded so far; recording goes on.
std::vector<std::int16_t> capturedSoFar();

// Stops recording and returns everything recorded since startSoundCapture().
std::vector<std::int16_t> stopSoundCapture();

}  // namespace pilvikit::platform::testing
