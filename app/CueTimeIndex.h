#pragma once

#include <QtGlobal>
#include <vector>

class SubtitleDocument;

// The cues of the plain cue list by their times, for drawing a stretch of time around the position.
// It follows the document's appends (a commit) at the cost of the appended lines and reads any other
// change afresh.
class CueTimeIndex {
public:
    struct Cue {
        qint64 start = 0;  // milliseconds
        qint64 end = 0;
        int number = 0;
    };

    // Brings the index up to the document's latest change; costs a comparison when nothing changed.
    void follow(const SubtitleDocument& doc);
    // The cues that reach into [from, until), in milliseconds, ordered by their start.
    std::vector<Cue> overlapping(qint64 from, qint64 until) const;

private:
    void read(const SubtitleDocument& doc, qsizetype from);

    std::vector<Cue> m_cues;  // ordered by start
    qint64 m_longest = 0;     // bounds how far back a cue reaching into a stretch can start
    qsizetype m_timeLines = 0;
    quint64 m_revision = 0;
};
