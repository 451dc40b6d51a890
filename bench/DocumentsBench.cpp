#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocuments.h"
#include "subtitles/SubtitleDocument.h"
#include "subtitles/SubtitleFiles.h"

namespace {

QString codeAt(int ms)
{
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QChar(u'0'))
        .arg(ms / 60000 % 60, 2, 10, QChar(u'0'))
        .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
        .arg(ms % 1000, 3, 10, QChar(u'0'));
}

// One commit's document work: both blocks appended, each saved on its change, and the
// formatted file saved once more at the end, as the capture cycle does.
void BM_CommitCue(benchmark::State& bench)
{
    QTemporaryDir dir;
    CaptureState state;
    SetVideoNames(state, dir.filePath(QStringLiteral("film.mp4")));
    state.SubtitlePath = FormattedSubtitlePath(state);
    StylePair pair;
    pair.setDefault();
    SubtitleDocuments docs(state, [](const QString&) {});

    state.LoadingExisting = true;  // build the starting document without saving each cue
    const int cues = static_cast<int>(bench.range(0));
    for (int i = 1; i <= cues; ++i)
        docs.AppendCueBlock(i, codeAt(i * 3000), codeAt(i * 3000 + 2500), QStringLiteral(u"第%1句字幕 subtitle").arg(i),
                            pair, false);
    state.LoadingExisting = false;

    int number = cues;
    for (auto _ : bench) {
        ++number;
        docs.AppendCueBlock(number, codeAt(number * 3000), codeAt(number * 3000 + 2500),
                            QStringLiteral(u"新的一句 new cue"), pair, false);
        docs.SaveFormattedFile();
    }
    bench.SetLabel(QStringLiteral("%1 cues").arg(cues).toStdString());
}
BENCHMARK(BM_CommitCue)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reading a formatted file of 10,000 cues into a document, as continuing a file does. When
// CUEWRIGHT_BENCH_SRT names a path, the file is also left there for readers elsewhere to time.
void BM_ReadSubtitleFile(benchmark::State& bench)
{
    QTemporaryDir dir;
    CaptureState state;
    SetVideoNames(state, dir.filePath(QStringLiteral("film.mp4")));
    state.SubtitlePath = FormattedSubtitlePath(state);
    StylePair pair;
    pair.setDefault();
    SubtitleDocuments docs(state, [](const QString&) {});
    state.LoadingExisting = true;
    for (int i = 1; i <= 10000; ++i)
        docs.AppendCueBlock(i, codeAt(i * 3000), codeAt(i * 3000 + 2500), QStringLiteral(u"第%1句字幕 subtitle").arg(i),
                            pair, false);
    state.LoadingExisting = false;
    docs.SaveFormattedFile();
    if (const QString copy = qEnvironmentVariable("CUEWRIGHT_BENCH_SRT"); !copy.isEmpty()) {
        QFile::remove(copy);
        QFile::copy(state.SubtitlePath, copy);
    }
    SubtitleDocument loaded;
    for (auto _ : bench) {
        loaded.replaceText(LoadSubtitleText(state.SubtitlePath));
        benchmark::DoNotOptimize(loaded.lineCount());
    }
}
BENCHMARK(BM_ReadSubtitleFile)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TimeCodeToSeconds(benchmark::State& bench)
{
    const QString code = QStringLiteral("01:02:03,456");
    for (auto _ : bench)
        benchmark::DoNotOptimize(TimeCodeToSeconds(code));
}
BENCHMARK(BM_TimeCodeToSeconds);

}  // namespace

BENCHMARK_MAIN();
