#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The cues of the formatted document as ASS event text, so the player can render what the SRT
// reader would drop: the {\...} blocks of the style prefix. The events are meant for the 384 x 288
// frame the renderers the formatted file is written for give an SRT file.

// Milliseconds of an SRT time code: hours, minutes below 60, seconds below 60, and one to
// three fraction digits after "," or "."; nothing when it cannot be read.
std::optional<qint64> SrtTimeMilliseconds(QStringView code);

// The text of an event from the text lines of one cue: <b> </b> <i> </i> <u> </u> <s> </s>
// and <font color=#RRGGBB> </font> become override tags, {...} blocks pass unchanged,
// what libass would read as a tag or a line break in the typed text stays literal, and what
// the renderer is asked to draw is bounded (style/AssBounds.h).
QString AssEventText(const QStringList& cueLines);

// A cue as the preview draws it: from start (included) to end (excluded), in milliseconds.
struct AssCue {
    qint64 start = 0;
    qint64 end = 0;
    QString text;  // the event text
};
