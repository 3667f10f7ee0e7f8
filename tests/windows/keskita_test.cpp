// Centring a window on the screen by its outer size, in the game's twip arithmetic.
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "centring.h"
#include "platform/device_pixels.h"
#include "qt_printers.h"
#include "windows/keskita.h"

namespace pilvikit::windows {
namespace {

using testing::centredFrame;
using testing::centredPixels;

TEST(KeskitaOffset, RoundsTheDifferenceToEvenThenHalvesTowardZero)
{
    struct Case {
        float screen;
        float window;
        int expected;
    };
    for (const Case& c : {
             Case{945, 0, 472},     // odd difference: the half twip is dropped
             Case{0, 945, -472},    // toward zero, not down: no clamping either
             Case{944.5F, 0, 472},  // 944.5 rounds to the even 944
             Case{945.5F, 0, 473},  // 945.5 rounds to the even 946
             Case{0, 945.5F, -473},
             Case{15360, 6030, 4665},  // a 402-pixel window on a 1024-pixel screen
             Case{15360, 15360, 0},
             Case{11520, 16500, -2490},
         })
        EXPECT_EQ(keskitaOffset(c.screen, c.window), c.expected) << c.screen << " - " << c.window;
}

// With a scale factor the screen and the frame come in device pixels that need not make whole
// layout pixels; carried in twips, the centre is still found to within a twip.
TEST(KeskitaOffset, FindsTheCentreOfDevicePixelsAtAScaleFactor)
{
    struct Case {
        int screen;
        int outer;
        double ratio;
    };
    for (const Case& c : {
             Case{2048, 890, 2}, Case{1536, 651, 2},  // the story window framed at 2: 325.5 layout pixels high
             Case{1536, 865, 2},                      // the main window
             Case{2048, 668, 1.5}, Case{1536, 494, 1.5}, Case{1536, 345, 1.5}, Case{2048, 752, 1.5}, Case{1024, 443, 1},
             Case{1024, 2049, 1.5},  // larger than the screen
         }) {
        const int offset =
            keskitaOffset(platform::deviceToTwips(c.screen, c.ratio), platform::deviceToTwips(c.outer, c.ratio));
        EXPECT_NEAR(platform::twipsToDevice(offset, c.ratio), (c.screen - c.outer) / 2.0,
                    platform::twipsToDevice(1, c.ratio))
            << c.outer << " on " << c.screen << " at " << c.ratio;
    }
}

class KeskitaWindow : public ::testing::TestWithParam<QSize> {};

TEST_P(KeskitaWindow, PutsTheOuterTopLeftWhereTheTwipsSay)
{
    QWidget window;
    window.setFixedSize(GetParam());
    window.move(7, 9);
    window.show();
    const QPoint expected = centredFrame(window);
    if (window.frameGeometry() != window.geometry() && (expected.x() < 0 || expected.y() < 0))
        GTEST_SKIP() << "the offscreen platform pushes a framed window's client area back onto the screen";
    keskita(window);
    EXPECT_EQ(window.frameGeometry().topLeft(), expected);
    EXPECT_EQ(window.size(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Sizes, KeskitaWindow,
                         ::testing::Values(QSize(402, 403), QSize(500, 424), QSize(1, 1),
                                           QSize(1100, 800)));  // larger than the screen

TEST(KeskitaWindowSize, CountsTheMenuBar)
{
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("Peli"));
    window.setCentralWidget(new QWidget);
    window.setFixedSize(500, 403 + window.menuBar()->sizeHint().height());
    window.show();
    keskita(window);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = window.frameGeometry().size();
    ASSERT_GT(outer.height(), 403);
    EXPECT_EQ(window.frameGeometry().topLeft(),
              QPoint(centredPixels(screen.width(), outer.width()), centredPixels(screen.height(), outer.height())));
}

// A window not shown yet is placed by the frame the shown windows have, so it comes up centred.
TEST(KeskitaWindowSize, PlacesAWindowBeforeItIsFirstShown)
{
    QWidget shownWindow;
    shownWindow.resize(100, 100);
    shownWindow.show();
    const QMargins frame(shownWindow.geometry().left() - shownWindow.frameGeometry().left(),
                         shownWindow.geometry().top() - shownWindow.frameGeometry().top(),
                         shownWindow.frameGeometry().right() - shownWindow.geometry().right(),
                         shownWindow.frameGeometry().bottom() - shownWindow.geometry().bottom());

    QWidget later;
    later.setFixedSize(444, 315);
    keskita(later);
    later.show();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QSize outer = QSize(444, 315).grownBy(frame);
    EXPECT_EQ(later.frameGeometry().size(), outer);
    EXPECT_EQ(later.frameGeometry().topLeft(),
              QPoint(centredPixels(screen.width(), outer.width()), centredPixels(screen.height(), outer.height())));
}

}  // namespace
}  // namespace pilvikit::windows
