// Plays each file named on the command line through the game's sound player, as the game
// would, and exits. The tests run it as a separate process to see everything the player
// writes to stderr over a whole run.
//
// Options, before the files:
//   --open-within-ms=N   fail (exit 3) if opening the player kept it waiting longer than N
//                        milliseconds, as it must not keep the game's window from showing;
//   --retry-after-ms=N   let a failed device be tried again after N milliseconds instead of
//                        the game's few seconds, so one short run can fail many times.
#include "platform/sound/sound.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

int main(int argc, char** argv)
{
    int first = 1;
    std::optional<std::chrono::milliseconds> openLimit;
    std::chrono::milliseconds retryAfter = std::chrono::seconds(3);
    constexpr std::string_view kOpenWithin = "--open-within-ms=";
    constexpr std::string_view kRetryAfter = "--retry-after-ms=";
    for (; first < argc; ++first) {
        const std::string_view arg = argv[first];
        if (arg.starts_with(kOpenWithin)) {
            openLimit = std::chrono::milliseconds(std::atoi(argv[first] + kOpenWithin.size()));
        } else if (arg.starts_with(kRetryAfter)) {
            retryAfter = std::chrono::milliseconds(std::atoi(argv[first] + kRetryAfter.size()));
        } else {
            break;
        }
    }

    const auto before = std::chrono::steady_clock::now();
    const auto player = pilvikit::platform::openSoundPlayer(std::chrono::seconds(5), retryAfter);
    const auto took = std::chrono::steady_clock::now() - before;
    for (int i = first; i < argc; ++i) {
        player->play(argv[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (openLimit && took > *openLimit) {
        std::fprintf(stderr, "opening the player took %lld ms\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        return 3;
    }
    return 0;
}
