#include "subtitles/CueListEditor.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

#include "capture/CaptureState.h"
#include "capture/TimeCode.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "player/MediaPlayer.h"
#include "style/CurrentStyle.h"
#include "subtitles/CueListWidget.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/ReopenText.h"

namespace {
// Whether a text is nothing but tags ("<…>") and override blocks ("{…}").
bool isMarkupOnly(const QString& text)
{
    static const QRegularExpression markup(QStringLiteral("^(?:<[^>]*>|\\{[^}]*\\})*$"));
    return markup.match(text).hasMatch();
}

// A formatted line without a prefix after its plain text changed from oldText to newText:
// where oldText stands between markup only, it gives way to newText and the markup stays;
// otherwise the line is the new text.
QString carryTextEdit(const QString& line, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return newText;
    for (qsizetype at = line.indexOf(oldText); at >= 0; at = line.indexOf(oldText, at + 1)) {
        const QString after = line.mid(at + oldText.size());
        if (isMarkupOnly(line.left(at)) && isMarkupOnly(after))
            return line.left(at) + newText + after;
    }
    return newText;
}
}  // namespace

CueListEditor::CueListEditor(MediaPlayer& player, CueMarks& marks, EditState& edit, DocumentPair& docs,
                             CueListControls controls, CurrentStyle& style, const StyleStore& store,
                             std::function<void()> statusChanged)
    : m_player(player),
      m_marks(marks),
      m_edit(edit),
      m_docs(docs),
      m_ui(controls),
      m_style(style),
      m_store(store),
      m_statusChanged(std::move(statusChanged)),
      m_mirror(docs.plain(), controls.UserRichEdit)
{
}

void CueListEditor::EditButtonClick()
{
    EnterEditMode();
}

void CueListEditor::EnterEditMode()
{
    m_mirror.showDocument();
    m_ui.Panel3->hide();
    m_ui.UserRichEdit->show();
    m_ui.UserRichEdit->setFocus();
    m_mirror.moveCaretToEnd();
    m_edit.EditMode = true;
    m_ui.StartTimeButton->setEnabled(false);
    m_ui.EndTimeButton->setEnabled(false);
    m_player.pause();
}

void CueListEditor::ContinueButtonClick()
{
    m_player.setCurrentPosition(static_cast<double>(m_marks.ResumePosition));
    m_marks.CueStart = m_marks.ResumePosition;
    m_player.pause();
    m_ui.Edit1->setText(m_marks.ResumeStartText.isEmpty() ? m_ui.Label1->text() : m_marks.ResumeStartText);
    m_ui.Edit2->setText(m_marks.ResumeEndText.isEmpty() ? ZeroTimeCode : m_marks.ResumeEndText);
    m_ui.StartTimeButton->setEnabled(true);
    m_ui.EndTimeButton->setEnabled(true);
    m_ui.InputEdit->setFocus();
    m_ui.UserRichEdit->hide();
    m_ui.Panel3->show();
    m_edit.EditMode = false;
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
    RunDropped([this] { followCaret(); });
}

void CueListEditor::followCaret()
{
    m_edit.EditLineIndex = m_mirror.caretLine();
    const QString line = m_mirror.line(m_edit.EditLineIndex);
    m_ui.UserRichEdit->setLineReadOnly(line.isEmpty());
    m_edit.EditLineText = line;
    if (IsTimeLine(line)) {
        const CueTimes codes = TimeLineCodes(line);
        m_ui.Edit1->setText(codes.start);
        m_marks.CueStart = TimeCodeToSeconds(codes.start);
        m_player.setCurrentPosition(static_cast<double>(m_marks.CueStart));
        m_ui.Edit2->setText(codes.end);
        m_marks.CueEnd = TimeCodeToSeconds(codes.end);
    }
    // Playing whenever the player stands outside a cue that ends after it starts.
    const long double position = m_player.currentPosition();
    if (m_marks.CueStart < position || m_marks.CueEnd > position)
        m_player.play();
    else
        m_player.pause();
}

void CueListEditor::plainListChanged()
{
    if (m_mirror.carryingEdit()) {
        const int index = m_mirror.editedLine();
        const bool wasTimeLine = IsTimeLine(m_edit.EditLineText);
        SyncFormattedLine();
        checkTimeLine(index,
                      wasTimeLine || IsTimeLine(m_mirror.line(index)) || m_brokenTimeLines.contains(index));
        return;
    }
    // A commit appended a cue, or a file was loaded: the list shows it, with the caret at the end.
    m_mirror.showDocument();
    m_mirror.moveCaretToEnd();
    for (const int index : std::set<int>(m_brokenTimeLines))
        checkTimeLine(index, index < m_docs.plain().lineCount());
}

void CueListEditor::checkTimeLine(int index, bool timeLinePlace)
{
    const bool broken = timeLinePlace && !IsWellFormedTimeLine(m_mirror.line(index));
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
    RunDropped([this] { carryEditIntoFormatted(); });
}

void CueListEditor::carryEditIntoFormatted()
{
    // The edited line: for anything typed, the caret's line.
    const int index = m_mirror.editedLine();
    m_edit.EditLineIndex = index;
    const QString cur = m_mirror.line(index);
    SubtitleDocument& formatted = m_docs.formatted();
    if (index >= formatted.lineCount())
        throw Failure(QStringLiteral("The formatted document has no line %1").arg(index));

    if (IsTimeLine(cur)) {
        QString line = formatted.lines()[index];
        if (!m_edit.EditLineText.isEmpty())
            line.replace(m_edit.EditLineText, cur);
        formatted.setLine(index, line);
        m_edit.EditLineText = cur;
        return;
    }
    const int timeLine = cueTimeLine(index);
    if (timeLine < 0)
        return;
    if (!m_ui.UserRichEdit->isHidden())
        m_edit.EditMode = true;
    if (!m_edit.EditMode)
        return;
    if (timeLine == index - 1) {
        formatted.setLine(index, formattedCueLine(cur));
    } else {
        // A further line of the cue has no prefix: it takes the new text, keeping the markup around the old.
        formatted.setLine(index, carryTextEdit(formatted.lines()[index], m_edit.EditLineText, cur));
        m_edit.EditLineText = cur;
    }
}

int CueListEditor::cueTimeLine(int index) const
{
    // A cue runs from its number line to the next empty line; its time line is the first
    // line there with an arrow, since the arrow of a cue text can only come after it.
    int start = index;
    while (start > 0 && !m_mirror.line(start - 1).isEmpty())
        --start;
    for (int i = start; i < index; ++i) {
        if (IsTimeLine(m_mirror.line(i)))
            return i;
    }
    return -1;
}

QString CueListEditor::formattedCueLine(const QString& cueText)
{
    if (m_style.CustomStyleActive())
        m_style.followDocument(m_docs.formatted().lines(), m_store);
    return FormattedCueLine(m_style.pair(), cueText, m_style.CustomStyleActive());
}
