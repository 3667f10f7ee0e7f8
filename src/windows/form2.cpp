#include "windows/form2.h"

namespace pilvikit::windows {

Form2::Form2() : HelpWindow(QStringLiteral("Stoory"))
{
    setFixedSize(kClientSize);
}

}  // namespace pilvikit::windows
