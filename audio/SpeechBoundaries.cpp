#include "audio/SpeechBoundaries.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

constexpr int FloorReachFrames = 200;     // the background is the quietest moment within ±2 s ...
constexpr int FloorAverageFrames = 5;     // ... of 110 ms averages, so short dips do not pull it down
constexpr float LowestFloorDb = -70.0f;   // under this a track is silent, whatever it holds
constexpr int VoiceAverageFrames = 1;     // 30 ms, so one quiet frame inside a vowel does not cut it
constexpr float VoiceStayDb = 3.0f;       // speech stays this far above the voice band's floor ...
constexpr int HissAverageFrames = 5;      // ... or a hiss sound, weak but long, over 60 ms, this far
constexpr float HissStayDb = 1.5f;        //     above the hiss band's floor ...
constexpr float RiseDb = 10.0f;           // ... and rises this far above a floor somewhere
constexpr int BridgedPauseFrames = 30;    // pauses between words up to 300 ms stay inside
constexpr int ShortestSpeechFrames = 10;  // clicks and bumps under 100 ms are not speech

double average(const std::vector<double>& power, int first, int last)
{
    double sum = 0;
    for (int i = first; i <= last; ++i)
        sum += power[size_t(i)];
    return sum / (last - first + 1);
}

float decibels(double power)
{
    return power > 0 ? static_cast<float>(10 * std::log10(power)) : SilenceDb / 100.0f;
}

// One band of the envelope, judged against its own floor.
struct Band {
    std::vector<float> level;  // what is compared with the floor
    std::vector<float> floor;
    float stayDb;

    bool stays(size_t i) const { return level[i] > floor[i] + stayDb; }
    bool rises(size_t i) const { return level[i] > floor[i] + RiseDb; }
};

Band judge(std::span<const EnvelopeFrame> frames, int16_t EnvelopeFrame::*band, int reach, bool bothSides,
           float stayDb)
{
    const int count = static_cast<int>(frames.size());
    std::vector<double> power(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        power[i] = std::pow(10.0, frames[i].*band / 1000.0);
    Band judged{std::vector<float>(frames.size()), std::vector<float>(frames.size()), stayDb};
    std::vector<float> smooth(frames.size());
    for (int i = 0; i < count; ++i) {
        const int first = std::max(0, i - reach), last = std::min(count - 1, i + reach);
        // Both sides: high only where the band is high over the frames before and those after, so a
        // long average finds weak sounds without widening strong ones.
        judged.level[size_t(i)] =
            decibels(bothSides ? std::min(average(power, first, i), average(power, i, last))
                               : average(power, first, last));
        smooth[size_t(i)] = decibels(
            average(power, std::max(0, i - FloorAverageFrames), std::min(count - 1, i + FloorAverageFrames)));
    }
    // The minimum over ±FloorReachFrames around each frame, in one pass with a deque of candidates.
    std::deque<int> candidates;
    int next = 0;
    for (int i = 0; i < count; ++i) {
        for (; next < count && next <= i + FloorReachFrames; ++next) {
            while (!candidates.empty() && smooth[size_t(candidates.back())] >= smooth[size_t(next)])
                candidates.pop_back();
            candidates.push_back(next);
        }
        while (candidates.front() < i - FloorReachFrames)
            candidates.pop_front();
        judged.floor[size_t(i)] = std::max(LowestFloorDb, smooth[size_t(candidates.front())]);
    }
    return judged;
}

}  // namespace

std::vector<SpeechSegment> FindSpeech(std::span<const EnvelopeFrame> frames, int firstFrame)
{
    const Band voice = judge(frames, &EnvelopeFrame::voiceBand, VoiceAverageFrames, false, VoiceStayDb);
    const Band hiss = judge(frames, &EnvelopeFrame::hissBand, HissAverageFrames, true, HissStayDb);
    const size_t count = frames.size();
    const auto stays = [&](size_t i) { return voice.stays(i) || hiss.stays(i); };

    // Runs that stay above a floor and rise well above one, in frames.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < count;) {
        if (!stays(i)) {
            ++i;
            continue;
        }
        const size_t start = i;
        bool rises = false;
        for (; i < count && stays(i); ++i)
            rises = rises || voice.rises(i) || hiss.rises(i);
        if (!rises)
            continue;
        if (!runs.empty() && start - runs.back().second <= BridgedPauseFrames)
            runs.back().second = i;
        else
            runs.emplace_back(start, i);
    }

    std::vector<SpeechSegment> speech;
    for (const auto& [start, end] : runs)
        if (end - start >= ShortestSpeechFrames)
            speech.push_back(
                {(firstFrame + int(start)) * EnvelopeFrameMs, (firstFrame + int(end)) * EnvelopeFrameMs});
    return speech;
}

std::optional<int> NearestBoundary(std::span<const int> boundariesMs, int ms)
{
    const auto after = std::upper_bound(boundariesMs.begin(), boundariesMs.end(), ms);
    if (after != boundariesMs.begin() && *std::prev(after) >= ms - SnapBeforeMs)
        return *std::prev(after);
    if (after != boundariesMs.end() && *after <= ms + SnapAfterMs)
        return *after;
    return std::nullopt;
}
