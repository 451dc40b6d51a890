#include "subtitles/CueListView.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "subtitles/CueListEdit.h"
#include "subtitles/CueListText.h"
#include "subtitles/SubtitleDocument.h"

CueListView::CueListView(SubtitleDocument& doc, CueListEdit* widget) : m_doc(doc), m_widget(widget)
{
    connect(m_widget->document(), &QTextDocument::contentsChange, this, &CueListView::contentsChanged);
}

void CueListView::showDocument()
{
    // A change that the widget itself made is shown already.
    if (m_carrying || (!m_broken && m_shownRevision == m_doc.revision()))
        return;
    const QStringList& lines = m_doc.lines();
    const qsizetype common = m_broken ? 0 : std::min(m_shown.size(), lines.size());
    qsizetype prefix = 0;
    while (prefix < common && m_shown[prefix] == lines[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < common - prefix &&
           m_shown[m_shown.size() - 1 - suffix] == lines[lines.size() - 1 - suffix])
        ++suffix;

    QString inserted;
    for (qsizetype i = prefix; i < lines.size() - suffix; ++i)
        inserted += ShownLine(lines[i]) + u'\n';
    QTextDocument* text = m_widget->document();
    QTextCursor cursor(text);
    if (m_broken) {
        cursor.select(QTextCursor::Document);
    } else {
        cursor.setPosition(text->findBlockByNumber(int(prefix)).position());
        cursor.setPosition(text->findBlockByNumber(int(m_shown.size() - suffix)).position(),
                           QTextCursor::KeepAnchor);
    }
    m_refreshing = true;
    // Kept out of the undo history: undoing a change the user did not make could cost lines.
    text->setUndoRedoEnabled(false);
    cursor.insertText(inserted);
    text->setUndoRedoEnabled(true);
    m_refreshing = false;
    m_shown = lines;
    m_shownRevision = m_doc.revision();
    m_broken = false;
}

void CueListView::moveCaretToEnd()
{
    QTextCursor end(m_widget->document());
    end.movePosition(QTextCursor::End);
    m_widget->setTextCursor(end);
}

int CueListView::caretLine() const
{
    return m_widget->document()->findBlock(m_widget->textCursor().selectionStart()).blockNumber();
}

QString CueListView::line(int index) const
{
    return index >= 0 && index < m_doc.lineCount() ? m_doc.lines()[index] : QString();
}

void CueListView::contentsChanged(int position, int /*removed*/, int added)
{
    if (m_refreshing || m_broken)
        return;
    const QTextDocument* text = m_widget->document();
    // The document changed behind the widget's back (emptied at an open), or an edit got
    // past the widget's rules: the edit is dropped and the widget shows the document again.
    if (m_shownRevision != m_doc.revision() || text->blockCount() != m_doc.lineCount() + 1) {
        repairLater();
        return;
    }
    const int first = text->findBlock(position).blockNumber();
    const int last = text->findBlock(std::min(position + added, text->characterCount() - 1)).blockNumber();
    for (int i = first; i <= last && !m_broken; ++i) {
        const QString shown = text->findBlockByNumber(i).text();
        if (i >= m_doc.lineCount()) {
            if (!shown.isEmpty())
                repairLater();
        } else if (shown != ShownLine(m_shown[i])) {
            carryEdit(i, shown);
        }
    }
}

void CueListView::carryEdit(int index, const QString& shown)
{
    const QString line = MergeShownEdit(m_shown[index], shown);
    m_shown[index] = line;
    m_editedLine = index;
    m_carrying = true;
    m_doc.setLine(index, line);
    m_carrying = false;
    m_shownRevision = m_doc.revision();
}

void CueListView::repairLater()
{
    // Not at once: the widget is still in the middle of its own edit.
    m_broken = true;
    QMetaObject::invokeMethod(this, &CueListView::showDocument, Qt::QueuedConnection);
}
