#include "subtitles/CueListMirror.h"

#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

#include "subtitles/CueListWidget.h"
#include "subtitles/EditHistory.h"
#include "subtitles/ShownLines.h"
#include "subtitles/SubtitleDocument.h"

CueListMirror::CueListMirror(SubtitleDocument& doc, CueListWidget* widget, EditHistory& history)
    : m_doc(doc), m_widget(widget), m_history(history)
{
    // Its undo would take back lines the history does not know of, and undo a change of the document
    // the user did not make.
    m_widget->document()->setUndoRedoEnabled(false);
    connect(m_widget->document(), &QTextDocument::contentsChange, this, &CueListMirror::contentsChanged);
    m_widget->installEventFilter(this);
}

bool CueListMirror::eventFilter(QObject* watched, QEvent* event)
{
    // Sent as show() returns, before anything can draw or read the widget.
    if (watched == m_widget && event->type() == QEvent::ShowToParent)
        showDocument();
    return false;
}

CueListMirror::Stretch CueListMirror::changedStretch() const
{
    const QTextDocument* text = m_widget->document();
    const QStringList& lines = m_doc.lines();
    const int shown = text->blockCount() - 1;
    // One change since the widget was brought up: the document says which lines it replaced.
    if (m_doc.revision() == m_shownRevision + 1) {
        const SubtitleDocument::LineChange& change = m_doc.lastChange();
        return {int(change.first), int(change.removed), int(change.added)};
    }
    const int common = int(std::min<qsizetype>(shown, lines.size()));
    int prefix = 0;
    for (QTextBlock block = text->begin(); prefix < common && block.text() == ShownLine(lines[prefix]);
         block = block.next())
        ++prefix;
    int suffix = 0;
    for (QTextBlock block = text->lastBlock().previous();
         suffix < common - prefix && block.text() == ShownLine(lines[lines.size() - 1 - suffix]);
         block = block.previous())
        ++suffix;
    return {prefix, shown - prefix - suffix, int(lines.size()) - prefix - suffix};
}

void CueListMirror::showDocument()
{
    // A change that the widget itself made is shown already.
    if (m_carrying || m_widget->isHidden() || (!m_broken && m_shownRevision == m_doc.revision()))
        return;
    QTextDocument* text = m_widget->document();
    QTextCursor cursor(text);
    Stretch stretch;
    if (m_broken) {
        cursor.select(QTextCursor::Document);
        stretch.added = int(m_doc.lineCount());
    } else {
        stretch = changedStretch();
        cursor.setPosition(text->findBlockByNumber(stretch.first).position());
        cursor.setPosition(text->findBlockByNumber(stretch.first + stretch.removed).position(),
                           QTextCursor::KeepAnchor);
    }
    QString inserted;
    const QStringList& lines = m_doc.lines();
    for (int i = stretch.first; i < stretch.first + stretch.added; ++i)
        inserted += ShownLine(lines[i]) + u'\n';

    // The marks stay on their line numbers, which is what they mark, not on the text that gave way.
    QList<QTextEdit::ExtraSelection> marks = m_widget->extraSelections();
    QList<int> markedLines;
    for (const QTextEdit::ExtraSelection& mark : marks)
        markedLines << mark.cursor.blockNumber();

    m_refreshing = true;
    cursor.insertText(inserted);
    m_refreshing = false;
    m_shownRevision = m_doc.revision();
    m_broken = false;

    if (!marks.isEmpty()) {
        for (qsizetype i = 0; i < marks.size(); ++i)
            marks[i].cursor = QTextCursor(text->findBlockByNumber(markedLines[i]));
        m_widget->setExtraSelections(marks);
    }
}

void CueListMirror::moveCaretToEnd()
{
    QTextCursor end(m_widget->document());
    end.movePosition(QTextCursor::End);
    m_widget->setTextCursor(end);
}

void CueListMirror::moveCaretToLineEnd(int index)
{
    QTextCursor caret(m_widget->document()->findBlockByNumber(index));
    caret.movePosition(QTextCursor::EndOfBlock);
    m_widget->setTextCursor(caret);
}

int CueListMirror::caretLine() const
{
    return m_widget->document()->findBlock(m_widget->textCursor().selectionStart()).blockNumber();
}

QString CueListMirror::line(int index) const
{
    return index >= 0 && index < m_doc.lineCount() ? m_doc.lines()[index] : QString();
}

void CueListMirror::contentsChanged(int position, int /*removed*/, int added)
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
        } else if (shown != ShownLine(m_doc.lines()[i])) {
            carryEdit(i, shown);
        }
    }
}

void CueListMirror::carryEdit(int index, const QString& shown)
{
    m_editedLine = index;
    m_editedLineBefore = m_doc.lines()[index];
    m_carrying = true;
    const EditHistory::Step step(m_history, EditHistory::Kind::LineEdit, index);
    m_doc.setLine(index, MergeShownEdit(m_doc.lines()[index], shown));
    m_carrying = false;
    m_shownRevision = m_doc.revision();
}

void CueListMirror::repairLater()
{
    // Not at once: the widget is still in the middle of its own edit.
    m_broken = true;
    QMetaObject::invokeMethod(this, &CueListMirror::showDocument, Qt::QueuedConnection);
}
