#pragma once
// Helpers shared by the sound tests: WAV bytes in and out, scratch folders, waiting on the
// mixer, and running a program with its stderr collected.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// A tone that is never zero, so any cut in it shows.
Samples steadyTone(std::size_t count);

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

// SDL's "disk" audio driver writing into a FIFO, for as long as this object lives. The driver
// opens its file as the device opens, and opening a FIFO for writing waits for a reader: so
// the device becomes ready exactly when the test connects, and what the test reads is exactly
// what reached the device. Destroy the player first: the reader drains until the device closes.
class FifoSoundCard {
public:
    FifoSoundCard();
    ~FifoSoundCard();
    FifoSoundCard(const FifoSoundCard&) = delete;
    FifoSoundCard& operator=(const FifoSoundCard&) = delete;

    // Lets the next opening of the device complete `delay` from now, and from then on records
    // what the device plays until it is closed. Starts a new recording.
    void connectAfter(std::chrono::milliseconds delay);

    // What the device has played in the current recording so far.
    Samples received();

    // Waits until the current recording holds at least `count` samples and returns it; fails
    // the test after a generous timeout.
    Samples waitForReceived(std::size_t count);

private:
    void read(std::chrono::milliseconds delay);

    ScratchFolder folder_;
    std::filesystem::path fifo_;
    ScopedEnv driver_;
    ScopedEnv file_;
    std::mutex mutex_;
    std::string bytes_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

// A thread of this process, as /proc shows it.
struct ThreadInfo {
    int tid = 0;
    std::string name;
    std::uint64_t cpuNanoseconds = 0;
    std::uint64_t contextSwitches = 0;  // voluntary and not: each one is a wake-up or a preemption
};
std::vector<ThreadInfo> processThreads();

struct ChildResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string stderrText;
};

// Runs `program` with `args`, the current environment plus `env` ("NAME=value"), stdout
// discarded and stderr collected.
ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env = {});

}  // namespace pilvikit::sound_test
