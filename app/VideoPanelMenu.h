#pragma once

#include <QMenu>

class MarkSettings;
class MediaPlayer;
class TransportKeys;

// The video panel's context menu, where the user finds what the transport keys are: each of them
// with its keys, the speed, and how marks are placed. Every entry acts as its key does; a setting's
// entries store the choice.
class VideoPanelMenu : public QMenu {
public:
    VideoPanelMenu(const TransportKeys& transport, const MediaPlayer& player, MarkSettings& marks,
                   QWidget* parent);

    QAction* speedEntry() const { return m_speed; }
    // The reaction-time choices, checkable, one checked: the stored one.
    const QList<QAction*>& reactionTimeEntries() const { return m_reactionTimes; }
    // Checkable, checked while F9 and F10 snap their marks to the speech.
    QAction* snapToSpeechEntry() const { return m_snapToSpeech; }

private:
    // The entries of the settings that place marks; a further such setting adds its entries here.
    void addMarkSettings(MarkSettings& marks);
    void showState();

    const MediaPlayer& m_player;
    MarkSettings& m_marks;
    QAction* m_speed;
    QList<QAction*> m_reactionTimes;
    QAction* m_snapToSpeech;
};
