// What reaches the audio device when the game plays its sounds, captured after mixing.
#include "platform/sound/sound.h"
#include "platform/sound/sound_capture.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace pilvikit::sound_test {
namespace {

namespace capture = platform::testing;

bool allSilent(Samples::const_iterator from, Samples::const_iterator to)
{
    return std::all_of(from, to, [](std::int16_t s) { return s == 0; });
}

class SoundPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        player = platform::openSoundPlayer();
        ASSERT_TRUE(capture::waitForDevice(*player, capture::DeviceState::Open));
        ASSERT_TRUE(capture::startSoundCapture()) << "device not open as 22050 Hz mono 16-bit";
    }
    void TearDown() override
    {
        capture::stopSoundCapture();
        player.reset();
    }

    std::unique_ptr<platform::SoundPlayer> player;
};

TEST_F(SoundPlayback, TickPlaysWholeAndUnchanged)
{
    const Samples tick = shippedSamples("down.wav");
    ASSERT_FALSE(tick.empty());

    player->play(shippedSound("down.wav"));
    // Well past the tick's end, so a truncated or repeated tick would show.
    const Samples heard = waitForSound(tick.size() + 4096);
    capture::stopSoundCapture();

    const auto at = std::search(heard.begin(), heard.end(), tick.begin(), tick.end());
    ASSERT_NE(at, heard.end()) << "the whole tick never reached the device";
    EXPECT_TRUE(allSilent(heard.begin(), at));
    EXPECT_TRUE(allSilent(at + static_cast<std::ptrdiff_t>(tick.size()), heard.end()));
}

// A long tone stands in for the tick here: the knock has to arrive while the first sound is
// still playing, and a 30 ms tick could end before a loaded machine gets to the second call.
TEST_F(SoundPlayback, KnockCutsOffTheSoundBeforeItWithoutAGap)
{
    ScratchFolder folder;
    const Samples tone = steadyTone(22050);
    const auto tonePath = folder.path() / "tone.wav";
    writeBytes(tonePath, wavBytes(tone));
    const Samples knock = shippedSamples("Stop.wav");
    ASSERT_FALSE(knock.empty());

    player->play(tonePath);
    const std::size_t onset = firstSound(waitForSound(1024));
    player->play(shippedSound("Stop.wav"));
    const Samples heard = waitForCaptured(capture::capturedSoFar().size() + knock.size() + 4096);
    capture::stopSoundCapture();

    const auto toneStart = heard.begin() + static_cast<std::ptrdiff_t>(onset);
    const auto cut = std::mismatch(toneStart, heard.end(), tone.begin(), tone.end()).first;
    const auto played = cut - toneStart;
    ASSERT_GE(played, 1024);
    ASSERT_LT(played, static_cast<std::ptrdiff_t>(tone.size())) << "the tone was never cut off";
    ASSERT_GE(heard.end() - cut, static_cast<std::ptrdiff_t>(knock.size()));
    EXPECT_TRUE(std::equal(knock.begin(), knock.end(), cut)) << "the knock does not start right where the tone stopped";
    EXPECT_TRUE(allSilent(cut + static_cast<std::ptrdiff_t>(knock.size()), heard.end()))
        << "something of the tone came back after the knock";
}

// The falling piece: seven ticks in quick succession, each replacing the last. Only the final
// one may finish, and it must finish whole.
TEST_F(SoundPlayback, RapidTicksEndWithOneWholeTick)
{
    const Samples tick = shippedSamples("down.wav");
    ASSERT_FALSE(tick.empty());

    for (int step = 0; step < 7; ++step) {
        player->play(shippedSound("down.wav"));
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    const Samples heard = waitForCaptured(capture::capturedSoFar().size() + tick.size() + 4096);
    capture::stopSoundCapture();

    const auto last = std::find_end(heard.begin(), heard.end(), tick.begin(), tick.end());
    ASSERT_NE(last, heard.end()) << "the last tick was not played whole";
    EXPECT_TRUE(allSilent(last + static_cast<std::ptrdiff_t>(tick.size()), heard.end()));
}

}  // namespace
}  // namespace pilvikit::sound_test
