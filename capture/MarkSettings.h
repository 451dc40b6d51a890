#pragma once

#include <functional>

class CaptureCycle;
class StyleStore;
struct TimingProfile;

// How the capture cycle places its marks, as the user has chosen and the store keeps it: read at
// start and again after every change, and handed to the cycle each time.
class MarkSettings {
public:
    MarkSettings(const StyleStore& store, CaptureCycle& cycle);

    // Milliseconds, 0 to MaxReactionTime.
    int reactionTime() const { return m_reactionTime; }
    // Stores the choice and takes what the store then holds; throws Failure when it cannot be stored.
    void setReactionTime(int milliseconds);
    // Whether F9 and F10 snap their marks to the speech next to the press; off at first.
    bool snapToSpeech() const { return m_snapToSpeech; }
    // Stores the choice and takes what the store then holds; throws Failure when it cannot be stored.
    void setSnapToSpeech(bool on);
    // The delivery profile whose timing rules apply; null (none) at first.
    const TimingProfile* timingProfile() const { return m_timingProfile; }
    // Stores the choice and takes what the store then holds; throws Failure when it cannot be stored.
    void setTimingProfile(const TimingProfile* profile);
    // Told the profile now and at every change.
    void onTimingProfile(std::function<void(const TimingProfile*)> listener);

private:
    void read();

    const StyleStore& m_store;
    CaptureCycle& m_cycle;
    int m_reactionTime = 0;
    bool m_snapToSpeech = false;
    const TimingProfile* m_timingProfile = nullptr;
    std::function<void(const TimingProfile*)> m_timingListener;
};
