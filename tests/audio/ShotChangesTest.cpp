// The shot changes of a corpus made with ffmpeg, found through the module the window loads: every hard
// cut on its frame, and nothing for the cross-fade, the flash frame and the fast pan; the cache that
// spares a reopened video the analysis; and the decoder's pictures with one colour buffer for all,
// whose luma is the luma FFmpeg's own pictures get.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <map>
#include <set>

#include "app/AudioModule.h"
#include "audio/FfmpegParts.h"
#include "audio/SharedColourPictures.h"
#include "audio/ShotChanges.h"
#include "subtitles/TimingRules.h"
#include "support/TestVideo.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

std::unique_ptr<ShotAnalysis> analyse(AudioModule& module, const QString& video, const QString& cache)
{
    std::unique_ptr<ShotAnalysis> analysis = module.openShots(video, cache, ShotReading::Background);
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

// The scheduling policy and nice value of each thread of this process, by thread id.
struct ThreadPriority {
    int policy, nice;
};
std::map<QString, ThreadPriority> ThreadPriorities()
{
    std::map<QString, ThreadPriority> threads;
    for (const QString& id :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(id));
        if (!stat.open(QIODevice::ReadOnly))
            continue;  // ended meanwhile
        // The fields after the command's name, which may hold spaces, from the third (the state) on.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 38)
            threads[id] = {fields[38].toInt(), fields[16].toInt()};
    }
    return threads;
}

// The window's search gives way to everything else; the check command's, which the user waits for, runs
// at the user's own priority.
TEST(ShotChangesTest, TheWindowsSearchRunsOnSpareTimeTheCheckCommandsAtTheUsersPriority)
{
    AudioModule module{{QStringLiteral(CUEWRIGHT_AUDIO_MODULE)}};
    const int ownNice = ThreadPriorities().at(QString::number(gettid())).nice;
    for (const ShotReading reading : {ShotReading::Background, ShotReading::Foreground}) {
        SCOPED_TRACE(reading == ShotReading::Background ? "background" : "foreground");
        QTemporaryDir cache;
        const std::map<QString, ThreadPriority> before = ThreadPriorities();
        const std::unique_ptr<ShotAnalysis> analysis =
            module.openShots(TestVideoPath(TestVideo::ShotClip), cache.path(), reading);
        std::set<std::pair<int, int>> seen;  // policy and nice of the threads it started
        while (analysis->running()) {
            for (const auto& [id, priority] : ThreadPriorities())
                if (!before.contains(id))
                    seen.insert({priority.policy, priority.nice});
            QThread::usleep(500);  // a look every half millisecond, leaving the reader the core
        }
        EXPECT_EQ(analysis->state(), ShotState::Complete);
        ASSERT_FALSE(seen.empty()) << "the reading thread was never seen";
        if (reading == ShotReading::Background) {
            // Born at the user's priority, it gives way from its first frame on.
            EXPECT_TRUE(
                std::ranges::any_of(seen, [](const auto& thread) { return thread.first == SCHED_IDLE; }));
        } else {
            for (const auto& [policy, nice] : seen) {
                EXPECT_EQ(policy, SCHED_OTHER);
                EXPECT_EQ(nice, ownNice);
            }
        }
    }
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

// Every frame of a video's first picture track: the rows of its first plane, and, with all its frames
// held at once, how many buffers their first and their second planes lie in.
struct Decoded {
    std::vector<QByteArray> firstPlanes;
    std::size_t firstBuffers = 0, secondBuffers = 0;
};

Decoded decodeAll(const QString& path, bool sharedColour)
{
    Decoded decoded;
    AVFormatContext* opened = nullptr;
    if (avformat_open_input(&opened, path.toUtf8().constData(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        return decoded;
    }
    const std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    const AVCodec* decoder = nullptr;
    const int index = avformat_find_stream_info(format.get(), nullptr) < 0
                          ? -1
                          : av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    SharedColourPictures pictures;
    const std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
    if (index < 0 || !codec ||
        avcodec_parameters_to_context(codec.get(), format->streams[index]->codecpar) < 0) {
        ADD_FAILURE() << "no picture track in " << path.toStdString();
        return decoded;
    }
    codec->thread_count = 1;
    codec->thread_type = 0;
    if (sharedColour)
        pictures.install(codec.get());
    EXPECT_EQ(avcodec_open2(codec.get(), decoder, nullptr), 0);
    std::vector<std::unique_ptr<AVFrame, FrameFreer>> held;
    EXPECT_TRUE(DecodeTrack(
        format.get(), index, codec.get(), [] { return true; },
        [&](const AVFrame& frame) {
            const int rowBytes = av_image_get_linesize(AVPixelFormat(frame.format), frame.width, 0);
            QByteArray rows;
            for (int y = 0; y < frame.height; ++y)
                rows.append(reinterpret_cast<const char*>(frame.data[0] + y * frame.linesize[0]), rowBytes);
            decoded.firstPlanes.push_back(rows);
            held.emplace_back(av_frame_clone(&frame));
            return true;
        }));
    std::set<const uint8_t*> first, second;
    for (const auto& each : held) {
        first.insert(each->data[0]);
        second.insert(each->data[1]);
    }
    decoded.firstBuffers = first.size();
    decoded.secondBuffers = second.size();
    return decoded;
}

TEST(SharedColourPicturesTest, TheLumaIsFfmpegsOwnWhileTheColourIsOneBuffer)
{
    struct Case {
        const char* name;
        const char* encoding;
        bool shared;  // planar YUV: its colour shared; otherwise FFmpeg's own pictures
    };
    // Sizes no multiple of 16, colour at each sampling, B-frames (pictures held for reference and
    // reordering), another decoder, and one whose first plane is made from all three (FFV1's RGB).
    const Case cases[] = {
        {"colour-h264-420.mp4", "-s 322x182 -c:v libx264 -pix_fmt yuv420p -bf 3", true},
        {"colour-h264-422.mp4", "-s 320x180 -c:v libx264 -pix_fmt yuv422p", true},
        {"colour-h264-444.mp4", "-s 318x178 -c:v libx264 -pix_fmt yuv444p", true},
        {"colour-mpeg4.mp4", "-s 320x180 -c:v mpeg4 -bf 2 -pix_fmt yuv420p", true},
        {"colour-ffv1-rgb.mkv", "-s 320x180 -c:v ffv1 -pix_fmt gbrp10le", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString video = MadeOnce(QString::fromLatin1(c.name), [&](const QString& temporary) {
            RunTool(QStringLiteral("ffmpeg"),
                    QStringList{"-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i", "testsrc2=r=25:d=2"} +
                        QString::fromLatin1(c.encoding).split(u' ') +
                        QStringList{"-f", QString::fromLatin1(c.name).endsWith(".mkv") ? "matroska" : "mp4",
                                    temporary});
        });
        const Decoded own = decodeAll(video, false);
        const Decoded shared = decodeAll(video, true);
        ASSERT_EQ(own.firstPlanes.size(), 50u);
        ASSERT_EQ(shared.firstPlanes.size(), own.firstPlanes.size());
        for (std::size_t i = 0; i < own.firstPlanes.size(); ++i)
            EXPECT_EQ(shared.firstPlanes[i], own.firstPlanes[i]) << "frame " << i;
        EXPECT_EQ(shared.firstBuffers, own.firstPlanes.size());
        EXPECT_EQ(shared.secondBuffers, c.shared ? 1 : own.firstPlanes.size());
    }
}

}  // namespace
