#pragma once

class QWidget;

namespace pilvikit::windows {

// The Left (or Top) that centres a window of outer size `window` on a screen of size `screen`,
// all in twips: the difference brought to a whole twip (a half to the even one), then halved
// with truncation toward zero. No clamping: a window larger than the screen gets a negative
// value and reaches past both edges.
int keskitaOffset(float screen, float window);

// Centres a top-level window on the screen by its outer size: first across, then down.
void keskita(QWidget& window);

}  // namespace pilvikit::windows
