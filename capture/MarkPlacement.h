#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>

class StyleStore;

// Where a mark lands for a key pressed at `press` (seconds of media time): `reaction` seconds
// earlier, for the time it takes to hear and press, yet never before `floor` (for a start 0 or the
// start the boxes offer, for an end just after the start). A press that lies before the floor
// itself places the mark at the press.
long double PlaceMark(long double press, long double reaction, long double floor);

// Where speech starts and where it ends near a key press (seconds of media time): the boundary that
// belongs to the press, or none. Either may be empty: nothing is known.
struct SpeechBoundaryLookup {
    std::function<std::optional<long double>(long double press)> startNear;
    std::function<std::optional<long double>(long double press)> endNear;
};

// A mark snapped to speech: at the boundary that belongs to the press where there is one at or after
// `floor` (so a start never goes before the cue before ends, nor an end to or before its start), else
// where PlaceMark puts it.
long double SnapMark(long double press, long double reaction, long double floor,
                     std::optional<long double> boundary);

// Whether marks snap to speech, stored under SnapToSpeechName as "1" or "0"; off unless "1".
inline const QString SnapToSpeechName = QStringLiteral("srtSnapToSpeech");
bool ReadSnapToSpeech(const StyleStore& store);
// A store that cannot be written throws Failure.
void WriteSnapToSpeech(const StyleStore& store, bool on);

// The reaction time, in milliseconds, as stored under ReactionTimeName; the menu offers these.
inline const QString ReactionTimeName = QStringLiteral("srtReactionTime");
inline constexpr int MaxReactionTime = 500;
inline constexpr std::array<int, 6> ReactionTimeChoices = {0, 100, 200, 300, 400, 500};

// The stored reaction time: 0 when missing or not a whole number of milliseconds, at most
// MaxReactionTime. Throws nothing.
int ReadReactionTime(const StyleStore& store);
// Stores it, bounded as ReadReactionTime bounds it; a store that cannot be written throws Failure.
void WriteReactionTime(const StyleStore& store, int milliseconds);
