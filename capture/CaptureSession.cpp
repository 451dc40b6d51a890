/*
 * Steps the cue in the making from phase to phase and passes changes of its texts on to listeners,
 * which may be unset. The snapshot in m_before ties this together: keepMarksBefore has to take it
 * before the first mark is written, takeBackMarks returns to it, and its presence decides between
 * StartMarked and Ready after a refused commit or an edit. For undo, kept copies the cue with its
 * snapshot, and restore puts it back.
 */
#include "capture/CaptureSession.h"

#include "capture/TimeCode.h"

// An equal text ends here, so a listener that sets the same text again starts no endless round.
// The box is assigned first, so that m_boxChanged finds the new text.
void CaptureSession::setBox(QString& box, const QString& text)
{
    if (box == text)
        return;
    box = text;
    if (m_boxChanged)
        m_boxChanged();
    shown();
}

void CaptureSession::setStartText(const QString& text)
{
    setBox(m_startText, text);
}

void CaptureSession::setEndText(const QString& text)
{
    setBox(m_endText, text);
}

void CaptureSession::setCueText(const QString& text)
{
    setBox(m_cueText, text);
}

void CaptureSession::setPositionText(const QString& text)
{
    if (m_positionText == text)
        return;
    m_positionText = text;
    shown();
}

void CaptureSession::setStatusText(const QString& text)
{
    if (m_statusText == text)
        return;
    m_statusText = text;
    shown();
}

void CaptureSession::setReading(const QString& text, bool shownNow)
{
    if (m_readingShown == shownNow && (!shownNow || m_readingText == text))
        return;
    m_readingShown = shownNow;
    if (shownNow)
        m_readingText = text;
    shown();
}

void CaptureSession::keepMarksBefore()
{
    // Only the first call since the snapshot was last dropped counts; marking again leaves it
    // alone, so taking back undoes all those marks at once.
    if (!m_before)
        m_before = MarksBefore{m_marks.CueStart,         m_marks.CueEnd, m_marks.NextCueStart,
                               m_marks.NextCueStartText, m_startText,    m_endText};
}

void CaptureSession::startMarked()
{
    if (marksOpen())
        m_phase = CapturePhase::StartMarked;
    shown();
    focusCueText();
}

void CaptureSession::endMarked()
{
    // Set ahead of the phase check, so the end counts as taken even while the mark keys are
    // closed.
    m_endTaken = true;
    if (!marksOpen())
        return;
    focusCueText();
    m_phase = CapturePhase::Typing;
    shown();
}

void CaptureSession::commitRefused()
{
    m_phase = m_before ? CapturePhase::StartMarked : CapturePhase::Ready;
    shown();
}

void CaptureSession::committed(const QString& nextStartText)
{
    forgetMarks();
    setCueText(QString());
    setStartText(nextStartText);
    m_phase = CapturePhase::Ready;
    setEndText(ZeroTimeCode);
    shown();
}

bool CaptureSession::takeBackMarks()
{
    if (!m_before || editing())
        return false;
    // A copy, because forgetMarks empties m_before and a reference into it would dangle.
    const MarksBefore before = *m_before;
    forgetMarks();
    m_marks.CueStart = before.cueStart;
    m_marks.CueEnd = before.cueEnd;
    m_marks.NextCueStart = before.nextCueStart;
    m_marks.NextCueStartText = before.nextCueStartText;
    setStartText(before.startText);
    setEndText(before.endText);
    m_phase = CapturePhase::Ready;
    shown();
    return true;
}

void CaptureSession::forgetMarks()
{
    m_before.reset();
    m_endTaken = false;
    // Typing is left as it is, so the mark keys stay closed; committed and takeBackMarks set Ready
    // themselves.
    if (m_phase == CapturePhase::StartMarked)
        m_phase = CapturePhase::Ready;
}

void CaptureSession::editCueList()
{
    m_phase = CapturePhase::Editing;
    shown();
}

void CaptureSession::leaveCueList()
{
    setStartText(m_marks.ResumeStartText.isEmpty() ? m_positionText : m_marks.ResumeStartText);
    setEndText(m_marks.ResumeEndText.isEmpty() ? ZeroTimeCode : m_marks.ResumeEndText);
    // Typing is not returned to: a cue whose end was marked before editing comes back as
    // StartMarked, its snapshot still there to take back.
    m_phase = m_before ? CapturePhase::StartMarked : CapturePhase::Ready;
    shown();
}

void CaptureSession::reset(bool keysOpen)
{
    setPositionText(ZeroTimeCode);
    setStartText(ZeroTimeCode);
    setEndText(ZeroTimeCode);
    m_marks.CueCount = 0;
    forgetMarks();
    // The cue list stays open over the new video, and the mark keys closed until it is left.
    if ((keysOpen && !editing()) || m_phase == CapturePhase::NoVideo)
        m_phase = CapturePhase::Ready;
    shown();
}

CaptureSession::Kept CaptureSession::kept() const
{
    return {m_phase, m_marks, m_startText, m_endText, m_cueText, m_before, m_endTaken};
}

void CaptureSession::restore(const Kept& kept)
{
    CueMarks marks = kept.marks;
    // The live flag wins over the kept one, so an undo neither drops a waiting seek nor revives an
    // old one.
    marks.SeekPending = m_marks.SeekPending;
    if (editing()) {
        marks.CueStart = m_marks.CueStart;
        marks.CueEnd = m_marks.CueEnd;
    }
    m_marks = marks;
    m_before = kept.before;
    m_endTaken = kept.endTaken;
    setCueText(kept.cueText);
    if (!editing()) {
        setStartText(kept.startText);
        setEndText(kept.endText);
        m_phase = kept.phase;
        if (m_phase == CapturePhase::StartMarked || m_phase == CapturePhase::Typing)
            focusCueText();
    }
    shown();
}

bool CaptureSession::sameCue(const Kept& kept) const
{
    return m_cueText == kept.cueText && m_before == kept.before && m_endTaken == kept.endTaken &&
           (editing() || (m_startText == kept.startText && m_endText == kept.endText));
}

void CaptureSession::shown()
{
    if (m_shown)
        m_shown();
}

void CaptureSession::focusCueText()
{
    if (m_focusCueText)
        m_focusCueText();
}
