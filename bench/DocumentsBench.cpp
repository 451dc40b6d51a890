#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "capture/CaptureSession.h"
#include "capture/TimeCode.h"
#include "style/CurrentStyle.h"
#include "style/StylePrefix.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/SubtitleDocument.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

#include "BenchDocuments.h"

namespace {

using Clock = std::chrono::steady_clock;

// Both documents of a video in a temporary folder, holding this many cues already.
struct Session {
    explicit Session(int cues)
    {
        SetVideoNames(names, dir.filePath(QStringLiteral("film.mp4")));
        pair.setDefault();
        // Built before the path is set, so no cue is saved on its own; the first timed save writes them all.
        for (int i = 1; i <= cues; ++i)
            append(i, QStringLiteral(u"第%1句字幕 subtitle").arg(i));
        names.SubtitlePath = FormattedSubtitlePath(names);
    }
    void append(int number, const QString& text)
    {
        docs.AppendCueBlock(number, BenchTimeCode(number * 3000LL), BenchTimeCode(number * 3000LL + 2500),
                            text, pair, false);
    }

    // As the capture cycle commits: one step of the undo history.
    void commit(int number, const QString& text)
    {
        const EditHistory::Step step(history, EditHistory::Kind::Commit);
        append(number, text);
        docs.SaveFormattedFile();
    }

    QTemporaryDir dir;
    SubtitleNames names;
    StylePair pair;
    DocumentPair docs{names, [](const QString&) {}};
    CaptureSession capture;
    CurrentStyle style;
    EditHistory history{docs, capture, style};
};

// One commit's document work on the GUI thread: both blocks appended, each handed to the save worker
// on its change, and the formatted file asked for once more at the end, as the capture cycle does, the
// commit kept for an undo.
// With `saved`, until both files are on disk; otherwise the saves land outside the timing, before
// the next commit, as they do between a user's commits.
void commitCue(benchmark::State& bench, bool saved)
{
    const int cues = static_cast<int>(bench.range(0));
    Session session(cues);
    int number = cues;
    for (auto _ : bench) {
        const Clock::time_point start = Clock::now();
        session.commit(++number, QStringLiteral(u"新的一句 new cue"));
        if (saved)
            session.docs.waitForSaves();
        bench.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        session.docs.waitForSaves();
    }
    bench.SetLabel(QStringLiteral("%1 cues").arg(cues).toStdString());
}

void BM_CommitCue(benchmark::State& bench)
{
    commitCue(bench, false);
}
BENCHMARK(BM_CommitCue)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)  // each commit grows the document: a bounded run keeps its size near the argument
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CommitCueSaved(benchmark::State& bench)
{
    commitCue(bench, true);
}
BENCHMARK(BM_CommitCueSaved)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)  // each commit grows the document: a bounded run keeps its size near the argument
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Ctrl+Z on the last commit, then Ctrl+Shift+Z, per key: the GUI thread's part of each (the blocks taken from
// both documents or put back, the index following, the files handed to the save worker), the saves of
// one landing before the next key, as between a user's keys.
void BM_UndoRedoCommit(benchmark::State& bench)
{
    const int cues = static_cast<int>(bench.range(0));
    Session session(cues);
    session.commit(cues + 1, QStringLiteral(u"新的一句 new cue"));
    session.docs.waitForSaves();
    for (auto _ : bench) {
        std::chrono::duration<double> taken{};
        for (const bool undo : {true, false}) {
            const Clock::time_point start = Clock::now();
            undo ? session.history.undo() : session.history.redo();
            taken += Clock::now() - start;
            session.docs.waitForSaves();
        }
        bench.SetIterationTime(taken.count() / 2);
    }
    bench.SetLabel(QStringLiteral("%1 cues").arg(cues).toStdString());
}
BENCHMARK(BM_UndoRedoCommit)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Reading a formatted file of 10,000 cues into a document, as continuing a file does. When
// CUEWRIGHT_BENCH_SRT names a path, the file is also left there for readers elsewhere to time.
void BM_ReadSubtitleFile(benchmark::State& bench)
{
    Session session(10000);
    session.docs.SaveFormattedFile();
    session.docs.waitForSaves();
    const QString path = session.names.SubtitlePath;
    if (const QString copy = qEnvironmentVariable("CUEWRIGHT_BENCH_SRT"); !copy.isEmpty()) {
        QFile::remove(copy);
        QFile::copy(path, copy);
    }
    SubtitleDocument loaded;
    for (auto _ : bench) {
        loaded.replaceText(LoadSubtitleText(path).text);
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
