#include "windows/keskita.h"

#include <cmath>
#include <cstdint>

#include "platform/window_services.h"

namespace pilvikit::windows {

int keskitaOffset(float screen, float window)
{
    const auto difference = static_cast<std::int32_t>(std::nearbyint(screen - window));
    return difference / 2;
}

void keskita(QWidget& window)
{
    using namespace platform;
    setLeftTwips(window, static_cast<float>(keskitaOffset(screenWidthTwips(), outerWidthTwips(window))));
    setTopTwips(window, static_cast<float>(keskitaOffset(screenHeightTwips(), outerHeightTwips(window))));
}

}  // namespace pilvikit::windows
