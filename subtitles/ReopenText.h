#pragma once

#include <QString>
#include <QStringList>

// A line is a time line exactly when it holds the arrow.
bool IsTimeLine(const QString& line);

// The plain cue list's text without the style markup of the formatted document's text:
// the first "<"…"}" piece, then the first "{"…"}" piece, each found in the formatted text
// and removed wherever it stands in the plain text, then every "<b>" and "</b>". A piece
// that reaches over a line break is no prefix and is left alone, so the list keeps its lines.
QString WithoutStyleMarkup(const QString& formattedText, const QString& plainText);

// A time line as the system writes it, the one form whose fixed columns give two time codes:
// "HH:MM:SS,mmm --> HH:MM:SS,mmm", nothing after it but blanks. A cue text that holds an
// arrow is no such line.
bool IsWellFormedTimeLine(const QString& line);

struct CueTimes {
    QString start;
    QString end;
};

// The time codes where a time line holds them: columns 1-12 and 18-29.
CueTimes TimeLineCodes(const QString& timeLine);
