#pragma once
// Helpers shared by the sound tests: WAV bytes in and out, scratch folders, waiting on the
// mixer, and running a program with its stderr collected.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pilvikit::sound_test {

using Samples = std::vector<std::int16_t>;

// Where the build put the game's sounds, and the helper programs.
std::filesystem::path shippedSound(const std::string& name);
std::filesystem::path makeSoundsProgram();
std::filesystem::path playFilesProgram();

std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

struct WavHeader {
    std::uint32_t riffSize = 0;
    std::uint32_t fmtSize = 0;
    std::uint16_t encoding = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
};

// Reads the fixed 44-byte layout only; nullopt if the magic words are not where they belong.
std::optional<std::pair<WavHeader, Samples>> parseWav(const std::string& bytes);

// A 22050 Hz mono 16-bit WAV. `claimedDataBytes` overrides the sizes in the header.
std::string wavBytes(const Samples& samples, std::optional<std::uint32_t> claimedDataBytes = {});

// Samples of a shipped sound; fails the calling test if it cannot be read.
Samples shippedSamples(const std::string& name);

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// Waits until the capture holds at least `count` samples; returns what it holds then.
// Gives up after a generous timeout, so a stalled mixer fails the test instead of hanging it.
Samples waitForCaptured(std::size_t count);

// Index of the first non-zero sample, or size() if all are silent.
std::size_t firstSound(const Samples& samples);

// Waits until sound has appeared in the capture and `after` more samples have followed its
// first non-zero sample; returns the capture then. Same timeout as waitForCaptured.
Samples waitForSound(std::size_t after);

struct ChildResult {
    int exitCode = -1; // -1 when it did not exit normally
    std::string stderrText;
};

// Runs `program` with `args`, the current environment plus `env` ("NAME=value"), stdout
// discarded and stderr collected.
ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

}
