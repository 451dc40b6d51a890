#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <functional>

class CaptureCycle;
class GlobalHotKeys;
class MediaPlayer;
class QAction;
class QWidget;
class StyleStore;

enum class Transport { PauseResume, Seek, StepSpeed, NormalSpeed, CancelMarks };

// A transport key: what it does and by how much (the seconds a seek moves, the tenths of the normal
// speed a step adds), its name in the menu, the stored value that holds the user's own key, and its
// keys by default, the first of them shown in the menu.
struct TransportKey {
    Transport action;
    int by;
    QString caption;
    QString settingName;
    QList<QKeySequence> keys;
};
// Every transport key, in the menu's order. None of the keys types text, so they leave the cue text
// box alone while it has the focus, and no desktop of Debian binds one by default.
const QList<TransportKey>& TransportKeyTable();

// The speeds the keys step through, in tenths of the normal speed.
inline constexpr int SlowestSpeed = 5;
inline constexpr int FastestSpeed = 20;

// The transport keys as actions of the main window: local to it (never system-wide), each also an
// entry of the video panel's menu. Each key is the user's own where one is stored, else its default.
class TransportKeys : public QObject {
public:
    // changed: told after a key has acted, for the window to show the outcome.
    TransportKeys(QWidget* window, MediaPlayer& player, CaptureCycle& cycle, const StyleStore& store,
                  std::function<void()> changed);

    // In the table's order.
    const QList<QAction*>& actions() const { return m_actions; }
    // What the key does; a failing player throws Failure.
    void act(const TransportKey& key);

    // Why key cannot become the transport key at index, in the words of the message that refuses it;
    // empty where it can. Refused: a key that types or edits text in the boxes, a hot key, another
    // transport key, and one the desktop has taken (asked of hotKeys, which may be null).
    QString refusal(qsizetype index, QKeyCombination key, GlobalHotKeys* hotKeys) const;
    // Stores key as the one of the transport key at index, and it acts from now on; throws Failure when
    // it cannot be stored.
    void setKey(qsizetype index, QKeyCombination key);
    // Back to the table's keys, the stored one removed; throws Failure when it cannot be stored.
    void resetKey(qsizetype index);

private:
    void read(qsizetype index);

    MediaPlayer& m_player;
    CaptureCycle& m_cycle;
    const StyleStore& m_store;
    std::function<void()> m_changed;
    QList<QAction*> m_actions;
};
