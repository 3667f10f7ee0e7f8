/*
 * Helpers shared by the sound tests: they locate built sounds and programs through build-time
 * macros, read and write raw bytes, parse and build the canonical 44-byte-header WAV layout, poll
 * captured audio until enough has arrived, and read per-thread statistics from /proc.
 * ScratchFolder and ScopedEnv undo their effect in their destructors, and FifoSoundCard combines
 * both to send SDL's disk audio driver into a named pipe that a background thread drains. runChild
 * spawns a program with stdout discarded and stderr collected. Problems are reported with
 * ADD_FAILURE or ASSERT instead of exceptions, so callers receive empty or partial results and
 * carry on.
 */
#include "sound_test_support.h"

#include "platform/sound/sound_capture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// Declared here so runChild can hand the current environment on to the child.
extern char** environ;

namespace pilvikit::sound_test {

std::filesystem::path shippedSound(const std::string& name) { return std::filesystem::path(PILVIKIT_SOUND_DIR) / name; }

std::filesystem::path makeSoundsProgram() { return PILVIKIT_MAKE_SOUNDS; }

std::filesystem::path playFilesProgram() { return PILVIKIT_PLAY_FILES; }

// A missing or unreadable file yields an empty string, because the failed stream's iterator equals
// the end iterator from the start.
std::string readBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The ASSERT only returns from this function, so a caller keeps running after a failed write and
// sees the failure in the test report.
void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.flush()) << "cannot write fixture " << path;
}

namespace {

// Assembles size bytes starting at at, little-endian, highest byte first; for example, bytes 0x22
// 0x56 give 0x5622, which is 22050. There is no bounds check, so callers must keep at + size
// within bytes.
std::uint32_t getLe(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// Appends the lowest byte first; for example, 22050 with size 4 appends 0x22 0x56 0x00 0x00.
void putLe(std::string& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
}

}  // namespace

// Accepts only the fixed layout with fmt at offset 12 and data at offset 36. The header fields are
// returned as stored and are not checked.
std::optional<std::pair<WavHeader, Samples>> parseWav(const std::string& bytes)
{
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0) {
        return std::nullopt;
    }
    WavHeader header;
    header.riffSize = getLe(bytes, 4, 4);
    header.fmtSize = getLe(bytes, 16, 4);
    header.encoding = static_cast<std::uint16_t>(getLe(bytes, 20, 2));
    header.channels = static_cast<std::uint16_t>(getLe(bytes, 22, 2));
    header.rate = getLe(bytes, 24, 4);
    header.byteRate = getLe(bytes, 28, 4);
    header.blockAlign = static_cast<std::uint16_t>(getLe(bytes, 32, 2));
    header.bits = static_cast<std::uint16_t>(getLe(bytes, 34, 2));
    header.dataSize = getLe(bytes, 40, 4);
    // Samples come from every byte after the header, whatever dataSize claims; an odd trailing
    // byte is dropped, so 45 bytes give zero samples.
    Samples samples((bytes.size() - 44) / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(getLe(bytes, 44 + 2 * i, 2));
    }
    return std::pair{header, samples};
}

// claimedDataBytes replaces only the sizes written into the header, so a test can build a file
// whose header disagrees with its data; every sample is still written.
std::string wavBytes(const Samples& samples, std::optional<std::uint32_t> claimedDataBytes)
{
    const auto dataBytes = claimedDataBytes.value_or(static_cast<std::uint32_t>(samples.size() * 2));
    std::string bytes = "RIFF";
    // The RIFF size counts the 36 header bytes that follow this field, plus the data.
    putLe(bytes, 36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 1, 2);
    putLe(bytes, 22050, 4);
    // The byte rate is 22050 samples times 2 bytes, which matches the block align of 2 for mono
    // 16-bit.
    putLe(bytes, 44100, 4);
    putLe(bytes, 2, 2);
    putLe(bytes, 16, 2);
    bytes += "data";
    putLe(bytes, dataBytes, 4);
    for (const std::int16_t s : samples) {
        // The cast to uint16 keeps the two's-complement bits, so -1 is written as 0xff 0xff.
        putLe(bytes, static_cast<std::uint16_t>(s), 2);
    }
    return bytes;
}

// A missing or malformed file, or one with no samples, is reported and gives an empty result,
// which callers test with empty().
Samples shippedSamples(const std::string& name)
{
    auto wav = parseWav(readBytes(shippedSound(name)));
    if (!wav || wav->second.empty()) {
        ADD_FAILURE() << "cannot read the built sound " << shippedSound(name);
        return {};
    }
    return wav->second;
}

// Repeats a 100-sample ramp from 3000 to 5970 that is never zero, so firstSound puts its onset at
// index 0; for example, i = 150 gives 3000 + 50 * 30 = 4500.
Samples steadyTone(std::size_t count)
{
    Samples tone(count);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<std::int16_t>(3000 + static_cast<int>(i % 100) * 30);
    }
    return tone;
}

// mkdtemp fills in the XXXXXX in place; if it fails, path_ keeps the unfilled pattern.
ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "pilvikit-sound-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
    }
    path_ = pattern;
}

// The error_code overload keeps the destructor from throwing, even when the folder is already
// gone.
ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The previous value, if there was one, is saved before the change so the destructor can restore
// it; an empty value unsets the variable.
ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name))
{
    if (const char* old = std::getenv(name_.c_str())) {
        old_ = old;
    }
    if (value) {
        ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

ScopedEnv::~ScopedEnv()
{
    if (old_) {
        ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

// Returns the index of the first nonzero sample, or size() when the input is empty or all zero.
std::size_t firstSound(const Samples& samples)
{
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0) {
        ++i;
    }
    return i;
}

namespace {

// Ten seconds is far beyond any plausible scheduling delay, even under sanitizers.
template <typename Done>
Samples waitForCapture(Done done, const char* what)
{
    // Polls every 2 ms. On timeout it records a failure but still returns what it has, so the
    // caller's own checks report on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        Samples now = platform::testing::capturedSoFar();
        if (done(now)) {
            return now;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "timed out waiting for " << what << "; captured " << now.size() << " samples";
            return now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

Samples waitForCaptured(std::size_t count)
{
    return waitForCapture([count](const Samples& now) { return now.size() >= count; }, "mixed samples");
}

// The sound counts as arrived once at least after samples exist from the first nonzero one; for
// example, 300 zeros followed by 1024 samples satisfy after = 1024.
Samples waitForSound(std::size_t after)
{
    return waitForCapture(
        [after](const Samples& now) {
            const std::size_t onset = firstSound(now);
            return onset < now.size() && now.size() - onset >= after;
        },
        "sound");
}

// The two environment overrides point SDL's disk driver at the FIFO and stay in force for the
// card's lifetime.
FifoSoundCard::FifoSoundCard()
    : fifo_(folder_.path() / "card"), driver_("SDL_AUDIODRIVER", "disk"), file_("SDL_DISKAUDIOFILE", fifo_.string())
{
    if (::mkfifo(fifo_.c_str(), 0600) != 0) {
        ADD_FAILURE() << "mkfifo failed: " << std::strerror(errno);
    }
}

// stopping_ only lets a reader that never connected give up. A connected reader runs until the
// device closes its end, so the join waits for that.
FifoSoundCard::~FifoSoundCard()
{
    stopping_ = true;
    if (reader_.joinable()) {
        reader_.join();
    }
}

void FifoSoundCard::connectAfter(std::chrono::milliseconds delay)
{
    // The previous recording ends when the device closes; until its reader has let go of the
    // FIFO, a new opening would not have to wait for this one.
    if (reader_.joinable()) {
        reader_.join();
    }
    {
        const std::lock_guard lock{mutex_};
        bytes_.clear();
    }
    // The thread uses this, so the card has to outlive it; the destructor and the next
    // connectAfter join it.
    reader_ = std::thread([this, delay] { read(delay); });
}

void FifoSoundCard::read(std::chrono::milliseconds delay)
{
    // A writer that opens the FIFO in blocking mode waits for a reader, so this delay stands for a
    // slow device.
    std::this_thread::sleep_for(delay);
    // Non-blocking, so the reader does not wait for a device that never comes.
    const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open the FIFO: " << std::strerror(errno);
        return;
    }
    bool connected = false;
    char buffer[4096];
    for (;;) {
        pollfd wait{fd, POLLIN, 0};
        // The 20 ms timeout makes the loop check stopping_ again while no data arrives.
        const int ready = ::poll(&wait, 1, 20);
        if (ready == 0) {
            // Closing the reading end under a connected device would kill this process with
            // SIGPIPE, so give up only while nothing has connected.
            if (stopping_ && !connected) {
                break;
            }
            continue;
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // Other poll errors fall through to this read, which then reports its own error.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        // A zero-byte read is end of file, which means the writer closed its end.
        if (got <= 0) {
            break;  // the device has closed
        }
        connected = true;
        const std::lock_guard lock{mutex_};
        bytes_.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
}

// Only whole samples are copied, so a trailing odd byte waits for its partner; the bytes are
// copied in host byte order.
Samples FifoSoundCard::received()
{
    const std::lock_guard lock{mutex_};
    Samples samples(bytes_.size() / 2);
    if (!samples.empty()) {
        std::memcpy(samples.data(), bytes_.data(), samples.size() * 2);
    }
    return samples;
}

Samples FifoSoundCard::waitForReceived(std::size_t count)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        Samples now = received();
        if (now.size() >= count) {
            return now;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "timed out waiting for the device; it played " << now.size() << " samples";
            return now;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Each entry of /proc/self/task gives its id from the directory name, its name from comm, its CPU
// time from the first field of schedstat, and its context switches from the voluntary and
// nonvoluntary counts in status.
std::vector<ThreadInfo> processThreads()
{
    std::vector<ThreadInfo> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ThreadInfo info;
        info.tid = std::stoi(task.path().filename().string());
        std::getline(std::ifstream(task.path() / "comm"), info.name);
        std::ifstream(task.path() / "schedstat") >> info.cpuNanoseconds;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            std::istringstream fields(line);
            std::string key;
            std::uint64_t count = 0;
            // A line whose second field is not a number fails the extraction and is skipped.
            if (fields >> key >> count && (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:")) {
                info.contextSwitches += count;
            }
        }
        threads.push_back(info);
    }
    return threads;
}

ChildResult runChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env)
{
    std::vector<std::string> argStrings{program.string()};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    // The given entries come before the inherited ones, so they override them.
    std::vector<std::string> envStrings(env);
    for (char** e = environ; *e != nullptr; ++e) {
        envStrings.emplace_back(*e);  // earlier entries win: getenv takes the first match
    }
    std::vector<char*> envp;
    for (auto& e : envStrings) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    ChildResult result;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdout goes to /dev/null and stderr to the pipe; dup2 does not copy O_CLOEXEC, so the child
    // keeps fd 2.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    pid_t pid = 0;
    const int spawnError = ::posix_spawn(&pid, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawnError != 0) {
        ::close(pipeFds[0]);
        ADD_FAILURE() << "cannot run " << program << ": " << std::strerror(spawnError);
        return result;
    }
    char buffer[4096];
    for (;;) {
        // stderr is drained to end of file before waitpid, so a child that fills the pipe cannot
        // stall.
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        result.stderrText.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit sets exitCode; a child killed by a signal leaves the ChildResult default
    // in place.
    if (WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace pilvikit::sound_test
