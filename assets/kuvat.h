// The game's pictures, compiled in as Qt resources. Linking pilvikit_pictures puts them into
// the program; no init call is needed.
#pragma once

#include <QString>

namespace pilvikit::kuvat {

// The resource path of a picture by its file name, e.g. "tausta.bmp".
QString path(const char* fileName);

}  // namespace pilvikit::kuvat
