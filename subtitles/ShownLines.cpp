/*
 * Turns document lines into a form the text widget can show, and carries edits of that form back.
 * Showing swaps characters one for one and cuts only at the end, so an index into the shown text
 * also fits the document line, which the merge depends on. Incoming text is tested against a wider
 * set of breaks, U+2028 included.
 */
#include "subtitles/ShownLines.h"

#include <algorithm>

namespace {

bool splitsBlock(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

bool breaksLine(QChar c)
{
    return splitsBlock(c) || c == QChar::LineSeparator;
}

}  // namespace

QString ShownLine(const QString& line)
{
    QString shown = line.left(MaxShownLineLength);
    std::replace_if(shown.begin(), shown.end(), splitsBlock, QChar(QChar::ReplacementCharacter));
    return shown;
}

QString MergeShownEdit(const QString& line, const QString& edited)
{
    const QString shown = ShownLine(line);
    const qsizetype limit = std::min(shown.size(), edited.size());
    qsizetype prefix = 0;
    while (prefix < limit && shown[prefix] == edited[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && shown[shown.size() - 1 - suffix] == edited[edited.size() - 1 - suffix])
        ++suffix;
    return line.left(prefix) + edited.mid(prefix, edited.size() - prefix - suffix) +
           line.mid(shown.size() - suffix);
}

QString JoinLineBreaks(const QString& text)
{
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksLine(text[i])) {
            joined += text[i];
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        joined += u' ';
    }
    return joined;
}

bool HasLineBreak(const QString& text)
{
    return std::any_of(text.begin(), text.end(), breaksLine);
}
