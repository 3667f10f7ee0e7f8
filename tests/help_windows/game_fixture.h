#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include "centring.h"
#include "platform/sound/sound.h"
#include "windows/form1.h"

namespace pilvikit::windows {

class SilentSound : public platform::SoundPlayer {
public:
    void play(const std::string&) override {}
};

// The game as main() starts it, with a clock that races through the falls and a process end
// that only records its status.
class GameTest : public ::testing::Test {
protected:
    GameTest()
    {
        form1.setClock([t = 0.0]() mutable { return t += 0.001; });
        form1.setProcessEnd([this](int status) { processEnds.push_back(status); });
        form1.start();
    }

    // A close through the window's frame: the window system asks, the window unloads.
    static void closeByFrame(QWidget& window)
    {
        closeByFrameOnly(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The same, with the deletion still waiting for the event loop.
    static void closeByFrameOnly(QWidget& window) { window.windowHandle()->close(); }

    // Where the frame's top-left corner goes when the window is centred by its outer size.
    static QPoint centredFrame(const QWidget& window) { return testing::centredFrame(window); }

    SilentSound sound;
    Form1 form1{sound};
    std::vector<int> processEnds;
};

}  // namespace pilvikit::windows
