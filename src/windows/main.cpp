#include <QApplication>

#include "platform/application.h"
#include "platform/sound/sound.h"
#include "windows/form1.h"

int main(int argc, char** argv)
{
    auto app = pilvikit::platform::startApplication(argc, argv);
    // The device opens now: opened at the first drop, the first sounds would stall the fall.
    auto sound = pilvikit::platform::openSoundPlayer();
    pilvikit::windows::Form1 form1(*sound);
    form1.start();
    return app->exec();
}
