// Broken, odd or missing sound files: the player stays silent for those, plays the good ones,
// never hangs the caller, and says so at most once per run.
#include "platform/sound/sound.h"
#include "platform/sound/sound_capture.h"
#include "sound_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace pilvikit::sound_test {
namespace {

namespace capture = platform::testing;

struct FileCase {
    const char* name;
    const char* fileName;  // relative to a scratch folder
    // Puts the file in place; absent for a file that does not exist.
    std::function<void(const std::filesystem::path&)> make;
    bool plays;
};

std::string shippedTickBytes() { return readBytes(shippedSound("down.wav")); }

const FileCase kFileCases[] = {
    {"Missing", "down.wav", nullptr, false},
    {"Empty", "down.wav", [](const auto& p) { writeBytes(p, ""); }, false},
    {"Garbage", "down.wav", [](const auto& p) { writeBytes(p, std::string(3000, '\x5a') + "not a sound at all"); },
     false},
    // The MP3 decoder would print its own complaints about this one.
    {"Mp3NamedDownWav", "down.wav",
     [](const auto& p) {
         std::string mp3 = std::string("ID3\x03\0\0\0\0\0\0", 10);
         for (int frame = 0; frame < 200; ++frame) {
             mp3 += "\xff\xfb\x90";
             mp3 += '\0';
         }
         writeBytes(p, mp3);
     },
     false},
    {"CutShort", "down.wav",
     [](const auto& p) {
         const std::string whole = shippedTickBytes();
         writeBytes(p, whole.substr(0, 44 + (whole.size() - 44) / 2));
     },
     false},
    {"HeaderClaimsTwoGigabytes", "down.wav",
     [](const auto& p) { writeBytes(p, wavBytes(Samples(500, 1000), 0x7ffffff0u)); }, false},
    {"ValidButTooLarge", "down.wav", [](const auto& p) { writeBytes(p, wavBytes(Samples(1600000, 1000))); }, false},
    {"Fifo", "down.wav", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, false},
    {"SpacesAndNonAsciiInPath", "ääni ja kuva/pöydän tikitys ö.wav",
     [](const auto& p) { writeBytes(p, shippedTickBytes()); }, true},
};

std::filesystem::path placeFile(const std::filesystem::path& folder, const FileCase& c)
{
    const auto path = folder / c.fileName;
    std::filesystem::create_directories(path.parent_path());
    if (c.make) {
        c.make(path);
    }
    return path;
}

class SoundFaults : public ::testing::TestWithParam<FileCase> {};

TEST_P(SoundFaults, SilentUnlessTheFileIsGood)
{
    const FileCase& c = GetParam();
    ScratchFolder folder;
    const auto path = placeFile(folder.path(), c);
    ASSERT_FALSE(HasFatalFailure());

    const auto player = platform::openSoundPlayer();
    ASSERT_TRUE(capture::waitForDevice(*player, capture::DeviceState::Open));
    ASSERT_TRUE(capture::startSoundCapture());
    const auto before = std::chrono::steady_clock::now();
    player->play(path);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500))
        << "play() kept the caller waiting";

    if (c.plays) {
        const Samples tick = shippedSamples("down.wav");
        const Samples heard = waitForSound(tick.size());
        EXPECT_NE(std::search(heard.begin(), heard.end(), tick.begin(), tick.end()), heard.end());
    } else {
        // About a third of a second of output: far longer than the mixer needs to start.
        const Samples heard = waitForCaptured(capture::capturedSoFar().size() + 8192);
        EXPECT_EQ(firstSound(heard), heard.size()) << "expected silence";
    }
    capture::stopSoundCapture();
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFaults, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs whole sessions in a child process to see everything written to stderr. However many
// things go wrong, the player explains the first and keeps quiet about the rest.
TEST(SoundFaultReport, AtMostOneLinePerRun)
{
    ScratchFolder folder;
    std::vector<std::string> broken;
    std::string good;
    for (const FileCase& c : kFileCases) {
        const auto caseFolder = folder.path() / c.name;
        const auto path = placeFile(caseFolder, c);
        ASSERT_FALSE(HasFatalFailure());
        if (c.plays) {
            good = path.string();
        } else {
            broken.push_back(path.string());
        }
    }
    std::vector<std::string> brokenTwice = broken;
    brokenTwice.insert(brokenTwice.end(), broken.begin(), broken.end());
    brokenTwice.push_back(good);

    // Without a device, every sound tries it again here, each try failing anew.
    const std::string everySoundRetries = "--retry-after-ms=0";
    const std::vector<std::string> goodFiveTimes(5, good);
    // ALSA's first try alone takes a tenth of a second, so it needs more sounds after it.
    const std::vector<std::string> absentOften(20, (folder.path() / "absent.wav").string());

    struct Run {
        const char* name;
        std::vector<std::string> args;  // options, then files
        std::vector<std::string> env;
        std::size_t lines;
    };
    auto withOption = [](const std::string& option, std::vector<std::string> files) {
        files.insert(files.begin(), option);
        return files;
    };
    const Run runs[] = {
        {"good files only", {good, shippedSound("Stop.wav").string(), good}, {}, 0},
        {"every broken file, twice", brokenTwice, {}, 1},
        {"no audio driver and broken files", broken, {"SDL_AUDIODRIVER=pilvikit-no-such-driver"}, 1},
        {"no audio driver, tried at every sound",
         withOption(everySoundRetries, goodFiveTimes),
         {"SDL_AUDIODRIVER=pilvikit-no-such-driver"},
         1},
        // Whether or not this machine has a sound card, ALSA itself must not add to the output,
        // however often it is asked.
        {"real ALSA device", withOption(everySoundRetries, absentOften), {"SDL_AUDIODRIVER=alsa"}, 1},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        const ChildResult result = runChild(playFilesProgram(), run.args, run.env);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(lineCount(result.stderrText), run.lines) << result.stderrText;
        if (run.lines > 0) {
            EXPECT_EQ(result.stderrText.rfind("pilvikit: sound off: ", 0), 0u) << result.stderrText;
        }
    }
}

}  // namespace
}  // namespace pilvikit::sound_test
