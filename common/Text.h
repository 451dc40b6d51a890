#pragma once

#include <QString>
#include <QStringList>

// Removes leading and trailing blanks and control characters (everything up to U+0020),
// the trimming that box texts and style fields get before they are stored.
QString TrimBlanks(const QString& text);

// The length of a text as a single-byte legacy code page counts it: ASCII characters
// are one byte, every other character two.
int LegacyByteLength(const QString& text);

// Splits a text into lines at CR LF, LF or a lone CR (old Mac files). A final line break ends the
// last line and adds no empty line; a last line without one is kept.
QStringList SplitDocumentLines(const QString& text);
