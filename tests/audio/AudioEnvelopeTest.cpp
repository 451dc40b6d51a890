/*
 * Reads the sound of test videos through AudioEnvelope and checks what it holds while reading, at
 * the end, and after being cancelled or dropped. The envelope starts reading on a thread of its
 * own when constructed, so the tests poll running() and framesDone() from outside and look at the
 * results once it has ended. Videos with known speech give the times to compare with; files
 * without usable sound must end with a reason instead. The tests that stop a reading early also
 * count the threads of the process, to see that the reader is really gone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <memory>
#include <thread>

#include "audio/AudioEnvelope.h"
#include "audio/SpeechCorpus.h"
#include "support/TestVideo.h"

namespace {

// The threads of this process, as the kernel lists them.
int threadCount()
{
    // Each thread has one directory under /proc/self/task, so the number of entries is the number
    // of threads.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// Returns however the reading ended, so callers check state() next.
void waitUntilEnded(const AudioEnvelope& envelope)
{
    while (envelope.running())
        std::this_thread::yield();
}

struct NoEnvelopeCase {
    const char* name;
    TestVideo video;
    EnvelopeState state;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the type; failures
// then show the case's name rather than its bytes.
void PrintTo(const NoEnvelopeCase& file, std::ostream* out)
{
    *out << file.name;
}

class NoEnvelopeTest : public ::testing::TestWithParam<NoEnvelopeCase> {};

// Whatever kept the sound from being read, the envelope must still end, say why, and answer every
// query with nothing rather than with part of a result.
TEST_P(NoEnvelopeTest, EndsWithAReasonAndNoFrames)
{
    AudioEnvelope envelope(TestVideoPath(GetParam().video));
    waitUntilEnded(envelope);
    EXPECT_EQ(envelope.state(), GetParam().state);
    EXPECT_FALSE(envelope.reason().isEmpty());
    EXPECT_EQ(envelope.framesDone(), 0);
    EXPECT_TRUE(envelope.frames().empty());
    EXPECT_TRUE(envelope.speech().empty());
    EXPECT_EQ(envelope.speechStartNear(1000), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoEnvelopeTest,
    ::testing::Values(NoEnvelopeCase{"NoAudioTrack", TestVideo::BlackClip, EnvelopeState::NoAudio},
                      NoEnvelopeCase{"TextFile", TestVideo::TextFile, EnvelopeState::Unreadable},
                      NoEnvelopeCase{"EmptyFile", TestVideo::EmptyFile, EnvelopeState::Unreadable},
                      NoEnvelopeCase{"CutBeforeItsIndex", TestVideo::Truncated, EnvelopeState::Unreadable},
                      NoEnvelopeCase{"Missing", TestVideo::Missing, EnvelopeState::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten minutes are 600000 ms and about 60000 frames, which makes a frame 10 ms. The video is long
// so that the reading can be watched part-way.
TEST(AudioEnvelopeTest, FillsInProgressivelyWithFramesThatStay)
{
    const QString video = SpokenLongVideoPath(10);
    AudioEnvelope envelope(video);
    std::vector<int> seen;
    std::vector<EnvelopeFrame> early;
    while (envelope.running()) {
        const int done = envelope.framesDone();
        // Keeps a count only when it has changed, so the size of seen is the number of different
        // stages observed.
        if (done > 0 && (seen.empty() || seen.back() != done))
            seen.push_back(done);
        // Copied while the reader is still adding frames, and compared at the end with the same
        // thousand: a frame once given out must not change.
        if (early.empty() && done > 1000)
            early = envelope.frames(0, 1000);
    }
    ASSERT_EQ(envelope.state(), EnvelopeState::Complete);
    EXPECT_NEAR(envelope.durationMs(), 600000, 100);
    const int total = envelope.framesDone();
    EXPECT_NEAR(total, 60000, 10);
    // Seen part-way several times over, never going back.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_LT(seen.front(), total / 2);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(early == envelope.frames(0, 1000));
}

// The silence before a delayed sound track is part of the envelope, so its times are the player's.
TEST(AudioEnvelopeTest, ASoundTrackThatStartsLateIsPlacedOnTheMediaClock)
{
    AudioEnvelope envelope(SpokenLateVideoPath());
    waitUntilEnded(envelope);
    ASSERT_EQ(envelope.state(), EnvelopeState::Complete);
    const std::vector<SpeechSegment> found = envelope.speech();
    const std::vector<SpeechSegment>& truth = SpokenTruth();
    // Stops the test here when the counts differ, since the loop indexes found by the size of
    // truth.
    ASSERT_EQ(found.size(), truth.size());
    for (size_t i = 0; i < truth.size(); ++i) {
        EXPECT_NEAR(found[i].startMs, truth[i].startMs + SpokenLateMs, 30) << i;
        EXPECT_NEAR(found[i].endMs, truth[i].endMs + SpokenLateMs, 30) << i;
    }
}

TEST(AudioEnvelopeTest, CancelEndsTheThreadPartWay)
{
    const QString video = SpokenLongVideoPath(10);
    // Counted once the video is at hand and before the envelope exists, so the difference is the
    // reader.
    const int threadsBefore = threadCount();
    AudioEnvelope envelope(video);
    // Waits for a first frame, so there is something to keep; the second condition ends the wait
    // if the reading stops without one.
    while (envelope.framesDone() == 0 && envelope.running())
        std::this_thread::yield();
    envelope.cancel();
    waitUntilEnded(envelope);
    EXPECT_EQ(envelope.state(), EnvelopeState::Cancelled);
    EXPECT_TRUE(envelope.reason().isEmpty());
    const int kept = envelope.framesDone();
    EXPECT_GT(kept, 0);
    // Under half of the ten minutes: a cancel that let the reading run to its end would give about
    // 60000.
    EXPECT_LT(kept, 60000 / 2);
    EXPECT_EQ(int(envelope.frames().size()), kept);
    // The reader is gone from the process, not only flagged.
    while (threadCount() > threadsBefore)
        std::this_thread::yield();
    // With the thread gone, the count must be the one read right after the cancel.
    EXPECT_EQ(envelope.framesDone(), kept);
}

TEST(AudioEnvelopeTest, DroppingItWhileReadingStopsTheThread)
{
    const QString video = SpokenLongVideoPath(10);
    const int threadsBefore = threadCount();
    auto envelope = std::make_unique<AudioEnvelope>(video);
    while (envelope->framesDone() == 0)
        std::this_thread::yield();
    EXPECT_EQ(envelope->state(), EnvelopeState::Reading);
    // Destroyed in the middle of a reading and without cancel(), so the destructor alone has to
    // stop the thread.
    envelope.reset();
    // The destructor has joined the reader; the kernel lets it go a moment later.
    while (threadCount() > threadsBefore)
        std::this_thread::yield();
}

}  // namespace
