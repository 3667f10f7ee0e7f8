// Plays each file named on the command line through the game's sound player, as the game
// would, and exits. The tests run it as a separate process to see everything the player
// writes to stderr over a whole run.
#include "platform/sound/sound.h"

#include <chrono>
#include <thread>

int main(int argc, char** argv)
{
    const auto player = pilvikit::platform::openSoundPlayer();
    for (int i = 1; i < argc; ++i) {
        player->play(argv[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
