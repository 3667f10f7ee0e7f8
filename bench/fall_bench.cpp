// Times the fall of a piece to the bottom of an empty column on a real window: the main window
// is shown on the display the environment names, and every copy is counted as it is painted.
// Prints the median and spread over many falls against the floor of 28 waits of 4 ms.

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QTest>

#include "platform/clock.h"
#include "platform/picture_box.h"
#include "platform/sound/sound.h"
#include "windows/form1.h"

namespace {

class Silence : public pilvikit::platform::SoundPlayer {
public:
    void play(const std::string&) override {}
};

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int falls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;

    Silence silence;
    pilvikit::windows::Form1 form(silence);
    form.start();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "fall_bench: the window was never shown\n");
        return 1;
    }
    PaintCounter counter;
    form.laatta->installEventFilter(&counter);

    std::vector<double> times;
    std::vector<int> paints;
    for (int i = 0; i < falls; ++i) {
        form.match().uuspeli();
        QCoreApplication::processEvents();
        counter.paints = 0;
        const int column = i % 7;
        const double start = pilvikit::platform::monotonicSeconds();
        form.asetapalikka(static_cast<std::int16_t>(column), 0);
        times.push_back((pilvikit::platform::monotonicSeconds() - start) * 1000.0);
        paints.push_back(counter.paints);
    }

    const auto [fewest, most] = std::minmax_element(paints.begin(), paints.end());
    std::printf("fall to level 0 on %s, %d falls\n", qPrintable(QGuiApplication::platformName()), falls);
    std::printf("  floor            112.0 ms (28 waits of 4 ms)\n");
    std::printf("  median        %8.1f ms\n", percentile(times, 0.5));
    std::printf("  10th..90th    %8.1f .. %.1f ms\n", percentile(times, 0.1), percentile(times, 0.9));
    std::printf("  slowest       %8.1f ms\n", *std::max_element(times.begin(), times.end()));
    std::printf("  copies painted   %d..%d of 28 per fall\n", *fewest, *most);
    return 0;
}
