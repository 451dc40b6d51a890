#pragma once

#include <QMenu>
#include <functional>

class GlobalHotKeys;
class MarkSettings;
enum class HotKey;
class MediaPlayer;
class StyleStore;
class TransportKeys;
class UndoKeys;

// The video panel's context menu: another video to open, undo and redo, and where the user finds what the
// keys are: the hot keys with what triggers each, the transport keys with theirs, the speed, how marks are
// placed and the style new files start with. Every entry acts as its key does; a setting's entries store the
// choice.
class VideoPanelMenu : public QMenu {
public:
    // hotKeys may be null: the hot keys are then the ones named on their buttons. openAnother runs for
    // the first entry, which opens another video.
    VideoPanelMenu(std::function<void()> openAnother, const UndoKeys& undo, GlobalHotKeys* hotKeys,
                   std::function<void(HotKey)> pressHotKey, TransportKeys& transport,
                   const MediaPlayer& player, MarkSettings& marks, const StyleStore& store, QWidget* parent);

    // In claiming order.
    const QList<QAction*>& hotKeyEntries() const { return m_hotKeyEntries; }
    // Opens the dialog that changes the transport keys.
    QAction* transportKeysEntry() const { return m_transportKeys; }
    // Checkable, checked while new files start with the style saved last.
    QAction* keepStyleEntry() const { return m_keepStyle; }
    QAction* speedEntry() const { return m_speed; }
    // The reaction-time choices, checkable, one checked: the stored one.
    const QList<QAction*>& reactionTimeEntries() const { return m_reactionTimes; }
    // Checkable, checked while F9 and F10 snap their marks to the speech.
    QAction* snapToSpeechEntry() const { return m_snapToSpeech; }
    // The delivery profiles, checkable, one checked: the stored one; the first is none.
    const QList<QAction*>& timingProfileEntries() const { return m_timingProfiles; }

private:
    // The open button serves the first video only; the next ones open from here.
    void addOpenAnotherEntry(std::function<void()> openAnother);
    // An entry per hot key, with its trigger, first in the menu, so that every key can be found here.
    void addHotKeyEntries(std::function<void(HotKey)> pressHotKey);
    void addTransportKeysEntry(TransportKeys& transport);
    void addKeepStyleEntry();
    // The entries of the settings that place marks; a further such setting adds its entries here.
    void addMarkSettings(MarkSettings& marks);
    void showState();

    GlobalHotKeys* m_hotKeys;
    const MediaPlayer& m_player;
    MarkSettings& m_marks;
    const StyleStore& m_store;
    QList<QAction*> m_hotKeyEntries;
    QAction* m_transportKeys;
    QAction* m_keepStyle;
    QAction* m_speed;
    QList<QAction*> m_reactionTimes;
    QAction* m_snapToSpeech;
    QList<QAction*> m_timingProfiles;
};
