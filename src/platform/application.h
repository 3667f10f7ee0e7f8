#pragma once

#include <memory>

class QApplication;

namespace pilvikit::platform {

// Creates the application: connects to the display, loads Qt's own translations for the
// desktop's language (the message box buttons) and sets the game's icon. Without a display
// the program ends here with one line on stderr and status 1.
std::unique_ptr<QApplication> startApplication(int& argc, char** argv);

}  // namespace pilvikit::platform
