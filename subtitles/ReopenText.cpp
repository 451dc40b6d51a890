#include "subtitles/ReopenText.h"

#include <algorithm>

#include "capture/TimeCode.h"

namespace {

const QString Arrow = QStringLiteral("-->");
constexpr qsizetype CodeLength = 12;

// The text from the first `open` through the first "}", when both exist in that order.
QString firstPiece(const QString& text, QChar open)
{
    const qsizetype from = text.indexOf(open);
    const qsizetype to = text.indexOf(u'}');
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

QString StripStyleMarkup(const QString& formattedText, const QString& plainText)
{
    QString text = plainText;
    for (const QString& piece : {firstPiece(formattedText, u'<'), firstPiece(formattedText, u'{')}) {
        if (!piece.isEmpty())
            text.remove(piece);
    }
    text.remove(QStringLiteral("<b>"));
    text.remove(QStringLiteral("</b>"));
    return text;
}

CueTimes LastCueTimes(const QString& text)
{
    const qsizetype arrow = text.lastIndexOf(Arrow);
    if (arrow < 0)
        return {ZeroTimeCode, ZeroTimeCode};
    const qsizetype lineStart = text.lastIndexOf(u'\n', arrow) + 1;
    const qsizetype startEnd = std::max(lineStart, arrow - 1);
    const qsizetype startFrom = std::max(lineStart, startEnd - CodeLength);
    const qsizetype endFrom = arrow + Arrow.size() + 1;
    qsizetype lineEnd = text.indexOf(u'\n', arrow);
    if (lineEnd < 0)
        lineEnd = text.size();
    else if (lineEnd > 0 && text[lineEnd - 1] == u'\r')
        --lineEnd;
    const qsizetype endLength = std::clamp(lineEnd - endFrom, qsizetype(0), CodeLength);
    return {text.mid(startFrom, startEnd - startFrom), text.mid(endFrom, endLength)};
}

int CountTimeLines(const QStringList& lines)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), IsTimeLine));
}
