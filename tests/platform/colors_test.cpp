// Colour values as the layouts write them, and the layout font.
#include <QColor>
#include <QFontInfo>

#include <gtest/gtest.h>

#include "platform/colors.h"
#include "platform/fonts.h"
#include "qt_printers.h"

namespace pilvikit::platform {
namespace {

TEST(Colors, LayoutValuesAndSystemEntries)
{
    struct Case {
        std::uint32_t value;
        QColor expected;
    };
    for (const Case& c : {Case{0x80000001, QColor(0, 128, 128)}, Case{kSystemDesktop, QColor(0, 128, 128)},
                          Case{0x80000007, QColor(0, 0, 0)}, Case{0x8000000E, QColor(255, 255, 255)},
                          Case{0x8000000F, QColor(192, 192, 192)}, Case{0x0000FFFF, QColor(255, 255, 0)},
                          Case{0x0000FF00, QColor(0, 255, 0)}, Case{0x00C0FFFF, QColor(255, 255, 192)},
                          Case{0x00123456, QColor(0x56, 0x34, 0x12)}})
        EXPECT_EQ(toQColor(c.value), c.expected) << std::hex << c.value;
}

TEST(Fonts, PointSizesBecomePixelsAt96Dpi)
{
    struct Case {
        double points;
        int pixels;
    };
    for (const Case& c : {Case{8.25, 11}, Case{9.75, 13}, Case{12, 16}, Case{13.5, 18}}) {
        const QFont font = layoutFont(c.points);
        EXPECT_EQ(font.pixelSize(), c.pixels) << c.points;
        EXPECT_EQ(font.family(), QString::fromLatin1(kLayoutFontFamily));
    }
    EXPECT_EQ(layoutFont(9.75, 700).weight(), QFont::Bold);
}

// The game brings the font along: it is what the layouts get even where the machine has no
// copy of its own (run once more with fontconfig knowing only DejaVu), and the bold text gets
// the real bold face, not the regular one thickened.
TEST(Fonts, LayoutsGetTheGamesOwnCopy)
{
    struct Case {
        double points;
        int weight;
        const char* style;
    };
    for (const Case& c : {Case{8.25, 400, "Regular"}, Case{9.75, 400, "Regular"}, Case{12, 400, "Regular"},
                          Case{13.5, 400, "Regular"}, Case{9.75, 700, "Bold"}}) {
        const QFontInfo info(layoutFont(c.points, c.weight));
        EXPECT_EQ(info.family(), QString::fromLatin1(kLayoutFontFamily)) << c.points << " " << c.weight;
        EXPECT_EQ(info.styleName(), QString::fromLatin1(c.style)) << c.points << " " << c.weight;
    }
}

}  // namespace
}  // namespace pilvikit::platform
