#pragma once

#include <QtGlobal>
#include <vector>

class SubtitleDocument;

// The cues of the plain cue list by their times, for drawing a stretch of time around the position.
// It follows the document's appends (a commit) and its changes of lines in place (an edit) at the cost of
// the changed lines, and reads any other change afresh.
class CueTimeIndex {
public:
    struct Cue {
        qint64 start = 0;  // milliseconds
        qint64 end = 0;
        int number = -1;     // from the line above the time line; -1 where that line holds no number
        qsizetype line = 0;  // the time line's
    };

    // Brings the index up to the document's latest change; costs a comparison when nothing changed.
    void follow(const SubtitleDocument& doc);
    // The cues that reach into [from, until), in milliseconds, ordered by their start.
    std::vector<Cue> overlapping(qint64 from, qint64 until) const;

private:
    // Indexes the cues whose time lines lie in [from, to).
    void read(const SubtitleDocument& doc, qsizetype from, qsizetype to);

    std::vector<Cue> m_cues;  // ordered by start
    qint64 m_longest = 0;     // bounds how far back a cue reaching into a stretch can start
    quint64 m_revision = 0;
};
