// Ending the process: the ordinary end and the failure nothing in the game handles.
#include <cstdlib>

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "modal_answer.h"
#include "platform/process.h"

namespace pilvikit::platform {
namespace {

using testing::whenBoxShows;

TEST(ProcessDeathTest, EndProcessEndsAtOnceWithTheStatus)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            endProcess(0);
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(endProcess(9), ::testing::ExitedWithCode(9), "");
}

TEST(ProcessDeathTest, RunTimeErrorSaysWhatFailedThenEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            whenBoxShows([](QMessageBox& box) {
                // Anything but the expected error box ends the child with a status that fails the test.
                if (box.icon() != QMessageBox::Critical || !box.text().contains(QStringLiteral("lauta(7, 0)")))
                    std::_Exit(5);
                box.button(QMessageBox::Ok)->click();
            });
            runtimeError("Subscript out of range: lauta(7, 0)");
        },
        ::testing::ExitedWithCode(1), "pilvikit: run-time error: Subscript out of range: lauta\\(7, 0\\)\n");
}

}  // namespace
}  // namespace pilvikit::platform
