// Opening and closing the audio device, with and without a usable one.
#include "platform/sound/sound.h"
#include "platform/sound/sound_capture.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>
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

std::optional<ThreadInfo> threadNamed(const std::string& name)
{
    for (const ThreadInfo& thread : processThreads()) {
        if (thread.name == name) {
            return thread;
        }
    }
    return std::nullopt;
}

struct NoDeviceCase {
    const char* name;
    const char* driver;
    const char* diskFile;  // where SDL's "disk" driver would write, when that driver is used
};

// SDL fails to start, or starts and then cannot open the device.
const NoDeviceCase kNoDeviceCases[] = {
    {"UnknownDriver", "pilvikit-no-such-driver", nullptr},
    {"DeviceCannotOpen", "disk", "/nonexistent-folder/out.raw"},
};

std::optional<std::string> diskFileOf(const NoDeviceCase& c)
{
    return c.diskFile ? std::optional<std::string>(c.diskFile) : std::nullopt;
}

class NoAudioDevice : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(NoAudioDevice, PlayerIsSilentAndHarmless)
{
    const NoDeviceCase& c = GetParam();
    const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnv diskFile("SDL_DISKAUDIOFILE", diskFileOf(c));

    auto player = platform::openSoundPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Failed));
    // The sound thread tells the test the open has failed just before it goes to sleep.
    std::this_thread::sleep_for(milliseconds(50));
    const std::optional<ThreadInfo> before = threadNamed("pilvikit-sound");
    ASSERT_TRUE(before);

    player->play(shippedSound("down.wav"));
    player->play(shippedSound("Stop.wav"));
    player->play("/nonexistent/down.wav");
    // Nothing is left half-open behind the silent player, and within the back-off the sounds
    // are dropped without so much as waking its thread.
    EXPECT_EQ(capture::deviceState(*player), DeviceState::Failed);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(threadsNamedLike("SDL"), std::vector<std::string>{});
    std::this_thread::sleep_for(milliseconds(300));
    const std::optional<ThreadInfo> after = threadNamed("pilvikit-sound");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->contextSwitches, before->contextSwitches)
        << "the sound thread woke up for sounds it was not going to try";
    EXPECT_EQ(capture::deviceState(*player), DeviceState::Failed);
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, NoAudioDevice, ::testing::ValuesIn(kNoDeviceCases),
                         [](const auto& info) { return std::string(info.param.name); });

class DeviceBackAfterFailure : public ::testing::TestWithParam<NoDeviceCase> {};

// The device is busy for a moment, a headset is plugged back in, the sound server restarts:
// sound comes back with the first sound asked for after a back-off. Sounds asked for within
// it are dropped, not kept for later, and every failed try starts the back-off anew.
TEST_P(DeviceBackAfterFailure, FirstSoundAfterTheBackOffOpensItAndIsHeard)
{
    const NoDeviceCase& c = GetParam();
    constexpr milliseconds kRetryAfter{500};
    const Samples knock = shippedSamples("Stop.wav");
    ASSERT_FALSE(knock.empty());
    const ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
    const ScopedEnv diskFile("SDL_DISKAUDIOFILE", diskFileOf(c));
    std::optional<FifoSoundCard> card;  // outlives the player, as it must
    auto player = platform::openSoundPlayer(std::chrono::seconds(5), kRetryAfter);

    // The open at start-up fails, and so does the first try after it; the second one works.
    // Had that first try not been made, the sound right after it would count as one, and the
    // open it started would show.
    for (int failure = 0; failure < 2; ++failure) {
        SCOPED_TRACE(failure);
        // A try moves the state on before play() returns, so this waits for its outcome.
        ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Failed));
        const auto failed = steady_clock::now();
        ASSERT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "a failed try left SDL running";
        if (failure == 1) {
            // SDL reads the environment each time it starts, which the next try will do.
            card.emplace();
            card->connectAfter(milliseconds(0));
        }
        player->play(shippedSound("down.wav"));
        EXPECT_EQ(capture::deviceState(*player), DeviceState::Failed) << "tried again within the back-off";
        std::this_thread::sleep_until(failed + kRetryAfter + milliseconds(50));
        EXPECT_EQ(capture::deviceState(*player), DeviceState::Failed)
            << "a sound from within the back-off was saved up for later";
        const auto asked = steady_clock::now();
        player->play(shippedSound("Stop.wav"));
        EXPECT_LT(steady_clock::now() - asked, milliseconds(50)) << "play() waited for the try";
    }
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));

    // About a fifth of a second beyond the knock: long enough for anything else to show.
    const Samples played = card->waitForReceived(knock.size() + 4096);
    const auto at = std::search(played.begin(), played.end(), knock.begin(), knock.end());
    ASSERT_NE(at, played.end()) << "the knock that reopened the device was not heard whole";
    EXPECT_TRUE(std::all_of(played.begin(), at, [](std::int16_t s) { return s == 0; }))
        << "a dropped sound was played before the knock";
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

INSTANTIATE_TEST_SUITE_P(Drivers, DeviceBackAfterFailure, ::testing::ValuesIn(kNoDeviceCases),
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
    std::this_thread::sleep_for(milliseconds(100));  // the opening is well under way by now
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

}  // namespace
}  // namespace pilvikit::sound_test
