// How far past a cue's end the preview loop lets the real player run before it jumps
// back, over 50 loops: the remembered next start minus the end mark.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

#include "capture/CaptureCycle.h"
#include "capture/CaptureState.h"
#include "player/MpvPlayer.h"
#include "style/StylePrefix.h"
#include "subtitles/SubtitleDocuments.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_loop VIDEO\n");
        return 2;
    }
    MpvPlayer player(MpvPlayer::Headless);
    CaptureState state;
    SubtitleDocuments docs(state, [](const QString&) {});
    StylePair pair;
    pair.setDefault();
    QLineEdit edit1, edit2, input;
    QLabel label1, label2;
    QPushButton start, end;
    CaptureCycle cycle(player, state, docs, CaptureControls{&edit1, &edit2, &input, &label1, &label2, &start, &end},
                       [&]() -> const StylePair& { return pair; }, [](const QString&) {});

    player.setUrl(QString::fromLocal8Bit(argv[1]));
    player.stop();
    if (!QTest::qWaitFor([&] { return player.readPosition().text == QStringLiteral("00:00"); }, 10000))
        return 1;
    player.setCurrentPosition(4.0);
    player.play();
    if (!QTest::qWaitFor([&] { return player.currentPosition() > 4.05; }, 10000))
        return 1;

    // An end mark lands anywhere within a frame, as a key press does.
    state.CueStart = 4.0;
    state.CueEnd = 4.3 + QRandomGenerator::global()->bounded(0.04);
    std::vector<double> overshoot;
    long double lastNext = -1;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        cycle.Timer1Timer();
        if (state.NextCueStart != lastNext) {
            lastNext = state.NextCueStart;
            overshoot.push_back(static_cast<double>(state.NextCueStart - state.CueEnd) * 1000);
            state.CueEnd = 4.3 + QRandomGenerator::global()->bounded(0.04);
        }
    });
    timer.start(1);
    const bool done = QTest::qWaitFor([&] { return overshoot.size() >= 50; }, 120000);
    timer.stop();
    player.release();
    if (!done)
        return 1;
    std::sort(overshoot.begin(), overshoot.end());
    std::printf("{\"loops\": %zu, \"loop_overshoot_median_ms\": %.2f, \"loop_overshoot_max_ms\": %.2f}\n",
                overshoot.size(), overshoot[overshoot.size() / 2], overshoot.back());
    return 0;
}
