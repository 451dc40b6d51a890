#include "capture/CaptureCycle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "audio/ShotAnalysis.h"
#include "capture/CaptureSession.h"
#include "capture/CaptureState.h"
#include "capture/MarkPlacement.h"
#include "capture/TimeCode.h"
#include "common/Log.h"
#include "common/Text.h"
#include "player/MediaPlayer.h"
#include "style/CurrentStyle.h"
#include "subtitles/DocumentPair.h"
#include "subtitles/EditHistory.h"
#include "subtitles/ReopenText.h"
#include "subtitles/TimingRules.h"

namespace {
const QString StatusPadding(21, u' ');
const QString NoticeSeparator = QStringLiteral("  ");
constexpr double NormalSpeed = 1;
// The first cue of a new file, marked with the press that starts the video, starts just after 0, so its
// start is greater than 0, which the preview loop requires.
constexpr long double FirstCueOffset = 0.00101L;
// The next cue starts at the first millisecond after the end mark, however early or late the loop's
// jump back went: the two cues neither overlap nor leave a gap between them.
constexpr long double NextCueOffset = 0.001L;
// How long before the next frame is due the loop's seek must be sent for that frame never to reach
// the screen. A seek sent some 2 ms before it was in time; the rest allows for a tick held up and for
// a frame shown late, which holds the position's clock back by as much (8 ms seen). A seek reaches the
// screen in 7 ms at the quickest, so the frame holding the end mark is still shown. The lead is wall
// time; the position moves by it times the speed.
constexpr double SeekLead = 0.010;
// Within this part of a frame of a frame's start, a time counts as that frame's: the frames' times are
// decimal seconds that floating point holds only nearly.
constexpr long double FrameRounding = 1e-6L;
// An end mark moved back by the reaction time stays at least this far after the start, so the cue
// keeps a length in its time codes.
constexpr long double ShortestCue = 0.001L;

long long Milliseconds(long double seconds)
{
    return std::llround(seconds * 1000);
}

long double Seconds(long long milliseconds)
{
    return milliseconds / 1000.0L;
}

// A figure of the reading display, red past the profile's limit.
QString Figure(const QString& text, bool pastLimit)
{
    return pastLimit ? QStringLiteral("<span style=\"color:#e00000\">%1</span>").arg(text) : text;
}

// A mark's time code: the one read with the press where the mark stayed there, as without the reaction time.
QString MarkText(long double mark, long double pressed, const QString& pressedText)
{
    return mark == pressed ? pressedText : TimeCodeFromSeconds(static_cast<double>(mark));
}
}  // namespace

CaptureCycle::CaptureCycle(MediaPlayer& player, CaptureSession& session, const EditState& edit,
                           DocumentPair& docs, const CurrentStyle& style, EditHistory& history)
    : m_player(player),
      m_session(session),
      m_marks(session.marks()),
      m_edit(edit),
      m_docs(docs),
      m_style(style),
      m_history(history)
{
    m_session.onBoxChanged([this] { showReading(); });
}

QString CaptureCycle::CurrentTimeCode()
{
    const MediaPlayer::PositionReading position = readForTimeCode();
    return TimeCodeFromPosition(position.text, position.seconds);
}

MediaPlayer::PositionReading CaptureCycle::readForTimeCode()
{
    if (m_marks.SeekPending) {
        m_player.setCurrentPosition(static_cast<double>(m_marks.ResumePosition));
        m_player.play();
        if (m_player.playState() == MediaPlayer::PlayStatePlaying)
            m_marks.SeekPending = false;
    }
    const MediaPlayer::PositionReading position = m_player.readPosition();
    m_lastPositionString = position.text;
    if (m_session.startText() == BareZeroText)
        m_session.setStartText(ZeroTimeCode);
    if (m_session.endText() == BareZeroText)
        m_session.setEndText(ZeroTimeCode);
    return position;
}

void CaptureCycle::showStatus()
{
    QString status = m_player.status();
    if (const double speed = m_player.speed(); speed != NormalSpeed)
        status += NoticeSeparator + QStringLiteral(u"%1倍速").arg(speed, 0, 'f', 1);
    for (const QString& notice : {std::cref(m_marks.CaptureNotice), std::cref(m_edit.CueListNotice)}) {
        if (!notice.isEmpty())
            status += NoticeSeparator + notice;
    }
    const QString& shown = m_session.statusText();
    // Compared in place, so an unchanged status costs no new string at every tick.
    if (shown.size() != status.size() + StatusPadding.size() || !shown.startsWith(status))
        m_session.setStatusText(status + StatusPadding);
}

void CaptureCycle::setCaptureNotice(const QString& notice)
{
    m_marks.CaptureNotice = notice;
    showStatus();
}

void CaptureCycle::Timer1Timer()
{
    showStatus();
    // Three time code reads; only the last one's text is shown, so the first two make none.
    readForTimeCode();
    if (!m_lastPositionString.isEmpty() && TimeCodeLength(readForTimeCode().text) == 12)
        m_session.setPositionText(CurrentTimeCode());

    if (loopArmed() && m_player.currentPosition() > loopTurnsAt()) {
        m_marks.NextCueStart = m_marks.CueEnd + NextCueOffset;
        m_marks.NextCueStartText = TimeCodeFromSeconds(static_cast<double>(m_marks.NextCueStart));
        m_player.setCurrentPosition(static_cast<double>(loopGoesBackTo()));
    }
}

long double CaptureCycle::loopGoesBackTo() const
{
    // A start mark falls anywhere inside the frame on screen at the press, and a seek shows the first
    // frame that starts at or after its target: the loop goes to that frame's start (by the frames'
    // spacing as the frame on screen now gives it), a little before it against rounding.
    const MediaPlayer::FrameReading frame = m_player.currentFrame();
    if (frame.step <= 0)
        return m_marks.CueStart;
    const long double step = frame.step;
    const long double frames = std::floor((m_marks.CueStart - frame.start) / step + FrameRounding);
    return std::max<long double>(0, frame.start + frames * step - step / 4);
}

long double CaptureCycle::tickNeededAt() const
{
    return loopArmed() ? loopTurnsAt() : std::numeric_limits<long double>::infinity();
}

bool CaptureCycle::resumePending() const
{
    return m_marks.SeekPending;
}

bool CaptureCycle::loopArmed() const
{
    return m_marks.CueStart > 0 && m_marks.CueEnd > 0 && m_marks.CueStart < m_marks.CueEnd;
}

long double CaptureCycle::loopTurnsAt() const
{
    // The frame on screen is the last one that starts at or before the end, and the next one, which
    // starts after it, is due too soon for a seek sent later to keep it off the screen.
    const MediaPlayer::FrameReading frame = m_player.currentFrame();
    const long double next = static_cast<long double>(frame.start) + frame.step;
    if (frame.step > 0 && frame.start <= m_marks.CueEnd && m_marks.CueEnd < next &&
        m_player.playState() == MediaPlayer::PlayStatePlaying)
        return std::min(m_marks.CueEnd, next - SeekLead * m_player.speed());
    return m_marks.CueEnd;
}

void CaptureCycle::StartTimeButtonClick()
{
    m_session.keepMarksBefore();
    setCaptureNotice(QString());
    // The first cue's rule is for the press that starts the video from its beginning; where it already
    // plays, or stands paused further on, the start is where the press found it, as for any other cue.
    const bool fromTheBeginning =
        m_player.playState() != MediaPlayer::PlayStatePlaying && m_player.currentPosition() <= 0;
    m_player.play();
    const QString start = m_session.startText();
    if (fromTheBeginning && (TrimBlanks(start) == BareZeroText || start == ZeroTimeCode)) {
        m_marks.CueStart = placeMark(m_player.currentPosition(), 0, m_speech.startNear) + FirstCueOffset;
        m_session.setStartText(FirstCueTimeCode);
    } else {
        const QString pressedText = CurrentTimeCode();
        const long double pressed = m_player.currentPosition();
        // Not before the start the box offered before this cue's first mark (the cue before ends
        // there), unless the press is.
        const QString offeredText = TrimBlanks(m_session.startTextBefore());
        const long double offered = IsTimeCode(offeredText) ? TimeCodeToSeconds(offeredText) : 0;
        m_marks.CueStart = startOnShot(placeMark(pressed, offered, m_speech.startNear));
        m_session.setStartText(MarkText(m_marks.CueStart, pressed, pressedText));
    }
    // A start taken before the end of the cue before (sought back, or moved back by the reaction time)
    // loops to nothing until this cue has an end of its own.
    if (!m_session.endTaken() && m_marks.CueStart < m_marks.CueEnd)
        m_marks.CueEnd = 0;
    // The cue's text can be typed while it plays, before its end is marked.
    m_session.startMarked();
}

void CaptureCycle::EndTimeButtonClick()
{
    m_session.keepMarksBefore();
    setCaptureNotice(QString());
    const long double pressed = m_player.currentPosition();
    const QString pressedText = CurrentTimeCode();
    m_marks.CueEnd = endOnShot(placeMark(pressed, m_marks.CueStart + ShortestCue, m_speech.endNear));
    m_session.setEndText(MarkText(m_marks.CueEnd, pressed, pressedText));
    // Until the player runs past the end, the next cue starts where this one ends: a commit
    // that comes first (a paused player, keys in one burst) must not send the player back.
    m_marks.NextCueStart = m_marks.CueEnd;
    m_marks.NextCueStartText = m_session.endText();
    m_session.endMarked();
}

long double CaptureCycle::placeMark(
    long double press, long double floor,
    const std::function<std::optional<long double>(long double)>& boundaryNear) const
{
    // The reaction time is the user's, in wall time: at 2x speed the video runs on twice as far meanwhile.
    const long double reaction = m_reaction * m_player.speed();
    if (!m_snapToSpeech || !boundaryNear)
        return PlaceMark(press, reaction, floor);
    return SnapMark(press, reaction, floor, boundaryNear(press));
}

void CaptureCycle::setTimingProfile(const TimingProfile* profile)
{
    m_profile = profile;
    showReading();
}

double CaptureCycle::frameRate() const
{
    if (const ShotAnalysis* shots = m_shots ? m_shots() : nullptr; shots && shots->frameRate() > 0)
        return shots->frameRate();
    const double step = m_player.currentFrame().step;
    return step > 0 ? 1 / step : DefaultFrameRate;
}

std::vector<long long> CaptureCycle::shotsNear(long long fromMs, long long toMs) const
{
    const ShotAnalysis* shots = m_shots ? m_shots() : nullptr;
    if (!shots)
        return {};
    // A frame more than the rules reach, against the rounding of frames to milliseconds.
    const long long reach = FrameStartMs(m_profile->shotSnapFrames + 1, frameRate());
    return shots->shotChanges(std::max(0LL, fromMs - reach), toMs + reach);
}

long double CaptureCycle::startOnShot(long double start) const
{
    if (!m_profile)
        return start;
    const long long ms = Milliseconds(start);
    const CueModel::Cue* before = m_docs.cues().lastTimedCue();
    const long long snapped =
        SnapInToShot(*m_profile, ms, before ? before->end : 0, frameRate(), shotsNear(ms, ms));
    // A start marked anew after the end keeps before it.
    if (snapped == ms || (m_session.endTaken() && Seconds(snapped) >= m_marks.CueEnd))
        return start;
    return Seconds(snapped);
}

long double CaptureCycle::endOnShot(long double end) const
{
    if (!m_profile)
        return end;
    const long long ms = Milliseconds(end);
    const long long snapped =
        SnapOutToShot(*m_profile, ms, Milliseconds(m_marks.CueStart), frameRate(), shotsNear(ms, ms));
    return snapped == ms ? end : Seconds(snapped);
}

void CaptureCycle::closeGapBefore(long long startMs)
{
    CueModel& cues = m_docs.cues();
    const CueModel::Cue* before = cues.lastTimedCue();
    if (!before)
        return;
    if (const std::optional<long long> end = ClosedGapEnd(*m_profile, before->end, startMs, frameRate())) {
        const QString startCode = TimeLineCodes(m_docs.plain().lines()[before->timeLine]).start;
        cues.setTimeLine(*before, startCode, TimeCodeFromSeconds(double(*end) / 1000));
    }
}

QString CaptureCycle::rulesBroken(int number, const QString& start, const QString& end,
                                  const QString& text) const
{
    const long long startMs = Milliseconds(TimeCodeToSeconds(start));
    std::vector<TimedCue> cues;
    // The cue before is there for the gap's rules; its number is none a file has.
    if (const CueModel::Cue* before = m_docs.cues().lastTimedCue(); before && before->end <= startMs)
        cues.push_back({-1, before->start, before->end, {}});
    const long long endMs = Milliseconds(TimeCodeToSeconds(end));
    cues.push_back({number, startMs, endMs, {text}});
    QStringList rules;
    for (const TimingFinding& finding : CheckTiming(*m_profile, cues, frameRate(), shotsNear(startMs, endMs)))
        if (finding.cue == number && !rules.contains(finding.rule))
            rules << finding.rule;
    return rules.join(u'、');
}

void CaptureCycle::showReading()
{
    const QString& text = m_session.cueText();
    if (!m_profile || text.isEmpty() || m_session.editing()) {
        m_session.setReading(QString(), false);
        return;
    }
    const QString start = TrimBlanks(m_session.startText());
    const QString end = TrimBlanks(m_session.endText());
    const bool timed = MissingMarks(start, end).isEmpty();
    const long long startMs = timed ? Milliseconds(TimeCodeToSeconds(start)) : 0;
    const long long endMs = timed ? Milliseconds(TimeCodeToSeconds(end)) : 0;
    const CueReading reading = ReadCue(*m_profile, {text}, startMs, endMs, frameRate());
    const QString none = QStringLiteral(u"–");
    m_session.setReading(
        QStringLiteral(u"%1 字/秒　最长行 %2 字　%3 秒")
            .arg(timed ? Figure(QString::number(reading.charsPerSecond, 'f', 1), reading.tooFast) : none,
                 Figure(QString::number(reading.longestLine), reading.lineTooLong),
                 timed ? Figure(QString::number(double(reading.durationMs) / 1000, 'f', 2),
                                reading.tooShort || reading.tooLong)
                       : none),
        true);
}

void CaptureCycle::setReactionTime(int milliseconds)
{
    m_reaction = milliseconds / 1000.0L;
}

void CaptureCycle::CancelMarks()
{
    if (m_session.takeBackMarks())
        setCaptureNotice(QString());
}

void CaptureCycle::ForgetMarks()
{
    m_session.forgetMarks();
}

void CaptureCycle::Undo()
{
    if (m_session.marksPending() && !m_session.editing() && m_history.cueMovedOn())
        CancelMarks();
    else if (m_history.undo())
        showStatus();  // an undone commit brings back its notice
}

void CaptureCycle::Redo()
{
    if (m_history.redo())
        showStatus();
}

void CaptureCycle::InputEditKeyDown(int key)
{
    // While the cue list is edited the boxes show the cue under the caret, not a new one.
    const bool typing = m_session.phase() == CapturePhase::Typing;
    if (typing && (key == Qt::Key_Return || key == Qt::Key_Enter) && !m_session.cueText().isEmpty())
        commit();
}

void CaptureCycle::commit()
{
    const QString start = TrimBlanks(m_session.startText());
    const QString end = TrimBlanks(m_session.endText());
    // A time line that SRT readers cannot take would merge the cue into the one before it.
    // The text stays in the box and the marks can be taken anew.
    if (const QString missing = MissingMarks(start, end); !missing.isEmpty()) {
        qCInfo(LogCapture).noquote() << "nothing committed:" << missing;
        setCaptureNotice(missing);
        m_session.commitRefused();
        return;
    }
    // The cue leaves both files again at an undo, and the marks and boxes come back as they are now.
    const EditHistory::Step step(m_history, EditHistory::Kind::Commit);
    m_marks.CueCount += 1;
    ForgetMarks();
    const QString text = m_session.cueText();
    // Never refused: a cue that breaks a rule is kept as timed, and the status line says which.
    QString broken;
    if (m_profile) {
        closeGapBefore(Milliseconds(TimeCodeToSeconds(start)));
        broken = rulesBroken(m_marks.CueCount, start, end, text);
    }
    m_docs.AppendCueBlock(m_marks.CueCount, start, end, text, m_style.pair(), m_style.CustomStyleActive());
    if (!broken.isEmpty())
        setCaptureNotice(QStringLiteral(u"第 %1 句：%2").arg(m_marks.CueCount).arg(broken));
    m_session.committed(m_marks.NextCueStartText);
    m_marks.CueStart = m_marks.NextCueStart;
    m_player.setCurrentPosition(static_cast<double>(m_marks.NextCueStart));
    m_marks.ResumePosition = m_player.currentPosition();
    m_marks.ResumeStartText = m_session.startText();
    m_marks.ResumeEndText = m_session.endText();
    // The change's own save drops a failure; this one reports it. Capture goes on either way.
    m_docs.SaveFormattedFile();
}

void CaptureCycle::ResetCapture()
{
    m_session.reset(m_docs.plain().isEmpty());
}
