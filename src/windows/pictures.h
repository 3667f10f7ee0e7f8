#pragma once

#include <QImage>

namespace pilvikit::windows {

// One of the pictures built into the program, by file name. They are compiled in and can't
// go missing; one that doesn't load is a broken build, reported as a run-time error.
QImage loadPicture(const char* name);

}  // namespace pilvikit::windows
