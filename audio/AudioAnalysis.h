#pragma once

#include <QString>
#include <climits>
#include <optional>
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

// What the window asks of the analysis of a video's sound track. The window reaches the analysis
// through this interface only: the code behind it lives in a module loaded when the first video
// opens (see OpenAudioAnalysisSymbol), so FFmpeg's libraries cost the program's start nothing.
// Every call returns at once, from any thread.
class AudioAnalysis {
public:
    virtual ~AudioAnalysis() = default;

    // False once the reading has ended, whatever the reason.
    virtual bool running() const = 0;
    virtual EnvelopeState state() const = 0;
    // Why there is no envelope (NoAudio, Unreadable), for the status line; empty otherwise.
    virtual QString reason() const = 0;
    // The track's length as the file states it, 0 while unknown; framesDone() against it is the progress.
    virtual int durationMs() const = 0;
    virtual int framesDone() const = 0;
    virtual std::vector<EnvelopeFrame> frames(int first = 0, int count = INT_MAX) const = 0;
    // The speech of the frames read so far that overlaps fromMs..toMs.
    virtual std::vector<SpeechSegment> speech(int fromMs = 0, int toMs = INT_MAX / 2) const = 0;
    // The speech start (end) that belongs to a key press at ms, as NearestBoundary chooses it; none
    // while the frames up to SnapAfterMs after it are not read yet.
    virtual std::optional<int> speechStartNear(int ms) const = 0;
    virtual std::optional<int> speechEndNear(int ms) const = 0;
};

// The version of this interface, which the module reports as it was built and the window checks
// before it uses anything else of it: a module of another version (one left from an older install, or
// built from another tree) is refused, not loaded. Raise it with any change to this file that a module
// built before it would get wrong.
inline constexpr int AudioInterfaceVersion = 3;
using AudioInterfaceVersionFunction = int (*)();
inline constexpr const char* AudioInterfaceVersionSymbol = "CuewrightAudioInterfaceVersion";

// The function the audio module exports to work: starts analysing the video at this path in a thread
// of its own and hands the analysis to the caller, who deletes it to stop it; null if no thread
// can be started.
using OpenAudioAnalysisFunction = AudioAnalysis* (*)(const QString& videoPath);
inline constexpr const char* OpenAudioAnalysisSymbol = "CuewrightOpenAudioAnalysis";
