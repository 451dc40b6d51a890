#include "capture/TickClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "player/MediaPlayer.h"

namespace {
// The position display and the timeline strip are painted with the window's other paints (video frames,
// 40 ms apart at 25 fps) at most this often, which is every other frame, and by themselves once this long
// has passed without one. The milliseconds cannot be read at any rate; each paint costs the GUI thread
// a third of a millisecond.
constexpr int PositionPaintMs = 70;
constexpr int PositionPaintAloneMs = 100;

// Calls back before any input to the objects it is told of is handled.
class InputWatch : public QObject {
public:
    InputWatch(std::function<bool(const QObject*)> isInput, std::function<void()> before, QObject* parent)
        : QObject(parent), m_isInput(std::move(isInput)), m_before(std::move(before))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (m_isInput(watched))
                m_before();
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<bool(const QObject*)> m_isInput;
    std::function<void()> m_before;
};
}  // namespace

TickClock::TickClock(const MediaPlayer& player, std::function<void()> tick, QObject* parent)
    : QObject(parent), m_player(player), m_tick(std::move(tick))
{
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_tick();
        schedule();
    });
    m_paintAlone.setInterval(PositionPaintAloneMs);
    connect(&m_paintAlone, &QTimer::timeout, this, [this] { paintDisplay(); });
}

void TickClock::addDueTime(std::function<long double()> dueAt)
{
    m_dueAt.push_back(std::move(dueAt));
}

void TickClock::addPending(std::function<bool()> pending)
{
    m_pending.push_back(std::move(pending));
}

void TickClock::setDisplay(QObject* paintsWith, std::function<bool()> paint)
{
    m_paintsWith = paintsWith;
    m_paint = std::move(paint);
    m_paintsWith->installEventFilter(this);
}

void TickClock::watchInput(std::function<bool(const QObject*)> isInput)
{
    QCoreApplication::instance()->installEventFilter(new InputWatch(
        std::move(isInput), [this] { beforeInput(); }, this));
}

void TickClock::start()
{
    m_paintAlone.start();
    m_painted.start();
    m_timer.start();
}

void TickClock::schedule()
{
    const bool pending =
        !m_stopped && std::ranges::any_of(m_pending, [](const auto& pending) { return pending(); });
    if (m_stopped || (m_player.playState() != MediaPlayer::PlayStatePlaying && !pending)) {
        m_timer.stop();
        paintDisplay();
        m_paintAlone.stop();
        m_resting = true;
        return;
    }
    long double due = std::numeric_limits<long double>::infinity();
    for (const auto& dueAt : m_dueAt)
        due = std::min(due, dueAt());
    const long double ahead = pending ? 0 : (due - m_player.currentPosition()) / m_player.speed() * 1000;
    // Never after the moment: a tick a little early finds nothing yet and the next comes 1 ms later.
    // Also 1 ms where the wait is not a number (a speed of 0 at the moment itself).
    m_timer.setInterval(ahead >= PlayingTickMs ? PlayingTickMs
                        : ahead >= 1           ? static_cast<int>(std::floor(ahead))
                                               : 1);
}

void TickClock::wake()
{
    if (m_stopped)
        return;
    if (m_resting) {
        m_resting = false;
        m_timer.start(1);
        m_paintAlone.start();
    } else if (m_timer.isActive() && m_timer.remainingTime() > 1) {
        m_timer.start(1);  // never later than already due, or a stream of news would hold it off
    }
}

void TickClock::beforeInput()
{
    // A hot key queued to the window passes the input watch too; its second tick finds nothing new.
    if (m_timer.isActive()) {
        m_tick();
        schedule();
    }
    wake();
}

void TickClock::stop()
{
    m_stopped = true;
    m_timer.stop();
}

void TickClock::paintDisplay()
{
    if (m_paint && m_paint()) {
        m_painted.start();
        m_paintAlone.start();  // counts from this paint
    }
}

bool TickClock::eventFilter(QObject* watched, QEvent* event)
{
    // The window is about to be painted (a video frame, mostly): the position display goes along in the
    // same pass rather than in one of its own.
    if (watched == m_paintsWith && event->type() == QEvent::UpdateRequest &&
        m_painted.hasExpired(PositionPaintMs))
        paintDisplay();
    return QObject::eventFilter(watched, event);
}
