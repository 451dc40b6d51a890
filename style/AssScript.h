#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The formatted document as an ASS script, so the player can render what the SRT reader
// would drop: the {\...} blocks of the style prefix. The script is 384 x 288, the size the
// renderers the formatted file is written for give an SRT file.

// Milliseconds of an SRT time code: hours, minutes below 60, seconds below 60, and one to
// three fraction digits after "," or "."; nothing when it cannot be read.
std::optional<qint64> SrtTimeMilliseconds(QStringView code);

// "H:MM:SS.cc", rounded to the nearest centisecond, halves up. The same rounding for
// every time keeps the order of times: no cue ends before it starts, and cues that
// followed each other do not overlap.
QString AssTime(qint64 milliseconds);

// The text of an event from the text lines of one cue: <b> </b> <i> </i> <u> </u> <s> </s>
// and <font color=#RRGGBB> </font> become override tags, {...} blocks pass unchanged,
// and what libass would read as a tag or a line break in the typed text stays literal.
QString AssEventText(const QStringList& cueLines);

// A Dialogue line, ending in "\n", for every cue block of the formatted document whose
// time line reads and whose end is not before its start; other blocks are left out.
QString AssEvents(const QStringList& documentLines);

// One more event above the document's, for a cue not yet in it (the cue being typed),
// from its time codes and its formatted line; empty when the times do not read.
QString AssExtraEvent(const QString& startCode, const QString& endCode, const QString& cueLine);

// The whole script: header, the default style, then these Dialogue lines.
QString AssScript(const QString& events);
