// The shot changes of a corpus made with ffmpeg, found through the module the window loads: every hard
// cut on its frame, and nothing for the cross-fade, the flash frame and the fast pan; and the cache that
// spares a reopened video the analysis.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/AudioModule.h"
#include "audio/ShotChanges.h"
#include "subtitles/TimingRules.h"
#include "support/TestVideo.h"

namespace {

std::unique_ptr<ShotAnalysis> analyse(AudioModule& module, const QString& video, const QString& cache)
{
    std::unique_ptr<ShotAnalysis> analysis = module.openShots(video, cache);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !analysis->running(); }, 120000));
    return analysis;
}

std::vector<long long> framesOf(const ShotAnalysis& analysis)
{
    std::vector<long long> frames;
    for (const long long ms : analysis.shotChanges())
        frames.push_back(FrameAt(ms, analysis.frameRate()));
    return frames;
}

TEST(ShotChangesTest, EveryHardCutOnItsFrameNothingElse)
{
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    QTemporaryDir cache;
    const std::unique_ptr<ShotAnalysis> analysis =
        analyse(module, TestVideoPath(TestVideo::ShotClip), cache.path());
    EXPECT_EQ(analysis->state(), ShotState::Complete);
    EXPECT_DOUBLE_EQ(analysis->frameRate(), 25.0);
    EXPECT_EQ(framesOf(*analysis), ShotClipCuts);
    EXPECT_GE(analysis->doneMs(), 12900) << "read to the last frame";
}

TEST(ShotChangesTest, AReopenedVideoTakesItsShotChangesFromTheCacheUntilTheFileChanges)
{
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    QTemporaryDir cache;
    QTemporaryDir work;
    const QString video = work.filePath(QStringLiteral("shots.mp4"));
    ASSERT_TRUE(QFile::copy(TestVideoPath(TestVideo::ShotClip), video));
    EXPECT_EQ(framesOf(*analyse(module, video, cache.path())), ShotClipCuts);
    const QString kept = ShotCachePath(cache.path(), video);
    const std::optional<CachedShots> cached = ReadShotCache(kept);
    ASSERT_TRUE(cached) << "kept once found";
    EXPECT_EQ(cached->frameRate, 25.0);

    // What the cache holds is what a reopen gets: the video is not read again.
    WriteShotCache(kept, {25.0, {1000}});
    const std::unique_ptr<ShotAnalysis> reopened = analyse(module, video, cache.path());
    EXPECT_EQ(reopened->state(), ShotState::Complete);
    EXPECT_EQ(reopened->shotChanges(), std::vector<long long>{1000});

    // A file changed since is another key, and analysed again.
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        file.setFileTime(QFileInfo(video).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_NE(ShotCachePath(cache.path(), video), kept);
    EXPECT_EQ(framesOf(*analyse(module, video, cache.path())), ShotClipCuts);
}

TEST(ShotChangesTest, ACacheCutShortOrOfAnotherVersionIsNotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shots.txt"));
    WriteShotCache(path, {23.976, {1001, 5005}});
    ASSERT_TRUE(ReadShotCache(path));
    EXPECT_EQ(ReadShotCache(path)->shots, (std::vector<long long>{1001, 5005}));
    const auto written = [&](const QByteArray& text) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        return ReadShotCache(path).has_value();
    };
    EXPECT_FALSE(written("cuewright shot changes 1\n23.976\n1001\n50")) << "cut short";
    EXPECT_FALSE(written("cuewright shot changes 0\n23.976\n1001\n")) << "another version";
    EXPECT_FALSE(written("cuewright shot changes 1\nx\n1001\n")) << "no frame rate";
    EXPECT_TRUE(written("cuewright shot changes 1\n25\n")) << "a video without cuts";
}

}  // namespace
