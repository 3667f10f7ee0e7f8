#pragma once

#include <cmath>

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QWidget>

namespace pilvikit::testing {

// Where centring puts a window's outer top-left corner along one axis, worked out in whole
// twips: the difference halved toward zero, then back to the nearest pixel.
inline int centredPixels(int screen, int outer)
{
    const int twips = (screen - outer) * 15 / 2;
    return static_cast<int>(std::lround(twips / 15.0));
}

inline QPoint centredFrame(const QWidget& window)
{
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = window.frameGeometry().size();
    return {centredPixels(screen.width(), outer.width()), centredPixels(screen.height(), outer.height())};
}

}  // namespace pilvikit::testing
