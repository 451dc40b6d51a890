#include "subtitles/DocumentPair.h"

#include <QDir>
#include <utility>

#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

DocumentPair::DocumentPair(const SubtitleNames& names, ErrorReport report)
    : m_names(names), m_report(std::move(report))
{
    formatted().setChangeHandler([this] { TempRichEditChange(); });
    plain().setChangeHandler([this] { UserRichEditChange(); });
}

void DocumentPair::AppendCueBlock(int number, const QString& startCode, const QString& endCode,
                                  const QString& cueText, const StylePair& pair, bool customStyleActive)
{
    QStringList plainBlock = PlainCueBlock(number, startCode, endCode, cueText);
    QStringList formattedBlock =
        FormattedCueBlock(number, startCode, endCode, cueText, pair, customStyleActive);
    // Both documents end alike; a block that follows a damaged one must not join it.
    if (!plain().isEmpty() && !plain().lines().back().isEmpty()) {
        plainBlock.prepend(QString());
        formattedBlock.prepend(QString());
    }
    plain().appendLines(plainBlock);
    formatted().appendLines(formattedBlock);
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

void DocumentPair::SaveFormattedFile()
{
    if (m_names.SubtitlePath.isEmpty())
        return;
    if (m_backUpBeforeSaving) {
        CopyToBackup(m_names.SubtitlePath);
        m_backUpBeforeSaving = false;
    }
    save(formatted(), m_names.SubtitlePath, m_formattedSaved);
}

void DocumentPair::SavePlainFile()
{
    if (!m_names.SubtitlePath.isEmpty())
        save(plain(), PlainSubtitlePath(m_names), m_plainSaved);
}

bool DocumentPair::LoadFormattedFile()
{
    const DecodedText loaded = LoadSubtitleText(m_names.SubtitlePath);
    m_backUpBeforeSaving = !loaded.exact;
    formatted().replaceText(loaded.text);
    return loaded.exact;
}

void DocumentPair::clear()
{
    formatted().clear();
    plain().clear();
    m_cues.follow();
    // Nothing to keep: the files of the next video are written from its first change on.
    m_plainSaved = {};
    m_formattedSaved = {};
    m_backUpBeforeSaving = false;
    if (m_changed)
        m_changed();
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
         {std::pair{&formatted(), name}, std::pair{&plain(), QStringLiteral("NoFormat") + name}}) {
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
        m_formattedSaved = {m_names.SubtitlePath, formatted().revision(), false};
    } else {
        // A failure here is dropped on purpose: the save at the end of the commit reports it,
        // and the next change tries again.
        try {
            SaveFormattedFile();
        } catch (const FileError&) {
        }
    }
    if (m_changed)
        m_changed();
}

void DocumentPair::UserRichEditChange()
{
    m_cues.follow();
    if (m_loadingExisting) {
        m_plainSaved = {PlainSubtitlePath(m_names), plain().revision(), false};
    } else {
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
    if (m_changed)
        m_changed();
}
