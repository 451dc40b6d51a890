// When the timer's tick sends the preview loop back to the cue's start, and where it says the next
// cue starts. The seek must reach the player before the frame that starts after the end mark would
// be shown, so the tick looks at the frame on screen and the frame step as well as the position.
#include <gtest/gtest.h>

#include <ostream>

#include "faults/CaptureRig.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

constexpr double Step = 0.04;  // 25 fps

struct LoopCase {
    const char* name;
    long double cueStart, cueEnd;
    double position, frameStart, frameStep;
    bool playing;
    bool loops;
    const char* nextStartText;  // the next cue's start when it loops
};

// The frame from 2.48 s to 2.52 s holds the end mark 2.515 unless a case says otherwise; the seek's
// lead is 10 ms, so the loop goes back from 2.51 s on, 5 ms before the end.
const LoopCase Cases[] = {
    {"EarlierFrame", 1, 2.515, 2.47, 2.44, Step, true, false, ""},
    {"EarlierFrameWhoseNextStillStartsBeforeTheEnd", 1, 2.515, 2.475, 2.44, Step, true, false, ""},
    {"LastFrameWithTheNextOneFarOff", 1, 2.515, 2.5, 2.48, Step, true, false, ""},
    {"LastFrameWithTheNextOneDueWithinTheLead", 1, 2.515, 2.511, 2.48, Step, true, true, "00:00:02,516"},
    {"PastTheEnd", 1, 2.515, 2.516, 2.48, Step, true, true, "00:00:02,516"},
    {"PastTheEndWhileTheNextFrameShows", 1, 2.515, 2.53, 2.52, Step, true, true, "00:00:02,516"},
    {"PausedWithinTheLead", 1, 2.515, 2.511, 2.48, Step, false, false, ""},
    {"FrameStepNotKnown", 1, 2.515, 2.511, 2.48, 0, true, false, ""},
    {"FrameStepNotKnownPastTheEnd", 1, 2.515, 2.5151, 2.48, 0, true, true, "00:00:02,516"},
    // A frame that starts at the end mark starts no later than it: it is shown.
    {"NextFrameStartsAtTheEnd", 1, 2.52, 2.515, 2.48, Step, true, false, ""},
    {"AtTheEndFarFromTheNextFrame", 1, 2.49, 2.49, 2.48, Step, true, false, ""},
    {"AtTheEndWithinTheLead", 1, 2.515, 2.515, 2.48, Step, true, true, "00:00:02,516"},
    // Frames shorter than the lead: back as soon as the frame holding the end is on screen.
    {"ShortFramesOnceTheLastOneShows", 1, 2.515, 2.512, 2.512, 0.008, true, true, "00:00:02,516"},
    {"ShortFramesOneBefore", 1, 2.515, 2.511, 2.504, 0.008, true, false, ""},
    // The time code is the next cue's own instant, not the second the player's text still shows.
    {"NextStartInTheNextMinute", 1, 59.9995, 59.9901, 59.96, Step, true, true, "00:01:00,000"},
    {"NoStartMark", 0, 2.515, 2.6, 2.56, Step, true, false, ""},
    {"NoEndMark", 1, 0, 2.6, 2.56, Step, true, false, ""},
    {"StartNotBeforeTheEnd", 2.515, 2.515, 2.511, 2.48, Step, true, false, ""},
};

void PrintTo(const LoopCase& c, std::ostream* os)
{
    *os << c.name;
}

class PreviewLoopTest : public ::testing::TestWithParam<LoopCase> {
protected:
    FakePlayer player;
    CaptureRig rig{player, QStringLiteral("/videos/talk.mp4")};
};

TEST_P(PreviewLoopTest, JumpsBackBeforeAFrameAfterTheEndShows)
{
    const LoopCase& c = GetParam();
    rig.marks.CueStart = c.cueStart;
    rig.marks.CueEnd = c.cueEnd;
    rig.marks.NextCueStart = c.cueEnd;  // as the end mark leaves it
    rig.marks.NextCueStartText = QStringLiteral("00:00:02,515");
    player.position = c.position;
    player.positionString = QStringLiteral("00:%1").arg(int(c.position), 2, 10, QChar(u'0'));
    player.frame = {c.frameStart, c.frameStep};
    if (c.playing)
        player.play();
    player.calls.clear();

    rig.cycle.Timer1Timer();

    if (!c.loops) {
        EXPECT_EQ(player.seekCount(), 0) << player.calls.join(u',').toStdString();
        EXPECT_EQ(rig.marks.NextCueStart, c.cueEnd);
        EXPECT_EQ(rig.marks.NextCueStartText, QStringLiteral("00:00:02,515"));
        return;
    }
    // Back to the frame on screen at the start (every start here is a frame's start), a quarter frame before
    // it, so that frame is the first the seek shows.
    const double target = c.frameStep > 0 ? double(c.cueStart) - c.frameStep / 4 : double(c.cueStart);
    ASSERT_EQ(player.seekCount(), 1) << player.calls.join(u',').toStdString();
    EXPECT_NEAR(player.position, target, 1e-9);
    // The first millisecond after the end, wherever the player stood when it went back.
    EXPECT_EQ(rig.marks.NextCueStart, c.cueEnd + 0.001L);
    EXPECT_EQ(rig.marks.NextCueStartText, QString::fromUtf8(c.nextStartText));
    EXPECT_GT(rig.marks.NextCueStart, rig.marks.CueEnd) << "a commit would leave the loop on";
}

INSTANTIATE_TEST_SUITE_P(Table, PreviewLoopTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The lead is wall time: at another speed the position covers it times the speed. The frame from
// 2.48 s to 2.52 s holds the end mark 2.515.
TEST(PreviewLoopSpeedTest, TheLeadIsCoveredAtThePlayersSpeed)
{
    struct Case {
        double speed, position;
        bool loops;
    };
    const Case cases[] = {
        {1, 2.509, false},   {1, 2.511, true},     {2, 2.499, false},   {2, 2.501, true},
        {0.5, 2.511, false}, {0.5, 2.5149, false}, {0.5, 2.5151, true},
    };
    for (const Case& c : cases) {
        FakePlayer player;
        CaptureRig rig{player, QStringLiteral("/videos/talk.mp4")};
        rig.marks.CueStart = 1;
        rig.marks.CueEnd = 2.515;
        player.speedFactor = c.speed;
        player.position = c.position;
        player.positionString = QStringLiteral("00:02");
        player.frame = {2.48, Step};
        player.play();
        rig.cycle.Timer1Timer();
        EXPECT_EQ(player.seekCount(), c.loops ? 1 : 0) << c.speed << "x at " << c.position;
    }
}

}  // namespace
