#pragma once

#include <QMap>
#include <QStringList>

#include "common/Errors.h"
#include "player/MediaPlayer.h"

// A player whose position, position string and frame the test sets, and which keeps MediaPlayer's
// contract as the real one does (tests/player/PlayerContractTest.cpp holds both to it): play() plays
// at once unless a file is still opening, stop() stands at 0, each call that changes playback tells
// the listener, and release() lets go of it. It records every call in order, so a test can see which
// seeks and plays happened.
class FakePlayer : public MediaPlayer {
public:
    double position = 0;
    QString positionString;
    FrameReading frame;  // no step: the frame is not known
    double speedFactor = 1;
    QString statusText;
    bool failed = false;  // the opened file cannot be played
    QRect rect;
    QString url;
    QMap<int, QString> overlays;  // the last events given, by layer
    bool released = false;
    // "play", "pause", "stop", "seek 12.5", "speed 0.5", "url PATH", "rect", "overlay 0", "release"
    QStringList calls;
    // Operations that fail as the real player's do when the engine refuses a command: they throw
    // Failure with FailureText(name), change nothing and are not recorded in calls. The names are
    // the first word of their calls entry ("url", "play", "pause", "stop", "seek", "speed", "rect",
    // "overlay").
    QStringList failing;

    static QString FailureText(const QString& operation)
    {
        return QStringLiteral("player: %1 refused").arg(operation);
    }

    void setUrl(const QString& path) override
    {
        attempt(QStringLiteral("url"));
        url = path;
        calls << QStringLiteral("url ") + path;
        tell();
    }
    void play() override
    {
        record(QStringLiteral("play"));
        m_playing = true;
        tell();
    }
    void pause() override
    {
        record(QStringLiteral("pause"));
        m_playing = false;
        tell();
    }
    void stop() override
    {
        record(QStringLiteral("stop"));
        m_playing = false;
        position = 0;
        tell();
    }
    double currentPosition() const override { return position; }
    void setCurrentPosition(double seconds) override
    {
        attempt(QStringLiteral("seek"));
        position = seconds;
        calls << QStringLiteral("seek %1").arg(seconds, 0, 'g', 17);
        tell();
    }
    PositionReading readPosition() const override { return {positionString, position}; }
    FrameReading currentFrame() const override { return frame; }
    void setSpeed(double factor) override
    {
        attempt(QStringLiteral("speed"));
        speedFactor = factor;
        calls << QStringLiteral("speed %1").arg(factor, 0, 'g', 17);
        tell();
    }
    double speed() const override { return speedFactor; }
    int playState() const override { return m_playing && !m_opening && !released ? PlayStatePlaying : 0; }
    bool openFailed() const override { return failed; }
    QString status() const override { return statusText; }
    void setPositionRect(const QRect& r) override
    {
        attempt(QStringLiteral("rect"));
        rect = r;
        calls << QStringLiteral("rect");
    }
    void setSubtitleOverlay(int layer, const QString& events) override
    {
        attempt(QStringLiteral("overlay"));
        overlays[layer] = events;
        calls << QStringLiteral("overlay %1").arg(layer);
    }
    void release() override
    {
        released = true;
        m_playing = false;
        changed = nullptr;
        calls << QStringLiteral("release");
    }
    void setChangeListener(std::function<void()> listener) override { changed = std::move(listener); }
    // The test calls it where the player would tell of a change of its own (the position moved on).
    std::function<void()> changed;

    // The file is opening, as the real player's is for a while after setUrl(): a play() asked
    // meanwhile waits until finishOpening(), which tells the listener.
    void startOpening() { m_opening = true; }
    void finishOpening()
    {
        m_opening = false;
        tell();
    }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    int seekCount() const { return static_cast<int>(calls.filter(QStringLiteral("seek ")).size()); }

private:
    void attempt(const QString& operation) const
    {
        if (failing.contains(operation))
            throw Failure(FailureText(operation));
    }
    void record(const QString& operation)
    {
        attempt(operation);
        calls << operation;
    }
    void tell() const
    {
        if (changed)
            changed();
    }

    bool m_playing = false;
    bool m_opening = false;
};
