#include "subtitles/SubtitleDocument.h"

QString SubtitleDocument::text() const
{
    qsizetype size = 0;
    for (const QString& line : m_lines)
        size += line.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& line : m_lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    return text;
}

void SubtitleDocument::appendLines(const QStringList& lines)
{
    m_lastChange = {m_lines.size(), 0, lines.size()};
    m_lines += lines;
    changed();
}

void SubtitleDocument::replaceText(const QString& text)
{
    const qsizetype removed = m_lines.size();
    m_lines = SplitDocumentLines(text);
    m_lastChange = {0, removed, m_lines.size()};
    changed();
}

void SubtitleDocument::setLine(qsizetype index, const QString& line)
{
    m_lines[index] = line;
    m_lastChange = {index, 1, 1};
    changed();
}

void SubtitleDocument::clear()
{
    m_lastChange = {0, m_lines.size(), 0};
    m_lines.clear();
    ++m_revision;
}

void SubtitleDocument::changed()
{
    ++m_revision;
    if (m_onChange)
        m_onChange();
}
