#pragma once
// Test-only view of what the sound player actually sends to the audio device.
// Lives in its own library (pilvikit_sound_capture) so the game never links it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pilvikit::platform::testing {

// Starts recording every buffer the mixer produces, as 16-bit mono samples.
// Returns false when no device is open or it is not in the 16-bit mono format the game uses.
bool startSoundCapture();

// Samples recorded so far; recording goes on.
std::vector<std::int16_t> capturedSoFar();

// Stops recording and returns everything recorded since startSoundCapture().
std::vector<std::int16_t> stopSoundCapture();

}
