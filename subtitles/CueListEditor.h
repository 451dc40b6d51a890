#pragma once

#include <functional>
#include <set>

#include "subtitles/CueListMirror.h"

class CaptureSession;
class CueListWidget;
class CurrentStyle;
class MediaPlayer;
class QLineEdit;
class QWidget;
class StyleStore;
class DocumentPair;
class EditHistory;
struct CueMarks;
struct EditState;

// The main window's controls that in-place editing reads and writes.
struct CueListControls {
    QWidget* Panel3 = nullptr;              // help panel, in the list's place while capturing
    CueListWidget* UserRichEdit = nullptr;  // the plain cue list
    QLineEdit* InputEdit = nullptr;         // the cue's text, which has the keyboard while capturing
};

// Correcting cues in the plain cue list: F7 opens the list, F8 returns to capturing, the
// caret on a time line seeks to that cue, and every edit goes into the formatted document.
class CueListEditor {
public:
    // Edited cue lines get the pair of the current style, which follows the document's own style; the
    // store gives the default style. statusChanged: the status line has news (CueListNotice).
    // The caret on a time line moves the marks and the boxes of the capture session; returning to
    // capturing resumes at the resume point. Each edited line is a step of the history.
    CueListEditor(MediaPlayer& player, CaptureSession& session, EditState& edit, DocumentPair& docs,
                  EditHistory& history, CueListControls controls, CurrentStyle& style,
                  const StyleStore& store, std::function<void()> statusChanged);

    void EditButtonClick();
    void EnterEditMode();
    void ContinueButtonClick();
    // Key down and key up in the list; may set the key to 0 to swallow it.
    void UserRichEditKeyDown(int& key);
    // Mouse down and mouse up in the list.
    void UserRichEditMouseDown();
    // Drops its errors: a time code being typed does not parse, for one.
    void TrackCaretLine();
    // The user's edit of the plain list into the formatted document; drops its errors.
    void SyncFormattedLine();

    // After every change of the plain cue list, before its file is saved.
    void plainListChanged();
    // While this says so (an input method's composition is open), F7 and F8 leave the keyboard where it
    // is: moving it would commit or drop the composition.
    void setKeyboardHeld(std::function<bool()> held) { m_keyboardHeld = std::move(held); }

private:
    void followCaret();
    void moveKeyboardTo(QWidget* widget);
    void carryEditIntoFormatted();
    QString formattedCueLine(const QString& cueText);
    void checkTimeLine(int index, bool timeLinePlace);
    void showBrokenTimeLines();

    MediaPlayer& m_player;
    CaptureSession& m_session;
    CueMarks& m_marks;
    EditState& m_edit;
    DocumentPair& m_docs;
    const EditHistory& m_history;
    CueListControls m_ui;
    CurrentStyle& m_style;
    const StyleStore& m_store;
    std::function<void()> m_statusChanged;
    std::function<bool()> m_keyboardHeld;
    CueListMirror m_mirror;
    // Lines that are, or were, time lines and no longer parse: the files keep what was typed,
    // and the user is shown where until they parse again.
    std::set<int> m_brokenTimeLines;
};
