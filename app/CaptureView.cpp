#include "app/CaptureView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "capture/CaptureSession.h"
#include "subtitles/ShownLines.h"

namespace {
// The tick sets the position many times a frame: an unchanged text is not set again.
template <typename Control>
bool setTextIfChanged(Control* control, const QString& text)
{
    if (control->text() == text)
        return false;
    control->setText(text);
    return true;
}

void setEnabledIfChanged(QAbstractButton* button, bool enabled)
{
    if (button->isEnabled() != enabled)
        button->setEnabled(enabled);
}
}  // namespace

CaptureView::CaptureView(CaptureSession& session, CaptureControls controls)
    : m_session(session), m_ui(controls)
{
    // The cue text is one line of each file: a break pasted, dropped or composed into the box
    // would split the cue block and leave the two documents out of step.
    QObject::connect(m_ui.InputEdit, &QLineEdit::textChanged, m_ui.InputEdit,
                     [this, box = m_ui.InputEdit](const QString& text) {
                         if (HasLineBreak(text)) {
                             const qsizetype caret = JoinLineBreaks(text.left(box->cursorPosition())).size();
                             box->setText(JoinLineBreaks(text));
                             box->setCursorPosition(static_cast<int>(caret));
                         }
                         m_session.setCueText(box->text());
                     });
    m_ui.ReadingLabel->setTextFormat(Qt::RichText);
    m_session.onShown([this] { render(); });
    m_session.onFocusCueText([this] { m_ui.InputEdit->setFocus(); });
    render();
}

void CaptureView::render()
{
    setTextIfChanged(m_ui.Edit1, m_session.startText());
    setTextIfChanged(m_ui.Edit2, m_session.endText());
    // Set, not cleared, after a commit: clear() can be undone, and the box's undo history would keep
    // every cue of the session.
    setTextIfChanged(m_ui.InputEdit, m_session.cueText());
    setEnabledIfChanged(m_ui.StartTimeButton, m_session.marksOpen());
    setEnabledIfChanged(m_ui.EndTimeButton, m_session.marksOpen());
    // Sized where it is painted, once it is; until then to its text.
    if (setTextIfChanged(m_ui.Label1, m_session.positionText()) &&
        m_ui.Label1->minimumSize() != m_ui.Label1->maximumSize())
        m_ui.Label1->adjustSize();
    if (setTextIfChanged(m_ui.Label2, m_session.statusText()))
        m_ui.Label2->adjustSize();
    if (!m_session.readingShown()) {
        m_ui.ReadingLabel->hide();
    } else {
        setTextIfChanged(m_ui.ReadingLabel, m_session.readingText());
        m_ui.ReadingLabel->show();
    }
}
