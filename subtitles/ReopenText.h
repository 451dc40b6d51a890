#pragma once

#include <QString>
#include <QStringList>

// A line is a time line exactly when it holds the arrow.
bool IsTimeLine(const QString& line);

// The plain cue list's text without the style markup of the formatted document's text:
// the first "<"…"}" piece, then the first "{"…"}" piece, each found in the formatted text
// and removed wherever it stands in the plain text, then every "<b>" and "</b>". A piece
// that reaches over a line break is no prefix and is left alone, so the list keeps its lines.
QString StripStyleMarkup(const QString& formattedText, const QString& plainText);

struct CueTimes {
    QString start;
    QString end;
};

// The time codes around the text's last arrow: the 12 characters before the blank in front
// of it and the 12 after the blank behind it, neither reaching past the arrow's line. A text
// without an arrow holds no cue, and gives the zero time code for both, as a new file would.
CueTimes LastCueTimes(const QString& text);

// How many time lines there are: the sequence number of the last cue.
int CountTimeLines(const QStringList& lines);
