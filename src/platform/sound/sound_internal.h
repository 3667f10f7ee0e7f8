#pragma once
// Shared between the sound player and its test-only capture library; the game never includes it.
#include "platform/sound/sound.h"

#include <chrono>
#include <mutex>

namespace pilvikit::platform::internal {

// SDL_mixer is one global per process: every call into it is made while holding this.
std::mutex& mixerMutex();

enum class DeviceState { Opening, Open, Closing, Closed, Off };

// The state of a player made by openSoundPlayer(), or Off for any other SoundPlayer.
DeviceState deviceState(SoundPlayer& player);

// Waits until the player's device is in `wanted`; false if it is not by `timeout`, or if the
// device was given up for good (Off) while waiting for another state.
bool waitForDeviceState(SoundPlayer& player, DeviceState wanted, std::chrono::milliseconds timeout);

}
