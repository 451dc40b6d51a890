// Saves on slow storage, a driver run with the slow-sync shim preloaded (each fsync and fdatasync takes
// CUEWRIGHT_SLOW_SYNC_MS): the main window with a fake player on the offscreen platform, typing in the cue
// list of a continued 100-cue file, and commits into a 10,000-cue document. Prints one line of JSON.

#include <dlfcn.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/Unit1.h"
#include "style/StyleStore.h"
#include "subtitles/Reopen.h"
#include "subtitles/SubtitleFiles.h"
#include "support/FakePlayer.h"

#include "BenchDocuments.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double maximum(const std::vector<double>& values)
{
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// From now until the file holds the text, read every millisecond.
double msUntilFileHolds(const QString& path, const QByteArray& text, Clock::time_point from)
{
    while (!readFile(path).contains(text)) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return msSince(from);
}

struct Typing {
    std::vector<double> oneSave;     // one key with nothing else on its way: until the plain file holds it
    std::vector<double> answers;     // each key of the bursts: the handler done and the list repainted
    std::vector<double> lastToFile;  // each burst's last key: until the plain file holds it
};

Typing typeInTheCueList()
{
    QTemporaryDir dir;
    FakePlayer player;
    StyleStore store{dir.filePath(QStringLiteral("config/Cuewright.conf"))};
    TForm1 form{player, nullptr, nullptr, store};
    form.show();
    form.Timer1->stop();
    constexpr int Cues = 100;
    SaveSubtitleText(dir.filePath(QStringLiteral("film.srt")), BenchFormattedCues(Cues));
    SetVideoNames(form.app().names(), dir.filePath(QStringLiteral("film.mp4")));
    form.app().names().SubtitlePath = FormattedSubtitlePath(form.app().names());
    form.app().reopen().continueFile();
    form.app().documents().waitForSaves();
    CueListWidget* list = form.UserRichEdit;
    const int line = 4 * (Cues / 2) + 2;
    QTextCursor caret(list->document()->findBlockByNumber(line));
    caret.movePosition(QTextCursor::EndOfBlock);
    list->setTextCursor(caret);
    QApplication::processEvents();
    const QString plain = PlainSubtitlePath(form.app().names());

    Typing typing;
    const auto key = [&](char c) {
        const Clock::time_point start = Clock::now();
        QTest::keyClick(list, c);
        QApplication::processEvents();
        return start;
    };
    for (int run = 0; run < 5; ++run) {
        const Clock::time_point start = key('a');
        typing.oneSave.push_back(
            msUntilFileHolds(plain, form.app().documents().plain().lines()[line].toUtf8() + "\r\n", start));
        form.app().documents().waitForSaves();
    }
    // Ten keys as fast as the window takes them, five times.
    for (int burst = 0; burst < 5; ++burst) {
        Clock::time_point last;
        for (char c = 'b'; c < 'l'; ++c) {
            last = key(c);
            typing.answers.push_back(msSince(last));
        }
        typing.lastToFile.push_back(
            msUntilFileHolds(plain, form.app().documents().plain().lines()[line].toUtf8() + "\r\n", last));
        form.app().documents().waitForSaves();
    }
    return typing;
}

// A commit into a 10,000-cue document as the capture cycle makes it, on the GUI thread: both blocks appended,
// each handed to the save worker, the formatted file asked for once more. Its saves land before the next.
std::vector<double> commitInto10000Cues()
{
    QTemporaryDir dir;
    SubtitleNames names;
    SetVideoNames(names, dir.filePath(QStringLiteral("film.mp4")));
    StylePair pair;
    pair.setDefault();
    DocumentPair docs(names, [](const QString&) {});
    const auto append = [&](int n) {
        docs.AppendCueBlock(n, BenchTimeCode(n * 3000LL), BenchTimeCode(n * 3000LL + 2500),
                            QStringLiteral(u"第%1句字幕 subtitle").arg(n), pair, false);
    };
    for (int n = 1; n <= 10000; ++n)
        append(n);
    names.SubtitlePath = FormattedSubtitlePath(names);
    docs.SaveFormattedFile();
    docs.SavePlainFile();
    docs.waitForSaves();
    std::vector<double> costs;
    for (int n = 10001; n <= 10011; ++n) {
        const Clock::time_point start = Clock::now();
        append(n);
        docs.SaveFormattedFile();
        costs.push_back(msSince(start));
        docs.waitForSaves();
    }
    return costs;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto* delay = static_cast<const long*>(dlsym(RTLD_DEFAULT, "cuewright_slow_sync_ms"));
    if (!delay) {
        std::fprintf(stderr, "run with the slow-sync shim in LD_PRELOAD\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const Typing typing = typeInTheCueList();
    const std::vector<double> commits = commitInto10000Cues();
    std::printf(
        "{\"slow_sync_ms\": %ld, \"slow_one_save_ms\": %.2f, \"slow_key_answer_median_ms\": %.3f, "
        "\"slow_key_answer_max_ms\": %.3f, \"slow_last_key_to_file_median_ms\": %.1f, "
        "\"slow_last_key_to_file_max_ms\": %.1f, \"slow_commit_10000_gui_median_ms\": %.3f, "
        "\"slow_commit_10000_gui_max_ms\": %.3f}\n",
        *delay, median(typing.oneSave), median(typing.answers), maximum(typing.answers),
        median(typing.lastToFile), maximum(typing.lastToFile), median(commits), maximum(commits));
    return 0;
}
