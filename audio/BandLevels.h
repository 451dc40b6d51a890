#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One 10 ms step of a sound track: its whole level, the band of voiced speech (100–3000 Hz) and
// the band of its hiss sounds (3–7.5 kHz: s, sh, f), in hundredths of a dB from full scale, never
// under SilenceDb; sixteen bits each keep an hour in 2 MB.
struct EnvelopeFrame {
    int16_t level;
    int16_t voiceBand;
    int16_t hissBand;
    bool operator==(const EnvelopeFrame&) const = default;
};

inline constexpr int EnvelopeFrameMs = 10;
inline constexpr int EnvelopeSampleRate = 16000;
inline constexpr int16_t SilenceDb = -10000;

// Turns mono samples at EnvelopeSampleRate into frames, fed in pieces of any size; a partial
// frame waits for the next piece.
class BandLevels {
public:
    BandLevels();
    void add(std::span<const float> samples, std::vector<EnvelopeFrame>& out);

private:
    // A second-order section in direct form II transposed.
    struct Biquad {
        std::array<double, 3> b;
        std::array<double, 2> a;
        double z1 = 0, z2 = 0;
        double run(double x);
    };
    static Biquad butterworth(double cutoff, bool highPass);
    // Each band: two high-pass sections, then two low-pass sections.
    std::array<Biquad, 4> m_voice;
    std::array<Biquad, 4> m_hiss;
    double m_sum = 0, m_voiceSum = 0, m_hissSum = 0;
    int m_count = 0;
};
