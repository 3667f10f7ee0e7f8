#include "kuvat.h"

#include <QFile>

namespace pilvikit::kuvat {

QStringList missingPictures()
{
    QStringList missing;
    for (const char* path : {kTausta, kKuvake, kTyhja, kTuhju, kVemmu, kLaatta, kRompeli, kLogo}) {
        if (!QFile::exists(QString::fromLatin1(path))) {
            missing << QString::fromLatin1(path);
        }
    }
    return missing;
}

}  // namespace pilvikit::kuvat
