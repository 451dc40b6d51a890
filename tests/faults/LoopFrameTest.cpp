// The preview loop's jump back through the real player, headless, on the test clip: the first frame after
// it is the one that was on screen at the cue's start, wherever inside that frame the start mark fell.
#include <gtest/gtest.h>

#include <mpv/client.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "CaptureRig.h"
#include "player/MpvPlayer.h"
#include "support/TestVideo.h"

namespace {

constexpr int Deadline = 30000;  // only bounds a hang
constexpr double FrameStep = 1.0 / 25;

TEST(LoopFrameTest, TheJumpBackShowsTheFrameOnScreenAtTheStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString video = dir.filePath(QStringLiteral("talk.mp4"));
    ASSERT_TRUE(QFile::copy(TestVideoPath(TestVideo::Clip), video));
    MpvPlayer player{MpvPlayer::Headless};
    CaptureRig rig{player, video};
    player.setUrl(video);
    player.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline))
        << player.status().toStdString();

    // The frame from 1.00 s to 1.04 s holds each start; the loop turns at 1.5 s.
    for (const double start : {1.001, 1.02, 1.039}) {
        SCOPED_TRACE(start);
        rig.marks.CueStart = start;
        rig.marks.CueEnd = 1.5;
        player.setCurrentPosition(1.3);
        player.play();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                rig.cycle.Timer1Timer();
                return player.currentPosition() < 1.2;
            },
            Deadline))
            << "no jump back; at " << player.currentPosition();
        // Held where the jump lands: paused after a seek, mpv stands on the frame the seek shows.
        player.pause();
        double shown = -1;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                int seeking = 1;
                mpv_get_property(player.handle(), "seeking", MPV_FORMAT_FLAG, &seeking);
                return !seeking &&
                       mpv_get_property(player.handle(), "time-pos", MPV_FORMAT_DOUBLE, &shown) >= 0 &&
                       shown < 1.2;
            },
            Deadline));
        EXPECT_NEAR(shown, 1.0, FrameStep / 10);
        player.pause();
    }
}

}  // namespace
