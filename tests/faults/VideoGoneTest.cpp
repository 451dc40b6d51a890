#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <tuple>

#include "CaptureRig.h"
#include "SrtChecker.h"
#include "player/MpvPlayer.h"
#include "support/QtPrint.h"
#include "support/TestVideo.h"

namespace {

// Deadlines only bound a hang; nothing here measures how fast mpv is.
constexpr int Deadline = 30000;
const QString Playing = QStringLiteral(u"正在播放");
const QString Ended = QStringLiteral(u"播放结束");
const QString CannotPlay = QStringLiteral(u"无法播放：");
const QString Changed = QStringLiteral(u"视频文件已被改动");

// A capture session on the real player, headless, with its own copy of the test clip that
// the test then deletes or damages under it. The window's 1 ms timer runs throughout.
class VideoGoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QFile::copy(TestVideoPath(TestVideo::Clip), video));
        rig = std::make_unique<CaptureRig>(player, video);
        QObject::connect(&timer, &QTimer::timeout, [this] { rig->cycle.Timer1Timer(); });
        timer.start(1);
        player.setUrl(video);
        player.stop();
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.playState() != MpvPlayer::Opening; }, Deadline))
            << player.status().toStdString();
        ASSERT_EQ(player.playState(), MpvPlayer::Stopped) << player.status().toStdString();
    }

    // F9, half a second of playback, F10, the preview loop once round while the text is
    // typed, Enter. A player that cannot move any more is part of what is tested, so the
    // waits may run out: the marks then fall where the player stands, and a cue of no length
    // is not committed but said so, the text kept for marks taken anew.
    void captureCue()
    {
        rig->markStart();
        const double start = player.currentPosition();
        std::ignore = QTest::qWaitFor([&] { return player.currentPosition() > start + 0.5; }, 3000);
        rig->markEnd();
        std::ignore = QTest::qWaitFor([&] { return rig->marks.NextCueStart > rig->marks.CueEnd; }, 3000);
        const qsizetype before = rig->docs.plain().lineCount();
        rig->typeAndCommit(QStringLiteral(u"第%1句").arg(cues + 1));
        if (rig->docs.plain().lineCount() > before)
            ++cues;
        else
            EXPECT_TRUE(rig->statusLine().contains(QStringLiteral(u"本句未保存")))
                << rig->statusLine().toStdString();
    }

    bool waitForStatus(const std::function<bool(const QString&)>& wanted)
    {
        return QTest::qWaitFor([&] { return wanted(rig->statusLine()); }, Deadline);
    }

    // Every committed cue is in both documents and both files, and the files parse.
    void expectEverythingSaved()
    {
        EXPECT_EQ(rig->settledReports(), QStringList());
        ASSERT_EQ(rig->docs.plain().lineCount(), 4 * cues);
        EXPECT_EQ(rig->written(rig->plainPath()), rig->docs.plain().text().toUtf8());
        EXPECT_EQ(rig->written(rig->formattedPath()), rig->docs.formatted().text().toUtf8());
        SrtChecker parser;
        ASSERT_EQ(parser.startError(), QString());
        for (const QString& path : {rig->plainPath(), rig->formattedPath()}) {
            QString error;
            EXPECT_EQ(parser.count(path, &error), cues) << path.toStdString() << ": " << error.toStdString();
        }
    }

    // The status line says the file changed, then the damage ends playback early or fails it.
    void expectPlaybackStopsAndSaysSo()
    {
        player.play();
        // Skipping ahead makes mpv read past what it has cached from the file.
        player.setCurrentPosition(20);
        ASSERT_TRUE(waitForStatus([](const QString& status) { return status.contains(Changed); }))
            << "status " << rig->statusLine().toStdString();
        ASSERT_TRUE(waitForStatus([](const QString& status) { return !status.startsWith(Playing); }))
            << "still playing at " << player.currentPosition();
        const QString status = rig->statusLine();
        EXPECT_TRUE(status.startsWith(Ended) || status.startsWith(CannotPlay)) << status.toStdString();
    }

    QTemporaryDir dir;
    QString video = dir.filePath(QStringLiteral("film.mp4"));
    MpvPlayer player{MpvPlayer::Headless};
    std::unique_ptr<CaptureRig> rig;
    QTimer timer;
    int cues = 0;
};

TEST_F(VideoGoneTest, DeletedVideoPlaysOnAndEveryCueIsSaved)
{
    captureCue();
    ASSERT_TRUE(QFile::remove(video));

    // The player still holds the file open, so playback goes on.
    const double deletedAt = player.currentPosition();
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.currentPosition() > deletedAt + 2; }, Deadline))
        << "stuck at " << player.currentPosition() << ", " << rig->statusLine().toStdString();
    ASSERT_TRUE(waitForStatus([](const QString& status) { return status != Playing; }));
    EXPECT_EQ(rig->statusLine(), Playing + QStringLiteral(u"（视频文件已不存在）"));
    captureCue();
    captureCue();
    expectEverythingSaved();

    // Opening it again says it is gone; the files keep every cue.
    player.setUrl(video);
    ASSERT_TRUE(waitForStatus([](const QString& status) { return status.startsWith(CannotPlay); }))
        << rig->statusLine().toStdString();
    EXPECT_EQ(rig->statusLine(), CannotPlay + QStringLiteral(u"文件不存在"));
    expectEverythingSaved();
}

TEST_F(VideoGoneTest, TruncatedVideoStopsWithTheStatusSayingSoAndCaptureGoesOn)
{
    captureCue();
    QFile file(video);
    ASSERT_TRUE(file.resize(0));

    expectPlaybackStopsAndSaysSo();
    captureCue();
    captureCue();
    expectEverythingSaved();

    player.setUrl(video);
    ASSERT_TRUE(waitForStatus([](const QString& status) { return status.startsWith(CannotPlay); }))
        << rig->statusLine().toStdString();
    EXPECT_TRUE(rig->statusLine().startsWith(CannotPlay + QStringLiteral(u"文件是空的")))
        << rig->statusLine().toStdString();
    expectEverythingSaved();
}

TEST_F(VideoGoneTest, OverwrittenVideoStopsWithTheStatusSayingSoAndCaptureGoesOn)
{
    captureCue();
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The header and index stay; the frames after the first few kilobytes become noise.
    ASSERT_TRUE(file.seek(30000));
    ASSERT_EQ(file.write(QByteArray(file.size() - 30000, char(0x5a))), file.size() - 30000);
    file.close();

    expectPlaybackStopsAndSaysSo();
    captureCue();
    captureCue();
    expectEverythingSaved();
}

}  // namespace
