#pragma once

#include <QString>
#include <array>

class StyleStore;

// Where a mark lands for a key pressed at `press` (seconds of media time): `reaction` seconds
// earlier, for the time it takes to hear and press, yet never before `floor` (for a start 0 or the
// start the boxes offer, for an end just after the start). A press that lies before the floor
// itself places the mark at the press.
long double PlaceMark(long double press, long double reaction, long double floor);

// The reaction time, in milliseconds, as stored under ReactionTimeName; the menu offers these.
inline const QString ReactionTimeName = QStringLiteral("srtReactionTime");
inline constexpr int MaxReactionTime = 500;
inline constexpr std::array<int, 6> ReactionTimeChoices = {0, 100, 200, 300, 400, 500};

// The stored reaction time: 0 when missing or not a whole number of milliseconds, at most
// MaxReactionTime. Throws nothing.
int ReadReactionTime(const StyleStore& store);
// Stores it, bounded as ReadReactionTime bounds it; a store that cannot be written throws Failure.
void WriteReactionTime(const StyleStore& store, int milliseconds);
