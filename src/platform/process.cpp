#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace pilvikit::platform {

namespace {

// The executable's path as the kernel has it. A file name on Linux is bytes, not text: a
// folder named in another encoding than the desktop's (Latin-1, say) would not survive a trip
// through QString, and the game would look for its sounds somewhere that doesn't exist.
std::string executablePath()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);  // cut short: ask again with room to spare
    }
}

}  // namespace

std::string programFolder()
{
    std::string path = executablePath();
    if (!path.empty() && path.front() == '/') {
        path.erase(path.rfind('/'));
    } else {
        // Without /proc, Qt's own guess (from argv[0]); it only goes wrong on odd names.
        const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
        path.assign(folder.constData(), static_cast<std::size_t>(folder.size()));
    }
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

void endProcess(int status)
{
    std::fflush(nullptr);
    std::_Exit(status);
}

void runtimeError(const std::string& what)
{
    std::fprintf(stderr, "pilvikit: run-time error: %s\n", what.c_str());
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Pilvikit suoraan"),
                        QStringLiteral("Run-time error:\n%1").arg(QString::fromStdString(what)), QMessageBox::Ok);
        box.exec();
    }
    endProcess(1);
}

}  // namespace pilvikit::platform
