/*
 * Trims and measures texts one UTF-16 unit at a time.
 */
#include "common/Text.h"

namespace {
bool isBlank(QChar c)
{
    // Unlike QString::trimmed(), this keeps wider spaces such as U+3000.
    return c.unicode() <= 0x20;
}
}  // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    // In an all-blank text first has already reached last, so the result is empty.
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

int LegacyByteLength(const QString& text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character of the text.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // For a pair, c is still the high surrogate, so it adds 2 once.
        bytes += c.unicode() < 0x80 ? 1 : 2;
    }
    return bytes;
}
