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
    if (const auto before = m_cues.lower_bound(from); before != m_cues.begin())
        start = std::prev(before)->first;
    std::vector<std::pair<qsizetype, AssCue>> found;
    qsizetype line = start;
    while (line < lines.size() && line < to) {
        qsizetype next = line;
        if (std::optional<AssCue> cue = AssCueAt(lines, line, next))
            found.emplace_back(line, std::move(*cue));
        line = next;
    }
    // Cues from `line` on begin past the change and read as before.
    for (auto at = m_cues.lower_bound(start); at != m_cues.end() && at->first < line;)
        erase(at++);
    for (auto& [where, cue] : found) {
        // The typed cue, committed, shows once: as the document's.
        if (m_typed && sameCue(cue, *m_typed))
            m_typed.reset();
        insert(where, {cue.start, cue.end});
    }
}

void SubtitlePreview::insert(qsizetype line, Times times)
{
    m_starts.insert({times.start, line});
    m_ends.insert({times.end, line});
    m_durations.insert(times.end - times.start);
    m_cues.emplace(line, times);
}

void SubtitlePreview::erase(std::map<qsizetype, Times>::iterator at)
{
    const Times& cue = at->second;
    m_starts.erase({cue.start, at->first});
    m_ends.erase({cue.end, at->first});
    m_durations.erase(m_durations.find(cue.end - cue.start));
    m_cues.erase(at);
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
    const qint64 longest = m_durations.empty() ? 0 : *m_durations.rbegin();
    std::vector<qsizetype> visible;
    for (auto at = m_starts.lower_bound({now - longest, 0}); at != m_starts.end() && at->first <= now; ++at)
        if (standsAt(m_cues.at(at->second), now))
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
    for (const std::set<TimeKey>* times : {&m_starts, &m_ends}) {
        const auto after = times->upper_bound({now, AnyLine});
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
