#pragma once

#include <string>

class QWidget;

namespace pilvikit::platform {

// A modal message box. `style` adds up the button set (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
// 4 Yes/No, 5 Retry/Cancel) and the icon (16 critical, 32 question, 48 warning,
// 64 information); a carriage return in the prompt starts a new line. Returns the code of the
// answer: 1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No. The buttons speak the desktop's language.
int messageBox(QWidget* parent, const std::string& prompt, int style, const std::string& title);

// The values of `style` and of the answer by name.
inline constexpr int kMessageYesNo = 4;
inline constexpr int kMessageInformation = 64;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

}  // namespace pilvikit::platform
