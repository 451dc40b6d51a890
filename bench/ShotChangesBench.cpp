// The shot changes of one hour of 1080p H.264: a minute of moving test pictures with grain at 6 Mb/s,
// a hard cut every 10 s, repeated sixty times (made once in the test data folder). Alone: the module's
// reader in a fresh process pinned to two cores, the time from its making until it is complete and the
// growth of the process's resident memory while it runs (the peak, all and anonymous), with the module
// already loaded. With --in-app SECONDS: the main window with the real player on the X display (run under
// Xvfb), the whole process pinned to two cores, a delivery profile chosen, the hour opened as the user opens
// it and played while its shot changes are looked for; the longest gap between two ticks of a 1 ms timer
// of the benchmark's own on the GUI thread over SECONDS from the open, and from a second after the open,
// once the player has started. With --in-app SECONDS --none the
// same without a profile, so without the search. Prints one line of JSON.
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>

#include "BenchWindow.h"
#include "ProcessFigures.h"
#include "TickProbe.h"
#include "app/VideoAudio.h"
#include "app/VideoOpener.h"
#include "capture/MarkSettings.h"
#include "subtitles/TimingRules.h"
#include "support/TestVideo.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Cores = 2;
constexpr int CutsAnHour = 60 * 6 - 1;  // every 10 s but at the start
// The player starts (its video output, the first frame) on the GUI thread within this of the open.
constexpr auto PlayerStart = std::chrono::seconds(1);

QString hourOf1080p()
{
    const QString minute = MadeOnce(QStringLiteral("minute1080.mp4"), [](const QString& temporary) {
        QStringList arguments = {"-v", "error", "-nostdin", "-y"};
        const char* sources[] = {"testsrc2",   "smptehdbars", "testsrc",
                                 "rgbtestsrc", "yuvtestsrc",  "pal100bars"};
        for (const char* source : sources)
            arguments << "-f"
                      << "lavfi"
                      << "-i" << QStringLiteral("%1=s=1920x1080:r=25:d=10").arg(QLatin1String(source));
        arguments << "-filter_complex"
                  << "[0][1][2][3][4][5]concat=n=6:v=1:a=0,noise=alls=12:allf=t,format=yuv420p"
                  << "-c:v"
                  << "libx264"
                  << "-preset"
                  << "veryfast"
                  << "-b:v"
                  << "6M"
                  << "-maxrate"
                  << "6M"
                  << "-bufsize"
                  << "12M"
                  << "-g"
                  << "250"
                  << "-f"
                  << "mp4" << temporary;
        RunTool(QStringLiteral("ffmpeg"), arguments);
    });
    return MadeOnce(QStringLiteral("hour1080.mp4"), [&](const QString& temporary) {
        const QString list = temporary + QStringLiteral(".txt");
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly))
            throw Failure(QStringLiteral("cannot write %1").arg(list));
        for (int i = 0; i < 60; ++i)
            file.write(QStringLiteral("file '%1'\n").arg(minute).toUtf8());
        file.close();
        RunTool(QStringLiteral("ffmpeg"), {"-v", "error", "-nostdin", "-y", "-f", "concat", "-safe", "0",
                                           "-i", list, "-c", "copy", "-f", "mp4", temporary});
        QFile::remove(list);
    });
}

void print(const QJsonObject& result)
{
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
}

int alone(const QString& video)
{
    QTemporaryDir cache;
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    module.load();
    const double before = StatusMegabytes("VmRSS:"), anonymousBefore = StatusMegabytes("RssAnon:");
    double peak = before, anonymousPeak = anonymousBefore;
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<ShotAnalysis> shots =
        module.openShots(video, cache.path(), ShotReading::Background);
    while (shots->running()) {
        QThread::msleep(100);
        peak = std::max(peak, StatusMegabytes("VmRSS:"));
        anonymousPeak = std::max(anonymousPeak, StatusMegabytes("RssAnon:"));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (shots->state() != ShotState::Complete) {
        std::fprintf(stderr, "the hour's shot changes failed: state %d\n", int(shots->state()));
        return 1;
    }
    print({{"shots_hour_1080p_s", seconds},
           {"shots_rss_growth_peak_mb", peak - before},
           {"shots_anon_growth_peak_mb", anonymousPeak - anonymousBefore},
           {"shots_found", shots->shotCount()},
           {"shots_true", CutsAnHour},
           {"shots_media_s", shots->doneMs() / 1000.0}});
    return 0;
}

int inApp(int argc, char** argv, const QString& video, double seconds, bool withProfile)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QTemporaryDir work;
    const QString opened = work.filePath(QStringLiteral("hour.mp4"));
    if (!QFile::link(video, opened))
        return 1;
    qputenv("XDG_CACHE_HOME", work.filePath(QStringLiteral("cache")).toUtf8());
    BenchWindow window(MpvPlayerOptions{.video = true, .audio = false});
    TForm1& form = window.form;
    if (withProfile)
        form.app().markSettings().setTimingProfile(FindTimingProfile(QStringLiteral("netflix-zh-hans")));
    Clock::time_point openedAt{};
    double longestGapMs = 0, longestGapPlayingMs = 0;
    int ticks = 0;
    TickProbe probe(&form, [&](double gap, Clock::time_point now) {
        longestGapMs = std::max(longestGapMs, gap);
        if (now - openedAt > PlayerStart)
            longestGapPlayingMs = std::max(longestGapPlayingMs, gap);
        ++ticks;
    });
    int reachedMs = 0;
    QTimer::singleShot(int(seconds * 1000), &app, [&] {
        if (const ShotAnalysis* shots = form.app().audio().shots())
            reachedMs = shots->doneMs();
        app.quit();
    });
    probe.start();
    openedAt = Clock::now();
    form.app().opener().open(opened);
    form.StartTimeButton->click();  // plays, as F9 does
    app.exec();
    if (withProfile && reachedMs == 0) {
        std::fprintf(stderr, "the search for shot changes did not start\n");
        return 1;
    }
    print({{"shots_in_app_profile", withProfile},
           {"shots_in_app_longest_tick_gap_ms", longestGapMs},
           {"shots_in_app_longest_tick_gap_after_player_start_ms", longestGapPlayingMs},
           {"shots_in_app_ticks", ticks},
           {"shots_in_app_media_read_s", reachedMs / 1000.0}});
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const QString video = hourOf1080p();  // made before the pinning, on every core
    PinToCores(Cores);                    // before any thread of the measurement starts
    if (argc >= 3 && QByteArray(argv[1]) == "--in-app")
        return inApp(argc, argv, video, QByteArray(argv[2]).toDouble(),
                     !(argc == 4 && QByteArray(argv[3]) == "--none"));
    return alone(video);
}
