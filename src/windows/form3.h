#pragma once

#include "windows/help_window.h"

namespace pilvikit::windows {

// "Info": the maker and how to reach them.
class Form3 : public HelpWindow {
    Q_OBJECT

public:
    static constexpr QSize kClientSize{394, 213};
    Form3();
};

}  // namespace pilvikit::windows
