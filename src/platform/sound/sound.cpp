#include "sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pilvikit::platform {
namespace {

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
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            why = std::strerror(errno);
            return false;
        }
        if (got == 0) {
            break; // shrank while being read: what arrived is checked like any other file
        }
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
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0
        || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return "not a WAV file";
    }
    // The data chunk must lie wholly inside the file. SDL would otherwise first allocate
    // whatever a damaged header claims (up to 4 GB), and by default it plays a file that was
    // cut short as far as it goes, hiding a broken install behind half a sound.
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* header = bytes.data() + at;
        const std::uint32_t size = header[4] | header[5] << 8 | header[6] << 16
                                   | static_cast<std::uint32_t>(header[7]) << 24;
        at += 8;
        if (size > bytes.size() - at) {
            break;
        }
        if (std::memcmp(header, "data", 4) == 0) {
            return nullptr;
        }
        at += size + (size & 1); // chunks are padded to an even length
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
    if (!chunk) {
        reportOnce(path + ": " + SDL_GetError());
    }
    return chunk;
}

class SilentSoundPlayer final : public SoundPlayer {
public:
    void play(const std::string&) override {}
};

// Loads the file on every call rather than caching: the files are tiny, and a sound that
// was missing at start-up plays as soon as it is put in place.
class MixerSoundPlayer final : public SoundPlayer {
public:
    MixerSoundPlayer() = default;
    MixerSoundPlayer(const MixerSoundPlayer&) = delete;
    MixerSoundPlayer& operator=(const MixerSoundPlayer&) = delete;

    ~MixerSoundPlayer() override
    {
        Mix_HaltChannel(kChannel);
        current_.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void play(const std::string& path) override
    {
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
        // The channel no longer refers to the previous chunk, so freeing it is safe now.
        current_ = std::move(next);
    }

private:
    void silence()
    {
        Mix_HaltChannel(kChannel);
        current_.reset();
    }

    ChunkPtr current_;
};

} // namespace

std::unique_ptr<SoundPlayer> openSoundPlayer()
{
    snd_lib_error_set_handler(ignoreAlsaError);
    // Initialising SDL audio also starts its event subsystem, which by default takes over
    // SIGINT and SIGTERM and turns them into quit events nobody reads: the game would no
    // longer end on Ctrl+C or a plain kill.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reportOnce(std::string("cannot start audio: ") + SDL_GetError());
        return std::make_unique<SilentSoundPlayer>();
    }
    // Our files are 22050 Hz mono 16-bit; asking for exactly that (no changes allowed) keeps
    // loading free of resampling and lets SDL adapt to the hardware behind the scenes.
    // 256 frames is about 12 ms, short enough that the tick follows the falling piece.
    if (Mix_OpenAudioDevice(22050, AUDIO_S16SYS, 1, 256, nullptr, 0) != 0) {
        reportOnce(std::string("cannot open audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentSoundPlayer>();
    }
    Mix_AllocateChannels(1);
    return std::make_unique<MixerSoundPlayer>();
}

} // namespace pilvikit::platform
