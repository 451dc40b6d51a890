#include "subtitles/SubtitleDocument.h"

QStringList SplitDocumentLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines << text.mid(start);
            break;
        }
        const qsizetype lineEnd = end > start && text[end - 1] == u'\r' ? end - 1 : end;
        lines << text.mid(start, lineEnd - start);
        start = end + 1;
    }
    return lines;
}

QString SubtitleDocument::text() const
{
    QString result;
    qsizetype size = 0;
    for (const QString& line : m_lines)
        size += line.size() + 2;
    result.reserve(size);
    for (const QString& line : m_lines) {
        result += line;
        result += QStringLiteral("\r\n");
    }
    return result;
}

void SubtitleDocument::appendLines(const QStringList& lines)
{
    m_lines += lines;
    changed();
}

void SubtitleDocument::replaceText(const QString& text)
{
    m_lines = SplitDocumentLines(text);
    changed();
}

void SubtitleDocument::setLine(qsizetype index, const QString& line)
{
    m_lines[index] = line;
    changed();
}

void SubtitleDocument::changed()
{
    if (m_onChange)
        m_onChange();
}
