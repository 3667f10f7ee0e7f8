// Plays each file named on the command line through the game's sound player, as the game
// would, and exits. The tests run it as a separate process to see everything the player
// writes to stderr over a whole run.
//
// With --open-within-ms=N first, it also fails (exit 3) if opening the player kept it waiting
// longer than N milliseconds, as it must not keep the game's window from showing.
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
    constexpr std::string_view kOpenWithin = "--open-within-ms=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(kOpenWithin)) {
        openLimit = std::chrono::milliseconds(std::atoi(argv[1] + kOpenWithin.size()));
        first = 2;
    }

    const auto before = std::chrono::steady_clock::now();
    const auto player = pilvikit::platform::openSoundPlayer();
    const auto took = std::chrono::steady_clock::now() - before;
    for (int i = first; i < argc; ++i) {
        player->play(argv[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (openLimit && took > *openLimit) {
        std::fprintf(stderr, "opening the player took %lld ms\n",
                     static_cast<long long>(
                         std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        return 3;
    }
    return 0;
}
