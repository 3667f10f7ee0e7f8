#pragma once

#include <QFont>

namespace pilvikit::platform {

// The family the layouts' "MS Sans Serif" becomes here. That font doesn't exist on Linux;
// PT Sans Narrow (Debian fonts-paratype) is the one we measured with which every text of the
// layouts fits its box whole, "VOITTO!!!" at 12 pt in a 57-pixel label included. The game
// carries its own copy, so this is the family whether or not the machine has the font.
inline constexpr const char* kLayoutFontFamily = "PT Sans Narrow";

// "MS Sans Serif" at a size in points as the layouts give it, laid out at 96 dots per inch
// like the rest of the layout (8.25 pt is 11 pixels), whatever the screen's own DPI, and with
// light hinting, whatever the desktop's font settings.
QFont layoutFont(double points, int weight = 400);

// Makes the game's own copy of the layout font (regular and bold) known to the application;
// needs the application object. Returns whether the layouts now get that family, from the
// copy or, should it fail to load, from the machine.
bool loadLayoutFont();

}  // namespace pilvikit::platform
