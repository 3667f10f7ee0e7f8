// Prints the program folder exactly as the game would prefix its sound files with it, so a
// test can copy this program into oddly named folders and compare the bytes.
#include <cstdio>

#include <QCoreApplication>

#include "platform/process.h"

int main(int argc, char** argv)
{
    // The game asks with its application running; so does this.
    const QCoreApplication app(argc, argv);
    const std::string folder = pilvikit::platform::programFolder();
    std::fwrite(folder.data(), 1, folder.size(), stdout);
    return 0;
}
