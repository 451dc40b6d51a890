#pragma once

#include <QObject>
#include <functional>

#include "common/Errors.h"
#include "subtitles/CueModel.h"
#include "subtitles/SaveQueue.h"

struct SubtitleNames;
struct StylePair;

// The plain cue list and the formatted document, with the cues they hold, mirrored into their
// subtitle files after every change. The files are written on a thread of their own; a failure to
// report reaches the ErrorReport on this object's thread once no save is left waiting, so the
// failures of one action come together.
class DocumentPair {
public:
    DocumentPair(const SubtitleNames& names, ErrorReport report);
    DocumentPair(const DocumentPair&) = delete;
    DocumentPair& operator=(const DocumentPair&) = delete;

    SubtitleDocument& plain() { return m_cues.plain(); }
    SubtitleDocument& formatted() { return m_cues.formatted(); }
    const SubtitleDocument& plain() const { return m_cues.plain(); }
    const SubtitleDocument& formatted() const { return m_cues.formatted(); }
    // Up to date with both documents whenever a handler or listener runs.
    CueModel& cues() { return m_cues; }
    const CueModel& cues() const { return m_cues; }

    // Runs after a change of the plain cue list and before its file is saved, so the
    // formatted document takes the user's edit first.
    void setPlainEditSync(std::function<void()> sync) { m_plainEditSync = std::move(sync); }
    // Told after every change of either document, a load and the emptying included.
    void setChangeListener(std::function<void()> listener) { m_changed = std::move(listener); }

    // Appends the cue's plain block, then its formatted block; each append is one change. A document
    // whose last line is not empty (a damaged last cue) first gets the empty line that ends it.
    void AppendCueBlock(int number, const QString& startCode, const QString& endCode, const QString& cueText,
                        const StylePair& pair, bool customStyleActive);

    // Asks for the document to be written to its file while a subtitle path is set, unless the file already
    // holds this revision; a failure is reported.
    void SaveFormattedFile();
    void SavePlainFile();
    // Returns once every save asked for has landed or failed, the failures to report reported first.
    void waitForSaves();
    // The formatted document takes the text of the file at SubtitlePath; throws FileError. Where that text
    // is not exactly what the file holds (some bytes did not read), the file is copied to its backup
    // before it is first written over; false then.
    bool LoadFormattedFile();
    // Empties the formatted document, then the plain cue list, writing no file. The saves of the
    // documents' last changes land first: the next video's files may be the same.
    void clear();

    // While one lives, no change is written: the documents take in files as they already are on
    // disk. It ends with its scope, a throw included, so no save is silenced for the rest of the run.
    class LoadingGuard {
    public:
        explicit LoadingGuard(DocumentPair& docs) : m_docs(docs), m_outer(docs.m_loadingExisting)
        {
            m_docs.m_loadingExisting = true;
        }
        ~LoadingGuard() { m_docs.m_loadingExisting = m_outer; }
        LoadingGuard(const LoadingGuard&) = delete;
        LoadingGuard& operator=(const LoadingGuard&) = delete;

    private:
        DocumentPair& m_docs;
        bool m_outer;
    };
    bool LoadingExisting() const { return m_loadingExisting; }

    // The files that do not yet hold their document's last change (a save is waiting or running, or
    // failed since), formatted first.
    QStringList filesBehind() const;
    // Writes again every file that is behind and waits for the writes; the reason for each that fails.
    QStringList saveFilesBehind();
    // Writes both documents into another folder under their own file names; the reason for each failure.
    QStringList saveCopiesTo(const QString& folder) const;

private:
    void save(const SubtitleDocument& doc, const QString& path, SaveQueue::OnFailure onFailure);
    void reportFailures();
    void TempRichEditChange();
    void UserRichEditChange();

    const SubtitleNames& m_names;
    ErrorReport m_report;
    CueModel m_cues;
    std::function<void()> m_plainEditSync;
    std::function<void()> m_changed;
    bool m_loadingExisting = false;
    QObject
        m_reportContext;  // the failures are reported on its thread; it outlives the queue, which posts to it
    SaveQueue m_saves;
};
