// The preview loop in the real window, for bench/loop_bench.py to film: the main window with
// the real player and video widget on the X display, a video opened as the user opens it, and
// loops run by the window's own timer. The driver only sets the marks a user's keys would set.
//
// Protocol: prints {"video": [x, y, width, height]} (the video widget on the screen) once the
// first frame is up, waits for a line on stdin (the camera is running), runs the loops, and
// prints {"events": [...]}: each seek it made and each loop the window made, in order.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <string>

#include "app/Unit1.h"
#include "capture/CaptureState.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "subtitles/VideoOpener.h"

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
    CaptureState& state = form.state();
    form.opener().open(video);
    if (!QTest::qWaitFor([&] { return player.readPosition().text == QStringLiteral("00:00"); }, 20000))
        return 1;
    QTest::qWait(500);  // the first frame painted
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
        if (!QTest::qWaitFor([&] { return player.currentPosition() == start; }, 20000))
            return 1;
        QTest::qWait(200);
        state.NextCueStart = 0;
        state.CueStart = start;
        state.CueEnd = endAfter(start);
        player.play();
        int loops = 0;
        QTimer watch;
        watch.setTimerType(Qt::PreciseTimer);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (state.NextCueStart == 0)
                return;
            events.append(QJsonObject{{"kind", "loop"},
                                      {"start", start},
                                      {"end", static_cast<double>(state.CueEnd)},
                                      {"next", static_cast<double>(state.NextCueStart)},
                                      {"t", wallSeconds()}});
            state.NextCueStart = 0;
            state.CueEnd = endAfter(start);
            ++loops;
        });
        watch.start(1);
        const bool done = QTest::qWaitFor([&] { return loops >= loopsPerStart; }, 60000);
        watch.stop();
        state.CueStart = state.CueEnd = 0;
        if (!done)
            return 1;
        // The last jump back on the screen before the next seek.
        if (!QTest::qWaitFor([&] { return player.currentPosition() > start + 0.15; }, 20000))
            return 1;
    }
    player.pause();
    print({{"events", events}});
    player.release();
    return 0;
}
