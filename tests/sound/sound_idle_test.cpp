// The device stays open only while the game makes sounds: an open device costs CPU even in
// silence, so it closes after a quiet spell and opens again for the next sound.
#include "platform/sound/sound.h"
#include "platform/sound/sound_capture.h"
#include "sound_test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <thread>

namespace pilvikit::sound_test {
namespace {

namespace capture = platform::testing;
using capture::DeviceState;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

bool allSilent(Samples::const_iterator from, Samples::const_iterator to)
{
    return std::all_of(from, to, [](std::int16_t s) { return s == 0; });
}

// Opened, closed when quiet, woken by a sound, closed again: after each close the process has
// no SDL audio left, and afterwards nothing in it runs until the next sound.
TEST(SoundIdle, ClosesWhenQuietAndThenSleeps)
{
    constexpr milliseconds kQuiet{100};
    const auto opened = steady_clock::now();
    auto player = platform::openSoundPlayer(kQuiet);
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Closed));
        EXPECT_GE(steady_clock::now() - opened, kQuiet);
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        for (const ThreadInfo& thread : processThreads()) {
            EXPECT_NE(thread.name.rfind("SDL", 0), 0u) << thread.name << " is still running";
        }
        if (cycle == 0) {
            player->play(shippedSound("down.wav"));
            ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
        }
    }

    // The sound thread tells the test it has closed just before it goes to sleep.
    std::this_thread::sleep_for(milliseconds(50));
    const int self = static_cast<int>(::syscall(SYS_gettid));
    std::map<int, ThreadInfo> before;
    for (const ThreadInfo& thread : processThreads()) {
        before[thread.tid] = thread;
    }
    std::this_thread::sleep_for(milliseconds(300));
    bool sawWorker = false;
    std::uint64_t othersCpu = 0;
    for (const ThreadInfo& thread : processThreads()) {
        if (thread.tid == self || before.count(thread.tid) == 0) {
            continue;
        }
        othersCpu += thread.cpuNanoseconds - before[thread.tid].cpuNanoseconds;
        if (thread.name == "pilvikit-sound") {
            sawWorker = true;
            EXPECT_EQ(thread.contextSwitches, before[thread.tid].contextSwitches)
                << "the sound thread woke up while the game was quiet";
        }
    }
    EXPECT_TRUE(sawWorker);
    EXPECT_LT(othersCpu, 1'000'000u) << "nanoseconds of CPU in 300 ms of quiet";
}

// The quiet spell is counted from the end of the last sound, so the device never closes under
// a sound still playing.
TEST(SoundIdle, WaitsForTheLastSoundToEndBeforeClosing)
{
    constexpr milliseconds kQuiet{300};
    ScratchFolder folder;
    const Samples tone = steadyTone(11025);  // half a second
    const auto tonePath = folder.path() / "tone.wav";
    writeBytes(tonePath, wavBytes(tone));

    auto player = platform::openSoundPlayer(kQuiet);
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
    ASSERT_TRUE(capture::startSoundCapture());
    const auto played = steady_clock::now();
    player->play(tonePath);
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Closed));
    EXPECT_GE(steady_clock::now() - played, milliseconds(500) + kQuiet);
    const Samples heard = capture::stopSoundCapture();
    EXPECT_NE(std::search(heard.begin(), heard.end(), tone.begin(), tone.end()), heard.end())
        << "the tone was not played whole";
}

struct LateDeviceCase {
    const char* name;
    milliseconds readyAfter;  // how long the device takes to open again
    bool heard;
};

class SoundAskedForWhileClosed : public ::testing::TestWithParam<LateDeviceCase> {};

// The knock that ends a short fall is still worth hearing when the device needs a moment to
// open; half a second later it would belong to nothing on the screen. Either way only the
// latest sound asked for counts, and asking never waits for the device.
TEST_P(SoundAskedForWhileClosed, LatestPlaysOnceReadyIfStillTimely)
{
    const LateDeviceCase& c = GetParam();
    ScratchFolder folder;
    const auto tonePath = folder.path() / "tone.wav";
    writeBytes(tonePath, wavBytes(steadyTone(22050)));
    const Samples knock = shippedSamples("Stop.wav");
    ASSERT_FALSE(knock.empty());

    FifoSoundCard card;
    card.connectAfter(milliseconds(0));
    auto player = platform::openSoundPlayer(std::chrono::seconds(1));
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Closed));

    card.connectAfter(c.readyAfter);
    const auto reopened = steady_clock::now();
    player->play(tonePath);
    std::this_thread::sleep_for(milliseconds(20));  // into the opening the first sound started
    const auto asked = steady_clock::now();
    player->play(shippedSound("Stop.wav"));
    EXPECT_LT(steady_clock::now() - asked, milliseconds(50)) << "play() waited for the device";
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Open));
    ASSERT_GE(steady_clock::now() - reopened, c.readyAfter);

    // About a fifth of a second beyond the knock: long enough for anything played late to show.
    const Samples played = card.waitForReceived(knock.size() + 4096);
    const auto at = std::search(played.begin(), played.end(), knock.begin(), knock.end());
    if (c.heard) {
        ASSERT_NE(at, played.end()) << "the knock never reached the device whole";
        EXPECT_TRUE(allSilent(played.begin(), at)) << "something else came before the knock";
        EXPECT_TRUE(allSilent(at + static_cast<std::ptrdiff_t>(knock.size()), played.end()));
    } else {
        EXPECT_EQ(firstSound(played), played.size()) << "a stale sound was played late";
        // The silence is the player's choice, not a dead device: a sound asked for now plays.
        // (Were the device closed, the sound would reopen it with no reader on the FIFO.)
        ASSERT_EQ(capture::deviceState(*player), DeviceState::Open);
        player->play(shippedSound("Stop.wav"));
        const auto deadline = steady_clock::now() + std::chrono::seconds(10);
        Samples now;
        do {
            std::this_thread::sleep_for(milliseconds(5));
            now = card.received();
        } while (std::search(now.begin(), now.end(), knock.begin(), knock.end()) == now.end() &&
                 steady_clock::now() < deadline);
        EXPECT_NE(std::search(now.begin(), now.end(), knock.begin(), knock.end()), now.end());
    }
    player.reset();
}

INSTANTIATE_TEST_SUITE_P(Timing, SoundAskedForWhileClosed,
                         ::testing::Values(LateDeviceCase{"ReadySoon", milliseconds(40), true},
                                           LateDeviceCase{"ReadyTooLate", milliseconds(500), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sounds asked for at every moment of opening and closing, the device never settled: nothing
// may crash, hang or race (this is the test to run under ThreadSanitizer), and the player must
// still end up closed with SDL released.
TEST(SoundIdle, SurvivesSoundsThroughOpeningAndClosing)
{
    auto player = platform::openSoundPlayer(milliseconds(2));
    for (int i = 0; i < 150; ++i) {
        player->play(shippedSound(i % 8 == 7 ? "Stop.wav" : "down.wav"));
        std::this_thread::sleep_for(std::chrono::microseconds(500 + (i * 997) % 3000));
    }
    ASSERT_TRUE(capture::waitForDevice(*player, DeviceState::Closed));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    player.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}

}  // namespace
}  // namespace pilvikit::sound_test
