// When the clock lets the tick run: it rests while nothing plays and nothing is pending, wakes when told,
// waits while playing until the nearest moment any of its sources names, and runs before an input. The
// fake player is the time source: where the video stands, at what speed, whether it plays.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>
#include <limits>

#include "capture/TickClock.h"
#include "support/FakePlayer.h"

namespace {

constexpr int Deadline = 5000;  // ms; a wait for what the clock does, which comes within milliseconds
constexpr long double Never = std::numeric_limits<long double>::infinity();

class TickClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (long double& due : dueAt)
            clock.addDueTime([&due] { return due; });
        clock.addPending([this] { return pending; });
        clock.setDisplay(&window, [this] {
            ++paints;
            return true;
        });
    }

    bool rests()
    {
        return QTest::qWaitFor([&] { return !clock.timer()->isActive(); }, Deadline);
    }
    bool ticksAgain()
    {
        const int before = ticks;
        return QTest::qWaitFor([&] { return ticks > before; }, Deadline);
    }

    FakePlayer player;
    int ticks = 0;
    int paints = 0;
    long double dueAt[3] = {Never, Never, Never};  // three sources of ticks
    bool pending = false;                          // and one of a step at every tick
    QObject window;
    TickClock clock{player, [this] { ++ticks; }};
};

TEST_F(TickClockTest, RestsWhileNothingPlaysAndWakesWhenTold)
{
    clock.start();
    ASSERT_TRUE(rests()) << "paused, nothing pending";
    EXPECT_GE(ticks, 1) << "the first tick runs before the rest";
    EXPECT_GE(paints, 1) << "the display shows the last reading as the tick rests";

    const int paintsAtRest = paints;
    clock.wake();  // news: it runs once more, and rests again
    EXPECT_TRUE(clock.timer()->isActive());
    EXPECT_TRUE(ticksAgain());
    EXPECT_TRUE(rests());
    EXPECT_GT(paints, paintsAtRest);

    player.play();
    clock.wake();
    EXPECT_TRUE(ticksAgain());
    EXPECT_TRUE(ticksAgain()) << "playing: it goes on";
    EXPECT_TRUE(clock.timer()->isActive());

    // Held from outside (as a test holds it): a wake leaves it stopped.
    clock.timer()->stop();
    clock.wake();
    EXPECT_FALSE(clock.timer()->isActive());
}

// While playing the next tick comes at the nearest of the sources' moments, at the player's speed, never
// later, and at least every 20 ms; a source with a step pending keeps it running while paused.
TEST_F(TickClockTest, WaitsForTheNearestMomentOfAnySource)
{
    struct Case {
        const char* name;
        bool playing;
        double speed;
        long double due[3];
        bool pending;
        int wait;  // ms; 0: rests
    };
    const Case cases[] = {
        {"nothing due", true, 1, {Never, Never, Never}, false, TickClock::PlayingTickMs},
        {"due far on", true, 1, {10.5, Never, Never}, false, TickClock::PlayingTickMs},
        {"the first source's moment is nearest", true, 1, {10.0075L, 10.5, Never}, false, 7},
        {"the second's", true, 1, {10.5, 10.0125L, Never}, false, 12},
        {"the last's", true, 1, {Never, 10.5, 10.0155L}, false, 15},
        {"at twice the speed", true, 2, {10.0125L, Never, Never}, false, 6},
        {"within a millisecond", true, 1, {Never, 10.0004L, Never}, false, 1},
        {"already passed", true, 1, {9.5, Never, Never}, false, 1},
        {"speed 0 at the moment itself", true, 0, {10, Never, Never}, false, 1},
        {"a step pending while playing", true, 1, {10.5, Never, Never}, true, 1},
        {"a step pending while paused", false, 1, {Never, Never, Never}, true, 1},
        {"paused with a moment ahead", false, 1, {10.0125L, 10.5, Never}, false, 0},
        {"paused with nothing due", false, 1, {Never, Never, Never}, false, 0},
    };
    player.position = 10;
    for (const Case& c : cases) {
        clock.timer()->stop();
        c.playing ? player.play() : player.pause();
        player.speedFactor = c.speed;
        std::copy(std::begin(c.due), std::end(c.due), std::begin(dueAt));
        pending = c.pending;
        clock.timer()->setInterval(3);  // a wait no case sets
        clock.timer()->start();
        if (c.wait == 0) {
            EXPECT_TRUE(rests()) << c.name;
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return clock.timer()->interval() == c.wait; }, Deadline))
                << c.name << ": waits " << clock.timer()->interval() << " ms";
            EXPECT_TRUE(clock.timer()->isActive()) << c.name;
        }
    }
}

// Before an input of the window the running tick runs at once, so the input's handler reads a fresh
// position; a resting one runs soon after; one held from outside stays held.
TEST_F(TickClockTest, ARunningTickRunsBeforeAnInput)
{
    QObject field;
    QObject elsewhere;
    clock.watchInput([&](const QObject* watched) { return watched == &field || watched == &window; });
    player.play();
    clock.start();
    ASSERT_TRUE(ticksAgain());

    const auto press = [](QObject* receiver) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(receiver, &key);
    };
    int before = ticks;
    press(&field);
    EXPECT_EQ(ticks, before + 1) << "the key's handler comes after a tick";
    before = ticks;
    clock.beforeInput();  // a hot key
    EXPECT_EQ(ticks, before + 1);
    before = ticks;
    press(&elsewhere);
    EXPECT_EQ(ticks, before) << "another window's input";

    player.pause();
    ASSERT_TRUE(rests());
    before = ticks;
    press(&field);
    EXPECT_EQ(ticks, before) << "resting: nothing to freshen";
    EXPECT_TRUE(ticksAgain()) << "but the input may change what it shows";
    ASSERT_TRUE(rests());

    player.play();
    clock.wake();
    ASSERT_TRUE(ticksAgain());
    clock.timer()->stop();  // held
    before = ticks;
    press(&field);
    EXPECT_EQ(ticks, before);
    EXPECT_FALSE(clock.timer()->isActive());
}

TEST_F(TickClockTest, AfterStopNothingStartsItAgain)
{
    player.play();
    clock.start();
    ASSERT_TRUE(ticksAgain());
    clock.stop();
    EXPECT_FALSE(clock.timer()->isActive());
    clock.wake();
    clock.beforeInput();
    EXPECT_FALSE(clock.timer()->isActive());
    clock.timer()->start();  // from outside: one tick, and rest for good though the video plays
    EXPECT_TRUE(ticksAgain());
    EXPECT_TRUE(rests());
}

// The display is painted along with the window's paints once a paint is due, and by itself while the
// tick runs and no window paint comes.
TEST_F(TickClockTest, TheDisplayIsPaintedWithTheWindowOrAlone)
{
    bool windowPaints = false;
    int alone = 0;
    int withTheWindow = 0;
    clock.setDisplay(&window, [&] {
        ++(windowPaints ? withTheWindow : alone);
        return true;
    });
    player.play();
    clock.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alone >= 2; }, Deadline));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QEvent update(QEvent::UpdateRequest);
            windowPaints = true;
            QCoreApplication::sendEvent(&window, &update);
            windowPaints = false;
            return withTheWindow >= 2;
        },
        Deadline));
}

}  // namespace
