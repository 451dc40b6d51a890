#pragma once

#include <QString>

inline const QString ZeroTimeCode = QStringLiteral("00:00:00,000");
inline const QString FirstCueTimeCode = QStringLiteral("00:00:00,001");
// What a time box may show before it has been tidied; it counts as the zero time code.
inline const QString BareZeroText = QStringLiteral(":0");

// The milliseconds of a position: its first three decimals after rounding to 15
// significant digits, cut (not rounded) after the third.
QString MillisecondsText(double seconds);

// The time code for a player position string (mm:ss or hh:mm:ss) and position:
// "00:" is put in front of the mm:ss form; any other form is joined unchanged.
QString TimeCodeFromPosition(const QString& positionString, double seconds);
// The length of the time code TimeCodeFromPosition makes from this position string.
qsizetype TimeCodeLength(const QString& positionString);

// The time code of an instant given in seconds (not negative): hh:mm:ss,mmm, the milliseconds as
// MillisecondsText cuts them and the whole seconds from the same rounding.
QString TimeCodeFromSeconds(double seconds);

// Reads hours, minutes, seconds and milliseconds by their fixed positions; the
// separators are not looked at. Throws ConversionError when a field is not a number.
long double TimeCodeToSeconds(const QString& timeCode);

// Whether a text is a whole time code: hh:mm:ss,mmm, every field digits.
bool IsTimeCode(const QString& text);

// Why a cue with these start and end time codes cannot be written, for the user's eyes;
// empty when both are time codes and the end lies after the start.
QString MissingMarks(const QString& start, const QString& end);
