/*
 * Measures the loudness of a mono stream, whole and in two filtered bands, giving one frame per
 * 160 samples. Each sample runs through both filter chains, and the three squares go into running
 * sums that become levels when the frame is full. Sums and filter memory outlast a call, so one
 * object must get one track's samples in order.
 */
#include "audio/BandLevels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int FrameSamples = EnvelopeSampleRate * EnvelopeFrameMs / 1000;

int16_t hundredthsOfDb(double sumOfSquares)
{
    const double power = sumOfSquares / FrameSamples;
    // The factor 1000 gives hundredths of a dB: a mean power of 0.01 becomes -2000. Zero has no
    // logarithm, so it takes the floor directly.
    return power > 0 ? static_cast<int16_t>(std::max<long>(SilenceDb, std::lround(1000 * std::log10(power))))
                     : SilenceDb;
}

}  // namespace

// Butterworth sections (Q = 1/sqrt 2) after the audio EQ cookbook; two in a row make a fourth-order
// edge, steep enough to keep rumble out of the voice band and vowels out of the hiss band.
BandLevels::Biquad BandLevels::butterworth(double cutoff, bool highPass)
{
    const double w = 2 * std::numbers::pi * cutoff / EnvelopeSampleRate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    const double b1 = highPass ? -(1 + c) : 1 - c;
    const double b0 = highPass ? (1 + c) / 2 : (1 - c) / 2;
    return Biquad{{b0 / a0, b1 / a0, b0 / a0}, {-2 * c / a0, (1 - alpha) / a0}};
}

double BandLevels::Biquad::run(double x)
{
    const double y = b[0] * x + z1;
    // Needs the old z2, so it must come before z2 is overwritten.
    z1 = b[1] * x - a[0] * y + z2;
    z2 = b[2] * x - a[1] * y;
    return y;
}

BandLevels::BandLevels()
    : m_voice{butterworth(100, true), butterworth(100, true), butterworth(3000, false),
              butterworth(3000, false)},
      m_hiss{butterworth(3000, true), butterworth(3000, true), butterworth(7500, false),
             butterworth(7500, false)}
{
}

void BandLevels::add(std::span<const float> samples, std::vector<EnvelopeFrame>& out)
{
    for (const float sample : samples) {
        double voice = sample, hiss = sample;
        for (Biquad& section : m_voice)
            voice = section.run(voice);
        for (Biquad& section : m_hiss)
            hiss = section.run(hiss);
        m_sum += double(sample) * sample;
        m_voiceSum += voice * voice;
        m_hissSum += hiss * hiss;
        if (++m_count == FrameSamples) {
            out.push_back({hundredthsOfDb(m_sum), hundredthsOfDb(m_voiceSum), hundredthsOfDb(m_hissSum)});
            // The filters keep their memory here, since the signal runs on across frame edges.
            m_sum = m_voiceSum = m_hissSum = 0;
            m_count = 0;
        }
    }
}
