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

namespace {
void appendText(QString& text, const QStringList& lines)
{
    for (const QString& line : lines) {
        text += line;
        text += QStringLiteral("\r\n");
    }
}
}  // namespace

const QString& SubtitleDocument::text() const
{
    if (!m_textValid) {
        m_text.clear();
        appendText(m_text, m_lines);
        m_textValid = true;
    }
    return m_text;
}

void SubtitleDocument::appendLines(const QStringList& lines)
{
    m_lastChange = {m_lines.size(), 0, lines.size()};
    m_lines += lines;
    if (m_textValid)
        appendText(m_text, lines);
    changed();
}

void SubtitleDocument::replaceText(const QString& text)
{
    const qsizetype removed = m_lines.size();
    m_lines = SplitDocumentLines(text);
    m_lastChange = {0, removed, m_lines.size()};
    m_textValid = false;
    changed();
}

void SubtitleDocument::setLine(qsizetype index, const QString& line)
{
    m_lines[index] = line;
    m_lastChange = {index, 1, 1};
    m_textValid = false;
    changed();
}

void SubtitleDocument::clear()
{
    m_lastChange = {0, m_lines.size(), 0};
    m_lines.clear();
    m_text.clear();
    m_textValid = true;
    ++m_revision;
}

void SubtitleDocument::changed()
{
    ++m_revision;
    if (m_onChange)
        m_onChange();
}
