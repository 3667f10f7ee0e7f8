// Opening and closing the audio device, with and without a usable one.
#include "platform/sound/sound.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>

namespace pilvikit::sound_test {
namespace {

struct NoDeviceCase {
    const char* name;
    const char* driver;
    const char* diskFile; // where SDL's "disk" driver would write, when that driver is used
};

class NoAudioDevice : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(NoAudioDevice, PlayerIsSilentAndHarmless)
{
    const NoDeviceCase& c = GetParam();
    const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnv diskFile("SDL_DISKAUDIOFILE",
                             c.diskFile ? std::optional<std::string>(c.diskFile) : std::nullopt);

    auto player = platform::openSoundPlayer();
    ASSERT_NE(player, nullptr);
    player->play(shippedSound("down.wav"));
    player->play(shippedSound("Stop.wav"));
    player->play("/nonexistent/down.wav");
    // Nothing is left half-open behind the silent player.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, NoAudioDevice,
    ::testing::Values(NoDeviceCase{"UnknownDriver", "pilvikit-no-such-driver", nullptr},
                      NoDeviceCase{"DeviceCannotOpen", "disk", "/nonexistent-folder/out.raw"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundDevice, ClosingReleasesSdlAudio)
{
    auto player = platform::openSoundPlayer();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    // And the device can be opened again afterwards.
    player = platform::openSoundPlayer();
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// SDL would otherwise catch these and the game would ignore Ctrl+C and kill.
TEST(SoundDevice, LeavesSigintAndSigtermAlone)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        ASSERT_EQ(::sigaction(signal, nullptr, &before), 0);
        {
            const auto player = platform::openSoundPlayer();
            struct sigaction during {};
            ASSERT_EQ(::sigaction(signal, nullptr, &during), 0);
            EXPECT_EQ(during.sa_handler, before.sa_handler) << "signal " << signal;
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(signal, nullptr, &after), 0);
        EXPECT_EQ(after.sa_handler, before.sa_handler) << "signal " << signal;
    }
}

}
}
