#include "style/SubtitlePreview.h"

#include "player/MediaPlayer.h"
#include "style/AssScript.h"
#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleDocuments.h"

namespace {
// The track holds the cues of a stretch around the position: the player rebuilds its renderer for
// every new track, and that costs, in time and in memory left behind, by the number of cues.
constexpr double StretchBefore = 60;
constexpr double StretchAfter = 120;
constexpr double StretchMargin = 30;

// Seconds of an event's "H:MM:SS.cc" time field.
double eventSeconds(QStringView time)
{
    const auto parts = time.split(u':');
    if (parts.size() != 3)
        return 0;
    return parts[0].toInt() * 3600.0 + parts[1].toInt() * 60.0 + parts[2].toDouble();
}
}  // namespace

SubtitlePreview::SubtitlePreview(MediaPlayer& player, const SubtitleDocuments& docs)
    : m_player(player), m_docs(docs)
{
}

QString SubtitlePreview::eventsNearPosition()
{
    const double position = m_player.currentPosition();
    m_stretchStart = position - StretchBefore;
    m_stretchEnd = position + StretchAfter;
    QString near;
    for (const QStringView line : QStringView(m_documentEvents).split(u'\n', Qt::SkipEmptyParts)) {
        // "Dialogue: layer,start,end,..."
        const auto fields = line.split(u',');
        if (fields.size() < 3 || eventSeconds(fields[2]) < m_stretchStart || eventSeconds(fields[1]) > m_stretchEnd)
            continue;
        near += line;
        near += u'\n';
    }
    return near;
}

void SubtitlePreview::followPosition()
{
    const double position = m_player.currentPosition();
    if (m_enabled && (position < m_stretchStart + StretchMargin || position > m_stretchEnd - StretchMargin))
        show();
}

void SubtitlePreview::documentChanged()
{
    // While off, the conversion waits until the preview is turned on again.
    m_documentStale = !m_enabled;
    if (m_enabled) {
        m_documentEvents = AssEvents(m_docs.formatted().lines());
        // A commit puts the typed cue into the document before typing ends; shown twice,
        // a cue without a position would stand on two lines for a moment.
        if (!m_typedAsCommitted.isEmpty() && m_documentEvents.contains(m_typedAsCommitted)) {
            m_typedEvent.clear();
            m_typedAsCommitted.clear();
        }
    }
    show();
}

void SubtitlePreview::typing(const QString& startCode, const QString& endCode, const QString& lineText)
{
    m_typedEvent = AssExtraEvent(startCode, endCode, lineText);
    m_typedAsCommitted = AssEvents({TimeLine(startCode, endCode), lineText});
    show();
}

void SubtitlePreview::typingEnded()
{
    m_typedEvent.clear();
    m_typedAsCommitted.clear();
    show();
}

void SubtitlePreview::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_documentStale)
        documentChanged();
    else
        show();
}

void SubtitlePreview::show()
{
    const bool nothing = !m_enabled || (m_documentEvents.isEmpty() && m_typedEvent.isEmpty());
    const QString script = nothing ? QString() : AssScript(eventsNearPosition() + m_typedEvent);
    if (script == m_shown)
        return;
    m_player.setSubtitleScript(script);
    m_shown = script;
}
