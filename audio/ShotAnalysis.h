#pragma once

#include <QString>
#include <climits>
#include <vector>

enum class ShotState {
    Reading,     // the thread is still reading; shotChanges() grows
    Complete,    // the whole video is in, or its shot changes came from the cache
    NoVideo,     // the file has no picture
    Unreadable,  // the file or its picture cannot be read or decoded
    Cancelled,   // the destructor stopped it
};

// What the window asks of the search for a video's shot changes: the times of the first frames of
// new shots, hard cuts only (a cross-fade, a flash frame or a fast pan is none). It lives in the audio
// module beside the envelope, for the same reason: FFmpeg's libraries are loaded with the first video.
// Every call returns at once, from any thread.
class ShotAnalysis {
public:
    virtual ~ShotAnalysis() = default;

    virtual bool running() const = 0;
    virtual ShotState state() const = 0;
    // The video's frames a second, 0 while unknown.
    virtual double frameRate() const = 0;
    // How far the reading has got and how long the video is, in ms of media time; 0 while unknown.
    virtual int doneMs() const = 0;
    virtual int durationMs() const = 0;
    // How many shot changes are found so far, and those from fromMs up to toMs, in ms of media time, in
    // order.
    virtual int shotCount() const = 0;
    virtual std::vector<long long> shotChanges(long long fromMs = 0, long long toMs = LLONG_MAX) const = 0;
};

// Whom the search gives way to. Beside the window it reads on the machine's spare time only, so the player
// and the GUI thread never wait behind it; for a command that waits for nothing else, at the priority
// the user started it with.
enum class ShotReading { Background, Foreground };

// The function the audio module exports for it: starts looking for the shot changes of the video at
// this path in a thread of its own, or takes them from cacheDir where they were found before (keyed by
// the path, size and modification time), and keeps them there once found; null if no thread can be
// started.
using OpenShotAnalysisFunction = ShotAnalysis* (*)(const QString& videoPath, const QString& cacheDir,
                                                   ShotReading reading);
inline constexpr const char* OpenShotAnalysisSymbol = "CuewrightOpenShotAnalysis";
