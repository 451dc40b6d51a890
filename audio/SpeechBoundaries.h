#pragma once

#include <optional>
#include <span>
#include <vector>

#include "audio/BandLevels.h"

// A stretch of speech in media time, from its first to just after its last millisecond.
struct SpeechSegment {
    int startMs;
    int endMs;
    bool operator==(const SpeechSegment&) const = default;
};

// Where speech is in envelope frames, frames[0] starting at firstFrame. Each band (voiced sounds,
// hiss sounds) is compared with a floor that follows the local background (the quietest moment
// within two seconds either side), so a steady noise, hum or music only raises the floor: a
// stretch counts as speech when a band stays a few dB above its floor throughout and rises well
// above it somewhere (hysteresis), it lasts long enough, and pauses between words are bridged.
std::vector<SpeechSegment> FindSpeech(std::span<const EnvelopeFrame> frames, int firstFrame = 0);

// How far around a key press the speech boundary that belongs to it is looked for.
inline constexpr int SnapBeforeMs = 600;
inline constexpr int SnapAfterMs = 200;
// The frames on each side of a window that FindSpeech needs to judge the window alike whether it
// sees the whole track or only this part.
inline constexpr int SpeechContextMs = 3000;

// Of the boundaries (ascending) from SnapBeforeMs before ms to SnapAfterMs after it, the latest at
// or before ms, else the earliest after it; none when none lies in that window.
std::optional<int> NearestBoundary(std::span<const int> boundariesMs, int ms);
