#include "subtitles/DocumentPair.h"

#include <QDir>
#include <utility>

#include "subtitles/CueBlock.h"
#include "subtitles/SubtitleFiles.h"
#include "subtitles/SubtitleNames.h"

DocumentPair::DocumentPair(const SubtitleNames& names, ErrorReport report)
    : m_names(names), m_report(std::move(report)), m_saves([this] {
          QMetaObject::invokeMethod(
              &m_reportContext,
              [this] {
                  // A write asked for since (the rest of the same action) brings its own call once it is
                  // done, and the reports of the action then come together.
                  if (m_saves.drained())
                      reportFailures();
              },
              Qt::QueuedConnection);
      })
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

void DocumentPair::save(const SubtitleDocument& doc, const QString& path, SaveQueue::OnFailure onFailure)
{
    m_saves.save(path, doc.lines(), doc.revision(), onFailure);
}

void DocumentPair::SaveFormattedFile()
{
    if (!m_names.SubtitlePath.isEmpty())
        save(formatted(), m_names.SubtitlePath, SaveQueue::OnFailure::Report);
}

void DocumentPair::SavePlainFile()
{
    if (!m_names.SubtitlePath.isEmpty())
        save(plain(), PlainSubtitlePath(m_names), SaveQueue::OnFailure::Report);
}

void DocumentPair::waitForSaves()
{
    m_saves.waitUntilDrained();
    reportFailures();
}

void DocumentPair::reportFailures()
{
    for (const QString& message : m_saves.takeFailures(SaveQueue::OnFailure::Report))
        m_report(message);
}

bool DocumentPair::LoadFormattedFile()
{
    // A save of this file still on its way would land after the read.
    m_saves.waitUntilDrained();
    const DecodedText loaded = LoadSubtitleText(m_names.SubtitlePath);
    if (!loaded.exact)
        m_saves.backUpBeforeNextWrite(m_names.SubtitlePath);
    formatted().replaceText(loaded.text);
    return loaded.exact;
}

void DocumentPair::clear()
{
    waitForSaves();
    formatted().clear();
    plain().clear();
    m_cues.follow();
    // Nothing to keep: the files of the next video are written from its first change on.
    m_saves.forget();
    if (m_changed)
        m_changed();
}

QStringList DocumentPair::filesBehind() const
{
    QStringList behind;
    if (m_names.SubtitlePath.isEmpty())
        return behind;
    for (const QString& path : {m_names.SubtitlePath, PlainSubtitlePath(m_names)}) {
        if (m_saves.behind(path))
            behind << path;
    }
    return behind;
}

QStringList DocumentPair::saveFilesBehind()
{
    if (m_names.SubtitlePath.isEmpty())
        return {};
    save(formatted(), m_names.SubtitlePath, SaveQueue::OnFailure::Return);
    save(plain(), PlainSubtitlePath(m_names), SaveQueue::OnFailure::Return);
    m_saves.waitUntilDrained();
    return m_saves.takeFailures(SaveQueue::OnFailure::Return);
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
        m_saves.markWritten(m_names.SubtitlePath, formatted().revision());
    } else if (!m_names.SubtitlePath.isEmpty()) {
        // A failure here is dropped on purpose: the save at the end of the commit reports it,
        // and the next change tries again.
        save(formatted(), m_names.SubtitlePath, SaveQueue::OnFailure::Drop);
    }
    if (m_changed)
        m_changed();
}

void DocumentPair::UserRichEditChange()
{
    m_cues.follow();
    const quint64 formattedBefore = formatted().revision();
    if (m_loadingExisting) {
        m_saves.markWritten(PlainSubtitlePath(m_names), plain().revision());
    } else {
        if (m_plainEditSync)
            m_plainEditSync();
        SavePlainFile();
    }
    // An edit carried into the formatted document has told the listener already, the index up to date:
    // a keystroke is shown once, not twice.
    if (m_changed && formatted().revision() == formattedBefore)
        m_changed();
}
