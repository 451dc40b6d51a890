// The timing rules of the delivery profiles over cue times, frame rates and shot changes, against
// results worked out by hand; and the counting of characters that reading speed rests on.
#include <gtest/gtest.h>

#include "subtitles/TimingRules.h"
#include "support/QtPrint.h"

namespace {

// Kept as exact fractions, because the expected times below are frame numbers converted at these
// rates and rounded to the nearest millisecond: frame 100 at Film is 100 * 1001 / 24 = 4170.8, so
// 4171.
constexpr double Film = 24000.0 / 1001.0;
constexpr double Ntsc = 30000.0 / 1001.0;

// The name has to be one that FindTimingProfile knows, since the result is dereferenced; the
// expectation prints the name when it is not.
const TimingProfile& profile(const char* name)
{
    const TimingProfile* found = FindTimingProfile(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

TEST(TimingProfiles, NamedAsStoredNoneIsNoProfile)
{
    // "none" gives null just as an unknown name does, so a caller tests one pointer to learn
    // whether there are rules to apply.
    EXPECT_EQ(FindTimingProfile(QStringLiteral("none")), nullptr);
    EXPECT_EQ(FindTimingProfile(QStringLiteral("netflix-fr")), nullptr);
    EXPECT_EQ(profile("netflix-zh-hans").maxCharsPerSecond, 9.0);
    EXPECT_EQ(profile("netflix-zh-hant").maxLineChars, 16);
    EXPECT_EQ(profile("netflix-en").maxCharsPerSecond, 20.0);
    EXPECT_EQ(profile("netflix-en").maxLineChars, 42);
    EXPECT_TRUE(profile("netflix-zh-hans").halfWidthCountsHalf);
    EXPECT_FALSE(profile("netflix-en").halfWidthCountsHalf);
}

TEST(ReadingLength, SpacesAndPunctuationCountHalfWidthHalfInChinese)
{
    struct Case {
        const char16_t* text;
        double chinese, english;
    };
    const Case cases[] = {
        {u"你好，世界。", 6, 6},                   // full-width comma, ideographic full stop
        {u"Hello, world!", 6.5, 13},               // every character narrow, the space too
        {u"我用 Qt 6 写的", 7, 10},                // mixed: 4 wide, 3 letters and digits, 3 spaces
        {u"“好”……", 5, 5},                         // curly quotes and the ellipsis are drawn wide
        {u"ﾃｽﾄ", 1.5, 3},                          // half-width katakana
        {u"{\\fn黑体\\fs20}你好<i>吗</i>", 3, 3},  // markup is not read
        {u"", 0, 0},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ReadingLength(text, true), c.chinese) << text.toStdString();
        EXPECT_EQ(ReadingLength(text, false), c.english) << text.toStdString();
    }
    const QStringList twoLines = {QStringLiteral(u"你好，世界。"), QStringLiteral("Hello")};
    // The lengths of the lines are added before dividing by the duration: 6 + 5 * 0.5 = 8.5 over
    // one second. The next check counts each character as one and halves the time: (6 + 5) / 0.5 =
    // 22.
    EXPECT_EQ(CharactersPerSecond(twoLines, 1000, true), 8.5) << "the line break is not counted";
    EXPECT_EQ(CharactersPerSecond(twoLines, 500, false), 22.0);
    // A cue without duration reads at speed 0, not at infinity, so the result stays finite.
    EXPECT_EQ(CharactersPerSecond(twoLines, 0, false), 0.0);
}

TEST(ShotChangeRules, InAndOutTimesGoToTheNearestShotChangeInReach)
{
    struct Case {
        const char* name;
        double fps;
        std::vector<long long> shots;
        // floorMs is the earliest time the in-time may move to, the end of the previous cue; with
        // a floor of 2100 the shot change at 2000 is out of bounds and 2200 stays.
        long long inMs, floorMs, snappedIn;
        long long outMs, snappedOut;  // the out-time after inMs
    };
    // Reach is 12 frames on either side, 480 ms at 25 fps. An in-time lands on the shot change
    // itself and an out-time two frames before it: 1760 goes to 2000, while 1900 goes to 2000 - 80
    // = 1920. The two frames are counted in frame numbers and then converted, so at Film an
    // out-time near frame 100 goes to frame 98, which is 4087 ms.
    const Case cases[] = {
        {"25: 6 frames before", 25, {2000}, 1760, 0, 2000, 1900, 1920},
        {"25: 12 frames after; an out-time on it", 25, {2000}, 2480, 0, 2000, 2000, 1920},
        {"25: 13 frames away stays", 25, {2000}, 2520, 0, 2520, 2560, 2560},
        {"25: 13 frames before stays", 25, {2000}, 1480, 0, 1480, 1400, 1400},
        {"25: the shot change before the previous cue's end", 25, {2000}, 2200, 2100, 2200, 3000, 3000},
        {"25: the nearer of two", 25, {2000, 2400}, 2240, 0, 2400, 2360, 2320},
        {"25: an out-time 12 frames after", 25, {2000}, 1000, 0, 1000, 2480, 1920},
        {"25: out-time not moved to or before its in-time", 25, {2000}, 1900, 0, 2000, 2100, 2100},
        {"23.976: frame 100", Film, {4171}, 4000, 0, 4171, 4100, 4087},
        {"29.97: frame 150", Ntsc, {5005}, 4838, 0, 5005, 5005, 4938},
        {"50: frame 150", 50, {3000}, 2900, 0, 3000, 3100, 2960},
        {"no shot changes", 50, {}, 2900, 0, 2900, 3100, 3100},
    };
    for (const Case& c : cases)
        for (const TimingProfile& p : TimingProfiles()) {
            // Each case runs against every profile with the same expected result, so a profile
            // with a reach or offset of its own would need cases of its own.
            EXPECT_EQ(SnapInToShot(p, c.inMs, c.floorMs, c.fps, c.shots), c.snappedIn)
                << c.name << " " << p.name;
            // The in-time is 0 except in the one case picked out by its name, so renaming that
            // case means changing the string here too. There the target 1920 lies before the
            // in-time 1950, so 2100 has to stay; with 0 it would move.
            const long long in =
                c.name == std::string("25: out-time not moved to or before its in-time") ? 1950 : 0;
            EXPECT_EQ(SnapOutToShot(p, c.outMs, in, c.fps, c.shots), c.snappedOut) << c.name << " " << p.name;
        }
}

TEST(GapRules, AGapOfThreeToTwelveFramesClosesToTwo)
{
    struct Case {
        const char* name;
        double fps;
        long long previousEnd, nextStart;
        // The new end of the earlier cue; the later cue's start is never moved. Empty means that
        // the gap is left as it is.
        std::optional<long long> closedEnd;
    };
    // Closing leaves two frames before the next start: at 25 fps, 1200 - 80 = 1120. At Film the
    // times 1001 and 1126 are frames 24 and 27, so the new end is frame 25, 1042.7 ms rounded to
    // 1043. Gaps under three frames give no result even when they are too short, which CheckTiming
    // reports instead.
    const Case cases[] = {
        {"25: 2 frames is the minimum", 25, 1000, 1080, std::nullopt},
        {"25: 1 frame is no gap to close", 25, 1000, 1040, std::nullopt},
        {"25: 5 frames", 25, 1000, 1200, 1120},
        {"25: 12 frames", 25, 1000, 1480, 1400},
        {"25: 13 frames stays", 25, 1000, 1520, std::nullopt},
        {"23.976: 3 frames", Film, 1001, 1126, 1043},
        {"29.97: 12 frames", Ntsc, 1001, 1401, 1335},
        {"50: 3 frames", 50, 1000, 1060, 1020},
    };
    for (const Case& c : cases)
        for (const TimingProfile& p : TimingProfiles())
            EXPECT_EQ(ClosedGapEnd(p, c.previousEnd, c.nextStart, c.fps), c.closedEnd)
                << c.name << " " << p.name;
}

// Reduces each finding to "cue rule" and keeps the order and any repeats, so a comparison also
// fails when a rule is reported twice or out of order.
std::vector<QString> rulesBroken(const TimingProfile& p, const std::vector<TimedCue>& cues, double fps,
                                 const std::vector<long long>& shots = {})
{
    std::vector<QString> rules;
    for (const TimingFinding& finding : CheckTiming(p, cues, fps, shots))
        rules.push_back(QStringLiteral("%1 %2").arg(finding.cue).arg(finding.rule));
    return rules;
}

TEST(CheckTiming, DurationLimitsInWholeFramesAtEachRate)
{
    struct Case {
        double fps;
        long long shortest, tooShort;  // durations in ms from a start at 0
    };
    // 5/6 s is 20 frames at 23.976, 21 at 25, 25 at 29.97, 42 at 50.
    const Case cases[] = {{Film, 834, 792}, {25, 840, 800}, {Ntsc, 834, 800}, {50, 840, 820}};
    // Two letters stay far below every reading speed and line length limit, even in 792 ms, and a
    // lone cue has no gap, so only the duration can break a rule.
    const QStringList text = {QStringLiteral("Hi")};
    for (const Case& c : cases)
        for (const TimingProfile& p : TimingProfiles()) {
            EXPECT_EQ(rulesBroken(p, {{1, 0, c.shortest, text}}, c.fps), std::vector<QString>{})
                << c.fps << " " << p.name;
            // Each of these is one frame short of the minimum, which is 5/6 s rounded to whole
            // frames: at 25 fps 20.8 becomes 21 frames, 840 ms, so 800 ms with its 20 frames
            // fails.
            EXPECT_EQ(rulesBroken(p, {{1, 0, c.tooShort, text}}, c.fps),
                      std::vector<QString>{QStringLiteral(u"1 时长过短")})
                << c.fps << " " << p.name;
            EXPECT_EQ(rulesBroken(p, {{1, 0, 7000, text}}, c.fps), std::vector<QString>{}) << c.fps;
            // The upper limit is held to the millisecond: 7001 ms at 25 fps is nearest to frame
            // 175, as 7000 is, and is still too long.
            EXPECT_EQ(rulesBroken(p, {{1, 0, 7001, text}}, c.fps),
                      std::vector<QString>{QStringLiteral(u"1 时长过长")})
                << c.fps;
        }
}

TEST(CheckTiming, EachRuleOnceAndACleanFile)
{
    const double fps = 25;
    const std::vector<long long> shots = {10000, 20000};
    // Cue 1 is clean; each later cue breaks one rule, measured against the cue before it.
    const QStringList ok = {QStringLiteral(u"好的")};
    const std::vector<TimedCue> cues = {
        {1, 1000, 3000, ok},
        {2, 3040, 5000, ok},    // 1-frame gap
        {3, 5400, 7000, ok},    // 10-frame gap
        {4, 9800, 11000, ok},   // in 5 frames before the shot
        {5, 12000, 19800, ok},  // out 5 frames before the shot, and 7.8 s
        {6, 25000, 26000, {QStringLiteral(u"一二三四五六七八九十")}},                // 10 characters a second
        {7, 30000, 33000, {QStringLiteral(u"一二三四五六七八九十一二三四五六七")}},  // 17 characters
        {8, 40000, 43000, {QStringLiteral(u"一"), QStringLiteral(u"二"), QStringLiteral(u"三")}},
    };
    // Findings come in cue order, and within cue 5 the duration comes before the shot change.
    const std::vector<QString> expected = {
        QStringLiteral(u"2 间隔过短"),         QStringLiteral(u"3 间隔应缩短"),
        QStringLiteral(u"4 入点靠近镜头切换"), QStringLiteral(u"5 时长过长"),
        QStringLiteral(u"5 出点靠近镜头切换"), QStringLiteral(u"6 阅读速度过快"),
        QStringLiteral(u"7 行过长"),           QStringLiteral(u"8 行数过多"),
    };
    EXPECT_EQ(rulesBroken(profile("netflix-zh-hans"), cues, fps, shots), expected);
    // The English limits let the Chinese lines pass: 17 characters a line, 10 a second.
    std::vector<QString> english = expected;
    // The strings pick out the reading speed and line length findings alone. The rules on duration
    // and on the number of lines share characters with them but do not contain either string, so
    // they stay expected.
    std::erase_if(english,
                  [](const QString& rule) { return rule.contains(u'速') || rule.contains(u"行过长"); });
    EXPECT_EQ(rulesBroken(profile("netflix-en"), cues, fps, shots), english);
    // Without shot changes those two rules have nothing to go by.
    std::vector<QString> blind = expected;
    // Both shot change rules, for in-times and out-times, contain this word. The reading speed and
    // line length findings stay, so this also checks that the zh-hant limits catch 10 characters a
    // second and 17 a line.
    std::erase_if(blind, [](const QString& rule) { return rule.contains(u"镜头"); });
    EXPECT_EQ(rulesBroken(profile("netflix-zh-hant"), cues, fps), blind);

    // The indexes below follow the order of expected: 0 is cue 2, 2 is cue 4, 4 is the out-time of
    // cue 5 and 5 is cue 6. A cue added or changed above shifts them.
    const std::vector<TimingFinding> findings = CheckTiming(profile("netflix-zh-hans"), cues, fps, shots);
    EXPECT_EQ(FindingLine(findings[0]), QStringLiteral(u"第 2 条：间隔过短：与上一条相隔 1 帧，至少 2 帧"));
    EXPECT_EQ(
        FindingLine(findings[2]),
        QStringLiteral(u"第 4 条：入点靠近镜头切换：入点 9.800 在镜头切换前 5 帧，应在切换上（10.000）"));
    // The time offered is two frames before the shot change at 20000: 20000 - 80 = 19920.
    EXPECT_EQ(FindingLine(findings[4]),
              QStringLiteral(u"第 5 条：出点靠近镜头切换：出点 19.800 应在镜头切换前 2 帧（19.920）"));
    EXPECT_EQ(FindingLine(findings[5]), QStringLiteral(u"第 6 条：阅读速度过快：每秒 10.0 字，至多 9.0"));

    // Sits right on the limits: both gaps are exactly two frames, cue 2 ends two frames before the
    // shot change at 10000 and cue 3 starts on it. Moving one of these times by a frame can bring
    // a finding.
    const std::vector<TimedCue> clean = {{1, 1000, 3000, ok}, {2, 3080, 9920, ok}, {3, 10000, 12000, ok}};
    EXPECT_EQ(rulesBroken(profile("netflix-zh-hans"), clean, fps, shots), std::vector<QString>{});
}

}  // namespace
