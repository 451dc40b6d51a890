#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <chrono>
#include <clocale>
#include <memory>

#include "app/Unit1.h"
#include "capture/CaptureState.h"
#include "style/StylePrefix.h"
#include "style/StyleStore.h"
#include "subtitles/Reopen.h"
#include "subtitles/SubtitleDocument.h"
#include "subtitles/SubtitleFiles.h"
#include "support/FakePlayer.h"

#include "BenchDocuments.h"
#include "QtBenchmarkMain.h"

namespace {

using Clock = std::chrono::steady_clock;

// A formatted file of this many default-style cues, as the capture cycle writes them.
QString formattedFile(int cues)
{
    return BenchFormattedCues(cues).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// The main window with a fake player, its timer stopped, and a video film.mp4 whose
// subtitle file film.srt lies beside it.
struct Window {
    explicit Window(const QString& formatted)
    {
        form.show();
        form.Timer1->stop();
        SaveSubtitleText(dir.filePath(QStringLiteral("film.srt")), SplitDocumentLines(formatted));
        SetVideoNames(form.app().names(), dir.filePath(QStringLiteral("film.mp4")));
        form.app().names().SubtitlePath = FormattedSubtitlePath(form.app().names());
    }

    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, nullptr, store};
};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One keystroke in a cue text of a continued file, from the key to the work the key queued done
// (the preview following the document, both files handed to the save worker). The saves land
// outside the timing, before the next key. Typing and deleting alternate, so every key changes
// the line.
void BM_KeystrokeInCueText(benchmark::State& bench)
{
    const int cues = static_cast<int>(bench.range(0));
    Window w(formattedFile(cues));
    w.form.app().reopen().continueFile();
    CueListWidget* list = w.form.UserRichEdit;
    const int line = 4 * (cues / 2) + 2;
    QTextCursor caret(list->document()->findBlockByNumber(line));
    caret.movePosition(QTextCursor::EndOfBlock);
    list->setTextCursor(caret);
    QApplication::processEvents();

    bool typing = true;
    for (auto _ : bench) {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(list, typing ? Qt::Key_X : Qt::Key_Backspace);
        QApplication::processEvents();
        bench.SetIterationTime(secondsSince(start));
        w.form.app().documents().waitForSaves();
        typing = !typing;
    }
    const QString typed = w.form.app().documents().plain().lines()[line];
    const bool saved = QFile(PlainSubtitlePath(w.form.app().names())).size() > 0;
    if (!saved || w.form.app().documents().formatted().lines()[line] != FullDefaultPrefix + typed + BoldClose)
        bench.SkipWithError("the keystrokes did not reach both files");
    bench.SetLabel(QStringLiteral("%1 cues").arg(cues).toStdString());
}
BENCHMARK(BM_KeystrokeInCueText)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(41)
    ->ReportAggregatesOnly(true);

// Continuing a file: load, strip the markup, count the cues, show the list.
void BM_ContinueFile(benchmark::State& bench)
{
    const int cues = static_cast<int>(bench.range(0));
    const QString formatted = formattedFile(cues);
    for (auto _ : bench) {
        Window w(formatted);
        QApplication::processEvents();
        const Clock::time_point start = Clock::now();
        w.form.app().reopen().continueFile();
        QApplication::processEvents();  // the list painted
        bench.SetIterationTime(secondsSince(start));
        if (w.form.app().marks().CueCount != cues)
            bench.SkipWithError("the file was not continued");
    }
    bench.SetLabel(QStringLiteral("%1 cues").arg(cues).toStdString());
}
BENCHMARK(BM_ContinueFile)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    return RunQtBenchmarks(argc, argv);
}
