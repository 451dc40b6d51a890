#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "capture/CaptureState.h"

// Where the making of the next cue stands; it decides what F9, F10 and Enter do.
enum class CapturePhase {
    NoVideo,      // before the first video is opened: the mark keys work as when ready
    Ready,        // nothing marked since the last commit
    StartMarked,  // marks taken since the last commit, the mark keys still open
    Typing,       // the end marked: the mark keys are closed until Enter commits or the marks are taken back
    Editing,      // the cue list is edited: the boxes show the cue under its caret
};

// The capture of cues as the window shows it: the phase, the current cue's marks and the texts of the
// start, end and cue boxes, the position display, the status line and the reading display. The window's
// controls only show it; every change goes through here, and the one who listens is told.
class CaptureSession {
public:
    CapturePhase phase() const { return m_phase; }
    // Whether F9 and F10 mark (their buttons work).
    bool marksOpen() const { return m_phase != CapturePhase::Typing && m_phase != CapturePhase::Editing; }
    bool editing() const { return m_phase == CapturePhase::Editing; }

    CueMarks& marks() { return m_marks; }
    const CueMarks& marks() const { return m_marks; }

    const QString& startText() const { return m_startText; }
    const QString& endText() const { return m_endText; }
    const QString& cueText() const { return m_cueText; }
    const QString& positionText() const { return m_positionText; }
    const QString& statusText() const { return m_statusText; }
    const QString& readingText() const { return m_readingText; }
    bool readingShown() const { return m_readingShown; }

    void setStartText(const QString& text);
    void setEndText(const QString& text);
    // What the user typed, or empty after a commit.
    void setCueText(const QString& text);
    void setPositionText(const QString& text);
    void setStatusText(const QString& text);
    // Hidden keeps the text shown last.
    void setReading(const QString& text, bool shown);

    // Before the first mark of a cue: what takeBackMarks() brings back.
    void keepMarksBefore();
    // Whether marks were taken since the last commit.
    bool marksPending() const { return m_before.has_value(); }
    // The start box as it was before this cue's first mark; empty while none is pending.
    QString startTextBefore() const { return m_before ? m_before->startText : QString(); }
    // The end mark of the cue being made, not the one before.
    bool endTaken() const { return m_endTaken; }

    // F9 placed the start; the cue's text takes the keyboard.
    void startMarked();
    // F10 placed the end: the mark keys close while the text is typed.
    void endMarked();
    // Enter found a mark missing: the marks can be taken anew.
    void commitRefused();
    // Enter committed the cue: the boxes offer the next one.
    void committed(const QString& nextStartText);
    // Back to the marks and boxes of the last commit; false where there is nothing to take back.
    bool takeBackMarks();
    // The marks made so far are the cue's no longer: there is nothing to take back.
    void forgetMarks();
    // The cue list is opened for editing, and closed again: the boxes show where capture resumes, the
    // mark keys open.
    void editCueList();
    void leaveCueList();
    // A video was opened; the mark keys open where keysOpen, unless the cue list is edited.
    void reset(bool keysOpen);

    // The cue in the making as an undo brings it back: the phase, the marks, the boxes and what the marks
    // would be taken back to.
    struct Kept;
    Kept kept() const;
    // Back to what was kept. While the cue list is edited it stays so, and the boxes and the marks show
    // the cue under its caret still: the rest comes back, for F8 to resume from. A pending resume stays.
    void restore(const Kept& kept);
    // Whether nothing was marked or typed since it was kept (the boxes while the cue list is edited follow
    // its caret, not the cue in the making).
    bool sameCue(const Kept& kept) const;

    // Told after every change of what the controls show.
    void onShown(std::function<void()> listener) { m_shown = std::move(listener); }
    // Told after a change of a box's text, before the controls are.
    void onBoxChanged(std::function<void()> listener) { m_boxChanged = std::move(listener); }
    // Asked to give the cue's text box the keyboard.
    void onFocusCueText(std::function<void()> listener) { m_focusCueText = std::move(listener); }

private:
    void setBox(QString& box, const QString& text);
    void shown();
    void focusCueText();

    CapturePhase m_phase = CapturePhase::NoVideo;
    CueMarks m_marks;
    QString m_startText, m_endText, m_cueText, m_positionText, m_statusText, m_readingText;
    bool m_readingShown = false;
    struct MarksBefore {
        long double cueStart, cueEnd, nextCueStart;
        QString nextCueStartText, startText, endText;
        bool operator==(const MarksBefore&) const = default;
    };
    std::optional<MarksBefore> m_before;
    bool m_endTaken = false;
    std::function<void()> m_shown, m_boxChanged, m_focusCueText;

public:
    struct Kept {
        CapturePhase phase = CapturePhase::NoVideo;
        CueMarks marks;
        QString startText, endText, cueText;
        std::optional<MarksBefore> before;
        bool endTaken = false;
    };
};
