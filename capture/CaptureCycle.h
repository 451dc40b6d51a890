#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "capture/MarkPlacement.h"
#include "player/MediaPlayer.h"

class CaptureSession;
class DocumentPair;
class CurrentStyle;
class EditHistory;
class ShotAnalysis;
struct TimingProfile;
struct CueMarks;
struct EditState;

// Start mark, end mark, the looped preview and the commit, plus the time code read
// from the player that all of them share. A commit puts the pair of the current style before the cue text.
// What it marks and shows goes into the capture session, which the window's controls show.
class CaptureCycle {
public:
    // It reads the edit state only: the cue list's notice. Each commit is a step of the history.
    CaptureCycle(MediaPlayer& player, CaptureSession& session, const EditState& edit, DocumentPair& docs,
                 const CurrentStyle& style, EditHistory& history);

    // The player's position as a time code; on the way it carries out a pending resume
    // and tidies the two boxes.
    QString CurrentTimeCode();
    // The position string of the latest read; empty before the first.
    const QString& LastPositionString() const { return m_lastPositionString; }

    void Timer1Timer();
    // While the player plays, the position at which a tick can next do something of the cycle's
    // own by time alone: the loop's turn while a cue loops, never otherwise (infinity).
    long double tickNeededAt() const;
    // A resume waits for the tick: it is carried out at the next one, playing or not.
    bool resumePending() const;
    // The status line: the player's status, then what the user must know (a cue not committed,
    // a broken time line in the cue list).
    void showStatus();
    void StartTimeButtonClick();
    void EndTimeButtonClick();
    // How long before a key press its mark is placed, in milliseconds (0 at first).
    void setReactionTime(int milliseconds);
    // Where the speech near a key press starts and ends; and whether F9 and F10 snap their marks to it.
    void setSpeechBoundaries(SpeechBoundaryLookup lookup) { m_speech = std::move(lookup); }
    void setSnapToSpeech(bool on) { m_snapToSpeech = on; }
    // The delivery profile whose timing rules F9, F10 and Enter apply; null: none, and the keys do as
    // without rules.
    void setTimingProfile(const TimingProfile* profile);
    // The reading display follows the cue box and the marks by itself; told, it follows the cue list's
    // editing too, which shows another cue in the boxes.
    void showReading();
    // The current video's shot changes and frame rate; the lookup, or what it gives, may be null.
    void setShots(std::function<const ShotAnalysis*()> shots) { m_shots = std::move(shots); }
    // Takes back the marks made since the last commit: the loop stops, the boxes show what they
    // showed before, both mark buttons work again; the player plays on where it is. Nothing while
    // there are none, or while the cue list is edited.
    void CancelMarks();
    // The marks made so far are the cue's no longer, as after F8: there is nothing to take back.
    void ForgetMarks();
    // The notice of the capture cycle in the status line; empty: none.
    void setCaptureNotice(const QString& notice);
    // Undo: the marks made since the history last left the cue in the making go first, as with Escape;
    // then the history's steps, newest first. Redo: the step undone last. Both are nothing where there
    // is nothing to do.
    void Undo();
    void Redo();
    // A key went down in the cue text box; Enter commits the cue.
    void InputEditKeyDown(int key);
    // Called when a video is opened, after both documents have been emptied.
    void ResetCapture();

private:
    // CurrentTimeCode's reading of the player, with all it does on the way, but no time code made.
    MediaPlayer::PositionReading readForTimeCode();
    bool loopArmed() const;
    // The preview loop's jump back is due once the player is past this position: the end mark, or
    // the moment after which a seek sent at the next tick could not stop the frame after it.
    long double loopTurnsAt() const;
    // Where the loop's jump back goes: just before the frame that was on screen at the cue's start.
    long double loopGoesBackTo() const;
    void commit();
    // The timing rules at the keys, with a profile chosen: F9's and F10's marks moved to the shot
    // changes near them, and at Enter the gap to the cue before closed, the rules the new cue breaks
    // named.
    long double startOnShot(long double start) const;
    long double endOnShot(long double end) const;
    void closeGapBefore(long long startMs);
    QString rulesBroken(int number, const QString& start, const QString& end, const QString& text) const;
    // The video's frames a second: as its shot analysis or else the player tells it.
    double frameRate() const;
    // The shot changes the rules can reach from a time in [fromMs, toMs].
    std::vector<long long> shotsNear(long long fromMs, long long toMs) const;
    // Where the mark of a press lands: the reaction time before it, or snapped to speech.
    long double placeMark(long double press, long double floor,
                          const std::function<std::optional<long double>(long double)>& boundaryNear) const;

    MediaPlayer& m_player;
    CaptureSession& m_session;
    CueMarks& m_marks;
    const EditState& m_edit;
    DocumentPair& m_docs;
    const CurrentStyle& m_style;
    EditHistory& m_history;
    QString m_lastPositionString;
    long double m_reaction = 0;  // seconds
    SpeechBoundaryLookup m_speech;
    bool m_snapToSpeech = false;
    const TimingProfile* m_profile = nullptr;
    std::function<const ShotAnalysis*()> m_shots;
};
