/*
 * Compares the speech that AudioEnvelope finds in synthetic sound tracks with the truth computed
 * from the clean voice, and checks NearestBoundary on plain lists of numbers. The corpus tests go
 * through readSpeech, which builds one envelope per track and keeps it for later tests on the same
 * track. Found and true stretches are then paired by index, so the tests assert equal counts
 * before they compare anything. The first test checks the truth itself against the silences that
 * were put in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "audio/AudioEnvelope.h"
#include "audio/SpeechCorpus.h"

// GoogleTest finds this by argument-dependent lookup, so it stands beside the global SpeechSegment
// and not in the unnamed namespace below.
void PrintTo(const SpeechSegment& segment, std::ostream* out)
{
    *out << segment.startMs << "–" << segment.endMs << " ms";
}

namespace {

std::vector<SpeechSegment> readSpeech(SpokenTrack track, const AudioEnvelope*& kept)
{
    // Static, so the pointer handed out through kept stays valid after the call, and both corpus
    // tests share one reading of each track.
    static std::map<SpokenTrack, std::unique_ptr<AudioEnvelope>> envelopes;
    auto& envelope = envelopes[track];
    if (!envelope) {
        envelope = std::make_unique<AudioEnvelope>(SpokenVideoPath(track));
        // speech() is asked for only once the envelope has stopped running. That may also be
        // because reading failed, so callers check state() or the number of stretches.
        while (envelope->running())
            std::this_thread::yield();
    }
    kept = envelope.get();
    return envelope->speech();
}

TEST(SpokenCorpusTest, TruthHasOneStretchPerPhraseAndTheSilencesPutBetweenThem)
{
    const std::vector<SpeechSegment>& truth = SpokenTruth();
    // Eight phrases have seven silences between them. This must stop the test on failure, because
    // the loop indexes the silences by phrase.
    ASSERT_EQ(truth.size(), SpokenSilencesMs().size() + 1);
    for (size_t i = 0; i + 1 < truth.size(); ++i)
        EXPECT_GE(truth[i + 1].startMs - truth[i].endMs, SpokenSilencesMs()[i]) << i;
}

struct CorpusCase {
    SpokenTrack track;
    double medianMs;      // at most this median error over all starts and ends
    double percentile95;  // at most this 95th percentile
};

void PrintTo(const CorpusCase& corpus, std::ostream* out)
{
    *out << SpokenTrackName(corpus.track);
}

class SpeechOnCorpusTest : public ::testing::TestWithParam<CorpusCase> {};

// Each true stretch of speech is found once, nothing is found in the silences between them, and
// both ends of every stretch lie close to the true ones.
TEST_P(SpeechOnCorpusTest, FindsEveryPhraseWithItsBoundaries)
{
    const std::vector<SpeechSegment>& truth = SpokenTruth();
    const AudioEnvelope* envelope = nullptr;
    const std::vector<SpeechSegment> found = readSpeech(GetParam().track, envelope);
    ASSERT_EQ(envelope->state(), EnvelopeState::Complete);
    // Equal counts are needed below: otherwise BoundaryErrorsMs returns an empty list, and
    // Quantile and max_element would have no element to read.
    ASSERT_EQ(found.size(), truth.size()) << "phrases missed, split or found in a silence";
    // The count alone could match with one phrase missed and one silence taken for speech, so each
    // pair must also overlap; stretches that merely touch fail.
    for (size_t i = 0; i < truth.size(); ++i)
        EXPECT_TRUE(found[i].startMs < truth[i].endMs && found[i].endMs > truth[i].startMs) << "phrase " << i;
    const std::vector<int> errors = BoundaryErrorsMs(found);
    // Eight phrases give 16 errors. The 95th percentile lies at index 0.95 * 15 = 14.25, a quarter
    // of the way from the second largest error to the largest.
    const double median = Quantile(errors, 0.5), worst95 = Quantile(errors, 0.95);
    std::printf("%s: boundary error median %.0f ms, 95th percentile %.0f ms, worst %d ms\n",
                SpokenTrackName(GetParam().track), median, worst95,
                *std::max_element(errors.begin(), errors.end()));
    EXPECT_LE(median, GetParam().medianMs);
    EXPECT_LE(worst95, GetParam().percentile95);
}

// A key press 250 ms after each true boundary finds it through the part of the envelope around the
// press, exactly as the whole track places it, and so does a window inside each phrase; a press
// deep in a long silence finds none.
TEST_P(SpeechOnCorpusTest, PartsOfTheEnvelopeAgreeWithTheWhole)
{
    const AudioEnvelope* envelope = nullptr;
    const std::vector<SpeechSegment> found = readSpeech(GetParam().track, envelope);
    const std::vector<SpeechSegment>& truth = SpokenTruth();
    ASSERT_EQ(found.size(), truth.size());
    for (size_t i = 0; i < truth.size(); ++i) {
        EXPECT_EQ(envelope->speechStartNear(truth[i].startMs + 250), found[i].startMs) << i;
        EXPECT_EQ(envelope->speechEndNear(truth[i].endMs + 250), found[i].endMs) << i;
        // The window starts and ends 100 ms inside the phrase, yet the full stretch is expected: a
        // window selects stretches and does not cut them.
        EXPECT_EQ(envelope->speech(truth[i].startMs + 100, truth[i].endMs - 100), std::vector{found[i]}) << i;
    }
    for (size_t i = 0; i + 1 < truth.size(); ++i) {
        // The press must be out of reach of both neighbours: 50 ms more than SnapAfterMs before
        // the next start and, by the condition below, over 50 ms more than SnapBeforeMs after the
        // last end. Shorter pauses are skipped.
        const int quiet = truth[i + 1].startMs - SnapAfterMs - 50;
        if (quiet - SnapBeforeMs - 50 > truth[i].endMs) {
            EXPECT_EQ(envelope->speechStartNear(quiet), std::nullopt) << i;
            EXPECT_EQ(envelope->speechEndNear(quiet), std::nullopt) << i;
        }
    }
}

// Hiss gets a wider 95th percentile because noise hides weak final sounds, which moves a few ends;
// the median limit stays the same.
INSTANTIATE_TEST_SUITE_P(Corpus, SpeechOnCorpusTest,
                         ::testing::Values(CorpusCase{SpokenTrack::Clean, 30, 80},
                                           CorpusCase{SpokenTrack::Noisy, 30, 80},
                                           CorpusCase{SpokenTrack::Hiss, 30, 250},
                                           CorpusCase{SpokenTrack::Music, 30, 80}),
                         [](const auto& info) { return std::string(SpokenTrackName(info.param.track)); });

struct NearestCase {
    const char* name;
    std::vector<int> boundaries;
    int pressMs;
    std::optional<int> expected;
};

void PrintTo(const NearestCase& nearest, std::ostream* out)
{
    *out << nearest.name;
}

class NearestBoundaryTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestBoundaryTest, ChoosesTheLatestBeforeElseTheFirstAfterWithinTheWindow)
{
    EXPECT_EQ(NearestBoundary(GetParam().boundaries, GetParam().pressMs), GetParam().expected);
}

// With the press at 1500 the window runs from 900 to 1700, both included. A boundary before the
// press wins even when a later one is closer: 1200 is chosen over 1510.
INSTANTIATE_TEST_SUITE_P(Windows, NearestBoundaryTest,
                         ::testing::Values(NearestCase{"LatestBefore", {1000, 1300, 1450}, 1500, 1450},
                                           NearestCase{"BeforeWinsOverCloserAfter", {1200, 1510}, 1500, 1200},
                                           NearestCase{"AtThePress", {1500}, 1500, 1500},
                                           NearestCase{"EdgeOfTheWindowBefore", {900}, 1500, 900},
                                           NearestCase{"JustOutsideBefore", {899}, 1500, std::nullopt},
                                           NearestCase{"OnlyAfter", {1650, 1690}, 1500, 1650},
                                           NearestCase{"EdgeOfTheWindowAfter", {1700}, 1500, 1700},
                                           NearestCase{"JustOutsideAfter", {1701}, 1500, std::nullopt},
                                           NearestCase{"None", {}, 1500, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
