#include "app/CueTimeIndex.h"

#include <algorithm>
#include <cmath>

#include "capture/TimeCode.h"
#include "subtitles/ReopenText.h"
#include "subtitles/SubtitleDocument.h"

namespace {
qint64 milliseconds(const QString& timeCode)
{
    return std::llround(TimeCodeToSeconds(timeCode) * 1000);
}

bool byStart(const CueTimeIndex::Cue& a, const CueTimeIndex::Cue& b)
{
    return a.start < b.start;
}
}  // namespace

void CueTimeIndex::follow(const SubtitleDocument& doc)
{
    if (doc.revision() == m_revision)
        return;
    const SubtitleDocument::LineChange& change = doc.lastChange();
    const bool next = doc.revision() == m_revision + 1;
    m_revision = doc.revision();
    if (next && change.removed == 0 && change.first + change.added == doc.lineCount()) {
        read(doc, change.first, doc.lineCount());
    } else if (next && change.removed == change.added) {
        // A changed line may be a time line or the number above one.
        const qsizetype from = change.first, to = std::min(change.first + change.added + 1, doc.lineCount());
        std::erase_if(m_cues, [&](const Cue& cue) { return cue.line >= from && cue.line < to; });
        read(doc, from, to);
    } else {
        m_cues.clear();
        m_longest = 0;
        read(doc, 0, doc.lineCount());
    }
}

void CueTimeIndex::read(const SubtitleDocument& doc, qsizetype from, qsizetype to)
{
    const QStringList& lines = doc.lines();
    for (qsizetype i = from; i < to; ++i) {
        // Only a time line as the program writes it holds two time codes; any other is skipped, as the
        // status line already tells.
        if (!IsWellFormedTimeLine(lines[i]))
            continue;
        const CueTimes times = TimeLineCodes(lines[i]);
        bool isNumber = false;
        const int number = i > 0 ? lines[i - 1].trimmed().toInt(&isNumber) : 0;
        const Cue cue{milliseconds(times.start), milliseconds(times.end), isNumber ? number : -1, i};
        // Commits come in time order, so an insert is nearly always at the end.
        m_cues.insert(std::upper_bound(m_cues.begin(), m_cues.end(), cue, byStart), cue);
        // An erased cue leaves the bound as it was: too far back costs a few comparisons, never a cue.
        m_longest = std::max(m_longest, cue.end - cue.start);
    }
}

std::vector<CueTimeIndex::Cue> CueTimeIndex::overlapping(qint64 from, qint64 until) const
{
    const auto last = std::lower_bound(m_cues.begin(), m_cues.end(), Cue{until, until}, byStart);
    auto first = std::lower_bound(m_cues.begin(), last, Cue{from - m_longest, 0}, byStart);
    std::vector<Cue> found;
    for (; first != last; ++first) {
        if (first->end > from)
            found.push_back(*first);
    }
    return found;
}
