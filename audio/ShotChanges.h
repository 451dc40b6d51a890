#pragma once

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "audio/ShotAnalysis.h"

// Each frame scaled down to this many grey pixels before it is compared.
inline constexpr int ShotThumbWidth = 64;
inline constexpr int ShotThumbHeight = 36;
using ShotThumb = std::array<std::uint8_t, ShotThumbWidth * ShotThumbHeight>;

// Tells hard cuts from the scaled-down frames, one at a time in order. A cut is a frame that differs
// from the one before by much more than the frames around it differ from theirs, and whose shot stays:
// a cross-fade changes a little each frame, a fast pan much each frame, and a flash frame is followed by
// the picture from before it, so none of them is a cut. A frame is judged once LookAhead frames after it
// are in.
class ShotDetector {
public:
    static constexpr int LookAhead = 3;

    // The frame's start in ms of media time; returns a cut it now knows of (the start of its first frame).
    std::optional<long long> add(long long ms, const ShotThumb& thumb);

private:
    struct Frame {
        long long ms;
        ShotThumb thumb;
        double change;  // the mean difference to the frame before, 0 to 255
    };
    std::deque<Frame> m_frames;   // the frame before the one judged, it, and the look-ahead
    std::deque<double> m_before;  // the changes of the few frames before the one judged
};

// Where the shot changes of this video are kept: a file in cacheDir named for its path, size and
// modification time.
QString ShotCachePath(const QString& cacheDir, const QString& videoPath);
struct CachedShots {
    double frameRate = 0;
    std::vector<long long> shots;
};
std::optional<CachedShots> ReadShotCache(const QString& path);
// Throws nothing: a cache that cannot be written is only slower next time.
void WriteShotCache(const QString& path, const CachedShots& shots);

// The shot changes of a video's first video track, read by a thread of its own (idle-scheduled in the
// background, decoding on it alone) from the moment it is made, or taken from the cache.
class ShotReader final : public ShotAnalysis {
public:
    ShotReader(const QString& videoPath, const QString& cacheDir, ShotReading reading);
    ~ShotReader() override;
    ShotReader(const ShotReader&) = delete;
    ShotReader& operator=(const ShotReader&) = delete;

    bool running() const override { return m_running; }
    ShotState state() const override;
    double frameRate() const override { return m_frameRate; }
    int doneMs() const override { return m_doneMs; }
    int durationMs() const override { return m_durationMs; }
    int shotCount() const override { return m_shotCount; }
    std::vector<long long> shotChanges(long long fromMs = 0, long long toMs = LLONG_MAX) const override;

private:
    ShotState read(const std::stop_token& stop);
    void found(long long ms);

    const QString m_path;
    const QString m_cachePath;
    mutable std::mutex m_mutex;
    std::vector<long long> m_shots;
    ShotState m_state = ShotState::Reading;
    std::atomic<double> m_frameRate = 0;
    std::atomic<int> m_shotCount = 0;
    std::atomic<int> m_doneMs = 0;
    std::atomic<int> m_durationMs = 0;
    std::atomic<bool> m_running = true;
    std::jthread m_thread;  // last, so it starts once everything it touches exists
};
