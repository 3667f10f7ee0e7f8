#include "platform/sound/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sound/sound_internal.h"

namespace pilvikit::platform {
namespace {

using internal::DeviceState;
using internal::mixerMutex;

// The game's sounds are a few kilobytes; anything this big is not one of them, and reading
// and converting it would stall the caller.
constexpr off_t kMaxFileBytes = 2 * 1024 * 1024;

// Everything plays on this single channel, so starting a sound replaces the previous one
// instead of mixing over it.
constexpr int kChannel = 0;

// A broken installation would otherwise repeat its complaint at every falling step.
void reportOnce(const std::string& reason)
{
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true)) {
        const std::string line = "pilvikit: sound off: " + reason + "\n";
        std::fputs(line.c_str(), stderr);
    }
}

// ALSA writes its configuration errors straight to stderr; on a machine without a sound
// card that is a screenful for every attempt to open the device.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

// Reads the whole file, or explains why not. O_NONBLOCK keeps a FIFO at the path from
// hanging the caller; it has no effect on regular files.
bool readSoundFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)
{
    if (path.find('\0') != std::string::npos) {
        why = "path contains a NUL byte";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    const FdCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        return false;
    }
    if (info.st_size > kMaxFileBytes) {
        why = "file too large";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (got == 0)
            break;  // shrank while being read: what arrived is checked like any other file
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return true;
}

// Why these bytes will not be handed to SDL as a WAV file, or nullptr if they will.
const char* wavProblem(const std::vector<unsigned char>& bytes)
{
    // SDL_mixer would pass anything else to its music decoders (MP3, MIDI, Ogg...), which take
    // their time and print their own warnings.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    // The data chunk must lie wholly inside the file. SDL would otherwise first allocate
    // whatever a damaged header claims (up to 4 GB), and by default it plays a file that was
    // cut short as far as it goes, hiding a broken install behind half a sound.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* header = bytes.data() + at;
        const std::uint32_t size =
            header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
        at += 8;
        if (size > bytes.size() - at)
            break;
        if (std::memcmp(header, "data", 4) == 0)
            return nullptr;
        at += size + (size & 1);  // chunks are padded to an even length
    }
    return "WAV file is damaged or cut short";
}

ChunkPtr loadChunk(const std::string& path)
{
    std::vector<unsigned char> bytes;
    std::string why;
    if (!readSoundFile(path, bytes, why)) {
        reportOnce(path + ": " + why);
        return nullptr;
    }
    if (const char* problem = wavProblem(bytes)) {
        reportOnce(path + ": " + problem);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        reportOnce(path + ": " + SDL_GetError());
        return nullptr;
    }
    ChunkPtr chunk{Mix_LoadWAV_RW(source, 1)};
    if (!chunk)
        reportOnce(path + ": " + SDL_GetError());
    return chunk;
}

// The device is opened as exactly the format of the game's files (no changes allowed), which
// keeps loading free of resampling and lets SDL adapt to the hardware behind the scenes.
// 256 frames is about 12 ms, short enough that the tick follows the falling piece.
constexpr int kRate = 22050;
constexpr int kChannels = 1;
constexpr int kFrameBytes = 2 * kChannels;
constexpr int kPeriodFrames = 256;

// Opening can take from a few milliseconds to much longer. A sound asked for meanwhile is
// played when the device is ready only if it still belongs to what is on screen: the knock
// of a piece that has just landed does, a tick from several steps ago does not.
constexpr std::chrono::milliseconds kStillWorthPlaying{150};

using Clock = std::chrono::steady_clock;

// Called with mixerMutex() held. Returns why the device could not be opened, or "".
std::string openDevice()
{
    snd_lib_error_set_handler(ignoreAlsaError);
    // Initialising SDL audio also starts its event subsystem, which by default takes over
    // SIGINT and SIGTERM and turns them into quit events nobody reads: the game would no
    // longer end on Ctrl+C or a plain kill.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::string("cannot start audio: ") + SDL_GetError();
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kPeriodFrames, nullptr, 0) != 0) {
        std::string why = std::string("cannot open audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return why;
    }
    Mix_AllocateChannels(1);
    return {};
}

// Opens the device in a thread of its own and closes it again once the game has been quiet
// for a while: even a silent open device costs an audio thread that wakes every period to mix
// nothing, and a sound server that keeps feeding the card. The thread sleeps on a condition
// variable, with a deadline only while the device is open.
//
// States: Opening -> Open -> Closing -> Closed, and back to Opening at the next sound. An open
// that fails leads to Failed instead, which a sound also leaves for Opening, but only once
// `retryAfter` has passed since the failure. Only the worker moves out of Opening, Open and
// Closing; play() moves Closed and Failed to Opening, so whoever watches the state sees at
// once that an open is on its way.
//
// Lock order: mutex_, then mixerMutex(). The worker holds only mixerMutex() while opening or
// closing, which may take long; play() holds mutex_ and touches the mixer only when the state
// says the device is open, so the caller never waits for an open or a close.
//
// Loads the file on every call rather than caching: the files are tiny, and a sound that
// was missing at start-up plays as soon as it is put in place.
class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter)
        : idleClose_(idleClose), retryAfter_(retryAfter)
    {
        try {
            worker_ = std::thread([this] { run(); });
        } catch (const std::system_error& error) {
            reportOnce(std::string("cannot start sound thread: ") + error.what());
            // With no thread to make it, a try would never come.
            retryAt_ = Clock::time_point::max();
            state_ = DeviceState::Failed;
        }
    }
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    ~MixerSoundPlayer() override
    {
        {
            const std::lock_guard lock{mutex_};
            stopping_ = true;
        }
        wake_.notify_one();
        if (worker_.joinable())
            worker_.join();
    }

    void play(const std::string& path) override
    {
        const std::lock_guard lock{mutex_};
        const auto now = Clock::now();
        switch (state_) {
        case DeviceState::Open: start(path); return;
        case DeviceState::Failed:
            // Dropped rather than kept for the end of the back-off: by then it would belong to
            // nothing on the screen, and waiting for that moment would mean a timed wake-up on
            // a machine that has no device at all.
            if (now < retryAt_)
                return;
            [[fallthrough]];
        case DeviceState::Closed: setState(DeviceState::Opening); [[fallthrough]];
        case DeviceState::Opening:
        case DeviceState::Closing:
            // Each sound replaces the one before, so only the latest request matters.
            pending_ = Request{path, now};
            wake_.notify_one();
            return;
        }
    }

    DeviceState state()
    {
        const std::lock_guard lock{mutex_};
        return state_;
    }

    bool waitFor(DeviceState wanted, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock{mutex_};
        changed_.wait_for(lock, timeout, [&] { return state_ == wanted || state_ == DeviceState::Failed; });
        return state_ == wanted;
    }

private:
    struct Request {
        std::string path;
        Clock::time_point at;
    };

    // Called with mutex_ held while the device is open.
    void start(const std::string& path)
    {
        const std::lock_guard mixer{mixerMutex()};
        quietSince_ = Clock::now();
        ChunkPtr next = loadChunk(path);
        if (!next) {
            silence();
            return;
        }
        // Starting on a busy channel swaps the sound under the mixer's lock, so the new one
        // begins exactly where the old one stops. Halting first would leave a window in
        // which the mixer could emit a buffer of silence between the two.
        if (Mix_PlayChannel(kChannel, next.get(), 0) < 0) {
            reportOnce(path + ": " + Mix_GetError());
            silence();
            return;
        }
        const std::uint64_t frames = next->alen / kFrameBytes;
        quietSince_ += std::chrono::microseconds(frames * 1'000'000 / kRate);
        // The channel no longer refers to the previous chunk, so freeing it is safe now.
        current_ = std::move(next);
    }

    // Called with mixerMutex() held.
    void silence()
    {
        Mix_HaltChannel(kChannel);
        current_.reset();
    }

    // Called with mutex_ held.
    void setState(DeviceState state)
    {
        state_ = state;
        changed_.notify_all();
    }

    void run()
    {
        // Shows up in top and in /proc, so a stray wake-up is easy to pin on the sound.
        pthread_setname_np(pthread_self(), "pilvikit-sound");
        std::unique_lock lock{mutex_};
        while (!stopping_) {
            lock.unlock();
            std::string failure;
            {
                const std::lock_guard mixer{mixerMutex()};
                failure = openDevice();
            }
            lock.lock();
            if (failure.empty()) {
                playUntilQuiet(lock);
            } else {
                // A device that is busy for a moment, a headset plugged back in or a sound
                // server restarting all come back, so a later sound tries again. Not at every
                // sound, though: without a sound card a try can keep this thread busy for a
                // tenth of a second, and the falling piece asks for a sound at every step.
                // The back-off counts from the end of the try, so even a slow failure leaves
                // the machine alone for the whole interval.
                reportOnce(failure);
                pending_.reset();
                retryAt_ = Clock::now() + retryAfter_;
                setState(DeviceState::Failed);
            }
            wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
            if (!stopping_)
                setState(DeviceState::Opening);
        }
        lock.unlock();
        // SDL keeps its error text per thread and frees it only for threads it started itself.
        SDL_TLSCleanup();
    }

    // Called with mutex_ held, through `lock`, once the device has opened; returns once it is
    // closed again.
    void playUntilQuiet(std::unique_lock<std::mutex>& lock)
    {
        setState(DeviceState::Open);
        quietSince_ = Clock::now();
        if (!stopping_ && pending_ && quietSince_ - pending_->at <= kStillWorthPlaying)
            start(pending_->path);
        pending_.reset();

        // Sounds played from now on move the deadline without waking this thread; it looks
        // again when the old deadline comes.
        while (!stopping_ && Clock::now() < quietSince_ + idleClose_)
            wake_.wait_until(lock, quietSince_ + idleClose_);
        setState(DeviceState::Closing);
        lock.unlock();
        {
            const std::lock_guard mixer{mixerMutex()};
            silence();
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        lock.lock();
        setState(DeviceState::Closed);
    }

    const std::chrono::milliseconds idleClose_;
    const std::chrono::milliseconds retryAfter_;
    std::mutex mutex_;
    std::condition_variable wake_;     // the worker waits on it
    std::condition_variable changed_;  // anyone watching the state waits on it
    DeviceState state_ = DeviceState::Opening;
    std::optional<Request> pending_;
    Clock::time_point quietSince_;  // when the last sound ends or ended
    Clock::time_point retryAt_;     // while Failed: the first moment a sound may try again
    bool stopping_ = false;
    ChunkPtr current_;  // guarded by mixerMutex()
    std::thread worker_;
};

}  // namespace

std::mutex& internal::mixerMutex()
{
    static std::mutex mutex;
    return mutex;
}

DeviceState internal::deviceState(SoundPlayer& player)
{
    auto* mixer = dynamic_cast<MixerSoundPlayer*>(&player);
    return mixer ? mixer->state() : DeviceState::Failed;
}

bool internal::waitForDeviceState(SoundPlayer& player, DeviceState wanted, std::chrono::milliseconds timeout)
{
    auto* mixer = dynamic_cast<MixerSoundPlayer*>(&player);
    return mixer ? mixer->waitFor(wanted, timeout) : wanted == DeviceState::Failed;
}

std::unique_ptr<SoundPlayer> openSoundPlayer(std::chrono::milliseconds idleClose, std::chrono::milliseconds retryAfter)
{
    return std::make_unique<MixerSoundPlayer>(idleClose, retryAfter);
}

}  // namespace pilvikit::platform
