#pragma once

#include <QString>
#include <vector>

#include "audio/SpeechBoundaries.h"

// Spoken English phrases (espeak-ng) with silences of known length between them, muxed with a test
// picture into MP4 files (48 kHz stereo AAC) in the test data folder, made once and reused.
enum class SpokenTrack {
    Clean,  // the voice alone
    Noisy,  // steady rumble under it (brown noise, falling 6 dB an octave: traffic, wind, air conditioning)
    Hiss,   // steady white noise under it, which covers the weakest hiss sounds of the voice (a final s)
    Music,  // held chords of harmonic tones under it
};
// Each background is 10 dB under the voice's speech, by power.

const char* SpokenTrackName(SpokenTrack track);
QString SpokenVideoPath(SpokenTrack track);
// Where the voice speaks, from the clean voice itself: its 10 ms frames within 50 dB of its loudest
// one, pauses between words bridged; one stretch per phrase.
const std::vector<SpeechSegment>& SpokenTruth();
// The silences put between the phrases, in milliseconds: each true pause is at least this long.
const std::vector<int>& SpokenSilencesMs();
// The clean track muxed to start SpokenLateMs after the picture, as a film with a delayed sound track.
inline constexpr int SpokenLateMs = 1500;
QString SpokenLateVideoPath();
// The noisy track repeated for that long, with a still picture at 1 fps.
QString SpokenLongVideoPath(int minutes);

// How far each found boundary lies from its true one (starts and ends, in milliseconds), when the
// speech found has one stretch per phrase; empty otherwise.
std::vector<int> BoundaryErrorsMs(const std::vector<SpeechSegment>& found);
// The share-th quantile of values (0.5: the median), interpolated between neighbours.
double Quantile(std::vector<int> values, double share);
