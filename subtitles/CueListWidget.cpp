#include "subtitles/CueListWidget.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "subtitles/ShownLines.h"

CueListWidget::CueListWidget(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::selectionChanged, this, &CueListWidget::updateEditable);
}

void CueListWidget::setLineReadOnly(bool readOnly)
{
    m_lineReadOnly = readOnly;
    updateEditable();
}

void CueListWidget::updateEditable()
{
    const QTextCursor cursor = textCursor();
    const QTextDocument* text = document();
    const bool oneLine = text->findBlock(cursor.selectionStart()) == text->findBlock(cursor.selectionEnd());
    const bool editable = !m_lineReadOnly && oneLine;
    if (editable == !isReadOnly())
        return;
    // Not setReadOnly: a read-only text widget no longer moves its caret by keyboard.
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setAttribute(Qt::WA_InputMethodEnabled, editable);
}

bool CueListWidget::changesLineCount(const QKeyEvent* event) const
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || HasLineBreak(event->text()))
        return true;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;  // within one line, or the list would be read-only
    const bool backward =
        event->key() == Qt::Key_Backspace || event->matches(QKeySequence::DeleteStartOfWord);
    const bool forward = event->key() == Qt::Key_Delete || event->matches(QKeySequence::DeleteEndOfWord) ||
                         event->matches(QKeySequence::DeleteEndOfLine);
    return (backward && cursor.atBlockStart()) || (forward && cursor.atBlockEnd());
}

void CueListWidget::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    emit keyDown(&key);
    // A read-only text widget would page down on a blank; typing on an empty line does nothing.
    const bool typedWhileReadOnly = isReadOnly() && !event->text().isEmpty() && event->text().at(0).isPrint();
    const bool swallowed = key != event->key();
    if (swallowed || typedWhileReadOnly || (!isReadOnly() && changesLineCount(event))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CueListWidget::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    emit keyUp(&key);
    QPlainTextEdit::keyReleaseEvent(event);
}

void CueListWidget::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    emit mouseDown();
}

void CueListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit mouseDown();
}

void CueListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    emit mouseUp();
}

void CueListWidget::inputMethodEvent(QInputMethodEvent* event)
{
    // An input method may commit without any key event, so the rules are checked here too;
    // the text widget itself would take a commit even while read-only.
    if (isReadOnly() || textCursor().block().text().isEmpty()) {
        event->ignore();
        return;
    }
    QInputMethodEvent oneLine(event->preeditString(), event->attributes());
    oneLine.setCommitString(JoinLineBreaks(event->commitString()), event->replacementStart(),
                            event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&oneLine);
}

void CueListWidget::dropEvent(QDropEvent* event)
{
    // Refused before the widget acts: a moved text would already be gone from its place.
    if (cursorForPosition(event->position().toPoint()).block().text().isEmpty()) {
        event->ignore();
        return;
    }
    QPlainTextEdit::dropEvent(event);
}

bool CueListWidget::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() && !source->text().isEmpty();
}

void CueListWidget::insertFromMimeData(const QMimeData* source)
{
    // Pastes, drops and middle clicks come here, the last two wherever the pointer is.
    if (canInsertFromMimeData(source) && !textCursor().block().text().isEmpty())
        insertPlainText(JoinLineBreaks(source->text()));
}
