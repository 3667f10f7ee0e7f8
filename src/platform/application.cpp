#include "platform/application.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/fonts.h"
#include "platform/process.h"
#include "platform/window_system.h"

namespace pilvikit::platform {

namespace {

// While Qt connects to the display its complaints are ours to word: a missing display is an
// ordinary situation for a desktop program, not a crash.
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "pilvikit: cannot open the display%s%s: the game needs a desktop to run on\n",
                     display ? " " : "", display ? display : "");
        endProcess(1);
    }
}

}  // namespace

std::unique_ptr<QApplication> startApplication(int& argc, char** argv)
{
    chooseWindowSystem();
    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);

    QApplication::setApplicationName(QStringLiteral("pilvikit"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kuvat/kuvake.ico")));

    auto* translator = new QTranslator(app.get());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    // Not worth stopping the game for, but without it texts get cut off at their boxes' edges,
    // and a player or packager should learn why.
    if (!loadLayoutFont())
        std::fprintf(stderr, "pilvikit: the font %s could not be loaded: some texts may show cut off\n",
                     kLayoutFontFamily);
    return app;
}

}  // namespace pilvikit::platform
