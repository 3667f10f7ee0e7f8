#include "windows/pictures.h"

#include <QString>

#include "kuvat.h"
#include "platform/process.h"

namespace pilvikit::windows {

QImage loadPicture(const char* name)
{
    const QString path = kuvat::path(name);
    QImage picture(path);
    if (picture.isNull())
        platform::runtimeError("cannot load the picture " + path.toStdString());
    return picture;
}

}  // namespace pilvikit::windows
