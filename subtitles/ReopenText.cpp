/*
 * Recognises time lines, cuts their two codes out by fixed columns, and strips from the plain text
 * the style markup found in the formatted text.
 */
#include "subtitles/ReopenText.h"

#include <algorithm>

#include "capture/TimeCode.h"

namespace {

const QString Arrow = QStringLiteral("-->");
// Where the two time codes stand in a time line.
constexpr qsizetype CodeLength = 12;
// 12 characters of start code and the 5 of " --> " come before it.
constexpr qsizetype EndCodeColumn = 17;

// The text from the first `open` through the first "}", when both exist in that order.
QString firstPiece(const QString& text, QChar open)
{
    const qsizetype from = text.indexOf(open);
    const qsizetype to = text.indexOf(u'}');
    // indexOf() gives -1 for a missing character, so a missing "}" also ends here, as does one
    // that stands before the opening character.
    if (from < 0 || to < from)
        return {};
    const QString piece = text.mid(from, to - from + 1);
    return piece.contains(u'\n') ? QString() : piece;
}

}  // namespace

bool IsTimeLine(const QString& line)
{
    return line.contains(Arrow);
}

QString WithoutStyleMarkup(const QString& formattedText, const QString& plainText)
{
    QString text = plainText;
    // For "<b>{x}Hi" the pieces are "<b>{x}" and "{x}"; the second still clears places where "{x}"
    // stands alone.
    for (const QString& piece : {firstPiece(formattedText, u'<'), firstPiece(formattedText, u'{')}) {
        if (!piece.isEmpty())
            text.remove(piece);
    }
    text.remove(QStringLiteral("<b>"));
    text.remove(QStringLiteral("</b>"));
    return text;
}

bool IsWellFormedTimeLine(const QString& line)
{
    const QStringView rest = QStringView(line).mid(29);
    return line.size() >= 29 && IsTimeCode(line.left(12)) && QStringView(line).mid(12, 5) == u" --> " &&
           IsTimeCode(line.mid(17, 12)) &&
           std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

CueTimes TimeLineCodes(const QString& timeLine)
{
    // Nothing is checked: a line of another form gives whatever stands in those columns, and a
    // short one gives shorter or empty codes.
    return {timeLine.left(CodeLength), timeLine.mid(EndCodeColumn, CodeLength)};
}
