#pragma once

#include <QString>

class MediaPlayer;
class SubtitleDocuments;

// Keeps the player's subtitle track showing the formatted document in its style, and
// while a cue is typed, that cue too over its looped stretch. The files on disk are not
// involved. On from the start. The player's calls may throw Failure, as everywhere.
class SubtitlePreview {
public:
    SubtitlePreview(MediaPlayer& player, const SubtitleDocuments& docs);

    // The formatted document changed (or was emptied): show it as it is now.
    void documentChanged();
    // The cue being typed, its formatted line as the document would take it, shown from
    // start to end; each call replaces the one before.
    void typing(const QString& startCode, const QString& endCode, const QString& lineText);
    // No cue is being typed any more.
    void typingEnded();

    // Call often (the window's display timer does): once playback leaves the stretch of the
    // film the track was made for, the track is made again around the new position.
    void followPosition();

    // Off takes the track away; on shows the document (and the typed cue) again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    void show();
    // The document's events that fall near the player's position; sets the stretch they cover.
    QString eventsNearPosition();

    MediaPlayer& m_player;
    const SubtitleDocuments& m_docs;
    bool m_enabled = true;
    bool m_documentStale = false;
    QString m_documentEvents;
    QString m_typedEvent;
    QString m_typedAsCommitted;  // the typed cue's event as the document will hold it
    // What the player was last given, so an unchanged script is not sent again.
    QString m_shown;
    double m_stretchStart = 0;
    double m_stretchEnd = -1;
};
