/*
 * Ties the plain cue list on screen to the capture session, the player and the formatted document.
 * An edit reaches the plain document through the mirror; plainListChanged then carries the line
 * into the formatted document and checks whether a time line still parses. Caret moves take the
 * other path, through TrackCaretLine to followCaret, which sets the session's marks and seeks the
 * player. Both paths record the current line in the shared EditState, and both drop their errors,
 * so half-typed text does not interrupt the user.
 */
#include "subtitles/CueListEditor.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"
#include "common/Log.h"
#include "common/Text.h"
#include "player/MediaPlayer.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListWidget.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/ReopenText.h"

CueListEditor::CueListEditor(MediaPlayer& player, CaptureSession& session, EditState& edit,
                             DocumentPair& docs, EditHistory& history, CueListControls controls,
                             CurrentStyle& style, const StyleStore& store,
                             std::function<void()> statusChanged)
    : m_player(player),
      m_session(session),
      m_marks(session.marks()),
      m_edit(edit),
      m_docs(docs),
      m_history(history),
      m_ui(controls),
      m_style(style),
      m_store(store),
      m_statusChanged(std::move(statusChanged)),
      m_mirror(docs.plain(), controls.UserRichEdit, history)
{
}

void CueListEditor::EditButtonClick()
{
    EnterEditMode();
}

void CueListEditor::EnterEditMode()
{
    // Takes effect only if the list is already open, since the mirror skips a hidden widget.
    // Otherwise show() below fills the list through the mirror's event filter, which is why the
    // caret is moved to the end only after it.
    m_mirror.showDocument();
    m_ui.Panel3->hide();
    m_ui.UserRichEdit->show();
    moveKeyboardTo(m_ui.UserRichEdit);
    m_mirror.moveCaretToEnd();
    m_session.editCueList();
    m_player.pause();
}

void CueListEditor::ContinueButtonClick()
{
    m_player.setCurrentPosition(static_cast<double>(m_marks.ResumePosition));
    m_marks.CueStart = m_marks.ResumePosition;
    m_player.pause();
    // Moved before the list is hidden, because Qt passes the focus of a widget being hidden on to
    // another of its own choosing.
    moveKeyboardTo(m_ui.InputEdit);
    m_ui.UserRichEdit->hide();
    m_ui.Panel3->show();
    m_session.leaveCueList();
}

void CueListEditor::moveKeyboardTo(QWidget* widget)
{
    // With no callback set the keyboard moves freely; calling an empty std::function would throw.
    if (!m_keyboardHeld || !m_keyboardHeld())
        widget->setFocus();
}

void CueListEditor::UserRichEditKeyDown(int& key)
{
    m_edit.EditLineIndex = m_mirror.caretLine();
    const QString line = m_mirror.line(m_edit.EditLineIndex);
    const bool deletion = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    // A line is never emptied by deleting its last character.
    if (deletion && LegacyByteLength(line) <= 2)
        key = 0;
    // Delete never joins a line with the next one.
    const QTextCursor caret = m_ui.UserRichEdit->textCursor();
    // The caret is still where it was before the key acts. With a selection this test does not
    // apply.
    if (key == Qt::Key_Delete && !caret.hasSelection() && caret.atBlockEnd())
        key = 0;
    TrackCaretLine();
}

void CueListEditor::UserRichEditMouseDown()
{
    TrackCaretLine();
}

void CueListEditor::TrackCaretLine()
{
    RunDropped(LogSubtitles(), [this] { followCaret(); });
}

// The steps take effect one by one: if the end code fails to parse, the start mark and the seek
// stay, and the choice between playing and pausing is not reached.
void CueListEditor::followCaret()
{
    m_edit.EditLineIndex = m_mirror.caretLine();
    const QString line = m_mirror.line(m_edit.EditLineIndex);
    m_ui.UserRichEdit->setLineReadOnly(line.isEmpty());
    m_edit.EditLineText = line;
    if (IsTimeLine(line)) {
        const CueTimes codes = TimeLineCodes(line);
        m_session.setStartText(codes.start);
        m_marks.CueStart = TimeCodeToSeconds(codes.start);
        m_player.setCurrentPosition(static_cast<double>(m_marks.CueStart));
        m_session.setEndText(codes.end);
        m_marks.CueEnd = TimeCodeToSeconds(codes.end);
    }
    // Playing whenever the player stands outside a cue that ends after it starts.
    const long double position = m_player.currentPosition();
    // With marks 10 and 12, positions 5, 11 and 13 all play. Pausing needs end <= position <=
    // start, as when both marks and the position are 10.
    if (m_marks.CueStart < position || m_marks.CueEnd > position)
        m_player.play();
    else
        m_player.pause();
}

void CueListEditor::plainListChanged()
{
    // The edit came from the widget, which shows it already, so neither its text nor its caret is
    // touched here.
    if (m_mirror.carryingEdit()) {
        const int index = m_mirror.editedLine();
        SyncFormattedLine();
        const CueModel::Cue* cue = m_docs.cues().cueAt(index);
        // A line already marked as broken is still checked, even if the cue model no longer gives
        // it as a cue's time line; otherwise its mark would be lost before it parses.
        checkTimeLine(index, (cue && cue->timeLine == index) || m_brokenTimeLines.contains(index));
        return;
    }
    // A commit appended a cue, or a file was loaded: the list shows it, with the caret at the end.
    m_mirror.showDocument();
    const SubtitleDocument::LineChange change = m_docs.plain().lastChange();
    const bool atEnd = change.first + change.added == m_docs.plain().lineCount();
    // Loops over a copy because checkTimeLine erases from the set. Marks past the new end of the
    // document are cleared.
    for (const int index : std::set<int>(m_brokenTimeLines))
        checkTimeLine(index, index < m_docs.plain().lineCount());
    if (!m_history.applying() || atEnd) {
        m_mirror.moveCaretToEnd();
        return;
    }
    // An edit undone or redone: the caret goes to its line, as if the user had just edited it.
    const int index = int(change.first);
    const CueModel::Cue* cue = m_docs.cues().cueAt(index);
    checkTimeLine(index, (cue && cue->timeLine == index) || m_brokenTimeLines.contains(index));
    // While the list is hidden the caret stays, and with it the marks and the player, which
    // TrackCaretLine would move.
    if (!m_ui.UserRichEdit->isHidden()) {
        m_mirror.moveCaretToLineEnd(index);
        TrackCaretLine();
    }
}

void CueListEditor::checkTimeLine(int index, bool timeLinePlace)
{
    const bool broken = timeLinePlace && !IsWellFormedTimeLine(m_mirror.line(index));
    // Marks and notice are rebuilt only when a line becomes broken or is mended.
    if (broken == m_brokenTimeLines.contains(index))
        return;
    if (broken)
        m_brokenTimeLines.insert(index);
    else
        m_brokenTimeLines.erase(index);
    showBrokenTimeLines();
}

void CueListEditor::showBrokenTimeLines()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (const int index : m_brokenTimeLines) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_ui.UserRichEdit->document()->findBlockByNumber(index));
        mark.format.setBackground(QColor(255, 200, 200));
        // Colours the whole width of the line although the cursor selects nothing.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    m_ui.UserRichEdit->setExtraSelections(marks);
    if (m_brokenTimeLines.empty()) {
        m_edit.CueListNotice.clear();
    } else {
        const int first = *m_brokenTimeLines.begin();
        const QString number = m_mirror.line(first - 1);
        const QString where = !number.isEmpty() && std::all_of(number.begin(), number.end(),
                                                               [](QChar c) { return c.isDigit(); })
                                  ? QStringLiteral(u"第 %1 句").arg(number)
                                  : QStringLiteral(u"第 %1 行").arg(first + 1);
        m_edit.CueListNotice =
            QStringLiteral(u"%1的时间行无法识别，请改正：%2").arg(where, m_mirror.line(first));
    }
    m_statusChanged();
}

void CueListEditor::SyncFormattedLine()
{
    // Errors stop here so that plainListChanged still goes on to check the time line.
    RunDropped(LogSubtitles(), [this] { carryEditIntoFormatted(); });
}

void CueListEditor::carryEditIntoFormatted()
{
    // The edited line: for anything typed, the caret's line.
    const int index = m_mirror.editedLine();
    m_edit.EditLineIndex = index;
    CueModel& cues = m_docs.cues();
    // Both documents hold four lines for each cue, so one index serves for both.
    if (index >= cues.formatted().lineCount())
        throw Failure(QStringLiteral("The formatted document has no line %1").arg(index));
    // The line's place in its cue decides, not what it holds while it is being typed: a time line
    // retyped from its first character is still its cue's time line.
    const CueModel::LineKind kind = cues.kindOf(index);
    if (kind == CueModel::LineKind::FirstText || kind == CueModel::LineKind::MoreText) {
        // A text edit in the open list starts editing if needed; with the list hidden and no
        // editing under way, it is not carried over. Number and time lines skip this condition.
        if (!m_ui.UserRichEdit->isHidden() && !m_session.editing())
            m_session.editCueList();
        if (!m_session.editing())
            return;
    }
    // The text before the edit is handed over because the plain document already holds the new
    // one.
    cues.carryPlainEdit(index, m_mirror.editedLineBefore(),
                        [this](const QString& cueText) { return formattedCueLine(cueText); });
    m_edit.EditLineText = m_mirror.line(index);
}

QString CueListEditor::formattedCueLine(const QString& cueText)
{
    if (m_style.CustomStyleActive())
        m_style.followDocument(m_docs.cues().firstCueFormattedLine(), m_store);
    // The flag is asked again, not kept from the test above, so that a change made by
    // followDocument counts for this line's closing tag.
    return FormattedCueLine(m_style.pair(), cueText, m_style.CustomStyleActive());
}
