#pragma once

// Shared between the sound player and its test-only capture library; the game never includes it.

#include <chrono>
#include <mutex>

#include "platform/sound/sound.h"

namespace pilvikit::platform::internal {

// SDL_mixer is one global per process: every call into it is made while holding this.
std::mutex& mixerMutex();

// Failed: the last open did not work and the device stays closed until a later sound tries
// again. A sound that starts an open moves Closed or Failed to Opening before play() returns.
enum class DeviceState { Opening, Open, Closing, Closed, Failed };

// The state of a player made by openSoundPlayer(), or Failed for any other SoundPlayer.
DeviceState deviceState(SoundPlayer& player);

// Waits until the player's device is in `wanted`; false if it is not by `timeout`, or at once
// when it is Failed while another state is wanted: only a sound can move it on from there.
bool waitForDeviceState(SoundPlayer& player, DeviceState wanted, std::chrono::milliseconds timeout);

}  // namespace pilvikit::platform::internal
