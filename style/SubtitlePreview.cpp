#include "style/SubtitlePreview.h"

#include "player/MediaPlayer.h"
#include "style/AssScript.h"
#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleDocuments.h"

SubtitlePreview::SubtitlePreview(MediaPlayer& player, const SubtitleDocuments& docs)
    : m_player(player), m_docs(docs)
{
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
    const QString script = nothing ? QString() : AssScript(m_documentEvents + m_typedEvent);
    if (script == m_shown)
        return;
    m_player.setSubtitleScript(script);
    m_shown = script;
}
