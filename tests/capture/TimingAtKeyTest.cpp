// The timing rules of a delivery profile at the keys: F9 and F10 move their marks to the shot changes
// near them after the reaction time and speech snapping have placed them, Enter closes a short gap to the
// cue before in both documents and names the rules the new cue breaks, yet commits it; the reading display
// beside the cue box. Without a profile every key does as it always did.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "audio/ShotAnalysis.h"
#include "capture/TimeCode.h"
#include "faults/CaptureRig.h"
#include "subtitles/TimingRules.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

constexpr double Step = 0.04;    // 25 fps: frame n starts at n * 40 ms
constexpr long long Cut = 2000;  // the shot change: frame 50

// Shot changes as the audio module reports them once its reading is done.
class FixedShots final : public ShotAnalysis {
public:
    std::vector<long long> shots;
    double fps = 25;

    bool running() const override { return false; }
    ShotState state() const override { return ShotState::Complete; }
    double frameRate() const override { return fps; }
    int doneMs() const override { return 10000; }
    int durationMs() const override { return 10000; }
    int shotCount() const override { return int(shots.size()); }
    std::vector<long long> shotChanges(long long fromMs, long long toMs) const override
    {
        std::vector<long long> found;
        for (const long long shot : shots)
            if (shot >= fromMs && shot <= toMs)
                found.push_back(shot);
        return found;
    }
};

long long ms(long double seconds)
{
    return std::llround(seconds * 1000);
}

const TimingProfile& ZhHans()
{
    return *FindTimingProfile(QStringLiteral("netflix-zh-hans"));
}

class TimingAtKeyTest : public ::testing::Test {
protected:
    TimingAtKeyTest()
    {
        shots.shots = {Cut};
        rig.cycle.setShots([this] { return &shots; });
        rig.cycle.setTimingProfile(&ZhHans());
        player.frame = {0, Step};
        player.play();
    }

    // The player stands at this media time, its position text as the real player gives it.
    void at(double seconds)
    {
        player.position = seconds;
        player.positionString = QStringLiteral("00:%1").arg(int(seconds), 2, 10, QChar(u'0'));
    }
    // No cue yet, as for a video just opened.
    void startAgain()
    {
        rig.docs.clear();
        rig.cycle.ResetCapture();
    }
    // A cue from start to end through the keys, committed.
    void cue(double start, double end, const QString& text)
    {
        at(start);
        rig.markStart();
        at(end);
        rig.markEnd();
        rig.typeAndCommit(text);
    }

    QTemporaryDir dir;
    FakePlayer player;
    CaptureRig rig{player, dir.filePath(QStringLiteral("talk.mp4"))};
    FixedShots shots;
};

// Where F10's mark lands for presses around the cut at 2 s, the cue started at 1 s.
TEST_F(TimingAtKeyTest, EndMarkGoesTwoFramesBeforeANearShotChange)
{
    struct Case {
        const char* what;
        double press;
        const char* end;
        int reactionMs = 0;
    };
    const Case cases[] = {
        {"3 frames before the cut", 1.88, "00:00:01,920"},
        {"on the cut", 2.0, "00:00:01,920"},
        {"12 frames after it", 2.48, "00:00:01,920"},
        {"13 frames before it: out of reach", 1.48, "00:00:01,480"},
        {"13 frames after it", 2.52, "00:00:02,520"},
        // The reaction time places the mark first; the cut's reach is counted from there.
        {"the reaction time brings it within reach", 2.72, "00:00:01,920", 300},
        {"the reaction time takes it out of reach", 1.68, "00:00:01,480", 200},
    };
    for (const Case& c : cases) {
        rig.cycle.setReactionTime(c.reactionMs);
        rig.cycle.CancelMarks();
        at(1.0);
        rig.markStart();
        at(c.press);
        rig.markEnd();
        EXPECT_EQ(rig.edit2.text(), QLatin1String(c.end)) << c.what;
        EXPECT_EQ(ms(rig.marks.CueEnd), ms(TimeCodeToSeconds(QLatin1String(c.end)))) << c.what;
        EXPECT_EQ(rig.marks.NextCueStartText, QLatin1String(c.end)) << c.what;
    }
}

// An end the cut would put at or before the start keeps its press, as the rule allows no cue of nothing.
TEST_F(TimingAtKeyTest, EndMarkStaysWhereTheCutWouldPutItBeforeTheStart)
{
    at(1.93);
    rig.markStart();
    EXPECT_EQ(rig.edit1.text(), QStringLiteral("00:00:02,000")) << "the start itself goes onto the cut";
    at(2.04);
    rig.markEnd();
    EXPECT_EQ(rig.edit2.text(), QStringLiteral("00:00:02,040"));
}

// Where F9's mark lands for presses around the cut, the cue before ending where each case says.
TEST_F(TimingAtKeyTest, StartMarkGoesOntoANearShotChangeNotBeforeTheCueBefore)
{
    struct Case {
        const char* what;
        double beforeEnds;
        double press;
        const char* start;
        int reactionMs = 0;
    };
    const Case cases[] = {
        {"3 frames after the cut", 1.0, 2.12, "00:00:02,000"},
        {"10 frames before it", 1.0, 1.6, "00:00:02,000"},
        {"13 frames after it", 1.0, 2.52, "00:00:02,520"},
        {"the cue before ends after the cut", 2.04, 2.12, "00:00:02,120"},
        {"the cue before ends on the cut", 2.0, 2.12, "00:00:02,000"},
        {"the reaction time brings it within reach", 1.0, 2.72, "00:00:02,000", 300},
    };
    for (const Case& c : cases) {
        startAgain();
        rig.cycle.setReactionTime(0);
        rig.cycle.setTimingProfile(nullptr);  // the cue before ends where the case says, cut or not
        cue(0.5, c.beforeEnds, QStringLiteral("before"));
        rig.cycle.setTimingProfile(&ZhHans());
        ASSERT_EQ(rig.docs.cues().lastTimedCue()->end, std::llround(c.beforeEnds * 1000)) << c.what;
        rig.cycle.setReactionTime(c.reactionMs);
        at(c.press);
        rig.markStart();
        EXPECT_EQ(rig.edit1.text(), QLatin1String(c.start)) << c.what;
        EXPECT_EQ(ms(rig.marks.CueStart), ms(TimeCodeToSeconds(QLatin1String(c.start)))) << c.what;
    }
}

// A start marked again after the cue's end was taken stays before that end, though the cut lies within reach.
TEST_F(TimingAtKeyTest, StartMarkedAgainStaysBeforeTheEnd)
{
    at(1.0);
    rig.markStart();
    at(1.8);
    rig.markEnd();
    ASSERT_EQ(rig.edit2.text(), QStringLiteral("00:00:01,920"));
    at(1.7);
    rig.markStart();
    EXPECT_EQ(rig.edit1.text(), QStringLiteral("00:00:01,700"));
    EXPECT_EQ(rig.edit2.text(), QStringLiteral("00:00:01,920"));
}

// Speech snapping places the mark, then the cut moves it: the other way round, the speech's boundary
// would stand.
TEST_F(TimingAtKeyTest, SpeechSnappingComesBeforeTheCut)
{
    at(1.0);
    rig.markStart();
    rig.cycle.setSnapToSpeech(true);
    rig.cycle.setSpeechBoundaries({[](long double) { return std::optional<long double>(2.1L); },
                                   [](long double) { return std::optional<long double>(1.95L); }});
    at(2.3);
    rig.markEnd();
    EXPECT_EQ(rig.edit2.text(), QStringLiteral("00:00:01,920"));
    rig.typeAndCommit(QStringLiteral("one"));
    at(2.4);
    rig.markStart();
    EXPECT_EQ(rig.edit1.text(), QStringLiteral("00:00:02,000"));

    // Without the cut the speech's boundaries stand.
    shots.shots.clear();
    rig.cycle.CancelMarks();
    at(2.4);
    rig.markStart();
    EXPECT_EQ(rig.edit1.text(), QStringLiteral("00:00:02,100"));
    at(3.3);
    rig.markEnd();
    EXPECT_EQ(rig.edit2.text(), QStringLiteral("00:00:03,300")) << "the end's boundary lies before the start";
}

// Without a profile the marks stay where the press put them, cut or not, and Enter closes no gap.
TEST_F(TimingAtKeyTest, NoProfileNoRules)
{
    rig.cycle.setTimingProfile(nullptr);
    cue(1.0, 1.88, QStringLiteral("one"));
    at(2.12);
    rig.markStart();
    EXPECT_EQ(rig.edit1.text(), QStringLiteral("00:00:02,120"));
    at(2.2);
    rig.markEnd();
    rig.typeAndCommit(QStringLiteral("一二三四五六七八九十一二三四五六七"));
    EXPECT_EQ(rig.docs.plain().lines()[1], QStringLiteral("00:00:01,000 --> 00:00:01,880"));
    EXPECT_EQ(rig.statusLine(), QString());
    EXPECT_TRUE(rig.reading.isHidden());
}

// Enter moves the end of the cue before to 2 frames before the new start where the gap is 3 to 12
// frames, in both documents, and leaves other gaps alone.
TEST_F(TimingAtKeyTest, EnterClosesAShortGapInBothDocuments)
{
    shots.shots.clear();
    struct Case {
        const char* what;
        double beforeEnds, start;
        const char* beforeEndsNow;
    };
    const Case cases[] = {
        {"3 frames", 1.88, 2.0, "00:00:01,920"},
        {"12 frames", 1.52, 2.0, "00:00:01,920"},
        {"2 frames: already as it should be", 1.92, 2.0, "00:00:01,920"},
        {"13 frames: a pause", 1.48, 2.0, "00:00:01,480"},
    };
    for (const Case& c : cases) {
        startAgain();
        cue(1.0, c.beforeEnds, QStringLiteral("one"));
        cue(c.start, c.start + 1.5, QStringLiteral("two"));
        const QString timeLine = QStringLiteral("00:00:01,000 --> ") + QLatin1String(c.beforeEndsNow);
        EXPECT_EQ(rig.docs.plain().lines()[1], timeLine) << c.what;
        EXPECT_EQ(rig.docs.formatted().lines()[1], timeLine) << c.what;
        EXPECT_EQ(rig.docs.plain().lines()[5], QStringLiteral("00:00:02,000 --> 00:00:03,500")) << c.what;
        EXPECT_EQ(rig.docs.cues().cues().front().end, ms(TimeCodeToSeconds(QLatin1String(c.beforeEndsNow))))
            << c.what;
    }
}

// A cue that breaks a rule is committed as timed and the status line names each rule it breaks; the
// next mark clears the notice.
TEST_F(TimingAtKeyTest, EnterCommitsACueBreakingRulesAndNamesThem)
{
    shots.shots.clear();
    struct Case {
        const char* what;
        double start, end;
        const char* text;
        const char* notice;  // empty: none
    };
    const Case cases[] = {
        {"fine", 1.0, 3.0, "你好", ""},
        {"too short", 1.0, 1.5, "好", "第 1 句：时长过短"},
        {"too long", 1.0, 8.5, "好", "第 1 句：时长过长"},
        {"too fast and a line too long", 1.0, 2.0, "一二三四五六七八九十一二三四五六七",
         "第 1 句：阅读速度过快、行过长"},
        {"half-width characters count half", 1.0, 2.0, "Hello, world!!", ""},
    };
    for (const Case& c : cases) {
        startAgain();
        cue(c.start, c.end, QString::fromUtf8(c.text));
        EXPECT_EQ(rig.statusLine(), QString::fromUtf8(c.notice)) << c.what;
        ASSERT_EQ(rig.docs.cues().cues().size(), 1u) << c.what;
        EXPECT_TRUE(rig.docs.cues().cues().front().timed) << c.what;
        EXPECT_EQ(rig.docs.plain().lines()[2], QString::fromUtf8(c.text)) << c.what;
        at(c.end + 1);
        rig.markStart();
        EXPECT_EQ(rig.statusLine(), QString()) << c.what;
    }
    // The gap the cue before leaves is named where it is too short to close.
    startAgain();
    cue(1.0, 1.98, QStringLiteral("一"));
    cue(2.0, 3.0, QStringLiteral("二"));
    EXPECT_EQ(rig.statusLine(), QStringLiteral("第 2 句：间隔过短"));
}

// The reading display: shown while a cue is typed, each figure red past its limit, at the video's
// frame rate; hidden with no text and without a profile.
TEST_F(TimingAtKeyTest, ReadingDisplayFollowsTheTextAndTheMarks)
{
    shots.shots.clear();  // the marks stay where they are pressed; the frame rate is still the video's
    const QString red = QStringLiteral("<span style=\"color:#e00000\">%1</span>");
    EXPECT_TRUE(rig.reading.isHidden());
    at(1.0);
    rig.markStart();
    rig.input.setText(QStringLiteral("你好"));
    EXPECT_FALSE(rig.reading.isHidden());
    EXPECT_EQ(rig.reading.text(), QStringLiteral(u"– 字/秒　最长行 2 字　– 秒")) << "no end yet";

    at(3.0);
    rig.markEnd();
    EXPECT_EQ(rig.reading.text(), QStringLiteral(u"1.0 字/秒　最长行 2 字　2.00 秒"));
    rig.input.setText(QStringLiteral("一二三四五六七八九十一二三四五六七八九"));
    EXPECT_EQ(rig.reading.text(),
              QStringLiteral(u"%1 字/秒　最长行 %2 字　2.00 秒").arg(red.arg("9.5"), red.arg("19")));
    rig.input.setText(QStringLiteral("Hi, 你好"));  // the Latin letters, comma and space count half
    EXPECT_EQ(rig.reading.text(), QStringLiteral(u"2.0 字/秒　最长行 4 字　2.00 秒"));

    // 1.816 s is frame 45 at 25 fps, 1 s frame 25: 20 frames, where 5/6 s needs 21. At 23.976 fps they
    // are frames 44 and 24, and 20 frames are 5/6 s.
    rig.cycle.CancelMarks();
    at(1.0);
    rig.markStart();
    at(1.816);
    rig.markEnd();
    rig.input.setText(QStringLiteral("好好好好"));
    EXPECT_EQ(rig.reading.text(), QStringLiteral(u"4.9 字/秒　最长行 4 字　%1 秒").arg(red.arg("0.82")));
    shots.fps = 24000.0 / 1001.0;
    rig.input.setText(QStringLiteral("行行行行"));
    EXPECT_EQ(rig.reading.text(), QStringLiteral(u"4.9 字/秒　最长行 4 字　0.82 秒"));

    rig.input.setText(QString());
    EXPECT_TRUE(rig.reading.isHidden());
    rig.input.setText(QStringLiteral("好"));
    rig.cycle.setTimingProfile(nullptr);
    EXPECT_TRUE(rig.reading.isHidden());
}

}  // namespace
