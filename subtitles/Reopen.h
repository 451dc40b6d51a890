#pragma once

#include <QString>
#include <functional>

class CaptureSession;
class CueListEditor;
class CurrentStyle;
class StyleStore;
class DocumentPair;
struct CueMarks;
struct SubtitleNames;

// Puts a question to the user; true when the answer is Yes, which is also the default answer.
using YesNoQuestion = std::function<bool(const QString& question)>;

// When the opened video already has a subtitle file: continue it, or start afresh.
class Reopen {
public:
    // The window puts the question to the user through `ask`, and shows `notice` in the status line. Cues
    // committed after a continue get the file's own style, read into the current style; the continue sets the
    // resume point and the cue count, and fills the capture session's boxes and position.
    Reopen(const SubtitleNames& names, CaptureSession& session, DocumentPair& docs, CueListEditor& editor,
           CurrentStyle& style, const StyleStore& store, YesNoQuestion ask,
           std::function<void(const QString&)> notice);

    // Asks whether to continue the file at SubtitlePath; any answer but Yes keeps both files
    // as backups and starts afresh.
    void OfferExistingSubtitle();
    // The Yes: loads the file into both documents, opens the cue list for editing and
    // resumes after the last cue. A file that does not read whole is said to be kept as its backup. Throws
    // where it fails; the documents save again all the same.
    void continueFile();
    // The start and end boxes take the last cue's time codes.
    void TakeLastCueTimes();
    // The plain cue list, a copy of the loaded text, loses the style markup.
    void StripStyleMarkup();

private:
    void loadFile();
    void startNewFiles();

    const SubtitleNames& m_names;
    CaptureSession& m_session;
    CueMarks& m_marks;
    DocumentPair& m_docs;
    CueListEditor& m_editor;
    CurrentStyle& m_style;
    const StyleStore& m_store;
    YesNoQuestion m_ask;
    std::function<void(const QString&)> m_notice;
};
