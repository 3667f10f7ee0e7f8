#include "platform/window_system.h"

#include <cstdlib>

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace pilvikit::platform {

std::string windowSystemFor(std::string_view chosen, const std::function<bool()>& xDisplayAnswers)
{
    if (!chosen.empty())
        return {};
    return xDisplayAnswers() ? "xcb" : "wayland;xcb";
}

bool xDisplayAnswers()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    // Qt would make this same connection a moment later; it is closed again at once.
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

void chooseWindowSystem()
{
    const std::string choice = windowSystemFor(qgetenv("QT_QPA_PLATFORM").toStdString(), xDisplayAnswers);
    if (!choice.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice));
}

}  // namespace pilvikit::platform
