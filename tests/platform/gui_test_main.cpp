// Widget tests run inside the application object the game itself starts with, so they see the
// same translations (the message box buttons) and plugins as a player does.
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/application.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there is no display to connect to.
    std::unique_ptr<QApplication> app;
    if (!GTEST_FLAG_GET(list_tests))
        app = pilvikit::platform::startApplication(argc, argv);
    return RUN_ALL_TESTS();
}
