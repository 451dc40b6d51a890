#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

class MediaPlayer;

// Schedules the 1 ms tick (Timer1) and the paints of the position display that follow it. The tick rests
// while nothing plays and nothing is pending. While the video plays it runs whenever what it does can have
// changed: at once after a wake (the player's news, each frame's position among it, a box's change, an
// input), to the millisecond when a source's moment comes, at least every PlayingTickMs otherwise. Between
// those moments a tick would only do what the one before it did, at a thousand wake-ups a second. Before
// an input it runs as a millisecond's tick would have, so the input's handler reads what it keeps as fresh
// as ever.
class TickClock : public QObject {
public:
    static constexpr int PlayingTickMs = 20;

    // Calls tick at each tick; reads the player for where the video stands. Not running until start().
    TickClock(const MediaPlayer& player, std::function<void()> tick, QObject* parent = nullptr);

    // The tick's timer. Whoever stops it from outside holds it: a wake does not start it again.
    QTimer* timer() { return &m_timer; }
    // A source of ticks: the media position at which it next needs one while the video plays (at the
    // player's speed); infinity: never.
    void addDueTime(std::function<long double()> dueAt);
    // A source that, while it says so, needs a tick at once and at every tick, whether the video plays
    // or not.
    void addPending(std::function<bool()> pending);
    // The position display: paint() paints what changed and says whether it painted the display. It is
    // called along with the paints of paintsWith (a window) at most every PositionPaintMs, by itself
    // once PositionPaintAloneMs have passed without one while the tick runs, and once as the tick rests.
    void setDisplay(QObject* paintsWith, std::function<bool()> paint);
    // Input events of every object for which isInput holds run the tick first (see beforeInput).
    void watchInput(std::function<bool(const QObject*)> isInput);

    void start();
    // Something a tick follows changed: the tick runs soon, or wakes from its rest.
    void wake();
    // Before an input: the tick runs now if it is running, as a millisecond's tick would have, and again
    // soon after the input, which may change what it shows.
    void beforeInput();
    // Stopped for good: no tick and no wake after this.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After each tick: rests, or sets when the next is due.
    void schedule();
    void paintDisplay();

    const MediaPlayer& m_player;
    std::function<void()> m_tick;
    QTimer m_timer;
    std::vector<std::function<long double()>> m_dueAt;
    std::vector<std::function<bool()>> m_pending;
    QObject* m_paintsWith = nullptr;
    std::function<bool()> m_paint;
    QTimer m_paintAlone;
    QElapsedTimer m_painted;
    std::function<bool(const QObject*)> m_isInput;
    bool m_resting = false;  // stopped while idle, not by stop() or from outside
    bool m_stopped = false;
};
