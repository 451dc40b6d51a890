#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <memory>
#include <stdexcept>
#include <vector>

#include "player/MpvPlayer.h"
#include "support/TestVideo.h"

namespace {

// Runs the player's event drains until the condition holds, as the GUI thread would.
template <typename Condition>
void waitFor(Condition condition)
{
    const QDeadlineTimer deadline(20000);
    while (!condition()) {
        if (deadline.hasExpired())
            throw std::runtime_error("the player did not get there in 20 s");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// One headless player, playing the 30 s test clip, shared by the benchmarks.
MpvPlayer& playingPlayer()
{
    static int argc = 1;
    static char name[] = "bench_player";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // mpv refuses to start under locales whose decimal separator is not a full stop.
    std::setlocale(LC_NUMERIC, "C");
    static std::unique_ptr<MpvPlayer> player;
    if (!player) {
        player = std::make_unique<MpvPlayer>(MpvPlayer::Headless);
        player->setUrl(TestVideoPath(TestVideo::Clip));
        player->stop();
        waitFor([] { return player->playState() == MpvPlayer::Stopped; });
        player->play();
        waitFor([] { return player->currentPosition() > 0.5; });
    }
    return *player;
}

// What the timer tick reads, and reads again before every input: these must stay far below a millisecond.
void BM_ReadPosition(benchmark::State& bench)
{
    MpvPlayer& player = playingPlayer();
    for (auto _ : bench)
        benchmark::DoNotOptimize(player.currentPosition());
}
BENCHMARK(BM_ReadPosition);

void BM_ReadPositionString(benchmark::State& bench)
{
    MpvPlayer& player = playingPlayer();
    for (auto _ : bench)
        benchmark::DoNotOptimize(player.readPosition().text);
}
BENCHMARK(BM_ReadPositionString);

// From the seek call until the position moves past the target: mpv playing from it again.
// The target lies in the same 2 s keyframe interval (10-12 s) as the position before it.
void BM_SeekBackInKeyframeInterval(benchmark::State& bench)
{
    using Clock = std::chrono::steady_clock;
    constexpr double target = 10.2;
    MpvPlayer& player = playingPlayer();
    player.setCurrentPosition(target);
    std::vector<double> samples;
    for (auto _ : bench) {
        waitFor([&] { return player.currentPosition() > target + 0.4; });
        const Clock::time_point start = Clock::now();
        player.setCurrentPosition(target);
        waitFor([&] { return player.currentPosition() != target; });
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        bench.SetIterationTime(elapsed.count());
        samples.push_back(elapsed.count() * 1000);
    }
    std::sort(samples.begin(), samples.end());
    bench.counters["median_ms"] = samples[samples.size() / 2];
    bench.counters["max_ms"] = samples.back();
}
BENCHMARK(BM_SeekBackInKeyframeInterval)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
