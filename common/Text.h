#pragma once

#include <QString>

// Removes leading and trailing blanks and control characters (everything up to U+0020),
// the trimming that box texts and style fields get before they are stored.
QString TrimBlanks(const QString& text);

// The length of a text as a single-byte legacy code page counts it: ASCII characters
// are one byte, every other character two.
int LegacyByteLength(const QString& text);
