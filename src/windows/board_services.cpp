#include "windows/board_services.h"

#include <QCoreApplication>

#include "platform/clock.h"
#include "platform/picture_box.h"
#include "platform/process.h"
#include "platform/sound/sound.h"
#include "platform/twips.h"
#include "platform/window_services.h"

namespace pilvikit::windows {

void BoardPictures::blit(display::Source source, int x, int y, int w, int h)
{
    const platform::PictureBox& from = source == display::Source::ptuhju   ? ptuhju_
                                       : source == display::Source::pvemmu ? pvemmu_
                                                                           : tyhja_;
    platform::blit(laatta_, x, y, w, h, from, 0, 0);
}

float BoardPictures::ptuhjuWidthTwips() { return platform::toTwips(ptuhju_.width()); }
float BoardPictures::ptuhjuHeightTwips() { return platform::toTwips(ptuhju_.height()); }
float BoardPictures::twipsPerPixelX() { return platform::twipsPerPixelX(); }
float BoardPictures::twipsPerPixelY() { return platform::twipsPerPixelY(); }

PumpingClock::PumpingClock() : clock_(platform::monotonicSeconds) {}

void PumpingClock::pumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

std::string FolderSounds::programFolder() { return platform::programFolder(); }
void FolderSounds::playSound(const std::string& path) { player_.play(path); }

}  // namespace pilvikit::windows
