/*
 * Writes each choice to the store, then has read() take all three back and hand them to the cycle,
 * so a reaction time of 700 arrives there as 500. A write that throws leaves the fields and the
 * cycle as they were.
 */
#include "capture/MarkSettings.h"

#include "capture/CaptureCycle.h"
#include "capture/MarkPlacement.h"
#include "subtitles/TimingRules.h"

MarkSettings::MarkSettings(const StyleStore& store, CaptureCycle& cycle) : m_store(store), m_cycle(cycle)
{
    read();
}

void MarkSettings::setReactionTime(int milliseconds)
{
    WriteReactionTime(m_store, milliseconds);
    read();
}

void MarkSettings::setSnapToSpeech(bool on)
{
    WriteSnapToSpeech(m_store, on);
    read();
}

void MarkSettings::setTimingProfile(const TimingProfile* profile)
{
    WriteTimingProfile(m_store, profile);
    read();
    if (m_timingListener)
        m_timingListener(m_timingProfile);
}

void MarkSettings::onTimingProfile(std::function<void(const TimingProfile*)> listener)
{
    m_timingListener = std::move(listener);
    // Called at once, so the listener must not be empty: an empty std::function throws when
    // called.
    m_timingListener(m_timingProfile);
}

void MarkSettings::read()
{
    m_reactionTime = ReadReactionTime(m_store);
    m_cycle.setReactionTime(m_reactionTime);
    m_snapToSpeech = ReadSnapToSpeech(m_store);
    m_cycle.setSnapToSpeech(m_snapToSpeech);
    m_timingProfile = ReadTimingProfile(m_store);
    m_cycle.setTimingProfile(m_timingProfile);
}
