#pragma once

#include <QMap>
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
    QRect rect;
    QString url;
    QMap<int, QString> overlays;  // the last events given, by layer
    bool released = false;
    QStringList calls;  // "play", "pause", "stop", "seek 12.5", "url PATH", "rect", "overlay 0", "release"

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
    QString currentPositionString() const override { return positionString; }
    int playState() const override { return state; }
    QString status() const override { return statusText; }
    void setPositionRect(const QRect& r) override { rect = r; calls << QStringLiteral("rect"); }
    void setSubtitleOverlay(int layer, const QString& events) override
    {
        overlays[layer] = events;
        calls << QStringLiteral("overlay %1").arg(layer);
    }
    void release() override { released = true; calls << QStringLiteral("release"); }
    void setChangeListener(std::function<void()> listener) override { changed = std::move(listener); }
    std::function<void()> changed;  // the test calls it where the player would

    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }
    int seekCount() const { return static_cast<int>(calls.filter(QStringLiteral("seek ")).size()); }
};
