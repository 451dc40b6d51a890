/*
 * Checks what reading the current time code returns and what it changes on the way: a resume still
 * pending is sent to the player again, and a bare ":0" in the time boxes is filled out. Each test
 * sets the player, marks or session directly, reads, then compares the boxes or the player's
 * recorded calls.
 */
#include <gtest/gtest.h>

#include "faults/CaptureRig.h"
#include "support/FakePlayer.h"
#include "support/QtPrint.h"

namespace {

class CurrentTimeCodeTest : public ::testing::Test {
protected:
    FakePlayer player;
    CaptureRig rig{player, QStringLiteral("/clips/talk.mp4")};  // reads only: no file is written
    CaptureCycle& cycle = rig.cycle;
    CueMarks& marks = rig.marks;
    QLineEdit& edit1 = rig.edit1;
    QLineEdit& edit2 = rig.edit2;
};

TEST_F(CurrentTimeCodeTest, ReadsThePlayer)
{
    player.positionString = QStringLiteral("01:15");
    player.position = 75.1234567;
    EXPECT_EQ(cycle.CurrentTimeCode(), QStringLiteral("00:01:15,123"));
    EXPECT_EQ(cycle.LastPositionString(), QStringLiteral("01:15"));

    // With no position string nothing stands before the comma, not even the hours "00:" put before
    // "01:15" above.
    player.positionString.clear();
    player.position = 0;
    EXPECT_EQ(cycle.CurrentTimeCode(), QStringLiteral(",000"));
    EXPECT_EQ(cycle.LastPositionString(), QString());
    EXPECT_TRUE(player.calls.isEmpty()) << "a read without a pending resume only reads";
}

TEST_F(CurrentTimeCodeTest, PendingResumeRepeatsUntilThePlayerPlays)
{
    marks.SeekPending = true;
    marks.ResumePosition = 62.345L;
    player.startOpening();  // a play() waits for the file
    cycle.CurrentTimeCode();
    cycle.CurrentTimeCode();
    // 62.345 has no exact double, so the recorded seek shows the nearest one at 17 digits.
    EXPECT_EQ(player.calls,
              QStringList({"seek 62.344999999999999", "play", "seek 62.344999999999999", "play"}));
    EXPECT_TRUE(marks.SeekPending);

    player.finishOpening();
    // This read still seeks, making three, and clears the flag because the player now plays.
    cycle.CurrentTimeCode();
    EXPECT_FALSE(marks.SeekPending);
    EXPECT_EQ(player.seekCount(), 3);
    cycle.CurrentTimeCode();
    EXPECT_EQ(player.seekCount(), 3) << "once playing, reads no longer seek";
}

TEST_F(CurrentTimeCodeTest, TidiesBareZeroBoxesExactly)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // Only the exact text ":0" is rewritten; a space on either side leaves it alone.
    for (const Case& c : {Case{":0", "00:00:00,000"}, Case{" :0", " :0"}, Case{":0 ", ":0 "},
                          Case{"00:00:05,000", "00:00:05,000"}, Case{"", ""}}) {
        rig.session.setStartText(QString::fromLatin1(c.before));
        rig.session.setEndText(QString::fromLatin1(c.before));
        cycle.CurrentTimeCode();
        EXPECT_EQ(edit1.text(), QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(edit2.text(), QString::fromLatin1(c.after)) << c.before;
    }
}

}  // namespace
