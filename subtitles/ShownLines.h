#pragma once

#include <QString>

// The cue list shows a document line as one line of a text widget. A line too long to lay
// out at typing speed shows only its start; the rest stays in the document untouched.
inline constexpr qsizetype MaxShownLineLength = 1000;

// How a document line shows: characters the text widget would take as a line break (CR,
// U+2029 and the frame marks) show as U+FFFD, so the widget keeps one line per document line.
QString ShownLine(const QString& line);

// The document line after the user changed its shown form to `edited`: the stretch that
// changed is taken over, and what lies around it (hidden tail, stand-ins) keeps its characters.
QString MergeShownEdit(const QString& line, const QString& edited);

// A pasted or composed text as one line: every line break (CR LF, CR, LF, U+2028, U+2029)
// becomes one blank.
QString JoinLineBreaks(const QString& text);

// Whether a text holds anything that would split a line of the widget.
bool HasLineBreak(const QString& text);
