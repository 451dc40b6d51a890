#pragma once

#include <QStringList>

#include "player/MediaPlayer.h"

// A player whose position, position string and play state the test sets. It records
// every call in order, so a test can see which seeks and plays happened.
class FakePlayer : public MediaPlayer {
public:
    double position = 0;
    QString positionString;
    int state = 0;
    QString statusText;
    bool failed = false;  // the opened file cannot be played
    QRect rect;
    QString url;
    QString subtitleScript;  // the last script given
    bool released = false;
    QStringList calls;  // "play", "pause", "stop", "seek 12.5", "url PATH", "rect", "script", "release"

    void setUrl(const QString& path) override { url = path; calls << QStringLiteral("url ") + path; }
    void play() override { calls << QStringLiteral("play"); }
    void pause() override { calls << QStringLiteral("pause"); }
    void stop() override { calls << QStringLiteral("stop"); }
    double currentPosition() const override { return position; }
    void setCurrentPosition(double seconds) override
    {
        position = seconds;
        calls << QStringLiteral("seek %1").arg(seconds, 0, 'g', 17);
    }
    PositionReading readPosition() const override { return {positionString, position}; }
    int playState() const override { return state; }
    bool openFailed() const override { return failed; }
    QString status() const override { return statusText; }
    void setPositionRect(const QRect& r) override { rect = r; calls << QStringLiteral("rect"); }
    void setSubtitleScript(const QString& ass) override
    {
        subtitleScript = ass;
        calls << QStringLiteral("script");
    }
    void release() override { released = true; calls << QStringLiteral("release"); }

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    int seekCount() const { return static_cast<int>(calls.filter(QStringLiteral("seek ")).size()); }
};
