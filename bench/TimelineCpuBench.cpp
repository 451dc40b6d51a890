// CPU of the whole program with the timeline strip shown and hidden, in one run: the main window with
// the real player and video widget on the X display (run under Xvfb), the test clip opened as the user
// opens it, then rounds of 3 s paused and 3 s playing, the strip shown in one half of each round and
// hidden in the other, the order alternating. CPU is the time all threads of the process spent on a CPU
// over the stretch, in percent of one core. Prints one line of JSON: for each case the median, min and max
// of the rounds.
#include <QApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "app/TimelineStrip.h"
#include "app/VideoOpener.h"
#include "support/TestVideo.h"

#include "BenchWindow.h"

namespace {

constexpr int Rounds = 5;
constexpr int StretchMs = 3000;

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Runs the event loop, as the program does, for this long.
void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core over a stretch of the event loop.
double cpuPercent()
{
    const double before = cpuSeconds();
    run(StretchMs);
    return (cpuSeconds() - before) / (StretchMs / 1000.0) * 100;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    BenchWindow window;
    MpvPlayer& player = window.player;
    TForm1& form = window.form;
    form.app().opener().open(TestVideoPath(TestVideo::Clip));
    auto* strip = form.findChild<TimelineStrip*>();
    std::map<std::string, std::vector<double>> figures;
    for (int round = 0; round < Rounds; ++round) {
        for (const bool shown : {round % 2 == 0, round % 2 != 0}) {
            strip->setVisible(shown);
            const std::string with = shown ? "shown" : "hidden";
            player.pause();
            player.setCurrentPosition(1);
            run(1000);  // the seek done and the window at rest
            figures["paused_strip_" + with].push_back(cpuPercent());
            player.play();
            run(500);
            figures["playing_strip_" + with].push_back(cpuPercent());
        }
    }
    player.pause();
    QJsonObject cases;
    for (auto& [what, values] : figures) {
        std::sort(values.begin(), values.end());
        cases[QString::fromStdString(what)] = QJsonObject{{"median", values[values.size() / 2]},
                                                          {"min", values.front()},
                                                          {"max", values.back()},
                                                          {"runs", int(values.size())}};
    }
    std::printf(
        "%s\n",
        QJsonDocument(QJsonObject{{"timeline_cpu", cases}}).toJson(QJsonDocument::Compact).constData());
    player.release();
    return 0;
}
