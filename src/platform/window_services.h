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

// A top-level window's outer size in twips: frame, title bar and menu bar included. A window
// the window manager hasn't framed yet (not shown so far) is taken to get the frame the
// other windows have, so it can be placed by its outer size before it is first seen.
float outerWidthTwips(const QWidget& window);
float outerHeightTwips(const QWidget& window);
// Moves a top-level window's outer left or top edge to a position in twips.
void setLeftTwips(QWidget& window, float left);
void setTopTwips(QWidget& window, float top);

// The frame the window manager gives this window, or the one it gave the others if this one
// hasn't been framed yet.
QMargins frameMargins(const QWidget& window);

// Shows a top-level window with its frame's top-left corner at `framePosition`. Setting the
// position again right before showing keeps window managers from placing a window that was
// hidden somewhere new.
void showAt(QWidget& window, QPoint framePosition);

}  // namespace pilvikit::platform
