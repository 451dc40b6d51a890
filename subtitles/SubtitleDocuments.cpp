#include "subtitles/SubtitleDocuments.h"

#include "capture/CaptureState.h"
#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleFiles.h"

SubtitleDocuments::SubtitleDocuments(CaptureState& state, ErrorReport report)
    : m_state(state), m_report(std::move(report))
{
    m_formatted.setChangeHandler([this] { TempRichEditChange(); });
    m_plain.setChangeHandler([this] { UserRichEditChange(); });
}

void SubtitleDocuments::AppendCueBlock(int number, const QString& startCode, const QString& endCode,
                                       const QString& cueText, const StylePair& pair, bool customStyleActive)
{
    m_plain.appendLines(PlainCueBlock(number, startCode, endCode, cueText));
    m_formatted.appendLines(FormattedCueBlock(number, startCode, endCode, cueText, pair, customStyleActive));
}

void SubtitleDocuments::save(const SubtitleDocument& doc, const QString& path, SavedAs& saved)
{
    if (saved.path == path && saved.revision == doc.revision())
        return;
    saved.path.clear();
    SaveSubtitleText(path, doc.text());
    saved = {path, doc.revision()};
}

void SubtitleDocuments::SaveFormattedFile() const
{
    if (!m_state.SubtitlePath.isEmpty())
        save(m_formatted, m_state.SubtitlePath, m_formattedSaved);
}

void SubtitleDocuments::SavePlainFile() const
{
    if (!m_state.SubtitlePath.isEmpty())
        save(m_plain, PlainSubtitlePath(m_state), m_plainSaved);
}

void SubtitleDocuments::LoadFormattedFile()
{
    m_formatted.replaceText(LoadSubtitleText(m_state.SubtitlePath));
}

void SubtitleDocuments::clear()
{
    m_formatted.clear();
    m_plain.clear();
    if (m_formattedChanged)
        m_formattedChanged();
}

void SubtitleDocuments::TempRichEditChange()
{
    if (!m_state.LoadingExisting) {
        // A failure here is dropped on purpose: the save at the end of the commit reports it,
        // and the next change tries again.
        try {
            SaveFormattedFile();
        } catch (const FileError&) {
        }
    }
    if (m_formattedChanged)
        m_formattedChanged();
}

void SubtitleDocuments::UserRichEditChange()
{
    if (m_state.LoadingExisting)
        return;
    if (m_plainEditSync)
        m_plainEditSync();
    // Reported here rather than thrown, so a commit that meets a full disk still appends
    // its formatted block and the two documents keep matching line for line.
    try {
        SavePlainFile();
    } catch (const FileError& error) {
        m_report(error.message());
    }
}
