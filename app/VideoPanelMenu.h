#pragma once

#include <QMenu>
#include <functional>

class GlobalHotKeys;
class MarkSettings;
enum class HotKey;
class MediaPlayer;
class TransportKeys;

// The video panel's context menu, where the user finds what the keys are: the hot keys with what the
// desktop gave for each, the transport keys with theirs, the speed, and how marks are placed. Every
// entry acts as its key does; a setting's entries store the choice.
class VideoPanelMenu : public QMenu {
public:
    // The hot keys have entries where the desktop gives their triggers; hotKeys may be null.
    VideoPanelMenu(const GlobalHotKeys* hotKeys, std::function<void(HotKey)> pressHotKey,
                   const TransportKeys& transport, const MediaPlayer& player, MarkSettings& marks,
                   QWidget* parent);

    // In claiming order; none where the keys are always the ones named on their buttons.
    const QList<QAction*>& hotKeyEntries() const { return m_hotKeyEntries; }
    QAction* speedEntry() const { return m_speed; }
    // The reaction-time choices, checkable, one checked: the stored one.
    const QList<QAction*>& reactionTimeEntries() const { return m_reactionTimes; }
    // Checkable, checked while F9 and F10 snap their marks to the speech.
    QAction* snapToSpeechEntry() const { return m_snapToSpeech; }
    // The delivery profiles, checkable, one checked: the stored one; the first is none.
    const QList<QAction*>& timingProfileEntries() const { return m_timingProfiles; }

private:
    // The entries of the settings that place marks; a further such setting adds its entries here.
    void addMarkSettings(MarkSettings& marks);
    void showState();

    const GlobalHotKeys* m_hotKeys;
    const MediaPlayer& m_player;
    MarkSettings& m_marks;
    QList<QAction*> m_hotKeyEntries;
    QAction* m_speed;
    QList<QAction*> m_reactionTimes;
    QAction* m_snapToSpeech;
    QList<QAction*> m_timingProfiles;
};
