#include "windows/pictures.h"

#include <QString>

#include "platform/process.h"

namespace pilvikit::windows {

QImage loadPicture(const char* name)
{
    const QString path = QStringLiteral(":/kuvat/") + QString::fromLatin1(name);
    QImage picture(path);
    if (picture.isNull())
        platform::runtimeError("cannot load the picture " + path.toStdString());
    return picture;
}

}  // namespace pilvikit::windows
