// The game's message box calls mapped onto Qt's: buttons and icon from the style number, line
// breaks from carriage returns, and the answer back as the game's code.
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "modal_answer.h"
#include "platform/message_box.h"
#include "qt_printers.h"

namespace pilvikit::platform {
namespace {

using testing::whenBoxShows;

void click(QMessageBox& box, QMessageBox::StandardButton which)
{
    QAbstractButton* button = box.button(which);
    ASSERT_NE(button, nullptr) << "no such button";
    button->click();
}

struct StyleCase {
    const char* name;
    int style;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press;
    int code;
};

class MessageBoxStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(MessageBoxStyleTest, ShowsTheButtonsAndIconAndReturnsTheCode)
{
    const StyleCase& c = GetParam();
    bool shown = false;
    whenBoxShows([&](QMessageBox& box) {
        shown = true;
        EXPECT_EQ(box.standardButtons(), c.buttons);
        EXPECT_EQ(box.icon(), c.icon);
        click(box, c.press);
    });
    EXPECT_EQ(messageBox(nullptr, "kysymys", c.style, "otsikko"), c.code);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyleTest,
    ::testing::Values(StyleCase{"YesNoInformationYes", 68, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information,
                                QMessageBox::Yes, 6},
                      StyleCase{"YesNoInformationNo", 68, QMessageBox::Yes | QMessageBox::No, QMessageBox::Information,
                                QMessageBox::No, 7},
                      StyleCase{"OkOnly", 0, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, 1},
                      StyleCase{"OkCancelQuestion", 33, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Question,
                                QMessageBox::Cancel, 2},
                      StyleCase{"RetryCancelWarning", 53, QMessageBox::Retry | QMessageBox::Cancel,
                                QMessageBox::Warning, QMessageBox::Retry, 4},
                      StyleCase{"YesNoCancelCritical", 19, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Critical, QMessageBox::Cancel, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape, then the frame's close button, as a player would try them.
struct DismissCase {
    const char* name;
    int style;
    int escapeCode;  // what Escape answers; 0: the box must be answered with a button
};

class MessageBoxDismissTest : public ::testing::TestWithParam<DismissCase> {};

TEST_P(MessageBoxDismissTest, OnlyABoxWithCancelOrOkCanBeDismissed)
{
    const DismissCase& c = GetParam();
    bool stayedOpen = false;
    whenBoxShows([&](QMessageBox& box) {
        QTest::keyClick(box.windowHandle(), Qt::Key_Escape);
        if (!box.isVisible())
            return;
        box.windowHandle()->close();
        if (!box.isVisible())
            return;
        stayedOpen = true;
        EXPECT_FALSE(box.windowFlags() & Qt::WindowCloseButtonHint);
        click(box, QMessageBox::No);
    });
    const int answer = messageBox(nullptr, "kysymys", c.style, "otsikko");
    if (c.escapeCode == 0) {
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(answer, 7);
    } else {
        EXPECT_FALSE(stayedOpen);
        EXPECT_EQ(answer, c.escapeCode);
    }
}

INSTANTIATE_TEST_SUITE_P(Dismiss, MessageBoxDismissTest,
                         ::testing::Values(DismissCase{"YesNo", 68, 0}, DismissCase{"OkOnly", 0, 1},
                                           DismissCase{"OkCancel", 33, 2}, DismissCase{"YesNoCancel", 19, 2},
                                           DismissCase{"RetryCancel", 53, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MessageBoxText, CarriageReturnsBreakLinesAndTheTitleIsKept)
{
    struct Case {
        std::string prompt;
        QString text;
    };
    for (const Case& c : {Case{"Tasapeli\rPelaatko uudestaan?", "Tasapeli\nPelaatko uudestaan?"},
                          Case{"yksi\r\nkaksi", "yksi\nkaksi"}, Case{"<b>ei muotoilua</b>", "<b>ei muotoilua</b>"}}) {
        whenBoxShows([&](QMessageBox& box) {
            EXPECT_EQ(box.text(), c.text);
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Question"));
            click(box, QMessageBox::Yes);
        });
        EXPECT_EQ(messageBox(nullptr, c.prompt, 68, "Question"), 6);
    }
}

// The tests run with a Finnish desktop, as set for them in the build.
TEST(MessageBoxText, ButtonsSpeakTheDesktopsLanguage)
{
    whenBoxShows([](QMessageBox& box) {
        ASSERT_NE(box.button(QMessageBox::Yes), nullptr);
        ASSERT_NE(box.button(QMessageBox::No), nullptr);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Kyllä"));
        EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Ei"));
        click(box, QMessageBox::No);
    });
    EXPECT_EQ(messageBox(nullptr, "Tasapeli\rPelaatko uudestaan?", 68, "Question"), 7);
}

}  // namespace
}  // namespace pilvikit::platform
