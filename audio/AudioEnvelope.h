#pragma once

#include <QString>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "audio/AudioAnalysis.h"

// The envelope of a video's first audio track, mono, one frame per 10 ms of media time, read by a
// thread of its own from the moment it is made. Every call returns at once: the reading thread
// appends a packet's frames at a time under a lock that readers hold only to copy. A std::jthread
// rather than a QThread: the reader needs no event loop, is polled by whoever draws it, and stops
// and is joined by the destructor (within one packet's decoding), so dropping it is all it takes.
class AudioEnvelope final : public AudioAnalysis {
public:
    explicit AudioEnvelope(const QString& videoPath);
    ~AudioEnvelope() override;
    AudioEnvelope(const AudioEnvelope&) = delete;
    AudioEnvelope& operator=(const AudioEnvelope&) = delete;

    // Asks the thread to stop; it ends after the packet in hand, leaving the frames read so far.
    void cancel();
    bool running() const override { return m_running; }
    EnvelopeState state() const override;
    QString reason() const override;
    int durationMs() const override { return m_durationMs; }
    int framesDone() const override { return m_framesDone; }
    std::vector<EnvelopeFrame> frames(int first = 0, int count = INT_MAX) const override;

    // The speech of the frames read so far that overlaps fromMs..toMs, judged with SpeechContextMs
    // either side. Cheap for the seconds a window shows; a whole hour takes tens of milliseconds.
    std::vector<SpeechSegment> speech(int fromMs = 0, int toMs = INT_MAX / 2) const override;
    std::optional<int> speechStartNear(int ms) const override;
    std::optional<int> speechEndNear(int ms) const override;

private:
    struct Outcome {
        EnvelopeState state;
        QString reason;
    };
    Outcome read(const std::stop_token& stop);
    void finish(EnvelopeState state, const QString& reason);
    void append(const std::vector<EnvelopeFrame>& frames);
    std::optional<int> boundaryNear(int ms, int SpeechSegment::*boundary) const;

    const QString m_path;
    mutable std::mutex m_mutex;
    std::vector<EnvelopeFrame> m_frames;
    EnvelopeState m_state = EnvelopeState::Reading;
    QString m_reason;
    std::atomic<int> m_durationMs = 0;
    std::atomic<int> m_framesDone = 0;
    std::atomic<bool> m_running = true;
    std::jthread m_thread;  // last, so it starts once everything it touches exists
};
