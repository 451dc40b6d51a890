/*
 * Measures cue times against a profile in whole frames rather than milliseconds. Times pass
 * through FrameAt and back through FrameStartMs, so all rules share one rounding. The snapping and
 * gap functions each propose a new time without changing a cue; CheckTiming asks them what they
 * would do and reports a finding where the answer lands on another frame. ReadCue supplies the
 * duration and reading-speed limits to the same check. Apart from reading and writing the stored
 * profile name, nothing here keeps state, so results depend on the arguments alone.
 */
#include "subtitles/TimingRules.h"

#include <unicode/uchar.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include "style/StyleStore.h"

namespace {

// The numbers of each profile and where they come from. Netflix Timed Text Style Guide, General
// Requirements and Timing Guidelines: at least 5/6 s and at most 7 s on screen; at least 2 frames
// between cues, a gap up to half a second (12 frames at 24 a second) closed to 2; in- and out-times
// within 12 frames of a shot change go to it, an out-time 2 frames before it. Netflix Simplified and
// Traditional Chinese guides: 16 characters a line, 9 characters a second for adult programmes, half-width
// characters counted as half. Netflix English (USA) guide: 42 characters a line, 20 characters a second for
// adult programmes. All: two lines at most.
const std::vector<TimingProfile> Profiles = {
    {"netflix-zh-hans", "Netflix 简体中文", 5.0 / 6.0, 7000, 2, 12, 12, 2, 9.0, true, 16, 2},
    {"netflix-zh-hant", "Netflix 繁体中文", 5.0 / 6.0, 7000, 2, 12, 12, 2, 9.0, true, 16, 2},
    {"netflix-en", "Netflix 英文", 5.0 / 6.0, 7000, 2, 12, 12, 2, 20.0, false, 42, 2},
};

// Narrow, half-width and neutral characters take half the width of a Chinese character; ambiguous
// ones (curly quotes, the ellipsis, the middle dot) are drawn wide in Chinese text.
bool isNarrow(char32_t c)
{
    const auto width = UEastAsianWidth(u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH));
    return width == U_EA_NARROW || width == U_EA_HALFWIDTH || width == U_EA_NEUTRAL;
}

QString shownText(const QString& line)
{
    // An opening bracket with no closing one matches nothing, so it and the text after it are
    // still counted.
    static const QRegularExpression markup(QStringLiteral(R"(\{[^}]*\}|<[^>]*>)"));
    return QString(line).remove(markup);
}

// The nearest shot change to ms, in frames, within reach frames; none where there is none.
std::optional<long long> nearestShotFrame(long long ms, int reach, double fps,
                                          const std::vector<long long>& shots)
{
    const long long frame = FrameAt(ms, fps);
    std::optional<long long> nearest;
    // The search starts one frame before the reach, so that rounding to milliseconds cannot skip a
    // shot on its edge; the loop drops what is too far. At 24 frames a second, 1000 ms is frame
    // 24, and a reach of 12 starts at frame 11 (458 ms) and accepts frames 12 to 36. Both the
    // search and the early break need the shots in ascending order.
    const auto from = std::lower_bound(shots.begin(), shots.end(), FrameStartMs(frame - reach - 1, fps));
    for (auto it = from; it != shots.end(); ++it) {
        const long long shot = FrameAt(*it, fps);
        if (shot > frame + reach)
            break;
        // The strict comparison lets the earlier shot win a tie: with shots at frames 20 and 28
        // around frame 24, 20 stays.
        if (std::llabs(shot - frame) <= reach &&
            (!nearest || std::llabs(shot - frame) < std::llabs(*nearest - frame)))
            nearest = shot;
    }
    return nearest;
}

QString seconds(long long ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3);
}

// The rounding to one decimal is for the messages only; limits are compared with the unrounded
// value.
QString number(double value)
{
    return QString::number(value, 'f', 1);
}

}  // namespace

const std::vector<TimingProfile>& TimingProfiles()
{
    return Profiles;
}

// The pointer leads into the static table, so it stays valid while the program runs and the caller
// must not delete it. The comparison is case-sensitive.
const TimingProfile* FindTimingProfile(const QString& name)
{
    for (const TimingProfile& profile : Profiles)
        if (name == QLatin1String(profile.name))
            return &profile;
    return nullptr;
}

const TimingProfile* ReadTimingProfile(const StyleStore& store)
{
    // "none" needs no case of its own: no profile bears that name, so the lookup ends in null.
    return FindTimingProfile(store.ReadStyleValue(TimingProfileName).trimmed());
}

void WriteTimingProfile(const StyleStore& store, const TimingProfile* profile)
{
    store.WriteStyleValue(TimingProfileName, profile ? QLatin1String(profile->name) : NoTimingProfile);
}

long long FrameAt(long long ms, double fps)
{
    // Rounds to the nearest frame: at 24 frames a second 1020 ms is 24.48, frame 24, while 1021 ms
    // is 24.504, frame 25.
    return std::llround(double(ms) * fps / 1000.0);
}

// The rate must not be zero. At ordinary video rates the rounding to a millisecond is far smaller
// than half a frame, so FrameAt gives the same frame back: at 24 frames a second frame 25 is 1042
// ms, which reads as frame 25 again.
long long FrameStartMs(long long frame, double fps)
{
    return std::llround(double(frame) * 1000.0 / fps);
}

double ReadingLength(const QString& line, bool halfWidthCountsHalf)
{
    double length = 0;
    // Going through UCS-4 counts a character stored as a surrogate pair once, not twice. With
    // half-widths halved, "你好ab" is 2 + 2 × 0.5 = 3; without, 4.
    for (const char32_t c : shownText(line).toUcs4())
        length += halfWidthCountsHalf && isNarrow(c) ? 0.5 : 1.0;
    return length;
}

double CharactersPerSecond(const QStringList& lines, long long durationMs, bool halfWidthCountsHalf)
{
    double length = 0;
    for (const QString& line : lines)
        length += ReadingLength(line, halfWidthCountsHalf);
    // A cue with no or negative duration gets speed 0 instead of a division by zero, so it is
    // never too fast; its frame count shows it as too short. 18 characters in 1500 ms give 12 a
    // second.
    return durationMs > 0 ? length * 1000.0 / double(durationMs) : 0.0;
}

long long SnapInToShot(const TimingProfile& profile, long long inMs, long long floorMs, double fps,
                       const std::vector<long long>& shots)
{
    const std::optional<long long> shot = nearestShotFrame(inMs, profile.shotSnapFrames, fps, shots);
    if (!shot)
        return inMs;
    const long long snapped = FrameStartMs(*shot, fps);
    // Only the nearest shot is tried: if it lies before the floor, the time stays, even if another
    // shot within reach would fit. Landing exactly on the floor is allowed.
    return snapped >= floorMs ? snapped : inMs;
}

long long SnapOutToShot(const TimingProfile& profile, long long outMs, long long inMs, double fps,
                        const std::vector<long long>& shots)
{
    const std::optional<long long> shot = nearestShotFrame(outMs, profile.shotSnapFrames, fps, shots);
    if (!shot)
        return outMs;
    // The reach is measured to the shot itself, not to the target before it. With 2 frames before
    // the shot at 24 a second, an out-time at frame 60 and a shot at frame 50 give frame 48, 2000
    // ms.
    const long long snapped = FrameStartMs(*shot - profile.outBeforeShotFrames, fps);
    // Strictly after the in-time, so that snapping cannot leave a cue of zero or negative length.
    return snapped > inMs ? snapped : outMs;
}

std::optional<long long> ClosedGapEnd(const TimingProfile& profile, long long previousEndMs,
                                      long long nextStartMs, double fps)
{
    const long long next = FrameAt(nextStartMs, fps);
    const long long gap = next - FrameAt(previousEndMs, fps);
    // Overlapping cues have a negative gap and leave here too. With limits 2 and 12 at 24 frames a
    // second, an end at 2000 ms (frame 48) and a start at 2250 ms (frame 54) leave 6 frames, so
    // the end moves to frame 52, 2167 ms.
    if (gap <= profile.minGapFrames || gap > profile.closeGapUpToFrames)
        return std::nullopt;
    return FrameStartMs(next - profile.minGapFrames, fps);
}

CueReading ReadCue(const TimingProfile& profile, const QStringList& lines, long long startMs, long long endMs,
                   double fps)
{
    CueReading reading;
    reading.durationMs = endMs - startMs;
    // The difference of two rounded frames, not the duration converted, so that it agrees with the
    // frames used for gaps and shots. At 24 a second, 1000 to 1833 ms runs from frame 24 to 44,
    // which is 20 frames.
    reading.frames = FrameAt(endMs, fps) - FrameAt(startMs, fps);
    // A part of a frame counts as a whole one: 5/6 s at 25 frames a second is 20.83, so 21. The
    // small subtraction keeps a product that floating point puts just above a whole number, such
    // as 20 at 24 a second, from becoming 21.
    reading.minFrames = static_cast<long long>(std::ceil(profile.minDurationSeconds * fps - 1e-6));
    reading.charsPerSecond = CharactersPerSecond(lines, reading.durationMs, profile.halfWidthCountsHalf);
    for (const QString& line : lines)
        reading.longestLine = std::max(reading.longestLine, ReadingLength(line, profile.halfWidthCountsHalf));
    // A value exactly on its limit passes, here and in the three tests below.
    reading.tooFast = reading.charsPerSecond > profile.maxCharsPerSecond;
    reading.lineTooLong = reading.longestLine > profile.maxLineChars;
    reading.tooShort = reading.frames < reading.minFrames;
    reading.tooLong = reading.durationMs > profile.maxDurationMs;
    return reading;
}

std::vector<TimingFinding> CheckTiming(const TimingProfile& profile, const std::vector<TimedCue>& cues,
                                       double fps, const std::vector<long long>& shots)
{
    std::vector<TimingFinding> found;
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const TimedCue& cue = cues[i];
        const auto add = [&](const QString& rule, const QString& detail) {
            found.push_back({cue.number, rule, detail});
        };
        const CueReading reading = ReadCue(profile, cue.lines, cue.startMs, cue.endMs, fps);
        if (reading.tooShort)
            add(QStringLiteral(u"时长过短"), QStringLiteral(u"%1 秒（%2 帧），至少 %3 帧")
                                                 .arg(seconds(reading.durationMs))
                                                 .arg(reading.frames)
                                                 .arg(reading.minFrames));
        if (reading.tooLong)
            add(QStringLiteral(u"时长过长"),
                QStringLiteral(u"%1 秒，至多 %2 秒")
                    .arg(seconds(reading.durationMs), seconds(profile.maxDurationMs)));
        if (i > 0) {
            // The predecessor is the one before it in the list, not by time, so the caller's order
            // matters. An overlap gives a negative gap and is reported as too short.
            const long long gap = FrameAt(cue.startMs, fps) - FrameAt(cues[i - 1].endMs, fps);
            if (gap < profile.minGapFrames)
                add(QStringLiteral(u"间隔过短"),
                    QStringLiteral(u"与上一条相隔 %1 帧，至少 %2 帧").arg(gap).arg(profile.minGapFrames));
            else if (ClosedGapEnd(profile, cues[i - 1].endMs, cue.startMs, fps))
                add(QStringLiteral(u"间隔应缩短"),
                    QStringLiteral(u"与上一条相隔 %1 帧，%2–%3 帧的间隔应缩为 %4 帧")
                        .arg(gap)
                        .arg(profile.minGapFrames + 1)
                        .arg(profile.closeGapUpToFrames)
                        .arg(profile.minGapFrames));
        }
        // Frames are compared, not milliseconds, so a time that already rounds to the shot's frame
        // is not reported: 1010 ms and a shot at 1000 ms are both frame 24 at 24 a second. The
        // floor of 0 leaves the previous cue's end out of this rule.
        if (const long long in = SnapInToShot(profile, cue.startMs, 0, fps, shots);
            FrameAt(in, fps) != FrameAt(cue.startMs, fps)) {
            // Positive when the in-time comes before the shot, which picks the wording; the
            // message gives the distance without its sign.
            const long long apart = FrameAt(in, fps) - FrameAt(cue.startMs, fps);
            add(QStringLiteral(u"入点靠近镜头切换"),
                QStringLiteral(u"入点 %1 在镜头切换%2 %3 帧，应在切换上（%4）")
                    .arg(seconds(cue.startMs), apart > 0 ? QStringLiteral(u"前") : QStringLiteral(u"后"))
                    .arg(std::llabs(apart))
                    .arg(seconds(in)));
        }
        if (const long long out = SnapOutToShot(profile, cue.endMs, cue.startMs, fps, shots);
            FrameAt(out, fps) != FrameAt(cue.endMs, fps))
            add(QStringLiteral(u"出点靠近镜头切换"), QStringLiteral(u"出点 %1 应在镜头切换前 %2 帧（%3）")
                                                         .arg(seconds(cue.endMs))
                                                         .arg(profile.outBeforeShotFrames)
                                                         .arg(seconds(out)));
        if (reading.tooFast)
            add(QStringLiteral(u"阅读速度过快"),
                QStringLiteral(u"每秒 %1 字，至多 %2")
                    .arg(number(reading.charsPerSecond), number(profile.maxCharsPerSecond)));
        // Measures each line again, since the reading holds only the longest length and every line
        // over the limit gets its own finding, numbered from 1.
        for (qsizetype line = 0; line < cue.lines.size(); ++line)
            if (const double length = ReadingLength(cue.lines[line], profile.halfWidthCountsHalf);
                length > profile.maxLineChars)
                add(QStringLiteral(u"行过长"), QStringLiteral(u"第 %1 行 %2 字，至多 %3 字")
                                                   .arg(line + 1)
                                                   .arg(number(length))
                                                   .arg(profile.maxLineChars));
        if (cue.lines.size() > profile.maxLines)
            add(QStringLiteral(u"行数过多"),
                QStringLiteral(u"%1 行，至多 %2 行").arg(cue.lines.size()).arg(profile.maxLines));
    }
    return found;
}

QString FindingLine(const TimingFinding& finding)
{
    // Rule and detail go in with one call, so a percent sign followed by a digit inside the rule's
    // text is not taken for a placeholder.
    return QStringLiteral(u"第 %1 条：%2：%3").arg(finding.cue).arg(finding.rule, finding.detail);
}
