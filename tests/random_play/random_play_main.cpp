// The random player drives the game inside the application object the game itself starts
// with, so the message boxes, plugins and translations are the ones a player gets.
#include <memory>

#include <QApplication>

#include <gtest/gtest.h>

#include "platform/application.h"

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform can't raise windows or pass on size hints, and says so every time a
// help window comes up: thousands of identical lines that would bury a failure's report.
void quietAboutOffscreenLimits(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    qtDefault(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (!GTEST_FLAG_GET(list_tests)) {
        app = pilvikit::platform::startApplication(argc, argv);
        qtDefault = qInstallMessageHandler(quietAboutOffscreenLimits);
    }
    return RUN_ALL_TESTS();
}
