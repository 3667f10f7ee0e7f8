#include "platform/window_services.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/process.h"
#include "platform/twips.h"

namespace pilvikit::platform {

namespace {

QMargins gLastFrame;

QMargins actualFrame(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QScreen& screenOrFail()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        runtimeError("there is no screen to read the size of");
    return *screen;
}

QSize outerSize(const QWidget& window)
{
    const QMargins m = frameMargins(window);
    return window.size().grownBy(m);
}

}  // namespace

float screenWidthTwips() { return toTwips(screenOrFail().geometry().width()); }
float screenHeightTwips() { return toTwips(screenOrFail().geometry().height()); }
float twipsPerPixelX() { return kTwipsPerPixel; }
float twipsPerPixelY() { return kTwipsPerPixel; }

QMargins frameMargins(const QWidget& window)
{
    if (window.isVisible()) {
        const QMargins own = actualFrame(window);
        if (!own.isNull()) {
            gLastFrame = own;
            return own;
        }
    }
    // Not framed yet: learn from the windows that are.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->isWindow()) {
            const QMargins m = actualFrame(*other);
            if (!m.isNull()) {
                gLastFrame = m;
                break;
            }
        }
    }
    return gLastFrame;
}

float outerWidthTwips(const QWidget& window) { return toTwips(outerSize(window).width()); }
float outerHeightTwips(const QWidget& window) { return toTwips(outerSize(window).height()); }

void setLeftTwips(QWidget& window, float left)
{
    window.move(toPixels(left), window.frameGeometry().top());
}

void setTopTwips(QWidget& window, float top)
{
    window.move(window.frameGeometry().left(), toPixels(top));
}

void showAt(QWidget& window, QPoint framePosition)
{
    window.move(framePosition);
    window.show();
}

}  // namespace pilvikit::platform
