#pragma once

#include "windows/help_window.h"

namespace pilvikit::windows {

// "Stoory": the back story and the rule of the game.
class Form2 : public HelpWindow {
    Q_OBJECT

public:
    static constexpr QSize kClientSize{444, 315};
    Form2();
};

}  // namespace pilvikit::windows
