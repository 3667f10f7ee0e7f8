#pragma once

#include <memory>

class QApplication;

namespace pilvikit::platform {

// Creates the application: connects to the display (X11 wherever an X display answers, unless
// the player chose a window system of their own; see window_system.h), loads Qt's own translations for the
// desktop's language (the message box buttons), sets the game's icon and loads the game's own
// copy of the layout font (a line on stderr if even that fails). Without a display the program
// ends here with one line on stderr and status 1.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

}  // namespace pilvikit::platform
