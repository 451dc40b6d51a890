#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "subtitles/SubtitleDocument.h"

// The cues of the two documents: the plain cue list and the formatted document, which hold the same
// lines but for the cue texts, and one index over them from lines to cues and from times to cues. The
// index follows the plain cue list, whose lines the user edits, once per change and at the cost of the
// lines changed; the formatted document takes every edit of a cue from it (carryPlainEdit), so the two
// never differ in anything but the style of the texts.
class CueModel {
public:
    // A cue is a block of non-empty lines: its number line, its time line, then its text lines. A block
    // without an empty line before the next cue ends where that cue's time line (with its number) begins.
    struct Cue {
        qsizetype first = 0;      // its first line
        qsizetype timeLine = -1;  // the first line with an arrow, else its second line; -1 for a lone line
        qsizetype last = 0;       // its last line
        int number = -1;          // the number its first line holds above an arrow, -1 where that is none
        bool timed = false;       // its time line reads as the program writes it, start and end in ms
        qint64 start = 0;
        qint64 end = 0;

        bool operator==(const Cue&) const = default;
    };

    // What an edit of a line means for the other document.
    enum class LineKind {
        Outside,    // an empty line, in no cue
        Head,       // the number line, the time line and anything before it: the same in both documents
        FirstText,  // the cue's first text line, which carries the style prefix in the formatted document
        MoreText,   // a further text line
    };

    SubtitleDocument& plain() { return m_plain; }
    SubtitleDocument& formatted() { return m_formatted; }
    const SubtitleDocument& plain() const { return m_plain; }
    const SubtitleDocument& formatted() const { return m_formatted; }

    // Brings the index up to the plain cue list's latest change; a comparison when nothing changed.
    void follow();
    // Counts the changes of the index, so a view can tell whether it must look again.
    quint64 revision() const { return m_plain.revision(); }

    const std::vector<Cue>& cues() const { return m_cues; }  // in document order
    // The cue that holds the line; nullptr for a line in none.
    const Cue* cueAt(qsizetype line) const;
    LineKind kindOf(qsizetype line) const;

    // The formatted document takes the user's edit of a plain line (which replaced `before`): a head line
    // as it is; a first text line as `firstTextLine` makes it from the text; a further line keeps the
    // markup around the old text.
    template <typename FirstTextLine>
    void carryPlainEdit(qsizetype line, const QString& before, FirstTextLine firstTextLine)
    {
        const QString& now = m_plain.lines()[line];
        switch (kindOf(line)) {
        case LineKind::FirstText:
            m_formatted.setLine(line, firstTextLine(now));
            break;
        case LineKind::MoreText:
            m_formatted.setLine(line, CarryTextEdit(m_formatted.lines()[line], before, now));
            break;
        case LineKind::Head:
        case LineKind::Outside:
            m_formatted.setLine(line, now);
            break;
        }
    }

    // Gives a cue a new time line, the same in both documents, plain first as with every edit; the index
    // follows. The cue must have a time line.
    void setTimeLine(const Cue& cue, const QString& startCode, const QString& endCode);

    // The timed cues that reach into [from, until), in milliseconds, ordered by their start.
    std::vector<Cue> overlapping(qint64 from, qint64 until) const;
    // The cue times (starts and ends) nearest around a time: the last at or before it and the first after
    // it; the bounds of qint64 where there is none.
    std::pair<qint64, qint64> timesAround(qint64 time) const;

    // The last cue whose time line reads, in document order; nullptr when none does.
    const Cue* lastTimedCue() const;
    // The number a commit continues from: the highest cue number present, or, where no cue has one, how
    // many cues are timed.
    int highestNumber() const;
    // The first cue's first text line in the formatted document, which holds the document's style; empty
    // when there is none.
    QString firstCueFormattedLine() const;

    // A formatted line without a prefix after its plain text changed from oldText to newText: where
    // oldText stands between markup only, it gives way to newText and the markup stays; otherwise the
    // line is the new text.
    static QString CarryTextEdit(const QString& line, const QString& oldText, const QString& newText);

private:
    using TimeKey = std::pair<qint64, qsizetype>;  // a time, and the cue's first line

    void rebuild();
    // Reads again the cues of the blocks that hold lines [from, to).
    void reread(qsizetype from, qsizetype to);
    void parseBlocks(qsizetype from, qsizetype to, std::vector<Cue>& found) const;
    void parseRun(qsizetype from, qsizetype to, std::vector<Cue>& found) const;
    void indexTimes(const Cue& cue);
    void unindexTimes(const Cue& cue);

    SubtitleDocument m_plain;
    SubtitleDocument m_formatted;
    quint64 m_revision = 0;  // of the plain cue list, as indexed

    // Sorted arrays, not trees: kept for every cue of a session, a tree's nodes cost three times what
    // they hold, and cues are appended at the end, where an array grows at no cost.
    std::vector<Cue> m_cues;
    std::vector<TimeKey> m_starts;
    std::vector<TimeKey> m_ends;
    std::vector<qint64> m_durations;  // the longest bounds how far back a cue reaching into a stretch starts
};
