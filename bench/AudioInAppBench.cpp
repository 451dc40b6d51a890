// The envelope of a one-hour video while the program runs: the main window with the real player, video
// widget and audio module on the X display (run under Xvfb), the video opened as the user opens it and
// played while it is analysed. The whole process is pinned to one core, so the analysis, the player and
// the GUI thread share it. Measured: the longest gap between two ticks of a 1 ms timer of the benchmark's own
// on the GUI thread (the window's tick waits as long as it can, so its own gaps say nothing) from the open
// until the envelope is complete, also from the moment the player has the file open (when the analysis
// starts) and from a second after the open, once the player has started; the time from the open until the
// envelope is complete, and the memory held: the envelope's own frames and the growth of the process's
// resident memory from just before the open to its end. With --without-analysis SECONDS the same run drops
// the analysis as soon as the video opens and measures the same for that long, which tells what the analysis
// adds. Prints one line of JSON.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/VideoAudio.h"
#include "app/VideoOpener.h"
#include "audio/SpeechCorpus.h"

#include "BenchWindow.h"
#include "ProcessFigures.h"
#include "TickProbe.h"

namespace {

using Clock = std::chrono::steady_clock;
// The player starts (its video output, the first frame) on the GUI thread within this of the open, with or
// without an analysis; the gaps after it are also given apart.
constexpr auto PlayerStart = std::chrono::seconds(1);

}  // namespace

int main(int argc, char** argv)
{
    PinToOneCore();  // before any thread starts, so that every one inherits it
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    // The video under a name of its own, so the subtitle files an open may look for are the bench's.
    QTemporaryDir work;
    const QString video = work.filePath(QStringLiteral("hour.mp4"));
    if (!QFile::link(SpokenLongVideoPath(60), video)) {
        std::fprintf(stderr, "cannot link the hour's video into %s\n", qPrintable(work.path()));
        return 1;
    }
    const bool without = argc == 3 && QByteArray(argv[1]) == "--without-analysis";
    BenchWindow window(MpvPlayerOptions{.video = true, .audio = false});  // no sound device here
    TForm1& form = window.form;

    Clock::time_point opened{}, playerOpen{}, complete{};
    EnvelopeState state = EnvelopeState::Reading;
    QString reason;
    int frames = 0;
    double heldMb = 0;
    double longestGapMs = 0, longestGapPlayerOpenMs = 0, longestGapPlayingMs = 0;
    int ticks = 0;
    TickProbe probe(&form, [&](double gap, Clock::time_point now) {
        if (complete == Clock::time_point{}) {
            longestGapMs = std::max(longestGapMs, gap);
            if (playerOpen != Clock::time_point{})
                longestGapPlayerOpenMs = std::max(longestGapPlayerOpenMs, gap);
            if (now - opened > PlayerStart)
                longestGapPlayingMs = std::max(longestGapPlayingMs, gap);
            ++ticks;
        }
        // The gaps from this tick on; the analysis started at most a tick before.
        if (playerOpen == Clock::time_point{} && !window.player.readPosition().text.isEmpty())
            playerOpen = now;
    });
    QTimer done;
    done.setInterval(5);
    QObject::connect(&done, &QTimer::timeout, &app, [&] {
        const AudioAnalysis* analysis = form.app().audio().analysis();
        if (analysis && !analysis->running()) {
            complete = Clock::now();
            state = analysis->state();
            reason = analysis->reason();
            frames = analysis->framesDone();
            heldMb = StatusMegabytes("VmRSS:");
            app.quit();  // which closes the window, and so drops the analysis
        }
    });

    const double before = StatusMegabytes("VmRSS:");
    probe.start();
    opened = Clock::now();
    form.app().opener().open(video);
    if (without) {
        form.app().audio().drop();
        QTimer::singleShot(int(QByteArray(argv[2]).toDouble() * 1000), &app, [&] {
            complete = Clock::now();
            heldMb = StatusMegabytes("VmRSS:");
            app.quit();
        });
    }
    form.StartTimeButton->click();  // plays, as F9 does
    if (!without)
        done.start();
    app.exec();

    if (!without && state != EnvelopeState::Complete) {
        if (state == EnvelopeState::Reading)
            reason = form.Label2->text();
        std::fprintf(stderr, "the hour's envelope failed: %s\n", qPrintable(reason));
        return 1;
    }
    const QJsonObject result{
        {"audio_in_app_hour_s", std::chrono::duration<double>(complete - opened).count()},
        {"audio_in_app_longest_tick_gap_ms", longestGapMs},
        {"audio_in_app_longest_tick_gap_once_player_open_ms", longestGapPlayerOpenMs},
        {"audio_in_app_longest_tick_gap_after_player_start_ms", longestGapPlayingMs},
        {"audio_in_app_ticks", ticks},
        {"audio_in_app_envelope_mb", frames * double(sizeof(EnvelopeFrame)) / (1024 * 1024)},
        {"audio_in_app_rss_growth_mb", heldMb - before},
        {"audio_in_app_frames", frames},
    };
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
