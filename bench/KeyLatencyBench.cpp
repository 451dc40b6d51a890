// From a key press made on the X server to its QKeyEvent reaching the cue text box, with the
// real main window, player and video widget: with no video open, and while a 640x360 25 fps
// clip loops between the marks as the user types the cue. A second connection presses the keys
// (XTest) at known times from a thread of its own; an application event filter stamps their
// arrival. Beside the latency it names the work that late keys waited for: every event the
// GUI thread handles is timed, by its receiver's class and the event type.
//
// Run under X (xvfb-run); prints JSON. Needs ffmpeg to make the clip.
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <vector>

#include "app/Unit1.h"
#include "app/VideoOpener.h"
#include "player/MpvPlayer.h"
#include "player/MpvVideoWidget.h"
#include "style/StyleStore.h"

// After every Qt header: Xlib defines names that Qt uses.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef KeyPress  // QEvent::KeyPress below

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Keys = 300;
constexpr auto KeyInterval = std::chrono::milliseconds(30);  // xdotool type --delay 30
constexpr auto KeyHeld = std::chrono::milliseconds(7);
// Late: xdotool takes a character's key binding back a few milliseconds after the press (its
// --delay 30 leaves about a quarter of that), and a key read after that comes out wrong.
constexpr double LateMs = 7.5;

double millis(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Times every event the GUI thread delivers at the outermost level, named by receiver class
// and event type, so the work a late key waited for can be named.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    struct Work {
        Clock::time_point start;
        Clock::time_point end;
        QString name;
    };

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth > 0 || !m_timing)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const Clock::time_point start = Clock::now();
        const bool result = QApplication::notify(receiver, event);
        --m_depth;
        m_work.push_back({start, Clock::now(), workName(receiver, event)});
        return result;
    }

    void startTiming()
    {
        m_work.clear();
        m_timing = true;
    }

    std::vector<Work> stopTiming()
    {
        m_timing = false;
        return std::move(m_work);
    }

private:
    // The receiver's class and the event type; a timer by its interval, which tells them apart.
    static QString workName(QObject* receiver, QEvent* event)
    {
        QString name = QString::fromLatin1(receiver->metaObject()->className());
        if (const auto* timer = qobject_cast<QTimer*>(receiver))
            name += QStringLiteral("(%1 ms)").arg(timer->interval());
        return name + QStringLiteral(" %1").arg(static_cast<int>(event->type()));
    }

    std::vector<Work> m_work;
    int m_depth = 0;
    bool m_timing = false;
};

// Per kind of work: its longest single run, its total, and how long late keys waited on it
// (its overlap with their way from press to arrival), longest first.
QJsonArray workReport(const std::vector<TimedApplication::Work>& work,
                      const std::vector<std::pair<Clock::time_point, Clock::time_point>>& lateKeys, int count)
{
    struct Kind {
        double worst = 0;
        double total = 0;
        double waitedOn = 0;
        int runs = 0;
    };
    std::map<QString, Kind> kinds;
    for (const auto& w : work) {
        Kind& kind = kinds[w.name];
        kind.worst = std::max(kind.worst, millis(w.end - w.start));
        kind.total += millis(w.end - w.start);
        ++kind.runs;
        for (const auto& [pressed, arrived] : lateKeys)
            kind.waitedOn += std::max(0.0, millis(std::min(w.end, arrived) - std::max(w.start, pressed)));
    }
    std::vector<std::pair<QString, Kind>> sorted(kinds.begin(), kinds.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.waitedOn, a.second.worst) > std::tie(b.second.waitedOn, b.second.worst);
    });
    QJsonArray out;
    for (int i = 0; i < count && i < static_cast<int>(sorted.size()); ++i)
        out.append(QJsonObject{{QStringLiteral("what"), sorted[i].first},
                               {QStringLiteral("late_keys_waited_ms"), sorted[i].second.waitedOn},
                               {QStringLiteral("worst_ms"), sorted[i].second.worst},
                               {QStringLiteral("total_ms"), sorted[i].second.total},
                               {QStringLiteral("runs"), sorted[i].second.runs}});
    return out;
}

class ArrivalStamps : public QObject {
public:
    explicit ArrivalStamps(QObject* target) : m_target(target) {}
    std::vector<Clock::time_point> times;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_target && event->type() == QEvent::KeyPress)
            times.push_back(Clock::now());
        return false;
    }

private:
    QObject* m_target;
};

// Runs the event loop, as the app does, until the condition holds: the GUI thread sleeps
// between events, so the waiting adds no work of its own.
template <typename Condition>
void waitFor(Condition condition, const char* what, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition() || deadline.hasExpired())
            loop.quit();
    });
    check.start(10);
    if (!condition())
        loop.exec();
    if (!condition())
        throw std::runtime_error(std::string("timed out waiting for ") + what);
}

// Presses a and BackSpace in turn from a connection of its own; returns when each press was made.
std::vector<Clock::time_point> pressKeys()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("no X display for the key sender");
    const KeyCode codes[] = {XKeysymToKeycode(display, XK_a), XKeysymToKeycode(display, XK_BackSpace)};
    std::vector<Clock::time_point> pressed;
    Clock::time_point next = Clock::now();
    for (int i = 0; i < Keys; ++i) {
        std::this_thread::sleep_until(next);
        pressed.push_back(Clock::now());
        XTestFakeKeyEvent(display, codes[i % 2], True, CurrentTime);
        XFlush(display);
        std::this_thread::sleep_for(KeyHeld);
        XTestFakeKeyEvent(display, codes[i % 2], False, CurrentTime);
        XFlush(display);
        next += KeyInterval;
    }
    XSync(display, False);
    XCloseDisplay(display);
    return pressed;
}

QJsonObject measure(TimedApplication& app, QWidget* box)
{
    ArrivalStamps arrivals(box);
    app.installEventFilter(&arrivals);
    app.startTiming();
    std::vector<Clock::time_point> pressed;
    std::thread sender([&] { pressed = pressKeys(); });
    const Clock::time_point sending = Clock::now();
    // The sender takes Keys * KeyInterval; every press must arrive, late or not.
    waitFor([&] { return arrivals.times.size() >= Keys; }, "every key to arrive", 120000);
    sender.join();
    const std::vector<TimedApplication::Work> work = app.stopTiming();
    app.removeEventFilter(&arrivals);
    std::vector<double> latency;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> lateKeys;
    for (int i = 0; i < Keys; ++i) {
        latency.push_back(millis(arrivals.times[i] - pressed[i]));
        if (latency.back() > LateMs)
            lateKeys.emplace_back(pressed[i], arrivals.times[i]);
    }
    std::sort(latency.begin(), latency.end());
    return QJsonObject{{QStringLiteral("keys"), Keys},
                       {QStringLiteral("seconds"), millis(Clock::now() - sending) / 1000},
                       {QStringLiteral("median_ms"), latency[latency.size() / 2]},
                       {QStringLiteral("p99_ms"), latency[latency.size() * 99 / 100]},
                       {QStringLiteral("worst_ms"), latency.back()},
                       {QStringLiteral("late"), static_cast<int>(lateKeys.size())},
                       {QStringLiteral("work"), workReport(work, lateKeys, 6)}};
}

void makeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(
        QStringLiteral("ffmpeg"),
        QStringLiteral("-y -loglevel error -f lavfi -i testsrc=size=640x360:rate=25:duration=60 "
                       "-f lavfi -i sine=frequency=440:duration=60 -c:v libx264 -g 50 -pix_fmt yuv420p "
                       "-c:a aac -shortest")
                .split(u' ')
            << path);
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not make the clip");
}

int run(TimedApplication& app)
{
    std::setlocale(LC_NUMERIC, "C");
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::fprintf(stderr, "run under X (xvfb-run)\n");
        return 2;
    }
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.mp4"));
    makeClip(clip);

    QJsonObject result;
    {
        // The yardstick: a plain line edit alone on the same display.
        QLineEdit plain;
        plain.show();
        plain.activateWindow();
        waitFor([&] { return plain.isActiveWindow() && plain.hasFocus(); },
                "the line edit to take the focus");
        result[QStringLiteral("keys_plain_line_edit")] = measure(app, &plain);
    }

    MpvPlayer player(MpvPlayerOptions{.video = true, .audio = false});
    auto* video = new MpvVideoWidget(player);
    const StyleStore store(dir.filePath(QStringLiteral("config/Cuewright.conf")));
    TForm1 form(player, video, nullptr, store);
    form.show();
    form.activateWindow();
    form.InputEdit->setFocus();
    waitFor([&] { return form.isActiveWindow() && form.InputEdit->hasFocus(); },
            "the window to take the focus");

    result[QStringLiteral("keys_idle")] = measure(app, form.InputEdit);

    // Typing a cue: the clip loops between the two marks, two seconds apart.
    form.app().opener().open(clip);
    form.StartTimeButton->click();
    waitFor([&] { return player.playState() == MediaPlayer::PlayStatePlaying; }, "the clip to play");
    const QDeadlineTimer held(2000);
    waitFor([&] { return held.hasExpired(); }, "the cue's length");
    form.EndTimeButton->click();
    waitFor([&] { return form.InputEdit->hasFocus(); }, "the cue text box to take the focus");
    result[QStringLiteral("keys_playing")] = measure(app, form.InputEdit);

    std::printf("%s\n", QJsonDocument(result).toJson().constData());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    TimedApplication app(argc, argv);
    try {
        return run(app);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
