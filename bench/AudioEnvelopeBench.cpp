// The audio envelope of a one-hour video (48 kHz stereo AAC beside an H.264 picture) on one core,
// each run in a fresh process of its own:
// the time until it is complete and the memory it holds, and the speech boundaries found on each
// file of the spoken corpus against the true ones. Prints one line of JSON for bench/report.py.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "audio/AudioEnvelope.h"
#include "audio/SpeechCorpus.h"

#include "ProcessFigures.h"

namespace {

constexpr SpokenTrack Tracks[] = {SpokenTrack::Clean, SpokenTrack::Noisy, SpokenTrack::Hiss,
                                  SpokenTrack::Music};

QJsonObject summary(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {{"median", values[values.size() / 2]},
            {"min", values.front()},
            {"max", values.back()},
            {"runs", int(values.size())}};
}

}  // namespace

// One hour's envelope in this fresh process, pinned to one core: seconds to complete, resident
// memory held once complete and at the peak, above what the process held before.
QJsonObject measureHour(const QString& video)
{
    PinToOneCore();
    const double before = StatusMegabytes("VmRSS:"), anonymousBefore = StatusMegabytes("RssAnon:");
    const auto start = std::chrono::steady_clock::now();
    AudioEnvelope envelope(video);
    while (envelope.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (envelope.state() != EnvelopeState::Complete)
        return {{"error", envelope.reason()}};
    return {{"seconds", seconds},
            {"held_mb", StatusMegabytes("VmRSS:") - before},
            {"held_anonymous_mb", StatusMegabytes("RssAnon:") - anonymousBefore},
            {"peak_mb", StatusMegabytes("VmHWM:") - before},
            {"frames", envelope.framesDone()}};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--one-hour") {
        std::printf("%s\n", QJsonDocument(measureHour(QString::fromLocal8Bit(argv[2])))
                                .toJson(QJsonDocument::Compact)
                                .constData());
        return 0;
    }
    const QString hour = SpokenLongVideoPath(60);
    std::vector<double> seconds, held, heldAnonymous, peak;
    int frames = 0;
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one-hour"), hour});
        child.waitForFinished(600000);
        const QJsonObject one = QJsonDocument::fromJson(child.readAllStandardOutput()).object();
        if (!one.contains("seconds")) {
            std::fprintf(stderr, "the hour's envelope failed: %s\n",
                         qPrintable(one.value("error").toString()));
            return 1;
        }
        seconds.push_back(one.value("seconds").toDouble());
        held.push_back(one.value("held_mb").toDouble());
        heldAnonymous.push_back(one.value("held_anonymous_mb").toDouble());
        peak.push_back(one.value("peak_mb").toDouble());
        frames = one.value("frames").toInt();
    }

    QJsonObject speech;
    for (const SpokenTrack track : Tracks) {
        AudioEnvelope envelope(SpokenVideoPath(track));
        while (envelope.running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const std::vector<SpeechSegment> found = envelope.speech();
        const std::vector<int> errors = BoundaryErrorsMs(found);
        QJsonObject row{{"stretches_found", int(found.size())}, {"phrases", int(SpokenTruth().size())}};
        if (!errors.empty()) {
            row.insert("median_ms", Quantile(errors, 0.5));
            row.insert("p95_ms", Quantile(errors, 0.95));
            row.insert("worst_ms", *std::max_element(errors.begin(), errors.end()));
        }
        speech.insert(SpokenTrackName(track), row);
    }

    const QJsonObject result{{"audio_envelope_hour_s", summary(seconds)},
                             {"audio_envelope_hour_held_mb", summary(held)},
                             {"audio_envelope_hour_held_anonymous_mb", summary(heldAnonymous)},
                             {"audio_envelope_hour_peak_mb", summary(peak)},
                             {"audio_envelope_hour_frames", frames},
                             {"audio_envelope_frame_bytes", int(sizeof(EnvelopeFrame))},
                             {"speech_boundaries", speech}};
    std::printf("%s\n", QJsonDocument(result).toJson(QJsonDocument::Compact).constData());
    return 0;
}
