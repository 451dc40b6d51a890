#include "style/SubtitlePreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "player/MediaPlayer.h"
#include "subtitles/DocumentPair.h"

namespace {
constexpr qint64 Never = std::numeric_limits<qint64>::max();
constexpr qint64 Always = std::numeric_limits<qint64>::min();
constexpr qsizetype AnyLine = std::numeric_limits<qsizetype>::max();

// The layers: the typed cue is drawn over the document's and never pushes them aside.
constexpr int DocumentLayer = 0;
constexpr int TypedLayer = 1;

template <typename Cue>
bool standsAt(const Cue& cue, qint64 time)
{
    return cue.start <= time && time < cue.end;
}

bool sameCue(const AssCue& a, const AssCue& b)
{
    return a.start == b.start && a.end == b.end && a.text == b.text;
}

template <typename T>
void insertSorted(std::vector<T>& values, const T& value)
{
    values.insert(std::upper_bound(values.begin(), values.end(), value), value);
}

// The first of the cues (sorted by time line) whose time line is at or after `line`.
template <typename Cues>
auto firstFrom(Cues& cues, qsizetype line)
{
    return std::lower_bound(cues.begin(), cues.end(), line,
                            [](const auto& cue, qsizetype at) { return cue.line < at; });
}

template <typename T>
void eraseSorted(std::vector<T>& values, const T& value)
{
    values.erase(std::lower_bound(values.begin(), values.end(), value));
}
}  // namespace

SubtitlePreview::SubtitlePreview(MediaPlayer& player, const DocumentPair& docs)
    : m_player(player), m_docs(docs)
{
}

void SubtitlePreview::documentChanged()
{
    const SubtitleDocument& doc = m_docs.formatted();
    const SubtitleDocument::LineChange& change = doc.lastChange();
    // The document changes lines in place or appends; anything else, or a change not seen, is read afresh.
    const bool inPlace = change.removed == change.added;
    const bool appended = change.removed == 0 && change.first + change.added == doc.lineCount();
    if (doc.revision() == m_revision + 1 && (inPlace || appended))
        reindex(change.first, change.first + change.added);
    else
        rebuild();
    m_revision = doc.revision();
    show();
}

void SubtitlePreview::rebuild()
{
    m_cues.clear();
    m_starts.clear();
    m_ends.clear();
    m_durations.clear();
    reindex(0, m_docs.formatted().lineCount());
}

void SubtitlePreview::reindex(qsizetype from, qsizetype to)
{
    const QStringList& lines = m_docs.formatted().lines();
    // Read from the cue before the changed lines: a changed time line can give its lines to that cue.
    qsizetype start = from;
    if (const auto before = firstFrom(m_cues, from); before != m_cues.begin())
        start = std::prev(before)->line;
    std::vector<Cue> found;
    qsizetype line = start;
    while (line < lines.size() && line < to) {
        qsizetype next = line;
        if (std::optional<AssCue> cue = AssCueAt(lines, line, next)) {
            // The typed cue, committed, shows once: as the document's.
            if (m_typed && sameCue(*cue, *m_typed))
                m_typed.reset();
            found.push_back({line, cue->start, cue->end});
        }
        line = next;
    }
    // Cues from `line` on begin past the change and read as before; those read again replace theirs.
    const auto first = firstFrom(m_cues, start);
    const auto last = firstFrom(m_cues, line);
    std::for_each(first, last, [this](const Cue& cue) { unindexTimes(cue); });
    m_cues.insert(m_cues.erase(first, last), found.begin(), found.end());
    std::for_each(found.begin(), found.end(), [this](const Cue& cue) { indexTimes(cue); });
}

void SubtitlePreview::indexTimes(const Cue& cue)
{
    insertSorted(m_starts, {cue.start, cue.line});
    insertSorted(m_ends, {cue.end, cue.line});
    insertSorted(m_durations, cue.end - cue.start);
}

void SubtitlePreview::unindexTimes(const Cue& cue)
{
    eraseSorted(m_starts, {cue.start, cue.line});
    eraseSorted(m_ends, {cue.end, cue.line});
    eraseSorted(m_durations, cue.end - cue.start);
}

const SubtitlePreview::Cue& SubtitlePreview::cueAt(qsizetype line) const
{
    return *firstFrom(m_cues, line);
}

void SubtitlePreview::typing(const QString& startCode, const QString& endCode, const QString& lineText)
{
    const auto start = SrtTimeMilliseconds(startCode);
    const auto end = SrtTimeMilliseconds(endCode);
    if (start && end && *end >= *start)
        m_typed = AssCue{*start, *end, AssEventText({lineText})};
    else
        m_typed.reset();
    show();
}

void SubtitlePreview::typingEnded()
{
    m_typed.reset();
    show();
}

void SubtitlePreview::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    show();
}

void SubtitlePreview::followPosition()
{
    const qint64 now = std::llround(m_player.currentPosition() * 1000);
    if (now < m_from || now >= m_until)
        show();
}

double SubtitlePreview::changesAt() const
{
    // followPosition() rounds the position to the millisecond.
    return m_until == Never ? std::numeric_limits<double>::infinity()
                            : (static_cast<double>(m_until) - 0.5) / 1000;
}

void SubtitlePreview::show()
{
    if (!m_enabled) {
        m_from = Always;
        m_until = Never;
        send(DocumentLayer, {});
        send(TypedLayer, {});
        return;
    }
    const qint64 now = std::llround(m_player.currentPosition() * 1000);

    // Every cue that stands now started at most the longest cue's length ago.
    const qint64 longest = m_durations.empty() ? 0 : m_durations.back();
    std::vector<qsizetype> visible;
    for (auto at = std::lower_bound(m_starts.begin(), m_starts.end(), TimeKey{now - longest, 0});
         at != m_starts.end() && at->first <= now; ++at)
        if (standsAt(cueAt(at->second), now))
            visible.push_back(at->second);
    std::sort(visible.begin(), visible.end());  // in document order, as a renderer stacks them
    QString events;
    const QStringList& lines = m_docs.formatted().lines();
    for (const qsizetype line : visible) {
        qsizetype next = line;
        if (line >= lines.size())
            continue;
        if (const std::optional<AssCue> cue = AssCueAt(lines, line, next)) {
            events += cue->text;
            events += u'\n';
        }
    }

    // Until the next start or end, and since the last one, the same cues stand.
    m_from = Always;
    m_until = Never;
    for (const std::vector<TimeKey>* times : {&m_starts, &m_ends}) {
        const auto after = std::upper_bound(times->begin(), times->end(), TimeKey{now, AnyLine});
        if (after != times->end())
            m_until = std::min(m_until, after->first);
        if (after != times->begin())
            m_from = std::max(m_from, std::prev(after)->first);
    }
    if (m_typed) {
        for (const qint64 time : {m_typed->start, m_typed->end}) {
            if (time > now)
                m_until = std::min(m_until, time);
            else
                m_from = std::max(m_from, time);
        }
    }
    send(DocumentLayer, events);
    send(TypedLayer, m_typed && standsAt(*m_typed, now) ? m_typed->text + u'\n' : QString());
}

void SubtitlePreview::send(int layer, const QString& events)
{
    if (m_shown[layer] == events)
        return;
    m_player.setSubtitleOverlay(layer, events);
    m_shown[layer] = events;
}
