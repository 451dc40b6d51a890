#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class CaptureCycle;
class MediaPlayer;
class QAction;
class QWidget;

enum class Transport { PauseResume, Seek, StepSpeed, NormalSpeed, CancelMarks };

// A transport key: what it does and by how much (the seconds a seek moves, the tenths of the normal
// speed a step adds), its name in the menu and its keys, the first of them shown there.
struct TransportKey {
    Transport action;
    int by;
    QString caption;
    QList<QKeySequence> keys;
};
// Every transport key, in the menu's order. None of the keys types text, so they leave the cue text
// box alone while it has the focus.
const QList<TransportKey>& TransportKeyTable();

// The speeds the keys step through, in tenths of the normal speed.
inline constexpr int SlowestSpeed = 5;
inline constexpr int FastestSpeed = 20;

// The transport keys as actions of the main window: local to it (never system-wide), each also an
// entry of the video panel's menu.
class TransportKeys : public QObject {
public:
    // changed: told after a key has acted, for the window to show the outcome.
    TransportKeys(QWidget* window, MediaPlayer& player, CaptureCycle& cycle, std::function<void()> changed);

    // In the table's order.
    const QList<QAction*>& actions() const { return m_actions; }
    // What the key does; a failing player throws Failure.
    void act(const TransportKey& key);

private:
    MediaPlayer& m_player;
    CaptureCycle& m_cycle;
    std::function<void()> m_changed;
    QList<QAction*> m_actions;
};
