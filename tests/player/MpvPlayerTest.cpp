#include <gtest/gtest.h>

#include <mpv/client.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <tuple>

#include <sys/stat.h>

#include "support/QtPrint.h"

#include <QTest>

#include "common/Log.h"
#include "player/MpvPlayer.h"
#include "support/TestVideo.h"

namespace {

// Deadlines only bound a hang; nothing here measures how fast mpv is.
constexpr int Deadline = 20000;
// Clip's frame step (25 fps): an exact seek stands on a frame at most this far from its target.
constexpr double ClipFrameStep = 1.0 / 25;
// How far a read while playing may run ahead of the time played: mpv reports a frame as it queues
// it, a frame before it is due, and a read carries that on by the clock for up to one more frame.
constexpr double ReadAhead = 2 * ClipFrameStep;

class MpvPlayerTest : public ::testing::Test {
protected:
    MpvPlayer player{MpvPlayer::Headless};

    // Opens the file as the window does: set the url, then stop.
    void openStopped(TestVideo kind)
    {
        player.setUrl(TestVideoPath(kind));
        player.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline))
            << player.status().toStdString();
    }

    void playUntilPast(double seconds)
    {
        player.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() > seconds; }, Deadline))
            << "stuck at " << player.currentPosition() << ", " << player.status().toStdString();
    }

    // mpv's own view, asked synchronously: the request is answered after every command sent before it.
    bool mpvFlag(const char* name)
    {
        int flag = -1;
        EXPECT_GE(mpv_get_property(player.handle(), name, MPV_FORMAT_FLAG, &flag), 0) << name;
        return flag == 1;
    }
    double mpvSeconds(const char* name)
    {
        double value = -1;
        EXPECT_GE(mpv_get_property(player.handle(), name, MPV_FORMAT_DOUBLE, &value), 0) << name;
        return value;
    }

    // Waits until mpv stands paused and done seeking within a frame of this position, then until
    // the player has taken in every event mpv sent on the way.
    void waitUntilStandingAt(double seconds)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return mpvFlag("pause") && !mpvFlag("seeking") &&
                       std::abs(mpvSeconds("time-pos") - seconds) <= ClipFrameStep;
            },
            Deadline))
            << "mpv at " << mpvSeconds("time-pos") << " s, asked for " << seconds;
        settle();
    }

    // Handles every event posted so far, mpv's wakeups included: a marker posted now arrives after them.
    static void settle()
    {
        bool reached = false;
        QMetaObject::invokeMethod(
            qApp, [&] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reached; }, Deadline));
    }
};

TEST_F(MpvPlayerTest, OpensLoadedAndStoppedAtZero)
{
    openStopped(TestVideo::Clip);
    waitUntilStandingAt(0);  // mpv itself paused: nothing will move
    EXPECT_EQ(player.playState(), MpvPlayer::Stopped);
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:00"));
    EXPECT_EQ(player.status(), QStringLiteral(u"已停止"));
}

TEST_F(MpvPlayerTest, NothingOpenReadsAsEmpty)
{
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QString());
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);
    EXPECT_EQ(player.status(), QStringLiteral(u"就绪"));
}

TEST_F(MpvPlayerTest, PlayAdvancesAndPauseHolds)
{
    openStopped(TestVideo::Clip);
    player.play();
    EXPECT_EQ(player.playState(), MediaPlayer::PlayStatePlaying);
    EXPECT_EQ(player.status(), QStringLiteral(u"正在播放"));
    playUntilPast(1.2);
    EXPECT_EQ(player.playState(), MediaPlayer::PlayStatePlaying);

    player.pause();
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);
    // Frames played before mpv took the pause may still come in; once mpv says it is paused,
    // the player's position is mpv's and stays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvFlag("pause"); }, Deadline));
    const double stood = mpvSeconds("time-pos");
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() == stood; }, Deadline))
        << player.currentPosition() << " s, mpv stands at " << stood;
    EXPECT_EQ(player.playState(), MpvPlayer::Paused);
    EXPECT_EQ(player.status(), QStringLiteral(u"已暂停"));
    const double held = player.currentPosition();
    EXPECT_GE(held, 1.2 - ClipFrameStep);
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:%1").arg(int(held), 2, 10, QChar(u'0')));
    settle();
    EXPECT_EQ(player.currentPosition(), held);
    EXPECT_EQ(mpvSeconds("time-pos"), held);
}

TEST_F(MpvPlayerTest, StopReturnsToZeroPaused)
{
    openStopped(TestVideo::Clip);
    playUntilPast(0.5);
    player.stop();
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);
    waitUntilStandingAt(0);
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:00"));
    EXPECT_EQ(player.playState(), MpvPlayer::Stopped);
}

TEST_F(MpvPlayerTest, ReadAfterSeekGivesTargetAtOnce)
{
    openStopped(TestVideo::Clip);
    const double targets[] = {5.5, 12.0, 0.3, 29.0, 7.25};
    for (const double target : targets) {
        player.setCurrentPosition(target);
        EXPECT_EQ(player.currentPosition(), target);
        waitUntilStandingAt(target);
        // Paused, an exact seek stands on the frame at the target.
        EXPECT_NEAR(player.currentPosition(), target, ClipFrameStep) << "after settling at " << target;
    }

    player.play();
    for (const double target : targets) {
        QElapsedTimer since;
        since.start();
        player.setCurrentPosition(target);
        EXPECT_EQ(player.currentPosition(), target);
        EXPECT_EQ(player.playState(), MediaPlayer::PlayStatePlaying);
        if (target < 29) {
            playUntilPast(target + 0.3);
            // Played on from the target for no longer than the time since the seek.
            EXPECT_LE(player.currentPosition(), target + since.elapsed() / 1000.0 + ReadAhead)
                << "the seek to " << target << " did not happen";
        }
    }
}

TEST_F(MpvPlayerTest, RapidSeeksEndAtTheLast)
{
    openStopped(TestVideo::Clip);
    player.play();
    // As a timer tick would: several seeks before mpv has answered any of them.
    QElapsedTimer since;
    since.start();
    for (const double target : {20.0, 3.0, 15.0, 8.5}) {
        player.setCurrentPosition(target);
        EXPECT_EQ(player.currentPosition(), target);
    }
    playUntilPast(8.8);
    EXPECT_LE(player.currentPosition(), 8.5 + since.elapsed() / 1000.0 + ReadAhead);
}

TEST_F(MpvPlayerTest, SeekWhileOpeningLandsAfterLoad)
{
    player.setUrl(TestVideoPath(TestVideo::Clip));
    player.stop();
    player.setCurrentPosition(7.0);
    EXPECT_EQ(player.currentPosition(), 7.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline));
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:07"));

    // Once mpv plays, its own position takes over: near the target, not back at 0.
    QElapsedTimer since;
    since.start();
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() != 7.0; }, Deadline));
    EXPECT_GE(player.currentPosition(), 7.0 - ClipFrameStep);
    EXPECT_LE(player.currentPosition(), 7.0 + since.elapsed() / 1000.0 + ReadAhead);
}

struct StringCase {
    double seconds;
    const char* text;
};

void PrintTo(const StringCase& c, std::ostream* os)
{
    *os << c.seconds << " s";
}

class MpvPositionStringTest : public MpvPlayerTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(MpvPositionStringTest, ShowsWholeSecondsOfPosition)
{
    openStopped(TestVideo::LongClip);
    const StringCase& c = GetParam();
    player.setCurrentPosition(c.seconds);
    EXPECT_EQ(player.readPosition().text, QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Table, MpvPositionStringTest,
    ::testing::Values(StringCase{61.0, "01:01"}, StringCase{61.96, "01:01"}, StringCase{599.5, "09:59"},
                      StringCase{3599.9, "59:59"}, StringCase{3600.0, "01:00:00"},
                      StringCase{3605.5, "01:00:05"}, StringCase{3724.2, "01:02:04"}),
    [](const auto& info) {
        return QString::number(info.param.seconds, 'f', 2).replace(u'.', u'_').toStdString();
    });

TEST_F(MpvPlayerTest, PositionStringPastOneHourWhilePlaying)
{
    openStopped(TestVideo::LongClip);
    // Reads between frames carry the position on by the clock; once paused, the string shows the
    // whole seconds of where it stands.
    player.setCurrentPosition(3604.0);
    playUntilPast(3605.2);
    player.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mpvFlag("pause"); }, Deadline));
    const double stood = mpvSeconds("time-pos");
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() == stood; }, Deadline));
    const double held = player.currentPosition();
    ASSERT_GE(held, 3605.0);
    ASSERT_LT(held, 3660.0) << "this check's string is for the first minute after the hour";
    EXPECT_EQ(player.readPosition().text,
              QStringLiteral("01:00:%1").arg(int(held) - 3600, 2, 10, QChar(u'0')));
}

TEST_F(MpvPlayerTest, PositionMovesOnBetweenFrames)
{
    openStopped(TestVideo::LongClip);  // one frame a second
    player.setCurrentPosition(3604.0);
    playUntilPast(3604.0);
    QList<double> reads;
    QElapsedTimer sampling;
    sampling.start();
    while (reads.size() < 30) {
        reads << player.currentPosition();
        QTest::qWait(5);
    }
    const double span = sampling.elapsed() / 1000.0;
    EXPECT_TRUE(std::is_sorted(reads.begin(), reads.end()));
    // A read stands still only where it has been carried a whole frame on and waits for the next.
    EXPECT_GT(QSet<double>(reads.begin(), reads.end()).size(), 20) << "reads step by frames only";
    EXPECT_LE(reads.last() - reads.first(), span + 0.001) << "reads run ahead of the clock";
}

// The frame on screen and the frame step come from the file, and the position lies within that frame.
TEST_F(MpvPlayerTest, FrameReadingFollowsTheFramesPlayed)
{
    EXPECT_EQ(player.currentFrame().step, 0.0) << "nothing open";
    for (const auto& [kind, step, from] :
         {std::tuple{TestVideo::Clip, ClipFrameStep, 2.0}, std::tuple{TestVideo::LongClip, 1.0, 3604.0}}) {
        SCOPED_TRACE(step);
        openStopped(kind);
        const double target = from + step / 2;
        player.setCurrentPosition(target);
        EXPECT_EQ(player.currentFrame().start, target)
            << "the target stands for the frame, as for the position";
        playUntilPast(from + 2 * step);  // played on to frames of its own
        for (int i = 0; i < 20; ++i) {
            const MediaPlayer::FrameReading frame = player.currentFrame();
            const double position = player.currentPosition();
            EXPECT_NEAR(frame.step, step, 1e-9);
            EXPECT_NEAR(std::remainder(frame.start, step), 0.0, 1e-6)
                << frame.start << " is no frame's start";
            EXPECT_LE(frame.start, position);
            EXPECT_LE(position, frame.start + step);
            QTest::qWait(7);
        }
    }
}

// Reads between frames carry the position on at the speed played, so marks stay in the media's time.
TEST_F(MpvPlayerTest, SpeedTakesEffectAtOnceWithThePitchKeptAndReadsFollowIt)
{
    openStopped(TestVideo::LongClip);  // one frame a second: between frames the clock carries the position on
    player.setCurrentPosition(3604.0);
    playUntilPast(3604.0);
    for (const double speed : {0.5, 2.0}) {
        SCOPED_TRACE(speed);
        player.setSpeed(speed);
        EXPECT_EQ(player.speed(), speed) << "a read right after gives the new factor";
        EXPECT_TRUE(QTest::qWaitFor([&] { return mpvSeconds("speed") == speed; }, Deadline));
        EXPECT_TRUE(mpvFlag("audio-pitch-correction"));
        QElapsedTimer clock;
        clock.start();
        QList<std::pair<double, double>> reads;  // (seconds on the clock, position)
        while (reads.size() < 30) {
            const double at = clock.nsecsElapsed() / 1e9;
            reads.append({at, player.currentPosition()});
            QTest::qWait(5);
        }
        // A pair that spans a frame's arrival steps by the frame; every other pair moves at the speed.
        int atSpeed = 0;
        for (qsizetype i = 1; i < reads.size(); ++i) {
            const double wall = reads[i].first - reads[i - 1].first;
            atSpeed += std::abs((reads[i].second - reads[i - 1].second) - speed * wall) < 0.0005;
        }
        EXPECT_GE(atSpeed, 20) << "of " << reads.size() - 1 << " pairs of reads";
    }
    player.setSpeed(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mpvSeconds("speed") == 1.0; }, Deadline));
}

TEST_F(MpvPlayerTest, PlayAtTheEndStaysThere)
{
    openStopped(TestVideo::Clip);
    player.setCurrentPosition(29.6);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == MpvPlayer::Ended; }, Deadline));
    EXPECT_EQ(player.status(), QStringLiteral(u"播放结束"));
    const double end = player.currentPosition();
    EXPECT_GT(end, 29.0);

    // A start mark pressed at the end must not send the video back to its start.
    player.play();
    EXPECT_EQ(player.playState(), MpvPlayer::Ended);
    EXPECT_EQ(player.currentPosition(), end);
    EXPECT_EQ(player.status(), QStringLiteral(u"播放结束"));
}

TEST_F(MpvPlayerTest, PositionTextAndSecondsComeFromOneReading)
{
    openStopped(TestVideo::LongClip);  // one frame a second: between frames the clock carries the position on
    player.setCurrentPosition(3604.5);
    playUntilPast(3604.5);
    int boundaries = 0;
    QString last;
    QDeadlineTimer sampling(2500);
    while (!sampling.hasExpired()) {
        const MediaPlayer::PositionReading reading = player.readPosition();
        const auto whole = static_cast<long long>(reading.seconds);
        const QString expected = QStringLiteral("01:00:%1").arg(whole - 3600, 2, 10, QChar(u'0'));
        ASSERT_EQ(reading.text, expected) << "at " << reading.seconds;
        boundaries += !last.isEmpty() && last != reading.text;
        last = reading.text;
        QCoreApplication::processEvents();
    }
    EXPECT_GE(boundaries, 1) << "the readings crossed no second boundary";
}

TEST_F(MpvPlayerTest, SeekThenPlayAtTheEndPlaysFromTarget)
{
    openStopped(TestVideo::Clip);
    player.setCurrentPosition(29.6);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == MpvPlayer::Ended; }, Deadline));

    player.setCurrentPosition(10.0);
    player.play();
    EXPECT_EQ(player.playState(), MediaPlayer::PlayStatePlaying);
    playUntilPast(10.3);
    EXPECT_LT(player.currentPosition(), 20.0);
}

TEST_F(MpvPlayerTest, OpeningAnotherFileStartsItAtZero)
{
    openStopped(TestVideo::Clip);
    playUntilPast(2.0);
    openStopped(TestVideo::LongClip);
    waitUntilStandingAt(0);
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:00"));
    EXPECT_EQ(player.playState(), MpvPlayer::Stopped);
}

struct BadInput {
    const char* name;
    TestVideo kind;
    const char16_t* reason;
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class MpvBadInputTest : public MpvPlayerTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(MpvBadInputTest, ShowsWhyAndStaysHarmless)
{
    openStopped(GetParam().kind);
    EXPECT_EQ(player.status(), QStringLiteral(u"无法播放：") + QString::fromUtf16(GetParam().reason));
    EXPECT_TRUE(player.openFailed());
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QString());

    player.play();
    player.setCurrentPosition(5.0);
    player.pause();
    player.stop();
    mpvFlag("idle-active");  // answered once mpv has taken the commands before it
    settle();
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QString());

    // The next good file opens as usual and clears the reason.
    openStopped(TestVideo::Clip);
    EXPECT_EQ(player.status(), QStringLiteral(u"已停止"));
    EXPECT_FALSE(player.openFailed());
}

INSTANTIATE_TEST_SUITE_P(
    Table, MpvBadInputTest,
    ::testing::Values(BadInput{"Text", TestVideo::TextFile, u"不是能识别的音视频格式，或文件已损坏"},
                      BadInput{"Empty", TestVideo::EmptyFile, u"文件是空的"},
                      BadInput{"Truncated", TestVideo::Truncated, u"不是能识别的音视频格式，或文件已损坏"},
                      BadInput{"Vanished", TestVideo::Missing, u"文件不存在"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe no one writes to never finishes opening: the player gives up on it and the next file opens.
TEST(MpvOpenGiveUpTest, APipeThatNeverOpensIsGivenUpAndTheNextFileOpens)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("never.mp4")));
    ASSERT_EQ(mkfifo(pipe.constData(), 0600), 0);
    MpvPlayerOptions options = MpvPlayer::Headless;
    options.openGiveUpMs = 500;
    MpvPlayer player(options);
    player.setUrl(QFile::decodeName(pipe));
    player.stop();
    EXPECT_EQ(player.status(), QStringLiteral(u"正在打开…"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.openFailed(); }, Deadline))
        << player.status().toStdString();
    EXPECT_EQ(player.status(), QStringLiteral(u"无法播放：0.5 秒仍未打开，已放弃：可能是管道或无响应的磁盘"));
    EXPECT_NE(player.playState(), MediaPlayer::PlayStatePlaying);

    player.setUrl(TestVideoPath(TestVideo::Clip));
    player.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() == MpvPlayer::Stopped; }, Deadline))
        << player.status().toStdString();
    EXPECT_FALSE(player.openFailed());
    EXPECT_EQ(player.readPosition().text, QStringLiteral("00:00"));
}

// The log says which file was opened, how long it is and its codec, why a file cannot play, and
// what mpv itself warned of.
TEST_F(MpvPlayerTest, TheLogSaysWhatWasOpenedAndWhatMpvReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cuewright.log"));
    StartLog(path);
    const auto logged = [&path](const QString& pattern) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) &&
               QString::fromUtf8(file.readAll())
                   .contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    openStopped(TestVideo::TextFile);
    const QString text = QRegularExpression::escape(TestVideoPath(TestVideo::TextFile));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return logged(QStringLiteral("warning cuewright.player: cannot play ") + text); }, Deadline));
    EXPECT_TRUE(logged(QStringLiteral("(warning|critical) cuewright.player: mpv \\S+: .+$")));

    openStopped(TestVideo::Clip);
    const QString clip = QRegularExpression::escape(TestVideoPath(TestVideo::Clip));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return logged(QStringLiteral("info cuewright.player: opened ") + clip +
                          QStringLiteral(" - duration 30\\.000 s - video codec .*264"));
        },
        Deadline));
    StopLog();
}

// Files that name other files, each under a video's name: none may make mpv or FFmpeg open the
// video they name, and a list says that it is one.
TEST_F(MpvPlayerTest, OpensOnlyTheChosenFileNeverTheFilesItNames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString clip = TestVideoPath(TestVideo::Clip);
    ASSERT_TRUE(QFile::copy(clip, folder.filePath(QStringLiteral("clip.mp4"))));
    const QByteArray named = clip.toUtf8();
    const QString playlist =
        QStringLiteral(u"无法播放：这是播放列表，不是视频：只打开所选的文件，不打开它列出的文件");
    const struct {
        const char* name;
        QByteArray content;
        bool isList;
    } cases[] = {
        {"m3u", "#EXTM3U\n" + named + "\n", true},
        {"m3u with a byte-order mark", "\xEF\xBB\xBF#EXTM3U\n#EXTINF:30,clip\n" + named + "\n", true},
        {"hls", "#EXTM3U\n#EXT-X-TARGETDURATION:30\n#EXTINF:30,\nfile://" + named + "\n#EXT-X-ENDLIST\n",
         true},
        {"pls", "[playlist]\nFile1=" + named + "\nNumberOfEntries=1\n", true},
        {"mpv EDL", "# mpv EDL v0\n" + named + ",0,10\n", true},
        {"cue sheet", "FILE \"clip.mp4\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n", true},
        {"concat list", "ffconcat version 1.0\nfile clip.mp4\n", true},
        {"zip archive", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("list.mp4"));
        QFile::remove(path);
        if (c.isList) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        } else {
            RunTool(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-c"), path, clip});
        }
        player.setUrl(path);
        player.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline));
        EXPECT_TRUE(player.openFailed()) << player.status().toStdString();
        if (c.isList) {
            EXPECT_EQ(player.status(), playlist);
        }
    }
}

TEST_F(MpvPlayerTest, EverythingIsHarmlessAfterRelease)
{
    openStopped(TestVideo::Clip);
    player.play();
    player.setCurrentPosition(3.0);  // leaves replies and wakeups queued for after the release
    player.release();
    settle();

    player.setUrl(TestVideoPath(TestVideo::Clip));
    player.play();
    player.setCurrentPosition(4.0);
    player.pause();
    player.stop();
    player.setPositionRect(QRect(0, 0, 320, 240));
    player.release();
    settle();
    EXPECT_EQ(player.currentPosition(), 0.0);
    EXPECT_EQ(player.readPosition().text, QString());
    EXPECT_EQ(player.playState(), MpvPlayer::Released);
    EXPECT_EQ(player.status(), QStringLiteral(u"已关闭"));
    EXPECT_EQ(player.handle(), nullptr);
}

}  // namespace
