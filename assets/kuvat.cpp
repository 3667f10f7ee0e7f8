/*
 * Turns a picture's file name into its compiled-in Qt resource path.
 */
#include "kuvat.h"

namespace pilvikit::kuvat {

// Example: "tausta.bmp" gives ":/kuvat/tausta.bmp"; the name is read as Latin-1.
QString path(const char* fileName) { return QStringLiteral(":/kuvat/") + QString::fromLatin1(fileName); }

}  // namespace pilvikit::kuvat
