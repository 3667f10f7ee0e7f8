#pragma once

#include <QFont>

namespace pilvikit::platform {

// The family the layouts' "MS Sans Serif" becomes here. That font doesn't exist on Linux;
// PT Sans Narrow (Debian fonts-paratype) is the installed one we measured with which every
// text of the layouts fits its box whole, "VOITTO!!!" at 12 pt in a 57-pixel label included.
inline constexpr const char* kLayoutFontFamily = "PT Sans Narrow";

// "MS Sans Serif" at a size in points as the layouts give it, laid out at 96 dots per inch
// like the rest of the layout (8.25 pt is 11 pixels), whatever the screen's own DPI.
QFont layoutFont(double points, int weight = 400);

}  // namespace pilvikit::platform
