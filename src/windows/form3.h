#pragma once

#include "windows/help_window.h"

class QLabel;
class QPushButton;

namespace pilvikit::windows {

// "Info": the logo, the game's name, its makers and how to reach them, white on black.
// The frame is an ordinary resizable one; resizing only shows more or less of the background.
class Form3 : public HelpWindow {
    Q_OBJECT

public:
    static constexpr QSize kClientSize{394, 213};
    Form3();

    // The controls, by their names in the game.
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* Command1 = nullptr;
};

}  // namespace pilvikit::windows
