// The story and info windows' life through the main window's menus: loaded and centred on
// first use, hidden by OK, shown again where they were, unloaded by a close through the frame.
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "game_fixture.h"
#include "windows/form2.h"
#include "windows/form3.h"

namespace pilvikit::windows {
namespace {

struct HelpCase {
    const char* name;
    QAction* Form1::*choice;
    HelpWindow* (*loaded)(const Form1&);
    QPushButton* (*ok)(HelpWindow&);
};

const HelpCase kStory{"Story", &Form1::ohje, [](const Form1& f) -> HelpWindow* { return f.storyWindow(); },
                      [](HelpWindow& w) { return static_cast<Form2&>(w).Command1; }};
const HelpCase kInfo{"Info", &Form1::info, [](const Form1& f) -> HelpWindow* { return f.infoWindow(); },
                     [](HelpWindow& w) { return static_cast<Form3&>(w).Command1; }};

class HelpWindowLife : public GameTest, public ::testing::WithParamInterface<HelpCase> {
protected:
    void choose() { (form1.*GetParam().choice)->trigger(); }
    HelpWindow* window() const { return GetParam().loaded(form1); }
    QPoint frameAt() const { return window()->frameGeometry().topLeft(); }
};

TEST_P(HelpWindowLife, LoadHideReopenCloseAndLoadAgain)
{
    EXPECT_EQ(window(), nullptr) << "loaded before it was asked for";

    choose();
    HelpWindow* first = window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(frameAt(), centredFrame(*first));

    // The player drags it elsewhere, then OK hides it: still loaded, not moved back.
    first->move(37, 51);
    const QPoint moved = frameAt();
    GetParam().ok(*first)->click();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(window(), first);

    choose();
    EXPECT_EQ(window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(frameAt(), moved);

    closeByFrame(*first);
    EXPECT_EQ(window(), nullptr) << "a close through the frame leaves it loaded";

    choose();
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(frameAt(), centredFrame(*window()));
}

TEST_P(HelpWindowLife, ChoosingItWhileShownOnlyBringsItForward)
{
    choose();
    HelpWindow* shown = window();
    ASSERT_NE(shown, nullptr);
    shown->move(61, 73);
    const QPoint moved = frameAt();
    form1.activateWindow();
    ASSERT_EQ(QApplication::activeWindow(), &form1);

    choose();
    EXPECT_EQ(window(), shown);
    EXPECT_EQ(frameAt(), moved);
    EXPECT_EQ(QApplication::activeWindow(), shown);
}

// Minimised, the window still counts as shown; choosing it brings it back as it was, where it
// was, without loading it anew.
TEST_P(HelpWindowLife, ChoosingItWhileMinimisedRestoresItWhereItWas)
{
    choose();
    HelpWindow* shown = window();
    ASSERT_NE(shown, nullptr);
    shown->move(83, 97);
    const QPoint moved = frameAt();
    shown->showMinimized();
    ASSERT_TRUE(shown->isMinimized());
    form1.activateWindow();

    choose();
    EXPECT_EQ(window(), shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isMinimized());
    EXPECT_EQ(frameAt(), moved);
    EXPECT_EQ(QApplication::activeWindow(), shown);
}

INSTANTIATE_TEST_SUITE_P(, HelpWindowLife, ::testing::Values(kStory, kInfo),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, AllThreeWindowsAreOpenAndNothingBlocks)
{
    form1.ohje->trigger();
    form1.info->trigger();
    ASSERT_NE(form1.storyWindow(), nullptr);
    ASSERT_NE(form1.infoWindow(), nullptr);
    EXPECT_TRUE(form1.isVisible());
    EXPECT_TRUE(form1.storyWindow()->isVisible());
    EXPECT_TRUE(form1.infoWindow()->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    form1.pudotus[3]->click();
    EXPECT_EQ(form1.match().lauta(0, 3), 1) << "the board took no drop with the help windows open";
}

// A fall keeps the window system's events flowing: the menus open the help windows and OK
// hides one before the piece has landed.
TEST_F(GameTest, HelpWindowsWorkWhileAPieceFalls)
{
    bool chosenDuringFall = false;
    QTimer::singleShot(0, &form1, [this, &chosenDuringFall] {
        chosenDuringFall = form1.match().dropping();
        form1.ohje->trigger();
        form1.info->trigger();
        form1.storyWindow()->Command1->click();
    });
    form1.pudotus[2]->click();

    EXPECT_TRUE(chosenDuringFall);
    ASSERT_NE(form1.storyWindow(), nullptr);
    ASSERT_NE(form1.infoWindow(), nullptr);
    EXPECT_FALSE(form1.storyWindow()->isVisible());
    EXPECT_TRUE(form1.infoWindow()->isVisible());
    EXPECT_EQ(form1.match().lauta(0, 2), 1);
}

// Closed through its frame and chosen again before the fall ends: the closed window's deletion
// is still pending then, and must not take the freshly loaded one with it.
TEST_F(GameTest, ClosedAndChosenAgainDuringAFallStaysOpen)
{
    form1.ohje->trigger();
    QTimer::singleShot(0, &form1, [this] {
        closeByFrameOnly(*form1.storyWindow());
        EXPECT_EQ(form1.storyWindow(), nullptr) << "closed through the frame yet still loaded";
        form1.ohje->trigger();
    });
    form1.pudotus[2]->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_NE(form1.storyWindow(), nullptr);
    EXPECT_TRUE(form1.storyWindow()->isVisible());
    EXPECT_EQ(form1.storyWindow()->frameGeometry().topLeft(), centredFrame(*form1.storyWindow()));
}

}  // namespace
}  // namespace pilvikit::windows
