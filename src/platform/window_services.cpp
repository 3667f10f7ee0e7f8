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

#include "platform/process.h"
#include "platform/twips.h"

namespace pilvikit::platform {

namespace {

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
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

ReplyPtr<xcb_get_property_reply_t> readProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                                std::uint32_t longs)
{
    return ReplyPtr<xcb_get_property_reply_t>(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, longs), nullptr));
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

// The frame the window manager will put around this window once it is shown. Window managers
// frame windows by their kind: a resizable window gets grips a fixed one doesn't, so the
// frames of the windows already shown are no guide. X11 lets a client ask before mapping
// (_NET_REQUEST_FRAME_EXTENTS); nothing if that can't be asked or isn't answered.
std::optional<QMargins> askFrameBeforeShowing(QWidget& window)
{
    // Only a window system of X11's own: the offscreen one answers for X11 without a server.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb") || !x11->connection())
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    // The native window carries the hints (fixed size, buttons) the frame is chosen by.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, id), nullptr));
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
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
        const auto answer = readProperty(c, id, extents, 4);
        if (answer && answer->format == 32 && xcb_get_property_value_length(answer.get()) == 16) {
            // left, right, top, bottom
            const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(answer.get()));
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                            static_cast<int>(e[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < giveUp);
    return std::nullopt;
}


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

// A window not shown yet is placed by its client area, so that the frame it is about to get
// goes exactly around it, whatever Qt has learnt about frames so far.
void setLeftTwips(QWidget& window, float left)
{
    if (window.isVisible()) {
        window.move(toPixels(left), window.frameGeometry().top());
        return;
    }
    window.setGeometry(QRect(QPoint(toPixels(left) + frameMargins(window).left(), window.geometry().y()), window.size()));
}

void setTopTwips(QWidget& window, float top)
{
    if (window.isVisible()) {
        window.move(window.frameGeometry().left(), toPixels(top));
        return;
    }
    window.setGeometry(QRect(QPoint(window.geometry().x(), toPixels(top) + frameMargins(window).top()), window.size()));
}

void showAt(QWidget& window, QPoint framePosition)
{
    window.move(framePosition);
    window.show();
}

}  // namespace pilvikit::platform
