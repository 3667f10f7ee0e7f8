#include "platform/fonts.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontInfo>

namespace pilvikit::platform {

QFont layoutFont(double points, int weight)
{
    QFont font(QString::fromLatin1(kLayoutFontFamily));
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setWeight(static_cast<QFont::Weight>(weight));
    // Hinting moves letters and their spacing to whole pixels, and how far it goes is the
    // desktop's setting. The boxes were measured with the light hinting desktops use by default;
    // held there, the texts come out the same, pixel for pixel, whatever the machine says.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

bool loadLayoutFont()
{
    for (const char* file : {":/fonts/PTSans-Narrow.ttf", ":/fonts/PTSans-NarrowBold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    return QFontInfo(layoutFont(8.25)).family() == QLatin1String(kLayoutFontFamily);
}

}  // namespace pilvikit::platform
