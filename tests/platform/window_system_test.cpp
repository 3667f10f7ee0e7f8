// Which window system the game asks Qt for: the player's own choice, else X11 where an X
// display answers, else Wayland.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/window_system.h"

namespace pilvikit::platform {
namespace {

TEST(WindowSystem, ThePlayersChoiceStandsElseX11WhereAnXDisplayAnswers)
{
    struct Case {
        const char* chosen;
        std::optional<bool> xAnswers;  // none: the X display must not even be looked at
        const char* asked;             // empty: Qt is asked nothing
    };
    for (const Case& c : {
             Case{"", true, "xcb"},
             Case{"", false, "wayland;xcb"},
             Case{"wayland", std::nullopt, ""},
             Case{"xcb", std::nullopt, ""},
             Case{"offscreen", std::nullopt, ""},
             Case{"wayland-egl", std::nullopt, ""},
         }) {
        bool looked = false;
        const std::string asked = windowSystemFor(c.chosen, [&] {
            looked = true;
            return c.xAnswers.value_or(true);
        });
        EXPECT_EQ(asked, c.asked) << "chosen '" << c.chosen << "'";
        EXPECT_EQ(looked, c.xAnswers.has_value()) << "chosen '" << c.chosen << "'";
    }
}

class DisplayVariable : public testing::Test {
protected:
    void SetUp() override
    {
        if (const char* display = std::getenv("DISPLAY"))
            saved_ = display;
    }
    void TearDown() override
    {
        if (saved_)
            setenv("DISPLAY", saved_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(DisplayVariable, NoXDisplayAnswersWhereNoneIsNamedOrNoServerListens)
{
    unsetenv("DISPLAY");
    EXPECT_FALSE(xDisplayAnswers());
    setenv("DISPLAY", "", 1);
    EXPECT_FALSE(xDisplayAnswers());
    setenv("DISPLAY", ":987654", 1);
    EXPECT_FALSE(xDisplayAnswers());
    setenv("DISPLAY", "not a display", 1);
    EXPECT_FALSE(xDisplayAnswers());
}

}  // namespace
}  // namespace pilvikit::platform
