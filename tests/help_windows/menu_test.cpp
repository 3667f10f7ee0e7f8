// The main window's game menu with the help windows around: a new game after a win, and
// quitting whatever else is open.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "game_fixture.h"
#include "platform/sound/sound.h"
#include "windows/form2.h"
#include "windows/form3.h"

namespace pilvikit::windows {
namespace {

TEST_F(GameTest, NewGameAfterAWinStartsAFreshBoard)
{
    form1.ohje->trigger();
    const QPoint storyAt = form1.storyWindow()->frameGeometry().topLeft();
    // Tuhju fills column 0 while VemMu answers in column 1: four up wins.
    for (int column : {0, 1, 0, 1, 0, 1, 0})
        form1.pudotus[static_cast<std::size_t>(column)]->click();
    ASSERT_EQ(form1.match().voitto, 1);
    ASSERT_FALSE(form1.pudotus[2]->isEnabled());

    form1.peli[0]->trigger();

    const rules::Match& match = form1.match();
    EXPECT_EQ(match.voitto, 0);
    EXPECT_EQ(match.vuoro, 1);
    EXPECT_EQ(match.siirrot, 0);
    for (const auto& level : match.lauta_)
        for (std::int16_t cell : level)
            EXPECT_EQ(cell, 0);
    for (const QPushButton* button : form1.pudotus)
        EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(form1.messuloota->text(), QStringLiteral("tuhju saa kunnian aloittaa"));
    EXPECT_EQ(form1.Label5->text(), QStringLiteral("0"));
    EXPECT_EQ(form1.Label8->text(), QStringLiteral("0"));
    // The story window is none of the game's business.
    ASSERT_NE(form1.storyWindow(), nullptr);
    EXPECT_TRUE(form1.storyWindow()->isVisible());
    EXPECT_EQ(form1.storyWindow()->frameGeometry().topLeft(), storyAt);
}

struct QuitCase {
    const char* name;
    void (*before)(Form1&);
};

class QuitWith : public GameTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitWith, LopetaEndsTheProcessWithZero)
{
    GetParam().before(form1);
    form1.peli[2]->trigger();
    EXPECT_EQ(processEnds, std::vector<int>{0});
    EXPECT_FALSE(form1.isVisible());
}

INSTANTIATE_TEST_SUITE_P(, QuitWith,
                         ::testing::Values(QuitCase{"NoOtherWindow", [](Form1&) {}},
                                           QuitCase{"BothShown",
                                                    [](Form1& f) {
                                                        f.ohje->trigger();
                                                        f.info->trigger();
                                                    }},
                                           QuitCase{"BothHidden",
                                                    [](Form1& f) {
                                                        f.ohje->trigger();
                                                        f.info->trigger();
                                                        f.storyWindow()->Command1->click();
                                                        f.infoWindow()->Command1->click();
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuitDeathTest, LopetaEndsTheRealProcessWithTheHelpWindowsOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SilentSound sound;
            Form1 form1(sound);
            form1.start();
            form1.ohje->trigger();
            form1.info->trigger();
            form1.peli[2]->trigger();
            std::fprintf(stderr, "still running\n");
            std::abort();
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pilvikit::windows
