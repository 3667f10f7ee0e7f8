#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pilvikit::platform {

// Which of Qt's window-system plugins the game asks for. A player's own QT_QPA_PLATFORM
// (`chosen`, empty when unset) always stands: the answer is then empty, nothing to ask, and the
// X display is not even looked at. Otherwise X11 wherever an X display answers, because only
// there may a program place its own windows, and the game opens at a fixed spot and centres
// itself and its help windows; a Wayland session with XWayland is such a place. With no X
// display, Wayland, where the compositor places the windows, and X11 after it so that Qt's own
// complaint names the display.
std::string windowSystemFor(std::string_view chosen, const std::function<bool()>& xDisplayAnswers);

// Whether the X display that DISPLAY names takes a connection now.
bool xDisplayAnswers();

// Asks Qt for the window system above; before the application object is made.
void chooseWindowSystem();

}  // namespace pilvikit::platform
