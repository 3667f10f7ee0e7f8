// The two sound files the build synthesises for the game.
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pilvikit::sound_test {
namespace {

// Each case names a built sound and the inclusive range of seconds its length must fall in.
struct SoundFileCase {
    const char* file;
    double minSeconds;
    double maxSeconds;
};

class GeneratedSound : public ::testing::TestWithParam<SoundFileCase> {};

TEST_P(GeneratedSound, IsShortCleanPcm)
{
    const SoundFileCase& c = GetParam();
    const std::string bytes = readBytes(shippedSound(c.file));
    const auto wav = parseWav(bytes);
    ASSERT_TRUE(wav) << shippedSound(c.file) << " is not a plain 44-byte-header WAV";
    const auto& [header, samples] = *wav;

    EXPECT_EQ(header.fmtSize, 16u);
    EXPECT_EQ(header.encoding, 1u) << "not PCM";
    EXPECT_EQ(header.channels, 1u);
    EXPECT_EQ(header.rate, 22050u);
    EXPECT_EQ(header.bits, 16u);
    EXPECT_EQ(header.blockAlign, 2u);
    EXPECT_EQ(header.byteRate, 44100u);
    // dataSize must cover exactly the bytes after the 44-byte header, and riffSize exactly the
    // bytes after the first 8, so any extra chunk or padding fails.
    EXPECT_EQ(header.dataSize, bytes.size() - 44);
    EXPECT_EQ(header.riffSize, bytes.size() - 8);

    // Length at 22050 Hz mono; for example, 441 samples make 0.020 s, inside down.wav's range of
    // 0.015 to 0.040.
    const double seconds = static_cast<double>(samples.size()) / 22050.0;
    EXPECT_GE(seconds, c.minSeconds);
    EXPECT_LE(seconds, c.maxSeconds);

    // Headroom below full scale, yet clearly audible: between -9 and -3 dBFS.
    int peak = 0;
    for (const std::int16_t s : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // For example, a peak of 16384 gives about -6.0 dB. An all-zero sound gives log10(0), which is
    // negative infinity and fails the lower bound.
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GT(peakDb, -9.0);
    EXPECT_LT(peakDb, -3.0);

    // Faded in and out: the sound starts and stops within 1% of zero, so the jump from and to
    // silence cannot click.
    ASSERT_FALSE(samples.empty());
    // 328 is about 1% of 32768.
    EXPECT_LE(std::abs(samples.front()), 328);
    EXPECT_LE(std::abs(samples.back()), 328);
}

// Test names are the file names up to the first dot, here "down" and "Stop".
INSTANTIATE_TEST_SUITE_P(Files, GeneratedSound,
                         ::testing::Values(SoundFileCase{"down.wav", 0.015, 0.040},
                                           SoundFileCase{"Stop.wav", 0.100, 0.200}),
                         [](const auto& info) {
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

// The generator is run into a scratch folder, and each output must match the shipped file byte for
// byte, so generation has to be deterministic.
TEST(SoundGenerator, WritesTheSameBytesEveryTime)
{
    ScratchFolder folder;
    const ChildResult result = runChild(makeSoundsProgram(), {folder.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    for (const char* file : {"down.wav", "Stop.wav"}) {
        const std::string shipped = readBytes(shippedSound(file));
        // Without this check, an empty shipped file would match an empty output.
        EXPECT_FALSE(shipped.empty()) << file;
        EXPECT_TRUE(readBytes(folder.path() / file) == shipped) << file << " differs between runs";
    }
}

// Given a folder that does not exist, the generator must exit nonzero, print a "make_sounds:
// cannot" message and leave the folder uncreated.
TEST(SoundGenerator, FailsLoudlyWhenItCannotWrite)
{
    ScratchFolder folder;
    const auto missing = folder.path() / "no such folder";
    const ChildResult result = runChild(makeSoundsProgram(), {missing.string()});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.stderrText.find("make_sounds: cannot"), std::string::npos) << result.stderrText;
    EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
}  // namespace pilvikit::sound_test
