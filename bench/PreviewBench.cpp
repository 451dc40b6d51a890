// The style preview: reading the formatted document's cues, following a commit, and with the
// real player, from a commit (or a keystroke) until the cue is drawn over the video.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <memory>
#include <stdexcept>
#include <vector>

#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/AssScript.h"
#include "style/StylePrefix.h"
#include "subtitles/CueBlock.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"
#include "subtitles/SubtitlePreview.h"
#include "support/FakePlayer.h"
#include "support/TestVideo.h"

#include "BenchDocuments.h"
#include "QtBenchmarkMain.h"

namespace {

using Clock = std::chrono::steady_clock;

// A formatted document of this many default-style cues, 3 s apart from 10 s on.
QStringList fillerDocument(int cues)
{
    return BenchFormattedCues(cues, 10000);
}

// Indexing every cue of a loaded document, as the cue model does once for the preview, the strip and the
// editor when a file is continued.
void BM_ReadDocumentCues(benchmark::State& bench)
{
    const QString text = fillerDocument(static_cast<int>(bench.range(0))).join(QStringLiteral("\r\n"));
    CueModel model;
    for (auto _ : bench) {
        bench.PauseTiming();
        model.plain().replaceText(text);
        bench.ResumeTiming();
        model.follow();
    }
    bench.SetLabel(QStringLiteral("%1 cues").arg(bench.range(0)).toStdString());
}
BENCHMARK(BM_ReadDocumentCues)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The preview's share of a commit: following one appended cue block, with this many cues before it.
void BM_PreviewFollowsACommit(benchmark::State& bench)
{
    SubtitleNames names;  // no subtitle path: nothing is written
    DocumentPair docs{names, [](const QString& message) { throw std::runtime_error(message.toStdString()); }};
    FakePlayer player;
    SubtitlePreview preview{player, docs};
    const int cues = static_cast<int>(bench.range(0));
    const QString filler = fillerDocument(cues).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    docs.formatted().replaceText(filler);
    docs.plain().replaceText(filler);
    preview.documentChanged();
    StylePair pair;
    pair.setDefault();
    int number = cues;
    for (auto _ : bench) {
        bench.PauseTiming();
        ++number;
        // The new cue follows the others, and the player stands in it, as in the looped stretch.
        const qint64 start = 10000 + 3000LL * (number - 1);
        player.position = (start + 1000) / 1000.0;
        docs.AppendCueBlock(number, BenchTimeCode(start), BenchTimeCode(start + 2500), QStringLiteral("new"),
                            pair, false);
        bench.ResumeTiming();
        preview.documentChanged();
    }
    bench.SetLabel(QStringLiteral("%1 cues before").arg(cues).toStdString());
}
BENCHMARK(BM_PreviewFollowsACommit)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(2000)  // so the document stays near its size
    ->Unit(benchmark::kMicrosecond);

// The window's video panel with the real player, paused inside the cue that is committed,
// on a black clip: any red in the drawn frame is the cue.
struct Stage {
    Stage()
    {
        window.resize(400, 340);
        player.setPositionRect(QRect(0, 0, 353, 308));
        window.show();
        SetVideoNames(names, dir.filePath(QStringLiteral("film.mp4")));
        names.SubtitlePath = FormattedSubtitlePath(names);
        player.setUrl(TestVideoPath(TestVideo::BlackClip));
        player.stop();
        waitFor([&] { return player.playState() == MpvPlayer::Stopped; });
        player.setCurrentPosition(5.0);
        red = StylePair{QStringLiteral("<font color=#FF0000>"),
                        QStringLiteral("{\\fnDejaVu Sans\\fs30\\pos(190,270)\\}"),
                        {}};
    }

    template <typename Condition>
    static void waitFor(Condition condition)
    {
        const QDeadlineTimer deadline(20000);
        while (!condition()) {
            if (deadline.hasExpired())
                throw std::runtime_error("the player did not get there in 20 s");
            QCoreApplication::processEvents();
        }
    }

    bool showsRed()
    {
        const QImage frame = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < frame.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
            for (int x = 0; x < frame.width(); ++x)
                count += qRed(row[x]) > 200 && qGreen(row[x]) < 60 && qBlue(row[x]) < 60;
        }
        return count >= 30;
    }

    // The document holds `cues` other cues and the preview follows it; nothing red is drawn.
    void reset(int cues)
    {
        preview.typingEnded();
        {
            const DocumentPair::LoadingGuard loading(docs);  // filled without a save per cue
            const QString filler = fillerDocument(cues).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            docs.formatted().replaceText(filler);
            docs.plain().replaceText(filler);
        }
        preview.documentChanged();
        waitFor([&] { return !showsRed(); });
        // Let mpv finish drawing that, as it has long done by the time the user commits.
        const QDeadlineTimer settle(300);
        while (!settle.hasExpired())
            QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    MpvPlayer player{MpvPlayerOptions{.video = true, .audio = false}};
    QWidget window;
    MpvVideoWidget widget{player, &window};
    SubtitleNames names;
    DocumentPair docs{names, [](const QString& message) { throw std::runtime_error(message.toStdString()); }};
    SubtitlePreview preview{player, docs};
    StylePair red;
};

// Made on first use and gone before the application object goes.
std::unique_ptr<Stage> theStage;

Stage& stage()
{
    if (!theStage)
        theStage = std::make_unique<Stage>();
    return *theStage;
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The commit's document work (both blocks appended, both files saved) and the preview's
// rebuild, until the new cue shows in the drawn frame.
void BM_CommitToVisible(benchmark::State& bench)
{
    Stage& s = stage();
    const int cues = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        s.reset(cues);
        const Clock::time_point start = Clock::now();
        s.docs.AppendCueBlock(cues + 1, QStringLiteral("00:00:04,500"), QStringLiteral("00:00:05,500"),
                              QStringLiteral("TEXT"), s.red, true);
        s.docs.SaveFormattedFile();
        s.preview.documentChanged();
        Stage::waitFor([&] { return s.showsRed(); });
        bench.SetIterationTime(secondsSince(start));
        s.docs.waitForSaves();  // landed before the next commit, as between a user's commits
    }
    bench.SetLabel(QStringLiteral("%1 cues before").arg(cues).toStdString());
}
BENCHMARK(BM_CommitToVisible)
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

// One keystroke of the cue being typed, until it shows over the looped stretch.
void BM_KeystrokeToVisible(benchmark::State& bench)
{
    Stage& s = stage();
    const int cues = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        s.reset(cues);
        const Clock::time_point start = Clock::now();
        s.preview.typing(QStringLiteral("00:00:04,500"), QStringLiteral("00:00:05,500"),
                         FormattedCueLine(s.red, QStringLiteral("T"), true));
        Stage::waitFor([&] { return s.showsRed(); });
        bench.SetIterationTime(secondsSince(start));
    }
    bench.SetLabel(QStringLiteral("%1 cues in the document").arg(cues).toStdString());
}
BENCHMARK(BM_KeystrokeToVisible)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv, [] {
        if (theStage)
            theStage->player.release();
        theStage.reset();
    });
}
