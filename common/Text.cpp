/*
 * Trims, measures and splits text one UTF-16 unit at a time, through functions that keep no state
 * and leave their argument unchanged.
 */
#include "common/Text.h"

namespace {
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}
}  // namespace

QString TrimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    // For a text of blanks only, first has reached last, and the result is empty.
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
        // For a pair, c is still the high surrogate, so the pair adds 2 once; "a中" gives 1 + 2 =
        // 3.
        bytes += c.unicode() < 0x80 ? 1 : 2;
    }
    return bytes;
}

QStringList SplitDocumentLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        lines << text.mid(start, end - start);
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        // Steps over the break, or past the end of the text, which ends the loop: "a\r\n\nb" gives
        // "a", "" and "b".
        start = end + 1;
    }
    return lines;
}
