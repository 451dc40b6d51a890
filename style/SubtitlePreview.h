#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "style/AssScript.h"

class MediaPlayer;
class DocumentPair;

// Keeps the player drawing, over the video, the cues of the formatted document that stand at
// the position, in their style, and while a cue is typed, that cue too over its looped stretch.
// The player is handed the visible cues' events only when that set or the typed text changes;
// the document's cues are indexed by their times, and a change costs what it changed, not the
// document's length. The files on disk are not involved. On from the start. The player's
// calls may throw Failure, as everywhere.
class SubtitlePreview {
public:
    SubtitlePreview(MediaPlayer& player, const DocumentPair& docs);

    // Call after each change of the formatted document (its emptying included).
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
    using TimeKey = std::pair<qint64, qsizetype>;  // a time, and the cue's time line
    struct Cue {
        qsizetype line = 0;  // its time line
        qint64 start = 0;
        qint64 end = 0;
    };

    void rebuild();
    // Indexes the cues of lines [from, to) of the document, and of the block around `from`.
    void reindex(qsizetype from, qsizetype to);
    void indexTimes(const Cue& cue);
    void unindexTimes(const Cue& cue);
    const Cue& cueAt(qsizetype line) const;
    void show();
    void send(int layer, const QString& events);

    MediaPlayer& m_player;
    const DocumentPair& m_docs;
    bool m_enabled = true;
    quint64 m_revision = 0;  // of the formatted document, as indexed

    // Sorted arrays, not trees: kept for every cue of a session, a tree's nodes cost three times
    // the times they hold. Cues are appended at the end, where an array grows at no cost.
    // The event texts are read from the document for the few cues shown: kept here, they would be
    // a third copy of every cue's text.
    std::vector<Cue> m_cues;  // by time line
    std::vector<TimeKey> m_starts;
    std::vector<TimeKey> m_ends;
    std::vector<qint64> m_durations;  // the longest bounds how far back a visible cue can start
    std::optional<AssCue> m_typed;

    // The stretch of time over which the drawn cues stay the same: [m_from, m_until) in ms.
    qint64 m_from = 0;
    qint64 m_until = -1;
    QString m_shown[2];  // what each layer was last given
};
