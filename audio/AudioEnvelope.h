#pragma once

#include <QString>
#include <atomic>
#include <climits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "audio/BandLevels.h"
#include "audio/SpeechBoundaries.h"

enum class EnvelopeState {
    Reading,     // the thread is still reading; frames() grows
    Complete,    // the whole track is in
    NoAudio,     // the file has no audio track
    Unreadable,  // the file or its audio track cannot be read or decoded
    Cancelled,   // cancel() or the destructor stopped it
};

// The envelope of a video's first audio track, mono, one frame per 10 ms of media time, read by a
// thread of its own from the moment it is made. Every call returns at once: the reading thread
// appends a packet's frames at a time under a lock that readers hold only to copy. A std::jthread
// rather than a QThread: the reader needs no event loop, is polled by whoever draws it, and stops
// and is joined by the destructor (within one packet's decoding), so dropping it is all it takes.
class AudioEnvelope {
public:
    explicit AudioEnvelope(const QString& videoPath);
    ~AudioEnvelope();
    AudioEnvelope(const AudioEnvelope&) = delete;
    AudioEnvelope& operator=(const AudioEnvelope&) = delete;

    // Asks the thread to stop; it ends after the packet in hand, leaving the frames read so far.
    void cancel();
    // False once the reading thread has ended, whatever the reason.
    bool running() const { return m_running; }
    EnvelopeState state() const;
    // Why there is no envelope (NoAudio, Unreadable), for the status line; empty otherwise.
    QString reason() const;
    // The track's length as the file states it, 0 while unknown; framesDone() against it is the progress.
    int durationMs() const { return m_durationMs; }
    int framesDone() const { return m_framesDone; }
    std::vector<EnvelopeFrame> frames(int first = 0, int count = INT_MAX) const;

    // The speech of the frames read so far that overlaps fromMs..toMs, judged with SpeechContextMs
    // either side. Cheap for the seconds a window shows; a whole hour takes tens of milliseconds.
    std::vector<SpeechSegment> speech(int fromMs = 0, int toMs = INT_MAX / 2) const;
    // The speech start (end) that belongs to a key press at ms, as NearestBoundary chooses it; none
    // while the frames up to SnapAfterMs after it are not read yet.
    std::optional<int> speechStartNear(int ms) const;
    std::optional<int> speechEndNear(int ms) const;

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
