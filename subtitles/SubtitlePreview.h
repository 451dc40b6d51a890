#pragma once

#include <QString>
#include <optional>

#include "style/AssScript.h"
#include "subtitles/CueModel.h"

class MediaPlayer;
class DocumentPair;

// Keeps the player drawing, over the video, the cues of the formatted document that stand at
// the position, in their style, and while a cue is typed, that cue too over its looped stretch.
// The player is handed the visible cues' events only when that set or the typed text changes;
// the cues are found through the cue model's index by their times, so a change costs what it
// changed, not the document's length. The files on disk are not involved. On from the start. The player's
// calls may throw Failure, as everywhere.
class SubtitlePreview {
public:
    SubtitlePreview(MediaPlayer& player, const DocumentPair& docs);

    // Call after each change of either document (their emptying included).
    void documentChanged();
    // The cue being typed, its formatted line as the document would take it, shown from
    // start to end; each call replaces the one before.
    void typing(const QString& startCode, const QString& endCode, const QString& lineText);
    // No cue is being typed any more.
    void typingEnded();

    // Call often (at every tick): once the position crosses a cue's start or end, the player is
    // given the cues that stand there now. Costs a comparison otherwise.
    void followPosition();
    // The position, in seconds, from which followPosition() gives the player other cues, playing on
    // from here; infinity when none come.
    double changesAt() const;

    // Off shows nothing; on shows the document (and the typed cue) again.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

private:
    void show();
    void send(int layer, const QString& events);
    // The event text of a cue of the document.
    QString eventText(const CueModel::Cue& cue) const;

    MediaPlayer& m_player;
    const DocumentPair& m_docs;
    bool m_enabled = true;
    std::optional<AssCue> m_typed;

    // The stretch of time over which the drawn cues stay the same: [m_from, m_until) in ms.
    qint64 m_from = 0;
    qint64 m_until = -1;
    QString m_shown[2];  // what each layer was last given
};
