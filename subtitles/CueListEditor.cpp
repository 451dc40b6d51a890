#include "subtitles/CueListEditor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>

#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "player/MediaPlayer.h"
#include "style/FontOptionUnit.h"
#include "subtitles/CueListEdit.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocuments.h"

namespace {
// Where the two time codes stand in a time line.
constexpr qsizetype EndCodeColumn = 17;
constexpr qsizetype CodeLength = 12;
}  // namespace

CueListEditor::CueListEditor(MediaPlayer& player, CaptureState& state, SubtitleDocuments& docs,
                             CueListControls controls, std::function<TFontOptionForm&()> currentStyle)
    : m_player(player),
      m_state(state),
      m_docs(docs),
      m_ui(controls),
      m_currentStyle(std::move(currentStyle)),
      m_view(docs.plain(), controls.UserRichEdit)
{
}

void CueListEditor::EditButtonClick()
{
    EnterEditMode();
}

void CueListEditor::EnterEditMode()
{
    m_view.showDocument();
    m_ui.Panel3->hide();
    m_ui.UserRichEdit->show();
    m_ui.UserRichEdit->setFocus();
    m_view.moveCaretToEnd();
    m_state.EditMode = true;
    m_ui.StartTimeButton->setEnabled(false);
    m_ui.EndTimeButton->setEnabled(false);
    m_player.pause();
}

void CueListEditor::ContinueButtonClick()
{
    m_player.setCurrentPosition(static_cast<double>(m_state.ResumePosition));
    m_state.CueStart = m_state.ResumePosition;
    m_player.pause();
    m_ui.Edit1->setText(m_state.ResumeStartText.isEmpty() ? m_ui.Label1->text() : m_state.ResumeStartText);
    m_ui.Edit2->setText(m_state.ResumeEndText.isEmpty() ? ZeroTimeCode : m_state.ResumeEndText);
    m_ui.StartTimeButton->setEnabled(true);
    m_ui.EndTimeButton->setEnabled(true);
    m_ui.InputEdit->setFocus();
    m_ui.UserRichEdit->hide();
    m_ui.Panel3->show();
    m_state.EditMode = false;
}

void CueListEditor::UserRichEditKeyDown(int& key)
{
    m_state.EditLineIndex = m_view.caretLine();
    const QString line = m_view.line(m_state.EditLineIndex);
    const bool deletion = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    // A line is never emptied by deleting its last character.
    if (deletion && LegacyByteLength(line) <= 2)
        key = 0;
    // Delete never joins a line with the next one.
    const QTextCursor caret = m_ui.UserRichEdit->textCursor();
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
    RunDropped([this] { trackCaretLine(); });
}

void CueListEditor::trackCaretLine()
{
    m_state.EditLineIndex = m_view.caretLine();
    const QString line = m_view.line(m_state.EditLineIndex);
    m_ui.UserRichEdit->setLineReadOnly(line.isEmpty());
    m_state.EditLineText = line;
    if (IsTimeLine(line)) {
        m_ui.Edit1->setText(line.left(CodeLength));
        m_state.CueStart = TimeCodeToSeconds(line.left(CodeLength));
        m_player.setCurrentPosition(static_cast<double>(m_state.CueStart));
        m_ui.Edit2->setText(line.mid(EndCodeColumn, CodeLength));
        m_state.CueEnd = TimeCodeToSeconds(line.mid(EndCodeColumn, CodeLength));
    }
    // Playing whenever the player stands outside a cue that ends after it starts.
    const long double position = m_player.currentPosition();
    if (m_state.CueStart < position || m_state.CueEnd > position)
        m_player.play();
    else
        m_player.pause();
}

void CueListEditor::plainListChanged()
{
    if (m_view.carryingEdit()) {
        SyncFormattedLine();
        return;
    }
    // A commit appended a cue: the list shows it, with the caret at the end.
    m_view.showDocument();
    m_view.moveCaretToEnd();
}

void CueListEditor::SyncFormattedLine()
{
    RunDropped([this] { syncFormattedLine(); });
}

void CueListEditor::syncFormattedLine()
{
    // The edited line: for anything typed, the caret's line.
    const int index = m_view.editedLine();
    m_state.EditLineIndex = index;
    const QString cur = m_view.line(index);
    const QString prev = m_view.line(index - 1);
    SubtitleDocument& formatted = m_docs.formatted();
    if (index >= formatted.lineCount())
        throw Failure(QStringLiteral("The formatted document has no line %1").arg(index));

    if (IsTimeLine(cur)) {
        QString line = formatted.lines()[index];
        if (!m_state.EditLineText.isEmpty())
            line.replace(m_state.EditLineText, cur);
        formatted.setLine(index, line);
        m_state.EditLineText = cur;
    } else if (IsTimeLine(prev)) {
        if (!m_ui.UserRichEdit->isHidden())
            m_state.EditMode = true;
        if (!m_state.EditMode)
            return;
        formatted.setLine(index, formattedCueLine(cur));
    }
}

QString CueListEditor::formattedCueLine(const QString& cueText)
{
    if (m_state.CustomStyleActive)
        FollowDocumentStyle();
    return FormattedCueLine(m_currentStyle().pair(), cueText, m_state.CustomStyleActive);
}

void CueListEditor::FollowDocumentStyle()
{
    TFontOptionForm& style = m_currentStyle();
    style.LoadStyleFromDocument();
    if (m_state.CustomStyleActive)
        BuildCustomPrefixPair(style.pair(), style.fields());
    else
        style.pair().setDefault();
}
