#include "platform/window_services.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include <xcb/xcb.h>

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/device_pixels.h"
#include "platform/process.h"
#include "platform/twips.h"

namespace pilvikit::platform {

namespace {

// Frames are kept in device pixels, as the window manager gives them.
QMargins gLastFrame;
// The frame the window manager promised a window that isn't shown yet. Guarded, so that a
// later window at the same address doesn't inherit it.
QPointer<QWidget> gAskedWindow;
QMargins gAskedFrame;

// How long the window manager gets to answer before we go by the other windows' frames.
constexpr auto kFrameAnswerTimeout = std::chrono::milliseconds(250);

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

ReplyPtr<xcb_get_property_reply_t> readProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                                std::uint32_t longs)
{
    return ReplyPtr<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, longs), nullptr));
}

bool windowManagerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t feature)
{
    const auto supported = readProperty(c, root, internAtom(c, "_NET_SUPPORTED"), 1024);
    if (!supported || supported->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, feature) != atoms + count;
}

// The X server's connection, when the game runs on one.
xcb_connection_t* x11Connection()
{
    // Only a window system of X11's own: the offscreen one answers for X11 without a server.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return x11->connection();
}

// _NET_FRAME_EXTENTS, when the window manager has set it.
std::optional<QMargins> readFrameExtents(xcb_connection_t* c, xcb_window_t window)
{
    const auto answer = readProperty(c, window, internAtom(c, "_NET_FRAME_EXTENTS"), 4);
    if (!answer || answer->format != 32 || xcb_get_property_value_length(answer.get()) != 16)
        return std::nullopt;
    // left, right, top, bottom
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]), static_cast<int>(e[3]));
}

// The frame the window manager will put around this window once it is shown. Window managers
// frame windows by their kind: a resizable window gets grips a fixed one doesn't, so the
// frames of the windows already shown are no guide. X11 lets a client ask before mapping
// (_NET_REQUEST_FRAME_EXTENTS); nothing if that can't be asked or isn't answered.
std::optional<QMargins> askFrameBeforeShowing(QWidget& window)
{
    xcb_connection_t* c = x11Connection();
    if (!c)
        return std::nullopt;
    // The native window carries the hints (fixed size, buttons) the frame is chosen by.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (!tree || request == XCB_ATOM_NONE || !windowManagerSupports(c, tree->root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, tree->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    const auto giveUp = std::chrono::steady_clock::now() + kFrameAnswerTimeout;
    do {
        if (const auto answer = readFrameExtents(c, id))
            return answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < giveUp);
    return std::nullopt;
}

// Device pixels per layout pixel for this window: the desktop's scale factor.
double pixelRatio(const QWidget& window) { return window.devicePixelRatioF(); }

// The frame of a shown window in device pixels. On X11 the window manager's own figures:
// Qt's frameGeometry() has each side rounded to whole layout pixels (a 1-pixel border is 1
// at ratio 2, a 20-pixel title bar 13 at ratio 1.5). Elsewhere Qt's is all there is.
QMargins shownFrame(const QWidget& window)
{
    if (xcb_connection_t* c = x11Connection()) {
        if (const auto extents = readFrameExtents(c, static_cast<xcb_window_t>(window.winId())))
            return *extents;
    }
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const double ratio = pixelRatio(window);
    return {deviceOf(client.left() - frame.left(), ratio), deviceOf(client.top() - frame.top(), ratio),
            deviceOf(frame.right() - client.right(), ratio), deviceOf(frame.bottom() - client.bottom(), ratio)};
}

QScreen& screenOrFail()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        runtimeError("there is no screen to read the size of");
    return *screen;
}

// The screen's size in device pixels. Qt gives it in layout pixels, rounded: 2048 pixels at
// ratio 1.5 are 1365 and a third, not 1365. On X11 the screen is the root window when the
// root window is what Qt made its screen from, one screen on one monitor.
QSize screenPixels()
{
    const QScreen& screen = screenOrFail();
    const double ratio = screen.devicePixelRatio();
    const QSize layout = screen.geometry().size();
    if (xcb_connection_t* c = x11Connection(); c && QGuiApplication::screens().size() == 1) {
        for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(c)); roots.rem; xcb_screen_next(&roots)) {
            const QSize root(roots.data->width_in_pixels, roots.data->height_in_pixels);
            if (root / ratio == layout)
                return root;
        }
    }
    return layout * ratio;
}

// A window's outer size in device pixels: its own window as Qt sizes it, and the frame.
QSize outerPixels(const QWidget& window) { return (window.size() * pixelRatio(window)).grownBy(frameMargins(window)); }

// Along one axis, the layout position for the window's client area that puts its outer edge
// nearest to `frameTwips`, the frame's side being `frameSide` device pixels. The client area
// is what gets placed, shown or not: the frame then goes exactly around it, whatever Qt has
// learnt about frames so far and however it rounded them.
int clientPosition(const QWidget& window, float frameTwips, int frameSide)
{
    const double ratio = pixelRatio(window);
    return nearestLayoutPosition(twipsToDevice(frameTwips, ratio) + frameSide, ratio);
}

}  // namespace

float screenWidthTwips() { return deviceToTwips(screenPixels().width(), screenOrFail().devicePixelRatio()); }
float screenHeightTwips() { return deviceToTwips(screenPixels().height(), screenOrFail().devicePixelRatio()); }
float twipsPerPixelX() { return kTwipsPerPixel; }
float twipsPerPixelY() { return kTwipsPerPixel; }

QMargins frameMargins(const QWidget& window)
{
    if (window.isVisible()) {
        const QMargins own = shownFrame(window);
        if (!own.isNull()) {
            gLastFrame = own;
            return own;
        }
    } else {
        if (gAskedWindow && gAskedWindow.data() == &window)
            return gAskedFrame;
        if (const auto promised = askFrameBeforeShowing(const_cast<QWidget&>(window))) {
            gAskedWindow = const_cast<QWidget*>(&window);
            gAskedFrame = *promised;
            return *promised;
        }
    }
    // Not framed yet: learn from the windows that are.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != &window && other->isVisible() && other->isWindow()) {
            const QMargins m = shownFrame(*other);
            if (!m.isNull()) {
                gLastFrame = m;
                break;
            }
        }
    }
    return gLastFrame;
}

float outerWidthTwips(const QWidget& window) { return deviceToTwips(outerPixels(window).width(), pixelRatio(window)); }

float outerHeightTwips(const QWidget& window)
{
    return deviceToTwips(outerPixels(window).height(), pixelRatio(window));
}

void setLeftTwips(QWidget& window, float left)
{
    const int x = clientPosition(window, left, frameMargins(window).left());
    window.setGeometry(QRect(QPoint(x, window.geometry().y()), window.size()));
}

void setTopTwips(QWidget& window, float top)
{
    const int y = clientPosition(window, top, frameMargins(window).top());
    window.setGeometry(QRect(QPoint(window.geometry().x(), y), window.size()));
}

void showAt(QWidget& window, QPoint framePosition)
{
    window.move(framePosition);
    window.show();
}

}  // namespace pilvikit::platform
