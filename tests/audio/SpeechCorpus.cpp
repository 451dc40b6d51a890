/*
 * Builds the spoken test videos in stages and works out where the voice speaks in them.
 * Synthesised phrases and exact silences become one raw voice file, a background is scaled against
 * the voice's speech power and mixed in, and ffmpeg muxes the mix with a generated picture.
 * MadeOnce wraps each stage that leaves a file, so later calls reuse it. The truth comes from the
 * clean voice and never from a mix, which lets mixing depend on it without a cycle and gives all
 * tracks the same true boundaries.
 */
#include "audio/SpeechCorpus.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "common/Errors.h"
#include "support/TestVideo.h"

namespace {

constexpr int Rate = 16000;
// 160 samples, which is 10 ms; SpokenTruth relies on this when it multiplies frame numbers by 10
// to get milliseconds.
constexpr int FrameSamples = Rate / 100;
constexpr int LeadMs = 1000;
constexpr int TailMs = 1000;
constexpr double BackgroundDb = -10;  // under the voice's speech, by power
constexpr int TruthRangeDb = 50;
// 250 ms. It must stay below the shortest entry of Silences, 500 ms, or two phrases would merge
// into one stretch.
constexpr int TruthBridgeFrames = 25;

const char* const Phrases[] = {
    "The quick brown fox jumps over the lazy dog",
    "Subtitles should start when the voice starts",
    "Nobody waits for a slow key press",
    "Seven silver swans swam south in the summer",
    "A steady hum is not speech",
    "Marks that land on the words save a lot of work",
    "Every evening the old man walked along the river",
    "Thank you for watching",
};
// Entry i follows phrase i, so there is one entry fewer than there are phrases; the last phrase is
// followed by TailMs instead.
const std::vector<int> Silences = {500, 800, 1200, 600, 1500, 700, 1000};

std::vector<int16_t> readSamples(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    // The division drops an odd byte at the end, so the copy below never runs past the vector.
    std::vector<int16_t> samples(size_t(bytes.size()) / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(int16_t));
    return samples;
}

void writeSamples(const QString& path, const std::vector<int16_t>& samples)
{
    QFile file(path);
    const auto size = qint64(samples.size() * sizeof(int16_t));
    // A short write counts as a failure too, so a truncated file is not taken for a finished one.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(samples.data()), size) != size)
        throw Failure(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Raw signed 16-bit mono at 16 kHz: the voice, 6 dB under espeak-ng's level so a background fits.
QString voicePath()
{
    return MadeOnce(QStringLiteral("spoken-voice.raw"), [](const QString& temporary) {
        // Starts with one second of zeros, so the first phrase has silence before it.
        std::vector<int16_t> voice(size_t(LeadMs * Rate / 1000));
        const QString wav = temporary + QStringLiteral(".wav");
        const QString raw = temporary + QStringLiteral(".phrase");
        for (size_t i = 0; i < std::size(Phrases); ++i) {
            RunTool(QStringLiteral("espeak-ng"), {"-v", "en", "-s", "160", "-w", wav, Phrases[i]});
            // -D: no dither, so the silences stay silent.
            RunTool(QStringLiteral("sox"), {"-D", wav, "-t", "raw", "-r", QString::number(Rate), "-e",
                                            "signed-integer", "-b", "16", "-c", "1", raw});
            // Halving the amplitude is the 6 dB of headroom.
            for (const int16_t sample : readSamples(raw))
                voice.push_back(int16_t(sample / 2));
            const int silenceMs = i < Silences.size() ? Silences[i] : TailMs;
            // resize appends zeros: 500 ms adds 8000 samples. Quiet at the edges of the
            // synthesised phrases comes on top, so true pauses can be longer than the silence
            // asked for.
            voice.resize(voice.size() + size_t(silenceMs * Rate / 1000));
        }
        QFile::remove(wav);
        QFile::remove(raw);
        writeSamples(temporary, voice);
    });
}

const std::vector<int16_t>& voice()
{
    static const std::vector<int16_t> samples = readSamples(voicePath());
    return samples;
}

// Mean square of the voice over its true stretches only. Counting the silences between phrases
// would lower the mean, and the background would end up more than 10 dB under the speech.
double speechPower()
{
    double sum = 0;
    long long count = 0;
    for (const SpeechSegment& segment : SpokenTruth())
        for (int i = segment.startMs * Rate / 1000; i < segment.endMs * Rate / 1000; ++i, ++count)
            sum += double(voice()[size_t(i)]) * voice()[size_t(i)];
    return sum / double(count);
}

// Chords of three notes, each with two overtones, held 1.1 s with soft edges, like a pad under dialogue.
std::vector<double> music(size_t count)
{
    const double chords[][3] = {
        {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {261.6, 329.6, 392.0}, {196.0, 246.9, 293.7}};
    const size_t held = Rate * 11 / 10;
    const double edge = Rate * 0.03;
    std::vector<double> out(count);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / Rate;
        const size_t inChord = i % held;
        // Rises from 0 to 1 over the first 480 samples (30 ms) of a chord and falls over the last
        // 480; at sample 240 it is 0.5. Without it each change of chord would click, and a click
        // is broadband sound.
        const double fade = std::min({1.0, inChord / edge, double(held - inChord) / edge});
        // The four chords repeat every 4.4 s. The overtones have a half and a third of the note's
        // amplitude; the overall level is free, since mixPath scales it.
        for (const double note : chords[(i / held) % std::size(chords)])
            for (int harmonic = 1; harmonic <= 3; ++harmonic)
                out[i] += fade * std::sin(2 * std::numbers::pi * note * harmonic * t) / harmonic;
    }
    return out;
}

// Noise from sox's generator (-R: the same every time), as doubles.
std::vector<double> noise(const char* colour, size_t count, const QString& scratch)
{
    RunTool(QStringLiteral("sox"),
            {"-R", "-n", "-r", QString::number(Rate), "-c", "1", "-b", "16", "-e", "signed-integer", "-t",
             "raw", scratch, "synth", QString::number(double(count) / Rate, 'f', 3), colour});
    const std::vector<int16_t> samples = readSamples(scratch);
    QFile::remove(scratch);
    std::vector<double> out(samples.begin(), samples.end());
    // sox was given a length rounded to a millisecond, so its output can differ from count by a
    // few samples. Cutting or zero-filling makes it match the voice, which mixPath indexes in step
    // with it.
    out.resize(count);
    return out;
}

std::vector<double> background(SpokenTrack track, size_t count, const QString& scratch)
{
    switch (track) {
    case SpokenTrack::Clean:
        // All zeros: mixPath then sees no power, sets the gain to 0 and leaves the voice as it is.
        return std::vector<double>(count);
    case SpokenTrack::Noisy:
        return noise("brownnoise", count, scratch);
    case SpokenTrack::Hiss:
        return noise("whitenoise", count, scratch);
    case SpokenTrack::Music:
        return music(count);
    }
    return {};
}

QString mixPath(SpokenTrack track)
{
    return MadeOnce(
        QStringLiteral("spoken-%1.raw").arg(SpokenTrackName(track)), [track](const QString& temporary) {
            const std::vector<int16_t>& clean = voice();
            const std::vector<double> under =
                background(track, clean.size(), temporary + QStringLiteral(".noise"));
            double power = 0;
            // Each term is divided by the length, so the sum is the mean power.
            for (const double sample : under)
                power += sample * sample / double(under.size());
            // Power grows with the square of amplitude, hence the root. With speech power
            // 4,000,000 the target is a tenth, 400,000; a background of power 1000 then gets a
            // gain of sqrt(400) = 20. The test for power avoids dividing by zero on the clean
            // track.
            const double gain =
                power > 0 ? std::sqrt(speechPower() * std::pow(10, BackgroundDb / 10) / power) : 0;
            std::vector<int16_t> mixed(clean.size());
            // Sums are rounded and then limited to the 16-bit range. Without the limit a peak of
            // 33000 would wrap to -32536 and be heard as a loud click.
            for (size_t i = 0; i < clean.size(); ++i)
                mixed[i] = int16_t(std::clamp(std::lround(clean[i] + gain * under[i]), -32768L, 32767L));
            writeSamples(temporary, mixed);
        });
}

// The audio as a film's would be: 48 kHz stereo AAC beside an H.264 picture.
QStringList muxArguments(const QStringList& audioInput, const QString& picture, const QString& output)
{
    // Raw samples have no header, so format, rate and channels must be stated before the audio's
    // -i, which audioInput brings along with any input options of its own. The generated picture
    // never ends by itself; -shortest ends the file with the audio.
    return QStringList{"-v",  "error", "-nostdin", "-y", "-f", "s16le", "-ar", QString::number(Rate),
                       "-ac", "1"} +
           audioInput +
           QStringList{"-f",        "lavfi",    "-i",      picture, "-shortest", "-c:v", "libx264", "-preset",
                       "ultrafast", "-pix_fmt", "yuv420p", "-c:a",  "aac",       "-ar",  "48000",   "-ac",
                       "2",         "-b:a",     "128k",    "-f",    "mp4",       output};
}

}  // namespace

const char* SpokenTrackName(SpokenTrack track)
{
    // These names become part of the corpus file names and of the test names, so they must be
    // distinct and made of plain letters.
    switch (track) {
    case SpokenTrack::Clean:
        return "clean";
    case SpokenTrack::Noisy:
        return "noisy";
    case SpokenTrack::Hiss:
        return "hiss";
    case SpokenTrack::Music:
        return "music";
    }
    return "";
}

QString SpokenVideoPath(SpokenTrack track)
{
    const QString audio = mixPath(track);
    return MadeOnce(
        QStringLiteral("spoken-%1.mp4").arg(SpokenTrackName(track)), [&](const QString& temporary) {
            RunTool(QStringLiteral("ffmpeg"),
                    muxArguments({"-i", audio}, QStringLiteral("testsrc=size=320x240:rate=25"), temporary));
        });
}

QString SpokenLateVideoPath()
{
    const QString audio = mixPath(SpokenTrack::Clean);
    return MadeOnce(QStringLiteral("spoken-late.mp4"), [&](const QString& temporary) {
        // -itsoffset applies to the input that follows it, so it stands before -i. Dividing by
        // 1000.0 keeps the fraction: 1500 ms gives 1.5 s, not 1.
        RunTool(QStringLiteral("ffmpeg"),
                muxArguments({"-itsoffset", QString::number(SpokenLateMs / 1000.0), "-i", audio},
                             QStringLiteral("testsrc=size=320x240:rate=25"), temporary));
    });
}

QString SpokenLongVideoPath(int minutes)
{
    const QString audio = mixPath(SpokenTrack::Noisy);
    const QString seconds = QString::number(minutes * 60);
    return MadeOnce(QStringLiteral("spoken-%1min.mp4").arg(minutes), [&](const QString& temporary) {
        // The mix is looped without end, and -t, placed before -i, limits how much of it is read:
        // 2 minutes give 120 s. That end of the audio also ends the picture.
        RunTool(QStringLiteral("ffmpeg"),
                muxArguments({"-stream_loop", "-1", "-t", seconds, "-i", audio},
                             QStringLiteral("color=c=gray:size=160x120:rate=1"), temporary));
    });
}

const std::vector<SpeechSegment>& SpokenTruth()
{
    static const std::vector<SpeechSegment> truth = [] {
        const std::vector<int16_t>& samples = voice();
        std::vector<double> frameDb;
        // A last piece shorter than a frame is left out.
        for (size_t first = 0; first + FrameSamples <= samples.size(); first += FrameSamples) {
            double sum = 0;
            for (size_t i = first; i < first + FrameSamples; ++i)
                sum += double(samples[i]) * samples[i];
            // The small addend keeps the logarithm finite: a frame of zeros gives -30 dB instead
            // of minus infinity.
            frameDb.push_back(10 * std::log10(sum / FrameSamples + 1e-3));
        }
        // Relative to the loudest frame, so the truth does not depend on the voice's level: a peak
        // of 78 dB puts the threshold at 28 dB.
        const double threshold = *std::max_element(frameDb.begin(), frameDb.end()) - TruthRangeDb;
        std::vector<SpeechSegment> found;
        for (int i = 0; i < int(frameDb.size()); ++i) {
            if (frameDb[size_t(i)] <= threshold)
                continue;
            // Extends the last stretch over a short gap. After a stretch ending at 1100 ms, a loud
            // frame at 1350 ms is joined to it (gap 250), while one at 1360 ms starts a new
            // stretch. Adjacent frames have a gap of 0.
            if (!found.empty() && i * 10 - found.back().endMs <= TruthBridgeFrames * 10)
                found.back().endMs = (i + 1) * 10;
            else
                found.push_back({i * 10, (i + 1) * 10});
        }
        return found;
    }();
    return truth;
}

const std::vector<int>& SpokenSilencesMs()
{
    return Silences;
}

std::vector<int> BoundaryErrorsMs(const std::vector<SpeechSegment>& found)
{
    const std::vector<SpeechSegment>& truth = SpokenTruth();
    std::vector<int> errors;
    // With unequal counts the pairs by index would compare different phrases, so no errors are
    // given.
    if (found.size() != truth.size())
        return errors;
    for (size_t i = 0; i < truth.size(); ++i) {
        // Start and end errors share one list, as sizes without direction: early and late count
        // alike.
        errors.push_back(std::abs(found[i].startMs - truth[i].startMs));
        errors.push_back(std::abs(found[i].endMs - truth[i].endMs));
    }
    return errors;
}

double Quantile(std::vector<int> values, double share)
{
    // Sorts its own copy, so the caller's order is kept. values must not be empty, since size() -
    // 1 would wrap around.
    std::sort(values.begin(), values.end());
    // For {10, 20, 30, 40} and share 0.5 the position is 1.5, halfway between 20 and 30, which
    // gives 25. At share 1 the upper neighbour is held at the last element.
    const double at = share * double(values.size() - 1);
    const auto below = size_t(std::floor(at));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (at - double(below)) * (values[above] - values[below]);
}
