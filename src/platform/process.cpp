#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QFile>
#include <QMessageBox>

namespace pilvikit::platform {

std::string programFolder()
{
    const QByteArray folder = QFile::encodeName(QCoreApplication::applicationDirPath());
    std::string path(folder.constData(), static_cast<std::size_t>(folder.size()));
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
                        QStringLiteral("Run-time error:\n%1").arg(QString::fromStdString(what)),
                        QMessageBox::Ok);
        box.exec();
    }
    endProcess(1);
}

}  // namespace pilvikit::platform
