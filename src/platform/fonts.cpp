#include "platform/fonts.h"

#include <cmath>

namespace pilvikit::platform {

QFont layoutFont(double points, int weight)
{
    QFont font(QString::fromLatin1(kLayoutFontFamily));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

}  // namespace pilvikit::platform
