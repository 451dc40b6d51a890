/*
 * Turns the plain list's lines into cues and keeps three sorted arrays of their start times, end
 * times and lengths beside them. A change goes through follow(), which rereads the touched blocks
 * or, where later lines may have moved, the whole list. Both ways parse empty-line-separated runs
 * into cues and then index the timed ones. Lookups by line search the cues by first line; lookups
 * by time search the arrays, whose keys lead back to a cue by its first line. Lookups do not call
 * follow() themselves, so it has to run after a plain change and before them.
 */
#include "subtitles/CueModel.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

#include "capture/TimeCode.h"
#include "subtitles/CueBlock.h"
#include "subtitles/ReopenText.h"

namespace {

bool isNumberLine(const QString& line)
{
    // The empty check is needed because all_of is true for an empty range, which would make a
    // blank line a number.
    const QString trimmed = line.trimmed();
    return !trimmed.isEmpty() &&
           std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
}

qint64 milliseconds(const QString& timeCode)
{
    // Rounded, not cut: a product that comes out as 1000.9999 must give 1001 ms.
    return std::llround(TimeCodeToSeconds(timeCode) * 1000);
}

// Whether a text is nothing but tags ("<…>") and override blocks ("{…}").
bool isMarkupOnly(const QString& text)
{
    // An empty text matches too, which CarryTextEdit needs where the old text begins or ends the
    // line.
    static const QRegularExpression markup(QStringLiteral("^(?:<[^>]*>|\\{[^}]*\\})*$"));
    return markup.match(text).hasMatch();
}

template <typename T>
void insertSorted(std::vector<T>& values, const T& value)
{
    values.insert(std::upper_bound(values.begin(), values.end(), value), value);
}

// The value must be present, since whatever lower_bound finds is erased. One of several equal
// values goes, so two cues of the same length each keep their own entry in the durations.
template <typename T>
void eraseSorted(std::vector<T>& values, const T& value)
{
    values.erase(std::lower_bound(values.begin(), values.end(), value));
}

// The first of the cues whose first line is at or after `line`.
template <typename Cues>
auto firstFrom(Cues& cues, qsizetype line)
{
    return std::lower_bound(cues.begin(), cues.end(), line,
                            [](const CueModel::Cue& cue, qsizetype at) { return cue.first < at; });
}

}  // namespace

void CueModel::follow()
{
    if (m_plain.revision() == m_revision)
        return;
    const SubtitleDocument::LineChange& change = m_plain.lastChange();
    // lastChange() tells of one change only; after two or more, the earlier ones are unknown and
    // only a rebuild is right.
    const bool next = m_plain.revision() == m_revision + 1;
    m_revision = m_plain.revision();
    // Appended, or taken back from the end (an undone commit), or lines replaced one for one.
    const bool atEnd = change.first + change.added == m_plain.lineCount();
    // In these cases no cue behind the change has moved. Two lines taken out of the middle would
    // shift the first, time and last line of each later cue by two, which reread() does not
    // correct.
    if (next && (atEnd || change.removed == change.added))
        reread(change.first, change.first + change.added);
    else
        rebuild();
}

void CueModel::rebuild()
{
    m_cues.clear();
    m_starts.clear();
    m_ends.clear();
    m_durations.clear();
    parseBlocks(0, m_plain.lineCount(), m_cues);
    for (const Cue& cue : m_cues)
        indexTimes(cue);
}

void CueModel::reread(qsizetype from, qsizetype to)
{
    const QStringList& lines = m_plain.lines();
    // A changed line can join, split or end the blocks beside it: read from the empty line before the
    // change to the one after it.
    while (from > 0 && !lines[from - 1].isEmpty())
        --from;
    while (to < lines.size() && !lines[to].isEmpty())
        ++to;
    std::vector<Cue> found;
    parseBlocks(from, to, found);
    const auto first = firstFrom(m_cues, from);
    // At the end, the cues of lines that are gone go too.
    const auto last = to == lines.size() ? m_cues.end() : firstFrom(m_cues, to);
    // Must come before the erase, while the old cues still hold the times they were indexed under.
    std::for_each(first, last, [this](const Cue& cue) { unindexTimes(cue); });
    m_cues.insert(m_cues.erase(first, last), found.begin(), found.end());
    std::for_each(found.begin(), found.end(), [this](const Cue& cue) { indexTimes(cue); });
}

// The range must not cut through a block, or its halves would become separate cues. Cues are
// appended in line order, which keeps m_cues sorted for the binary searches.
void CueModel::parseBlocks(qsizetype from, qsizetype to, std::vector<Cue>& found) const
{
    const QStringList& lines = m_plain.lines();
    qsizetype line = from;
    while (line < to) {
        if (lines[line].isEmpty()) {
            ++line;
            continue;
        }
        qsizetype end = line;
        while (end < to && !lines[end].isEmpty())
            ++end;
        parseRun(line, end, found);
        line = end;
    }
}

void CueModel::parseRun(qsizetype from, qsizetype to, std::vector<Cue>& found) const
{
    const QStringList& lines = m_plain.lines();
    // A run of lines holds one cue per time line as the program writes it, each starting at the number
    // line above it; lines before the first belong to the first.
    std::vector<qsizetype> starts{from};
    for (qsizetype i = from + 1; i < to; ++i) {
        if (!IsWellFormedTimeLine(lines[i]))
            continue;
        const qsizetype start = isNumberLine(lines[i - 1]) && i - 1 > starts.back() ? i - 1 : i;
        if (start > starts.back() && std::any_of(lines.begin() + starts.back(), lines.begin() + start,
                                                 [](const QString& l) { return IsTimeLine(l); }))
            starts.push_back(start);
    }
    // Closes the last cue, which ends one line before this bound.
    starts.push_back(to);
    for (std::size_t n = 0; n + 1 < starts.size(); ++n) {
        Cue cue;
        cue.first = starts[n];
        cue.last = starts[n + 1] - 1;
        const auto arrow = std::find_if(lines.begin() + cue.first, lines.begin() + cue.last + 1,
                                        [](const QString& l) { return IsTimeLine(l); });
        if (arrow != lines.begin() + cue.last + 1)
            cue.timeLine = arrow - lines.begin();
        else if (cue.last > cue.first)
            cue.timeLine = cue.first + 1;  // a time line being typed, its arrow not there yet
        // A number counts where an arrow makes the block a cue, damaged or not, never in stray text.
        if (cue.timeLine > cue.first && isNumberLine(lines[cue.first]) && IsTimeLine(lines[cue.timeLine]))
            cue.number = lines[cue.first].trimmed().toInt();
        // A cue with a damaged time line stays in m_cues but untimed, so it never enters the time
        // arrays.
        if (cue.timeLine >= 0 && IsWellFormedTimeLine(lines[cue.timeLine])) {
            const CueTimes codes = TimeLineCodes(lines[cue.timeLine]);
            cue.timed = true;
            cue.start = milliseconds(codes.start);
            cue.end = milliseconds(codes.end);
        }
        found.push_back(cue);
    }
}

void CueModel::indexTimes(const Cue& cue)
{
    if (!cue.timed)
        return;
    insertSorted(m_starts, {cue.start, cue.first});
    insertSorted(m_ends, {cue.end, cue.first});
    insertSorted(m_durations, cue.end - cue.start);
}

void CueModel::unindexTimes(const Cue& cue)
{
    if (!cue.timed)
        return;
    eraseSorted(m_starts, {cue.start, cue.first});
    eraseSorted(m_ends, {cue.end, cue.first});
    eraseSorted(m_durations, cue.end - cue.start);
}

// The last cue starting at or before the line is the only candidate; the line may still lie in the
// gap behind it. The pointer goes into m_cues and holds only until the index next changes.
const CueModel::Cue* CueModel::cueAt(qsizetype line) const
{
    auto after = std::upper_bound(m_cues.begin(), m_cues.end(), line,
                                  [](qsizetype at, const Cue& cue) { return at < cue.first; });
    if (after == m_cues.begin())
        return nullptr;
    const Cue& cue = *std::prev(after);
    return line <= cue.last ? &cue : nullptr;
}

CueModel::LineKind CueModel::kindOf(qsizetype line) const
{
    const Cue* cue = cueAt(line);
    if (!cue)
        return LineKind::Outside;
    if (cue->timeLine < 0 || line <= cue->timeLine)
        return LineKind::Head;
    return line == cue->timeLine + 1 ? LineKind::FirstText : LineKind::MoreText;
}

void CueModel::setTimeLine(const Cue& cue, const QString& startCode, const QString& endCode)
{
    // Taken first: the plain edit rereads the cue, and the reference may then point elsewhere.
    const qsizetype line = cue.timeLine;
    const QString timeLine = TimeLine(startCode, endCode);
    m_plain.setLine(line, timeLine);
    // Only the plain edit needs this, as the index reads nothing from the formatted document.
    follow();
    m_formatted.setLine(line, timeLine);
}

std::vector<CueModel::Cue> CueModel::overlapping(qint64 from, qint64 until) const
{
    // No cue starting at or before from - longest can end after from. With from 60000 and a
    // longest cue of 5000, the search begins at 55000; a cue starting at 54900 is over by 59900.
    const qint64 longest = m_durations.empty() ? 0 : m_durations.back();
    std::vector<Cue> found;
    for (auto at = std::lower_bound(m_starts.begin(), m_starts.end(), TimeKey{from - longest, 0});
         at != m_starts.end() && at->first < until; ++at) {
        const Cue& cue = *firstFrom(m_cues, at->second);
        if (cue.end > from)
            found.push_back(cue);
    }
    return found;
}

std::pair<qint64, qint64> CueModel::timesAround(qint64 time) const
{
    // Sorts behind every key of the same time, so a cue time equal to the asked one counts as
    // before, not after.
    constexpr qsizetype AnyLine = std::numeric_limits<qsizetype>::max();
    qint64 before = std::numeric_limits<qint64>::min();
    qint64 after = std::numeric_limits<qint64>::max();
    for (const std::vector<TimeKey>* times : {&m_starts, &m_ends}) {
        const auto next = std::upper_bound(times->begin(), times->end(), TimeKey{time, AnyLine});
        if (next != times->end())
            after = std::min(after, next->first);
        if (next != times->begin())
            before = std::max(before, std::prev(next)->first);
    }
    return {before, after};
}

const CueModel::Cue* CueModel::lastTimedCue() const
{
    const auto last = std::find_if(m_cues.rbegin(), m_cues.rend(), [](const Cue& cue) { return cue.timed; });
    return last == m_cues.rend() ? nullptr : &*last;
}

int CueModel::highestNumber() const
{
    int highest = -1;
    for (const Cue& cue : m_cues)
        highest = std::max(highest, cue.number);
    // A cue numbered 0 is enough to skip the count below; an empty list gives 0.
    if (highest >= 0)
        return highest;
    return int(std::count_if(m_cues.begin(), m_cues.end(), [](const Cue& cue) { return cue.timed; }));
}

QString CueModel::firstCueFormattedLine() const
{
    if (m_cues.empty())
        return {};
    const Cue& cue = m_cues.front();
    const qsizetype text = cue.timeLine + 1;
    // Without a time line, text would be 0, a line that is no cue text, hence the first test.
    return cue.timeLine >= 0 && text <= cue.last && text < m_formatted.lineCount() ? m_formatted.lines()[text]
                                                                                   : QString();
}

QString CueModel::CarryTextEdit(const QString& line, const QString& oldText, const QString& newText)
{
    if (oldText.isEmpty())
        return newText;
    // The first hit may lie inside a tag: for the text b in bold tags, the hit at 1 is the tag's
    // own letter and is passed over, and the hit at 3 is the text.
    for (qsizetype at = line.indexOf(oldText); at >= 0; at = line.indexOf(oldText, at + 1)) {
        const QString after = line.mid(at + oldText.size());
        if (isMarkupOnly(line.left(at)) && isMarkupOnly(after))
            return line.left(at) + newText + after;
    }
    return newText;
}
