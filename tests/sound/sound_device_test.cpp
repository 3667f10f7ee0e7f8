// Opening and closing the audio device, with and without a usable one.
#include "platform/sound/sound.h"
#include "platform/sound/sound_capture.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace pilvikit::sound_test {
namespace {

namespace capture = platform::testing;
using capture::DeviceState;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

std::vector<std::string> threadsNamedLike(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const ThreadInfo& thread : processThreads()) {
        if (thread.name.rfind(prefix, 0) == 0) {
            names.push_back(thread.name);
        }
    }
    return names;
}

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
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Off));
    player->play(shippedSound("down.wav"));
    player->play(shippedSound("Stop.wav"));
    player->play("/nonexistent/down.wav");
    // Nothing is left half-open behind the silent player, and nothing is left to try again
    // at every sound: its thread is gone.
    EXPECT_EQ(capture::deviceState(*player), DeviceState::Off);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(threadsNamedLike("SDL"), std::vector<std::string>{});
    const auto deadline = steady_clock::now() + std::chrono::seconds(10);
    while (!threadsNamedLike("pilvikit-sound").empty() && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(threadsNamedLike("pilvikit-sound"), std::vector<std::string>{});
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, NoAudioDevice,
    ::testing::Values(NoDeviceCase{"UnknownDriver", "pilvikit-no-such-driver", nullptr},
                      NoDeviceCase{"DeviceCannotOpen", "disk", "/nonexistent-folder/out.raw"}),
    [](const auto& info) { return std::string(info.param.name); });

// This device only becomes ready when the test lets it, a third of a second on. The game's
// window must not wait for it, and neither must the sounds asked for meanwhile.
TEST(SoundDevice, OpeningNeverKeepsTheCallerWaiting)
{
    FifoSoundCard card;
    const auto start = steady_clock::now();
    card.connectAfter(milliseconds(300));
    auto player = platform::openSoundPlayer();
    EXPECT_LT(steady_clock::now() - start, milliseconds(50)) << "openSoundPlayer() waited";
    std::this_thread::sleep_for(milliseconds(100)); // the opening is well under way by now
    const auto asked = steady_clock::now();
    player->play(shippedSound("down.wav"));
    player->play(shippedSound("Stop.wav"));
    EXPECT_LT(steady_clock::now() - asked, milliseconds(50)) << "play() waited";
    EXPECT_EQ(capture::deviceState(*player), DeviceState::Opening);

    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
    EXPECT_GE(steady_clock::now() - start, milliseconds(300));
    player.reset();
}

// The same with real drivers in a process of the game's own. Without a sound card SDL's ALSA
// backend takes about a tenth of a second to give up, all of it before the window could show.
TEST(SoundDevice, StartUpDoesNotWaitForADeviceThatFails)
{
    for (const char* driver : {"alsa", "pilvikit-no-such-driver"}) {
        SCOPED_TRACE(driver);
        const ChildResult result =
            runChild(playFilesProgram(), {"--open-within-ms=50", shippedSound("down.wav").string()},
                     {std::string("SDL_AUDIODRIVER=") + driver});
        EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    }
}

TEST(SoundDevice, ClosingReleasesSdlAudio)
{
    auto player = platform::openSoundPlayer();
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_EQ(threadsNamedLike("SDL"), std::vector<std::string>{});
    // And the device can be opened again afterwards.
    player = platform::openSoundPlayer();
    EXPECT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
}

// SDL would otherwise catch these and the game would ignore Ctrl+C and kill.
TEST(SoundDevice, LeavesSigintAndSigtermAlone)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        struct sigaction before {};
        ASSERT_EQ(::sigaction(signal, nullptr, &before), 0);
        {
            const auto player = platform::openSoundPlayer();
            ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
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
