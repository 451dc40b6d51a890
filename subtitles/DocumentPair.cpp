#include "subtitles/DocumentPair.h"

#include <QDir>
#include <utility>

#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

DocumentPair::DocumentPair(const SubtitleNames& names, ErrorReport report)
    : m_names(names), m_report(std::move(report))
{
    m_formatted.setChangeHandler([this] { TempRichEditChange(); });
    m_plain.setChangeHandler([this] { UserRichEditChange(); });
}

void DocumentPair::AppendCueBlock(int number, const QString& startCode, const QString& endCode,
                                  const QString& cueText, const StylePair& pair, bool customStyleActive)
{
    m_plain.appendLines(PlainCueBlock(number, startCode, endCode, cueText));
    m_formatted.appendLines(FormattedCueBlock(number, startCode, endCode, cueText, pair, customStyleActive));
}

void DocumentPair::save(const SubtitleDocument& doc, const QString& path, SavedAs& saved)
{
    if (saved.path == path && saved.revision == doc.revision())
        return;
    saved.path.clear();
    saved.behind = true;
    SaveSubtitleText(path, doc.lines());
    saved = {path, doc.revision(), false};
}

void DocumentPair::SaveFormattedFile() const
{
    if (!m_names.SubtitlePath.isEmpty())
        save(m_formatted, m_names.SubtitlePath, m_formattedSaved);
}

void DocumentPair::SavePlainFile() const
{
    if (!m_names.SubtitlePath.isEmpty())
        save(m_plain, PlainSubtitlePath(m_names), m_plainSaved);
}

void DocumentPair::LoadFormattedFile()
{
    m_formatted.replaceText(LoadSubtitleText(m_names.SubtitlePath));
}

void DocumentPair::clear()
{
    m_formatted.clear();
    m_plain.clear();
    // Nothing to keep: the files of the next video are written from its first change on.
    m_plainSaved = {};
    m_formattedSaved = {};
    if (m_formattedChanged)
        m_formattedChanged();
}

QStringList DocumentPair::filesBehind() const
{
    QStringList behind;
    if (m_names.SubtitlePath.isEmpty())
        return behind;
    if (m_formattedSaved.behind)
        behind << m_names.SubtitlePath;
    if (m_plainSaved.behind)
        behind << PlainSubtitlePath(m_names);
    return behind;
}

QStringList DocumentPair::saveFilesBehind()
{
    QStringList failures;
    for (const auto& save : {&DocumentPair::SaveFormattedFile, &DocumentPair::SavePlainFile}) {
        try {
            (this->*save)();
        } catch (const FileError& error) {
            failures << error.message();
        }
    }
    return failures;
}

QStringList DocumentPair::saveCopiesTo(const QString& folder) const
{
    QStringList failures;
    const QString name = m_names.SubtitleFileName;
    for (const auto& [doc, file] :
         {std::pair{&m_formatted, name}, std::pair{&m_plain, QStringLiteral("NoFormat") + name}}) {
        try {
            SaveSubtitleText(QDir(folder).filePath(file), doc->lines());
        } catch (const FileError& error) {
            failures << error.message();
        }
    }
    return failures;
}

void DocumentPair::TempRichEditChange()
{
    if (m_loadingExisting) {
        // The file is what was just loaded: nothing of the user's is waiting to be written.
        m_formattedSaved = {m_names.SubtitlePath, m_formatted.revision(), false};
    } else {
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

void DocumentPair::UserRichEditChange()
{
    if (m_loadingExisting) {
        m_plainSaved = {PlainSubtitlePath(m_names), m_plain.revision(), false};
        return;
    }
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
