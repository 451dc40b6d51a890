/*
 * Holds a document as lines and reports edits to a recorder and a change handler. Each edit
 * updates m_lines and m_lastChange before record(), which reads the added lines back out of
 * m_lines. The revision rises after that, so the recorder still sees the old number and the change
 * handler the new one.
 */
#include "subtitles/SubtitleDocument.h"

#include <algorithm>
#include <utility>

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
    // Set before the append, while the size is still the first new line's index: four lines added
    // to ten give {10, 0, 4}.
    m_lastChange = {m_lines.size(), 0, lines.size()};
    m_lines += lines;
    record(m_lastChange.first, {}, lines.size());
    changed();
}

void SubtitleDocument::replaceText(const QString& text)
{
    const QStringList removed = std::exchange(m_lines, SplitDocumentLines(text));
    m_lastChange = {0, removed.size(), m_lines.size()};
    record(0, removed, m_lines.size());
    changed();
}

void SubtitleDocument::setLine(qsizetype index, const QString& line)
{
    const QString removed = std::exchange(m_lines[index], line);
    m_lastChange = {index, 1, 1};
    if (m_recorder)
        record(index, {removed}, 1);
    changed();
}

void SubtitleDocument::replaceLines(qsizetype first, qsizetype count, const QStringList& lines)
{
    const QStringList removed = m_lines.mid(first, count);
    // In place: at the end of the document, where commits come and go, it moves no other line.
    if (count != lines.size()) {
        m_lines.remove(first, count);
        m_lines.insert(first, lines.size(), QString());
    }
    // Overwrites without growing the list, so the range asked for must lie within the document.
    std::copy(lines.begin(), lines.end(), m_lines.begin() + first);
    m_lastChange = {first, count, lines.size()};
    record(first, removed, lines.size());
    changed();
}

void SubtitleDocument::clear()
{
    const QStringList removed = std::exchange(m_lines, {});
    m_lastChange = {0, removed.size(), 0};
    record(0, removed, 0);
    // Raised without changed(), so the handler stays silent but a revision noted earlier no longer
    // matches.
    ++m_revision;
}

void SubtitleDocument::record(qsizetype first, const QStringList& removed, qsizetype added)
{
    if (m_recorder)
        m_recorder(first, removed, m_lines.mid(first, added));
}

void SubtitleDocument::changed()
{
    ++m_revision;
    if (m_onChange)
        m_onChange();
}
