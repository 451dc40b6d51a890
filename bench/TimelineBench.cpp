// The timeline strip's own cost: one paint as playback moves it on by a column, at 100, 1,000 and
// 10,000 cues, the check it makes once a frame when nothing moved, the first paint after a whole cue list
// was loaded (its index read afresh) and after a keystroke in a cue's text, and the paint with the sound's
// envelope (ten minutes of speech) drawn behind the cues. While playing it paints at most once a frame.
#include <benchmark/benchmark.h>

#include <QImage>
#include <thread>

#include "app/TimelineStrip.h"
#include "audio/AudioEnvelope.h"
#include "audio/SpeechCorpus.h"
#include "capture/CaptureState.h"
#include "subtitles/CueBlock.h"
#include "subtitles/CueModel.h"
#include "support/FakePlayer.h"

#include "BenchDocuments.h"
#include "QtBenchmarkMain.h"

namespace {

// Cues 2.5 s long, 3 s apart, as the plain cue list holds them.
QString plainCues(int cues)
{
    QStringList lines;
    for (int i = 0; i < cues; ++i)
        lines += PlainCueBlock(i + 1, BenchTimeCode(3000 + i * 3000LL), BenchTimeCode(5500 + i * 3000LL),
                               QStringLiteral(u"第%1句字幕").arg(i + 1));
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

struct Strip {
    explicit Strip(int cues)
    {
        model.plain().replaceText(plainCues(cues));
        model.follow();
        strip.resize(355, 26);
        marks.CueStart = 1.5;
        // Halfway through the list, where the most cues stand around the position.
        player.position = cues * 1.5;
    }

    void paint() { strip.render(&image); }

    FakePlayer player;
    CueMarks marks;
    CueModel model;
    TimelineStrip strip{player, marks, model, nullptr};
    QImage image{355, 26, QImage::Format_RGB32};
};

// Paints as playback moves the strip on a column at a time, over a stretch of 100 s within the list, so
// that every paint has cues to draw.
void paintColumnByColumn(benchmark::State& bench, Strip& s)
{
    const double first = s.player.position;
    s.paint();
    for (auto _ : bench) {
        s.player.position += 1.0 / 17.75;
        if (s.player.position > first + 100)
            s.player.position = first;
        s.paint();
    }
}

void BM_PaintOneColumnOn(benchmark::State& bench)
{
    Strip s(int(bench.range(0)));
    paintColumnByColumn(bench, s);
}
BENCHMARK(BM_PaintOneColumnOn)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PaintOneColumnOnWithEnvelope(benchmark::State& bench)
{
    AudioEnvelope envelope(SpokenLongVideoPath(10));
    while (envelope.running())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Strip s(200);  // 600 s of cues, as long as the envelope
    s.strip.setAudio([&envelope] { return &envelope; });
    paintColumnByColumn(bench, s);
}
BENCHMARK(BM_PaintOneColumnOnWithEnvelope)->Unit(benchmark::kMicrosecond);

void BM_FollowWithNothingMoved(benchmark::State& bench)
{
    Strip s(10000);
    s.paint();
    for (auto _ : bench)
        s.strip.follow();
}
BENCHMARK(BM_FollowWithNothingMoved)->Unit(benchmark::kNanosecond);

void BM_FirstPaintAfterLoad(benchmark::State& bench)
{
    Strip s(int(bench.range(0)));
    const QString text = plainCues(int(bench.range(0)));
    for (auto _ : bench) {
        bench.PauseTiming();
        s.model.plain().clear();
        s.model.plain().replaceText(text);
        bench.ResumeTiming();
        s.model.follow();  // the cue model indexes the load once, for every view of it
        s.paint();
    }
}
BENCHMARK(BM_FirstPaintAfterLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A keystroke in a cue's text while the list is edited: the line changes in place.
void BM_PaintAfterACueTextChanged(benchmark::State& bench)
{
    const int cues = int(bench.range(0));
    Strip s(cues);
    s.paint();
    const qsizetype textLine = qsizetype(cues / 2) * 4 + 2;
    const QString text = s.model.plain().lines()[textLine];
    bool typed = false;
    for (auto _ : bench) {
        bench.PauseTiming();
        s.model.plain().setLine(textLine, typed ? text : text + u'x');
        typed = !typed;
        bench.ResumeTiming();
        s.model.follow();
        s.paint();
    }
}
BENCHMARK(BM_PaintAfterACueTextChanged)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
