// The preview loop in the real window, for bench/loop_bench.py to film: the main window with
// the real player and video widget on the X display, a video opened as the user opens it, and
// loops run by the window's own timer. The driver only sets the marks a user's keys would set.
//
// Protocol: prints {"video": [x, y, width, height]} (the video widget on the screen) once the
// first frame is up, waits for a line on stdin (the camera is running), runs the loops, and
// prints {"events": [...]}: each seek it made and each loop the window made, in order.
#include <QApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>

#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "capture/CaptureState.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"

#include "BenchWindow.h"

namespace {

// The wall clock, as ffmpeg's x11grab stamps the pictures it grabs with it.
double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void print(const QJsonObject& object)
{
    std::printf("%s\n", QJsonDocument(object).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
}

// Runs the event loop as the application's own does until `done` holds or `timeoutMs` has passed.
// Not QTest::qWaitFor: it sleeps 10 ms between passes, which would hold back the timer's ticks,
// mpv's frames and its replies by up to that much.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(1);
    loop.exec();
    return done();
}

// Lets the event loop run for this long.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_loop VIDEO LOOPS_PER_START [START_SECONDS...]\n");
        return 2;
    }
    const QString video = QString::fromLocal8Bit(argv[1]);
    const int loopsPerStart = std::atoi(argv[2]);
    QList<double> starts;
    for (int i = 3; i < argc; ++i)
        starts << std::atof(argv[i]);

    BenchWindow window;
    MpvPlayer& player = window.player;
    MpvVideoWidget* widget = window.widget;
    TForm1& form = window.form;
    CueMarks& marks = form.app().marks();
    form.app().opener().open(video);
    if (!runUntil([&] { return player.readPosition().text == QStringLiteral("00:00"); }, 20000))
        return 1;
    runFor(500);  // the first frame painted
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    print({{"video", QJsonArray{origin.x(), origin.y(), widget->width(), widget->height()}}});
    std::string line;
    std::getline(std::cin, line);

    // An end mark lands anywhere within a frame, as a key press does; a loop is 0.3 s or a
    // frame longer.
    const auto endAfter = [](double start) {
        return start + 0.3 + QRandomGenerator::global()->bounded(0.04);
    };
    QJsonArray events;
    for (const double start : starts) {
        player.pause();
        player.setCurrentPosition(start);
        events.append(QJsonObject{{"kind", "seek"}, {"start", start}, {"t", wallSeconds()}});
        if (!runUntil([&] { return player.currentPosition() == start; }, 20000))
            return 1;
        runFor(200);
        marks.NextCueStart = 0;
        marks.CueStart = start;
        marks.CueEnd = endAfter(start);
        player.play();
        int loops = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (marks.NextCueStart == 0)
                return;
            events.append(QJsonObject{{"kind", "loop"},
                                      {"start", start},
                                      {"end", static_cast<double>(marks.CueEnd)},
                                      {"next", static_cast<double>(marks.NextCueStart)},
                                      {"t", wallSeconds()}});
            marks.NextCueStart = 0;
            marks.CueEnd = endAfter(start);
            ++loops;
        });
        watch.start(1);
        const bool done = runUntil([&] { return loops >= loopsPerStart; }, 60000);
        watch.stop();
        marks.CueStart = marks.CueEnd = 0;
        if (!done)
            return 1;
        // The last jump back on the screen before the next seek.
        if (!runUntil([&] { return player.currentPosition() > start + 0.15; }, 20000))
            return 1;
    }
    player.pause();
    print({{"events", events}});
    player.release();
    return 0;
}
