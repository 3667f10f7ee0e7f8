#include "windows/form3.h"

namespace pilvikit::windows {

Form3::Form3() : HelpWindow(QStringLiteral("Info"))
{
    resize(kClientSize);
}

}  // namespace pilvikit::windows
