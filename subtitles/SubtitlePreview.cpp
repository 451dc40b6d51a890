#include "subtitles/SubtitlePreview.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "player/MediaPlayer.h"
#include "subtitles/DocumentPair.h"

namespace {
constexpr qint64 Never = std::numeric_limits<qint64>::max();
constexpr qint64 Always = std::numeric_limits<qint64>::min();

// Each event is bounded for the renderer (AssBounds); so is their number, whatever a file stacks at
// one time: a screen has room for a few cues, and these are the first in the document.
constexpr std::size_t MaxShownCues = 16;

// The layers: the typed cue is drawn over the document's and never pushes them aside.
constexpr int DocumentLayer = 0;
constexpr int TypedLayer = 1;

bool standsAt(const AssCue& cue, qint64 time)
{
    return cue.start <= time && time < cue.end;
}
}  // namespace

SubtitlePreview::SubtitlePreview(MediaPlayer& player, const DocumentPair& docs)
    : m_player(player), m_docs(docs)
{
}

void SubtitlePreview::documentChanged()
{
    // The typed cue, committed, shows once: as the document's.
    if (m_typed) {
        for (const CueModel::Cue& cue : m_docs.cues().overlapping(m_typed->start, m_typed->start + 1)) {
            if (cue.start == m_typed->start && cue.end == m_typed->end && eventText(cue) == m_typed->text) {
                m_typed.reset();
                break;
            }
        }
    }
    show();
}

QString SubtitlePreview::eventText(const CueModel::Cue& cue) const
{
    // The texts are the formatted document's; while a file loads, its lines may not yet be the cues'.
    const QStringList& lines = m_docs.formatted().lines();
    const qsizetype last = std::min(cue.last, lines.size() - 1);
    return cue.timeLine < last ? AssEventText(lines.mid(cue.timeLine + 1, last - cue.timeLine)) : QString();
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
    const CueModel& cues = m_docs.cues();
    // In document order, as a renderer stacks them.
    std::vector<CueModel::Cue> visible = cues.overlapping(now, now + 1);
    std::sort(visible.begin(), visible.end(),
              [](const CueModel::Cue& a, const CueModel::Cue& b) { return a.first < b.first; });
    if (visible.size() > MaxShownCues)
        visible.resize(MaxShownCues);
    QString events;
    for (const CueModel::Cue& cue : visible) {
        const QString text = eventText(cue);
        if (!text.isEmpty()) {
            events += text;
            events += u'\n';
        }
    }

    // Until the next start or end, and since the last one, the same cues stand.
    std::tie(m_from, m_until) = cues.timesAround(now);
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
