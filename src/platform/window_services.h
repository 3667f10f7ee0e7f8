#pragma once

#include <QMargins>
#include <QPoint>

class QWidget;

namespace pilvikit::platform {

// The screen's size in twips.
float screenWidthTwips();
float screenHeightTwips();
// Twips per pixel, across and down.
float twipsPerPixelX();
float twipsPerPixelY();

// A top-level window's outer size in twips: frame, title bar and menu bar included. For a
// window not shown yet the window manager is asked which frame it will get, so the window can
// be placed by its outer size before it is first seen. Twips are layout pixels (15 each) at
// any scale factor, and a frame measured in the screen's own pixels may leave a fraction.
float outerWidthTwips(const QWidget& window);
float outerHeightTwips(const QWidget& window);
// Moves a top-level window's outer left or top edge to a position in twips, or as near as
// the screen's pixels that Qt can place a window on allow: at scale factor 2 only every
// other one.
void setLeftTwips(QWidget& window, float left);
void setTopTwips(QWidget& window, float top);

// The frame the window manager gives this window, in the screen's own pixels (which a scale
// factor makes differ from Qt's); before it is shown, the frame the window manager promises
// it, or failing an answer the one it gave the other windows.
QMargins frameMargins(const QWidget& window);

// Shows a top-level window with its frame's top-left corner at `framePosition`. Setting the
// position again right before showing keeps window managers from placing a window that was
// hidden somewhere new.
void showAt(QWidget& window, QPoint framePosition);

}  // namespace pilvikit::platform
